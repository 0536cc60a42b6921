/*
 * Builds the column picker's button images from SVG path data in the code. ButtonImage picks the
 * path for a button, Path adds the common stroke style, and FromPaths wraps the result in an SVG
 * document and turns it into a bitmap bundle.
 */
#include "storedimages.h"

#include <string>

namespace
{
constexpr const char* STROKE = "fill='none' stroke='#2a5caa' stroke-width='1.8' stroke-linecap='round' "
                               "stroke-linejoin='round'";

wxBitmapBundle FromPaths(const std::string& paths)
{
    const std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16' viewBox='0 0 16 16'>" + paths +
        "</svg>";
    // The view box matches the default size, so path coordinates are pixels at normal scale.
    return wxBitmapBundle::FromSVG(svg.c_str(), wxSize(16, 16));
}

std::string Path(const char* data)
{
    return std::string("<path ") + STROKE + " d='" + data + "'/>";
}
} // namespace

namespace StoredImages
{
wxBitmapBundle ButtonImage(Button button)
{
    switch (button)
    {
    case Button::AddAll:
        // Two chevrons: the first runs from (3,3) to (8,8) to (3,13), the second the same way from
        // x = 8.
        return FromPaths(Path("M3 3l5 5-5 5M8 3l5 5-5 5"));
    case Button::AddSelected:
        return FromPaths(Path("M6 3l5 5-5 5"));
    case Button::RemoveSelected:
        return FromPaths(Path("M10 3l-5 5 5 5"));
    case Button::RemoveAll:
        return FromPaths(Path("M8 3l-5 5 5 5M13 3l-5 5 5 5"));
    case Button::MoveUp:
        return FromPaths(Path("M8 14V3M3.5 7.5L8 3l4.5 4.5"));
    case Button::MoveDown:
        return FromPaths(Path("M8 2v11M3.5 8.5L8 13l4.5-4.5"));
    case Button::SortAscending:
        return FromPaths(Path("M2 4h4M2 8h7M2 12h10M13 2v6M11 6l2 2 2-2"));
    case Button::SortDescending:
        return FromPaths(Path("M2 4h10M2 8h7M2 12h4M13 8v6M11 12l2 2 2-2"));
    case Button::Reload:
        return FromPaths(Path("M13 8a5 5 0 1 1-1.5-3.6M13 2v3h-3"));
    }
    // Reached only by a value outside the enumeration; the bundle is then empty.
    return {};
}
} // namespace StoredImages

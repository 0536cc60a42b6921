#include "storedimages.h"

#include <string>

namespace
{
constexpr const char* STROKE = "fill='none' stroke='#2a5caa' stroke-width='1.8' stroke-linecap='round' "
                               "stroke-linejoin='round'";

wxBitmapBundle FromPaths(const std::string& paths, int size)
{
    const std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16' viewBox='0 0 16 16'>" + paths +
        "</svg>";
    return wxBitmapBundle::FromSVG(svg.c_str(), wxSize(size, size));
}

std::string Path(const char* data)
{
    return std::string("<path ") + STROKE + " d='" + data + "'/>";
}
} // namespace

namespace StoredImages
{
wxBitmapBundle ApplicationIcon()
{
    // A database drum with a query lens.
    return FromPaths(
        "<ellipse cx='7' cy='3.5' rx='5.5' ry='2' fill='#6f9ad8' stroke='#2a5caa'/>"
        "<path d='M1.5 3.5v8c0 1.1 2.5 2 5.5 2s5.5-.9 5.5-2v-8' fill='#4a7cc4' stroke='#2a5caa'/>"
        "<circle cx='11.5' cy='11' r='2.6' fill='#fff' stroke='#e07b00' stroke-width='1.4'/>"
        "<path d='M13.4 12.9l2 2' stroke='#e07b00' stroke-width='1.6' stroke-linecap='round'/>",
        32);
}

wxBitmapBundle ButtonImage(Button button)
{
    switch (button)
    {
    case Button::AddAll:
        return FromPaths(Path("M3 3l5 5-5 5M8 3l5 5-5 5"), 16);
    case Button::AddSelected:
        return FromPaths(Path("M6 3l5 5-5 5"), 16);
    case Button::RemoveSelected:
        return FromPaths(Path("M10 3l-5 5 5 5"), 16);
    case Button::RemoveAll:
        return FromPaths(Path("M8 3l-5 5 5 5M13 3l-5 5 5 5"), 16);
    case Button::MoveUp:
        return FromPaths(Path("M8 14V3M3.5 7.5L8 3l4.5 4.5"), 16);
    case Button::MoveDown:
        return FromPaths(Path("M8 2v11M3.5 8.5L8 13l4.5-4.5"), 16);
    case Button::SortAscending:
        return FromPaths(Path("M2 4h4M2 8h7M2 12h10M13 2v6M11 6l2 2 2-2"), 16);
    case Button::SortDescending:
        return FromPaths(Path("M2 4h10M2 8h7M2 12h4M13 8v6M11 12l2 2 2-2"), 16);
    case Button::Reload:
        return FromPaths(Path("M13 8a5 5 0 1 1-1.5-3.6M13 2v3h-3"), 16);
    }
    return {};
}
} // namespace StoredImages

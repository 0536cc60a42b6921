/*
 * Converts a LogFont to and from a line of fourteen fields separated by semicolons, and to and
 * from a wxFont. Writer and reader must agree on the field order. Heights are pixels at a fixed 96
 * dpi, whatever the real screen has.
 */
#include "logfont.h"

#include "textfunctions.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cwchar>

namespace
{
// Leading blanks, an optional sign and digits, as far as they go; 0 when there are none.
int ToInt(const CString& text)
{
    // Clamped because long can be wider than int: "99999999999" gives INT_MAX.
    const long value = std::wcstol(text.wc_str(), nullptr, 10);
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : int(value);
}

void SetFaceName(LogFont& font, const wchar_t* name)
{
    // wcsncpy writes no terminator when the name fills the space, so the last element is set by
    // hand; longer names are cut.
    std::wcsncpy(font.lfFaceName, name, LF_FACESIZE - 1);
    font.lfFaceName[LF_FACESIZE - 1] = L'\0';
}
} // namespace

bool CopyLogFont(const LogFont& from, LogFont& to)
{
    to = from;
    to.lfFaceName[LF_FACESIZE - 1] = L'\0';
    return true;
}

bool LogFontToString(const LogFont& font, CString& out)
{
    const wchar_t* face = font.lfFaceName;
    // The face name is read with a length limit, so an unterminated array is not overrun.
    out.Printf(L"%d;%d;%d;%d;%d;%u;%u;%u;%u;%u;%u;%u;%u;%s", font.lfHeight, font.lfWidth, font.lfEscapement,
               font.lfOrientation, font.lfWeight, unsigned(font.lfItalic), unsigned(font.lfUnderline),
               unsigned(font.lfStrikeOut), unsigned(font.lfCharSet), unsigned(font.lfOutPrecision),
               unsigned(font.lfClipPrecision), unsigned(font.lfQuality), unsigned(font.lfPitchAndFamily),
               CString(face, wcsnlen(face, LF_FACESIZE)));
    return true;
}

bool StringToLogFont(const CString& text, LogFont& font)
{
    CStringArray parts;
    SplitString(text.wc_str(), parts, L';');
    // Any other number of parts leaves the font as the caller filled it, and the result is still
    // true.
    if (parts.size() != 14)
        return true;
    font.lfHeight = ToInt(parts[0]);
    font.lfWidth = ToInt(parts[1]);
    font.lfEscapement = ToInt(parts[2]);
    font.lfOrientation = ToInt(parts[3]);
    font.lfWeight = ToInt(parts[4]);
    std::uint8_t* const bytes[] = {&font.lfItalic,  &font.lfUnderline,     &font.lfStrikeOut,
                                   &font.lfCharSet, &font.lfOutPrecision,  &font.lfClipPrecision,
                                   &font.lfQuality, &font.lfPitchAndFamily};
    // Parts 5 to 12, in the order of the array. The cast keeps the low eight bits, so 256 becomes
    // 0.
    for (size_t i = 0; i < std::size(bytes); ++i)
        *bytes[i] = std::uint8_t(ToInt(parts[5 + i]));
    SetFaceName(font, parts[13].wc_str());
    return true;
}

namespace
{
constexpr double POINTS_PER_INCH = 72.0;
constexpr double WINDOWS_SCREEN_DPI = 96.0;
} // namespace

wxFont LogFontToFont(const LogFont& font)
{
    wxFontInfo info;
    // A height of -16 gives 16 * 72 / 96 = 12 points; the sign is dropped. Zero keeps the default
    // size. This assignment replaces the whole info, so it must precede the attributes below.
    if (font.lfHeight != 0)
        info = wxFontInfo(std::abs(font.lfHeight) * POINTS_PER_INCH / WINDOWS_SCREEN_DPI);
    info.FaceName(font.lfFaceName)
        .Weight(font.lfWeight > 0 ? int(font.lfWeight) : wxFONTWEIGHT_NORMAL)
        .Italic(font.lfItalic != 0)
        .Underlined(font.lfUnderline != 0)
        .Strikethrough(font.lfStrikeOut != 0);
    return wxFont(info);
}

// Sets just the fields a wxFont supplies; the others, such as width and character set, keep their
// values, so the caller must have initialised them.
void FontToLogFont(const wxFont& from, LogFont& to)
{
    // Rounded to whole pixels: 10 points become -13, which converts back to 9.75 points.
    to.lfHeight =
        -std::int32_t(std::lround(from.GetFractionalPointSize() * WINDOWS_SCREEN_DPI / POINTS_PER_INCH));
    to.lfWeight = from.GetNumericWeight();
    // A slanted style counts as italic too.
    to.lfItalic = from.GetStyle() != wxFONTSTYLE_NORMAL;
    to.lfUnderline = from.GetUnderlined();
    to.lfStrikeOut = from.GetStrikethrough();
    SetFaceName(to, from.GetFaceName().wc_str());
}

#pragma once
// The editor font as the options store it: the fields of a Windows LOGFONTW and their text form
// "height;width;escapement;orientation;weight;italic;underline;strike-out;character set;
// output precision;clip precision;quality;pitch and family;face name", kept so that option files
// written before read the same.

#include "platform/text.h"

#include <wx/font.h>

#include <cstdint>

constexpr int LF_FACESIZE = 32; // face name units with the terminator

struct LogFont
{
    std::int32_t lfHeight = 0;
    std::int32_t lfWidth = 0;
    std::int32_t lfEscapement = 0;
    std::int32_t lfOrientation = 0;
    std::int32_t lfWeight = 0;
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 0;
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 0;
    wchar_t lfFaceName[LF_FACESIZE] = {};
};

// Copies every field; the face name stays terminated. Always true.
bool CopyLogFont(const LogFont& from, LogFont& to);
// The text form above. Always true.
bool LogFontToString(const LogFont& font, CString& out);
// Reads the text form. A text that does not split at ';' into exactly fourteen parts leaves the
// font unchanged; a part that is no number gives 0; a face name longer than 31 characters is cut.
// Always true.
bool StringToLogFont(const CString& text, LogFont& font);

// The font the options' font item shows and edits: face, height, weight, italic, underline and
// strike-out. A negative height counts pixels at the 96 dots per inch of a Windows screen, as the
// stored files have it; 0 keeps the default size.
wxFont LogFontToFont(const LogFont& font);
// Takes those six fields from the font; the others stay as they are.
void FontToLogFont(const wxFont& from, LogFont& to);

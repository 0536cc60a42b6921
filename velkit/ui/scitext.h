#pragma once
// The editor's text is UTF-8 bytes that nobody checked: a file is loaded as it is. These helpers turn
// such bytes into text without ever losing it, and find where a character begins so that positions
// taken around the caret never cut one in half.

#include <wx/string.h>

#include <cstddef>
#include <string_view>

namespace SciText
{
// Every well-formed UTF-8 sequence becomes its character; every byte that does not start one
// (a stray continuation byte, a cut or overlong sequence, a surrogate, a value above U+10FFFF)
// becomes one U+FFFD, so a bad byte never empties the text — it counts as one character, as the
// editor shows it.
wxString Decode(std::string_view bytes);

// The start of the character that holds byte `pos`: `pos` itself when it starts one or lies at or
// past the end, else the lead byte of the well-formed sequence it continues.
std::size_t CharStart(std::string_view bytes, std::size_t pos);
} // namespace SciText

#pragma once
// Text conversion between wxString and the UTF-8 of the DOM, shared by the Domkit sources only.

#include <wx/string.h>

#include <pugixml.hpp>

#include <string>

namespace Domkit::detail
{
// Invalid UTF-8 in a file loses the broken bytes, never the whole text. An overlong NUL (C0 80)
// decodes to a NUL character, which no DOM text can hold: the text ends there, as it would once
// written back.
inline wxString FromDom(const char* text)
{
    const std::wstring wide = pugi::as_wide(text);
    return wxString(wide.c_str());
}

inline std::string ToDom(const wxString& text)
{
    return pugi::as_utf8(text.ToStdWstring());
}
} // namespace Domkit::detail

#pragma once
// Text conversion between wxString and the UTF-8 of the DOM, shared by the Domkit sources only.

#include <wx/string.h>

#include <pugixml.hpp>

#include <string>

namespace Domkit::detail
{
// Invalid UTF-8 in a file loses the broken bytes, never the whole text.
inline wxString FromDom(const char* text)
{
    return wxString(pugi::as_wide(text));
}

inline std::string ToDom(const wxString& text)
{
    return pugi::as_utf8(text.ToStdWstring());
}
} // namespace Domkit::detail

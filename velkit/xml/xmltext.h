#pragma once
// Text conversion between wxString and the UTF-8 of the DOM, shared by the Domkit sources only.

#include <wx/string.h>

#include <pugixml.hpp>

#include <string>

namespace Domkit::detail
{
// The DOM holds valid UTF-8 only: CXml::Open refuses a file whose text is not valid in its encoding.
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

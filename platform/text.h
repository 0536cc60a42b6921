#pragma once
// The one text type of the program and the locale-independent helpers every layer uses.

#include <wx/arrstr.h>
#include <wx/string.h>

using CString = wxString;
using CStringArray = wxArrayString;

namespace platform
{
// Keyword and command comparisons fold ASCII letters only, whatever the locale says.
wchar_t AsciiUpper(wchar_t c);
wchar_t AsciiLower(wchar_t c);
wxString AsciiUpper(const wxString& text);
wxString AsciiLower(const wxString& text);
bool EqualsNoCase(const wxString& a, const wxString& b);
bool StartsWithNoCase(const wxString& text, const wxString& prefix);
} // namespace platform

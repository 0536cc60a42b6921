#pragma once
// Text for the wide ODBC calls. SQLWCHAR is 16-bit (UTF-16) on unixODBC while wchar_t is 32-bit, so
// every …W call converts here. Surrogate pairs are joined and split; an unpaired surrogate or a code
// point outside Unicode becomes U+FFFD — a text never turns empty because one character is bad.

#include <sqltypes.h>
#include <wx/string.h>

#include <string>
#include <vector>

namespace platform
{
// A null-terminated UTF-16 copy of the text, for input arguments (pass .data()).
std::vector<SQLWCHAR> ToSqlText(const wxString& text);
// The first `length` code units (no terminator needed).
wxString FromSqlText(const SQLWCHAR* text, size_t length);
// The same, appended to out: lets a reader of many values reuse one buffer.
void AppendFromSqlText(const SQLWCHAR* text, size_t length, std::wstring& out);
// Up to the first null code unit.
wxString FromSqlText(const SQLWCHAR* text);
// The null-separated list "a\0b\0\0" of installer and driver attribute calls, split into its texts.
std::vector<wxString> SplitNullSeparated(const SQLWCHAR* list, size_t capacity);
} // namespace platform

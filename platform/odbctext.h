#pragma once
// Text for the wide ODBC calls. SQLWCHAR is 16-bit (UTF-16) on unixODBC while wchar_t is 32-bit, so
// every …W call converts here. Surrogate pairs are joined and split; an unpaired surrogate or a code
// point outside Unicode becomes U+FFFD — a text never turns empty because one character is bad.

#include <sqltypes.h>
#include <wx/string.h>

#include <string>
#include <utility>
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

// Texts of unixODBC's narrow calls. Its wide installer and data-source calls hand the ini files'
// names over one byte per unit, and its wide connect looks a data source up in that byte form, while
// the ini files are UTF-8: so names and driver texts travel through the narrow calls. Given as UTF-8;
// read as UTF-8, or as Latin-1 where a text is not valid UTF-8 (an ini file in a legacy encoding).
std::string ToNarrowText(const wxString& text);
wxString FromNarrowText(const char* text, size_t length);
// Up to the first null byte.
wxString FromNarrowText(const char* text);
// The null-separated list "a\0b\0\0" of installer and driver attribute calls, split into its texts.
std::vector<wxString> SplitNullSeparated(const char* list, size_t capacity);
// A value for "KEY=value" in a connection text: one holding ';', '{' or '}' is put in braces with
// every '}' doubled, so it can never end its entry early and add attributes of its own.
wxString QuoteConnectionValue(const wxString& value);
// The "KEY=value;…" entries of a connection text in order, braces taken off the values ("}}" inside
// braces is one '}'). Entries without '=' are dropped; an unclosed brace runs to the end.
std::vector<std::pair<wxString, wxString>> SplitConnectionText(const wxString& text);
} // namespace platform

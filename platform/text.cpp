/*
 * Folds case by arithmetic on the letters a to z and A to Z, so umlauts and other characters pass
 * unchanged. The string forms fold a copy, while the two comparisons fold one character at a time
 * and build no folded strings.
 */
#include "text.h"

namespace platform
{
wchar_t AsciiUpper(wchar_t c)
{
    return (c >= L'a' && c <= L'z') ? wchar_t(c - L'a' + L'A') : c;
}

wchar_t AsciiLower(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') ? wchar_t(c - L'A' + L'a') : c;
}

wxString AsciiUpper(const wxString& text)
{
    std::wstring folded = text.ToStdWstring();
    for (wchar_t& c : folded)
        c = AsciiUpper(c);
    return wxString(folded);
}

wxString AsciiLower(const wxString& text)
{
    std::wstring folded = text.ToStdWstring();
    for (wchar_t& c : folded)
        c = AsciiLower(c);
    return wxString(folded);
}

bool StartsWithNoCase(const wxString& text, const wxString& prefix)
{
    if (prefix.length() > text.length())
        return false;
    auto t = text.begin();
    for (auto p = prefix.begin(); p != prefix.end(); ++p, ++t)
    {
        if (AsciiUpper(wchar_t(*p)) != AsciiUpper(wchar_t(*t)))
            return false;
    }
    return true;
}

bool EqualsNoCase(const wxString& a, const wxString& b)
{
    // Equal lengths turn the prefix test into a comparison of the whole text.
    return a.length() == b.length() && StartsWithNoCase(a, b);
}
} // namespace platform

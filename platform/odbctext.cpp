#include "odbctext.h"

namespace platform
{
namespace
{
constexpr char32_t REPLACEMENT = 0xFFFD;

bool IsHighSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}
} // namespace

std::vector<SQLWCHAR> ToSqlText(const wxString& text)
{
    std::vector<SQLWCHAR> out;
    out.reserve(text.length() + 1);
    for (const wxUniChar c : text)
    {
        char32_t code = c.GetValue();
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            code = REPLACEMENT;
        if (code >= 0x10000)
        {
            code -= 0x10000;
            out.push_back(SQLWCHAR(0xD800 + (code >> 10)));
            out.push_back(SQLWCHAR(0xDC00 + (code & 0x3FF)));
        }
        else
            out.push_back(SQLWCHAR(code));
    }
    out.push_back(0);
    return out;
}

void AppendFromSqlText(const SQLWCHAR* text, size_t length, std::wstring& out)
{
    out.reserve(out.size() + length);
    for (size_t i = 0; i < length; ++i)
    {
        const char32_t unit = text[i];
        if (IsHighSurrogate(unit) && i + 1 < length && IsLowSurrogate(text[i + 1]))
        {
            out += wchar_t(0x10000 + ((unit - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            ++i;
        }
        else if (IsHighSurrogate(unit) || IsLowSurrogate(unit))
            out += wchar_t(REPLACEMENT);
        else
            out += wchar_t(unit);
    }
}

wxString FromSqlText(const SQLWCHAR* text, size_t length)
{
    std::wstring out;
    AppendFromSqlText(text, length, out);
    return wxString(out);
}

wxString FromSqlText(const SQLWCHAR* text)
{
    size_t length = 0;
    while (text[length])
        ++length;
    return FromSqlText(text, length);
}

std::vector<wxString> SplitNullSeparated(const SQLWCHAR* list, size_t capacity)
{
    std::vector<wxString> texts;
    size_t start = 0;
    while (start < capacity && list[start])
    {
        size_t end = start;
        while (end < capacity && list[end])
            ++end;
        texts.push_back(FromSqlText(list + start, end - start));
        start = end + 1;
    }
    return texts;
}
} // namespace platform

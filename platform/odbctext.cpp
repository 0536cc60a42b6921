/*
 * Converts between wxString and the text forms ODBC calls use, UTF-16 units and narrow bytes, and
 * takes lists and connection texts apart. Both UTF-16 readers end in AppendFromSqlText, the one
 * without a length after counting units up to the null. The narrow readers likewise share one
 * conversion, which SplitNullSeparated applies to each piece. No state is kept between calls.
 */
#include "odbctext.h"

#include <cstring>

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
            // U+1F600 leaves 0xF600: the upper ten bits (0x3D) give 0xD83D, the lower ten (0x200)
            // give 0xDE00.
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

// Written straight into room made once (a reader converts every field of a large result here); a
// pair of surrogates becomes one character, so the text ends up at most as long as the units.
void AppendFromSqlText(const SQLWCHAR* text, size_t length, std::wstring& out)
{
    const size_t start = out.size();
    out.resize(start + length);
    // Taken after the resize, which may move the buffer; text already in out stays in front of
    // start.
    wchar_t* const target = out.data() + start;
    size_t written = 0;
    for (size_t i = 0; i < length; ++i)
    {
        const char32_t unit = text[i];
        if (unit < 0xD800 || unit > 0xDFFF)
            target[written++] = wchar_t(unit);
        else if (IsHighSurrogate(unit) && i + 1 < length && IsLowSurrogate(text[i + 1]))
        {
            // Undoes the split in ToSqlText: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 =
            // 0x1F600.
            target[written++] = wchar_t(0x10000 + ((unit - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            ++i;
        }
        else
            target[written++] = wchar_t(REPLACEMENT);
    }
    out.resize(start + written);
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

std::string ToNarrowText(const wxString& text)
{
    return text.utf8_string();
}

wxString FromNarrowText(const char* text, size_t length)
{
    const wxString utf8 = wxString::FromUTF8(text, length);
    // FromUTF8 gives an empty text for invalid input.
    return utf8.empty() && length > 0 ? wxString(text, wxConvISO8859_1, length) : utf8;
}

wxString FromNarrowText(const char* text)
{
    return FromNarrowText(text, std::strlen(text));
}

// An empty text ends the list, and capacity bounds both loops where no terminator comes. For
// "a\0b\0\0" start goes 0, 2, 4 and stops at the null there.
std::vector<wxString> SplitNullSeparated(const char* list, size_t capacity)
{
    std::vector<wxString> texts;
    size_t start = 0;
    while (start < capacity && list[start])
    {
        size_t end = start;
        while (end < capacity && list[end])
            ++end;
        texts.push_back(FromNarrowText(list + start, end - start));
        start = end + 1;
    }
    return texts;
}

wxString QuoteConnectionValue(const wxString& value)
{
    if (value.find_first_of(L";{}") == wxString::npos)
        return value;
    wxString quoted = value;
    // Doubled before the outer braces go on, or the closing one would be doubled too: a;b}c
    // becomes {a;b}}c}.
    quoted.Replace(L"}", L"}}");
    return L"{" + quoted + L"}";
}

std::vector<std::pair<wxString, wxString>> SplitConnectionText(const wxString& text)
{
    std::vector<std::pair<wxString, wxString>> entries;
    const std::wstring in = text.ToStdWstring();
    size_t i = 0;
    while (i < in.size())
    {
        const size_t equals = in.find_first_of(L"=;", i);
        if (equals == std::wstring::npos || in[equals] == L';')
        {
            i = equals == std::wstring::npos ? in.size() : equals + 1;
            continue;
        }
        wxString key(in.substr(i, equals - i));
        std::wstring value;
        i = equals + 1;
        if (i < in.size() && in[i] == L'{')
        {
            for (++i; i < in.size(); ++i)
            {
                // In {a}};b} the doubled brace adds one '}' and both are passed, the ';' is plain
                // text, and the single '}' ends the value a};b.
                if (in[i] == L'}' && i + 1 < in.size() && in[i + 1] == L'}')
                    value += in[i++];
                else if (in[i] == L'}')
                {
                    ++i;
                    break;
                }
                else
                    value += in[i];
            }
            // Anything between the closing brace and the next ';' is passed over; with no ';'
            // left, i becomes size + 1 and ends the outer loop.
            i = std::min(in.find(L';', i), in.size()) + 1;
        }
        else
        {
            const size_t end = std::min(in.find(L';', i), in.size());
            value = in.substr(i, end - i);
            i = end + 1;
        }
        // Only the key is trimmed; blanks around a value stay part of it.
        entries.emplace_back(key.Trim(false).Trim(true), wxString(value));
    }
    return entries;
}
} // namespace platform

#include "vreport.h"

#include "platform/uiqueue.h"

#include <cstddef>
#include <cwctype>
#include <string>
#include <vector>

void CVReport::Set(int type, const wxString& text, const wchar_t* detail)
{
    m_nType = type;
    m_strText = text;
    if (detail)
        m_strDetail = detail;
}

void CVReport::SetError(const wxString& text, const wchar_t* detail)
{
    Set(REPORT_ERROR, text, detail);
}

void CVReport::SetInfo(const wxString& text, const wchar_t* detail)
{
    Set(REPORT_INFO, text, detail);
}

void CVReport::SetWarning(const wxString& text, const wchar_t* detail)
{
    Set(REPORT_WARNING, text, detail);
}

void SendReport(const CVReport& report, platform::WindowHandle target)
{
    // Windows belong to the UI thread: a report from another thread waits there in the queue.
    if (!platform::IsUiThread())
    {
        platform::QueueForUiThread([copy = report, target] { SendReport(copy, target); });
        return;
    }
    // Reports of the start-up reach the main window once it exists.
    if (!target.IsGiven() &&
        platform::HoldForMainWindow(
            [copy = report](platform::WindowHandle mainWindow)
            { platform::SendMessage(mainWindow, WM_REPORT, 0, reinterpret_cast<std::intptr_t>(&copy)); }))
        return;
    const platform::WindowHandle receiver = target.IsGiven() ? target : platform::GetMainWindow();
    platform::SendMessage(receiver, WM_REPORT, 0, reinterpret_cast<std::intptr_t>(&report));
}

namespace
{
void SendText(int type, const wxString& text, platform::WindowHandle target)
{
    if (text.empty())
        return;
    CVReport report(type);
    report.m_strText = text;
    SendReport(report, target);
}
} // namespace

void ReportError(const wxString& text, platform::WindowHandle target)
{
    SendText(REPORT_ERROR, text, target);
}

void ReportWarning(const wxString& text, platform::WindowHandle target)
{
    SendText(REPORT_WARNING, text, target);
}

void ReportMessage(const wxString& text, platform::WindowHandle target)
{
    SendText(REPORT_PLAIN, text, target);
}

bool IsNumber(const wxString& text)
{
    if (text.empty())
        return false;
    bool first = true;
    for (const wchar_t c : text)
    {
        const bool sign = first && c == L'-';
        first = false;
        if (!sign && !(c >= L'0' && c <= L'9'))
            return false;
    }
    return true;
}

namespace
{
// The unescaping of one word, character by character: emit(c, from) with each character of the
// result and the position in word of the first character it came from. A literal character
// (literal(i)) neither starts an escape nor completes one.
template <typename Literal, typename Emit>
void Unescape(const std::wstring& word, Literal&& literal, Emit&& emit)
{
    for (size_t i = 0; i < word.size(); ++i)
    {
        if (word[i] != L'\\' || i + 1 == word.size() || literal(i))
        {
            emit(word[i], i);
            continue;
        }
        switch (literal(i + 1) ? L'\0' : word[i + 1])
        {
        case L'\\': // a doubled backslash stays as it is and escapes nothing
            emit(L'\\', i);
            emit(L'\\', i + 1);
            break;
        case L'"':
            emit(L'"', i);
            break;
        case L'n':
            emit(L'\n', i);
            break;
        case L'r':
            emit(L'\r', i);
            break;
        case L't':
            emit(L'\t', i);
            break;
        default: // no escape: the backslash stays, the next character is read on its own
            emit(L'\\', i);
            continue;
        }
        ++i;
    }
}

// A word being gathered, with the position in the line of each of its characters when asked for.
struct Word
{
    std::wstring text;
    std::vector<size_t> sources;
};

// What wxString::Trim takes away at a word's edges.
bool IsBlank(wchar_t c)
{
    return wxString(c).Trim().empty();
}
} // namespace

CString UnescapeArgument(const wxString& text)
{
    if (text.find(L'\\') == wxString::npos)
        return text;
    std::wstring out;
    out.reserve(text.length());
    Unescape(
        text.ToStdWstring(), [](size_t) { return false; }, [&](wchar_t c, size_t) { out += c; });
    return wxString(out);
}

// The tokeniser: blanks and tabs separate words outside double quotes and parentheses; a quoted
// text is one word; braces are dropped; a backslash keeps the next character in the word for the
// unescaping at the end. A line that starts with "{" is taken whole as one word. A literal character
// is none of these: it is a character of its word as it stands.
int SplitArguments(const wxString& text, CStringArray& out, std::vector<std::vector<size_t>>* sources,
                   const std::vector<bool>* literal)
{
    const std::wstring line = text.ToStdWstring();
    auto isLiteral = [&](size_t at) { return literal && at < literal->size() && (*literal)[at]; };
    auto isSpace = [&](size_t at) { return IsBlank(line[at]) && !isLiteral(at); };
    size_t first = 0;
    size_t last = line.size();
    while (first < last && isSpace(first))
        ++first;
    while (last > first && isSpace(last - 1))
        --last;

    // Where each character of a word sat in the line, kept when asked for or when literal
    // characters must be told apart.
    const bool placed = sources || literal;
    std::vector<Word> words;
    Word current;
    auto add = [&](size_t at)
    {
        current.text += line[at];
        if (placed)
            current.sources.push_back(at);
    };
    // A word ended by a separator loses the blanks at its edges; a quoted one keeps them, and so
    // does a literal one.
    auto endWord = [&](bool trim)
    {
        auto trimmed = [&](size_t i)
        { return trim && IsBlank(current.text[i]) && !(placed && isLiteral(current.sources[i])); };
        size_t from = 0;
        size_t to = current.text.size();
        while (from < to && trimmed(from))
            ++from;
        while (to > from && trimmed(to - 1))
            --to;
        if (from < to || !trim)
        {
            Word word{current.text.substr(from, to - from), {}};
            if (placed)
                word.sources.assign(current.sources.begin() + std::ptrdiff_t(from),
                                    current.sources.begin() + std::ptrdiff_t(to));
            words.push_back(std::move(word));
        }
        current = Word();
    };

    int result = 0;
    if (first < last && line[first] == L'{' && !isLiteral(first))
    {
        for (size_t at = 0; at < line.size(); ++at)
            add(at);
        endWord(false);
    }
    else
    {
        bool inQuotes = false;
        bool escaped = false;
        bool failed = false;
        int depth = 0;
        for (size_t at = first; at < last && !failed; ++at)
        {
            const wchar_t c = line[at];
            if (escaped || isLiteral(at))
            {
                add(at);
                escaped = false;
                continue;
            }
            switch (c)
            {
            case L'\\':
                add(at);
                escaped = true;
                break;
            case L'(':
            case L')':
                if (!inQuotes)
                    depth += (c == L'(') ? 1 : -1;
                add(at);
                break;
            case L' ':
            case L'\t':
                if (inQuotes || depth != 0)
                    add(at);
                else
                    endWord(true);
                break;
            case L'\n':
            case L'\r':
                if (inQuotes)
                    failed = true;
                else if (depth == 0)
                    endWord(true);
                break;
            case L'"':
                if (depth != 0)
                    add(at);
                else if (inQuotes)
                {
                    endWord(false);
                    inQuotes = false;
                }
                else
                    inQuotes = true;
                break;
            case L'{':
            case L'}':
                break;
            default:
                add(at);
            }
        }
        if (inQuotes || depth != 0)
            result = -1;
        if (!current.text.empty())
            endWord(false);
    }

    for (Word& word : words)
    {
        std::wstring unescaped;
        std::vector<size_t> from;
        Unescape(
            word.text, [&](size_t at) { return placed && isLiteral(word.sources[at]); },
            [&](wchar_t c, size_t at)
            {
                unescaped += c;
                if (sources)
                    from.push_back(word.sources[at]);
            });
        out.Add(wxString(unescaped));
        if (sources)
            sources->push_back(std::move(from));
    }
    return result;
}

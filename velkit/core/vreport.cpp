#include "vreport.h"

#include "platform/uiqueue.h"

#include <cwctype>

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

CString UnescapeArgument(const wxString& text)
{
    if (text.find(L'\\') == wxString::npos)
        return text;
    std::wstring out;
    const std::wstring in = text.ToStdWstring();
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i)
    {
        if (in[i] != L'\\' || i + 1 == in.size())
        {
            out += in[i];
            continue;
        }
        const wchar_t next = in[i + 1];
        switch (next)
        {
        case L'\\': // a doubled backslash stays as it is and escapes nothing
            out += L"\\\\";
            break;
        case L'"':
            out += L'"';
            break;
        case L'n':
            out += L'\n';
            break;
        case L'r':
            out += L'\r';
            break;
        case L't':
            out += L'\t';
            break;
        default: // no escape: the backslash stays, the next character is read on its own
            out += L'\\';
            continue;
        }
        ++i;
    }
    return wxString(out);
}

// The tokeniser: blanks and tabs separate words outside double quotes and parentheses; a quoted
// text is one word; braces are dropped; a backslash keeps the next character in the word for the
// unescaping at the end. A line that starts with "{" is taken whole as one word.
int SplitArguments(const wxString& text, CStringArray& out)
{
    const size_t firstNew = out.size();
    wxString trimmed = text;
    trimmed.Trim(false).Trim(true);

    int result = 0;
    if (trimmed.StartsWith(L"{"))
    {
        if (!text.empty())
            out.Add(text);
    }
    else
    {
        std::wstring current;
        bool inQuotes = false;
        bool escaped = false;
        bool failed = false;
        int depth = 0;
        auto endWord = [&]()
        {
            wxString word(current);
            word.Trim(false).Trim(true);
            if (!word.empty())
                out.Add(word);
            current.clear();
        };
        for (const wchar_t c : trimmed.ToStdWstring())
        {
            if (failed)
                break;
            if (escaped)
            {
                current += c;
                escaped = false;
                continue;
            }
            switch (c)
            {
            case L'\\':
                current += c;
                escaped = true;
                break;
            case L'(':
            case L')':
                if (!inQuotes)
                    depth += (c == L'(') ? 1 : -1;
                current += c;
                break;
            case L' ':
            case L'\t':
                if (inQuotes || depth != 0)
                    current += c;
                else
                    endWord();
                break;
            case L'\n':
            case L'\r':
                if (inQuotes)
                    failed = true;
                else if (depth == 0)
                    endWord();
                break;
            case L'"':
                if (depth != 0)
                    current += c;
                else if (inQuotes)
                {
                    out.Add(wxString(current));
                    current.clear();
                    inQuotes = false;
                }
                else
                    inQuotes = true;
                break;
            case L'{':
            case L'}':
                break;
            default:
                current += c;
            }
        }
        if (inQuotes || depth != 0)
            result = -1;
        if (!current.empty())
            out.Add(wxString(current));
    }
    for (size_t i = firstNew; i < out.size(); ++i)
        out[i] = UnescapeArgument(out[i]);
    return result;
}

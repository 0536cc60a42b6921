/*
 * Builds the display text of a report and carries information reports and status-bar values to the
 * main window. The status setters share two senders, one for a plain number and one for a heap
 * string. Both ask StatusReceiver first, and without a receiver the call ends with no sign to the
 * caller.
 */
#include "reporting.h"

// Context "a.sql", detail "42" and text "Fehler" give "a.sql > (42): Fehler"; an empty context or
// detail drops out with its punctuation.
CString CVReport::GetText() const
{
    CString text;
    if (!m_strContext.empty())
        text << m_strContext << L" > ";
    if (!m_strDetail.empty())
        text << L'(' << m_strDetail << L"): ";
    return text + m_strText;
}

// The context stays, so a report for "a.sql" then reads "a.sql > Ok.".
void CVReport::SetOk()
{
    m_nType = REPORT_INFO;
    m_strText = L"Ok.";
    m_strDetail.clear();
}

void ReportInfo(const wxString& text, platform::WindowHandle target)
{
    if (text.empty())
        return;
    CVReport report(REPORT_INFO);
    report.m_strText = text;
    SendReport(report, target);
}

namespace
{
platform::MessageTarget* StatusReceiver(unsigned message)
{
    if (!platform::IsUiThread())
        return nullptr;
    platform::MessageTarget* mainWindow = platform::GetMainWindow().get();
    return mainWindow && mainWindow->HandlesMessage(message) ? mainWindow : nullptr;
}

void SendStatusValue(unsigned message, std::intptr_t value)
{
    if (platform::MessageTarget* mainWindow = StatusReceiver(message))
        platform::SendMessage(mainWindow, message, 0, value);
}

void SendStatusString(unsigned message, const CString& text)
{
    if (platform::MessageTarget* mainWindow = StatusReceiver(message))
        platform::SendMessage(mainWindow, message, 0, reinterpret_cast<std::intptr_t>(new CString(text)));
}
} // namespace

void SetStatusText(const CString& text)
{
    SendStatusString(WM_SETSTATUSTEXT, text);
}

void SetStatusPane3Text(const CString& text)
{
    SendStatusString(WM_SETSTATUSPANE3, text);
}

void SetStatusPane4Text(const CString& text)
{
    SendStatusString(WM_SETSTATUSPANE4, text);
}

void SetStatusProgress(int value)
{
    SendStatusValue(WM_SETSTATUSPROGRESS, value);
}

void SendStatusNotice(std::intptr_t value)
{
    SendStatusValue(WM_STATUSNOTICE, value);
}

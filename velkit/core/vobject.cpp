#include "vobject.h"

#include "vmakros.h"

#include "platform/uiqueue.h"

wxIMPLEMENT_DYNAMIC_CLASS(CVObject, wxObject);

CVObject::CVObject(platform::WindowHandle target) : m_Report(REPORT_INFO), m_Target(target) {}

bool CVObject::Read(Domkit::CXml&)
{
    return true;
}

bool CVObject::Write(Domkit::CXml&)
{
    return true;
}

namespace
{
// Report texts often come from drivers: a backslash in them is text, not an escape.
void Publish(const CVReport& report, const platform::WindowHandle& target, bool toMain)
{
    if (report.m_nType == REPORT_ERROR)
    {
        KT::MAKROS::SetMakroText(L".ErrorText", report.m_strText);
        KT::MAKROS::SetMakroText(L".ErrorCode", CString::Format(L"%d", report.m_nType));
    }
    else
        KT::MAKROS::SetMakroText(L".LastMessage", report.m_strText);

    if (target.IsGiven())
        ::SendReport(report, target);
    if (toMain || report.m_nType == REPORT_PLAIN)
        ::SendReport(report);
}
} // namespace

void CVObject::SendReport(bool toMain)
{
    if (platform::IsUiThread())
        Publish(m_Report, m_Target, toMain);
    else
        // A worker touches no macro and no window: the report waits, in order with everything
        // else the worker queued, until the UI thread replays the queue.
        platform::QueueForUiThread([report = m_Report, target = m_Target, toMain]
                                   { Publish(report, target, toMain); });
}

CString CVLastError::GetLastError(bool reset)
{
    const CString text = m_strLastError;
    if (reset)
        ResetLastError();
    return text;
}

void CVLastError::ResetLastError()
{
    m_strLastError.clear();
}

void CVLastError::SetLastError(const wxString& text)
{
    m_strLastError = text;
    KT::MAKROS::SetMakroText(L"KTLastError", text);
    ReportError(text);
}

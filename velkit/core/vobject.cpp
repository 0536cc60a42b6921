#include "vobject.h"

#include "vmakros.h"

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

// Report texts often come from drivers: a backslash in them is text, not an escape.
void CVObject::SendReport(bool toMain)
{
    if (m_Report.m_nType == REPORT_ERROR)
    {
        KT::MAKROS::SetMakroText(L".ErrorText", m_Report.m_strText);
        KT::MAKROS::SetMakroText(L".ErrorCode", CString::Format(L"%d", m_Report.m_nType));
    }
    else
        KT::MAKROS::SetMakroText(L".LastMessage", m_Report.m_strText);

    if (m_Target.IsGiven())
        ::SendReport(m_Report, m_Target);
    if (toMain || m_Report.m_nType == REPORT_PLAIN)
        ::SendReport(m_Report);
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

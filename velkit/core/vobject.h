#pragma once
// The base of the program's objects that report what they do without being windows, and a small
// mix-in that keeps a last error text. UI thread only.

#include "vreport.h"

#include <wx/object.h>

namespace Domkit
{
class CXml;
}

// Holds one report that derived classes fill and publish, and the window that hears the object.
// Its run-time class (wxClassInfo "CVObject") lets owners create derived objects by class.
class CVObject : public wxObject
{
public:
    // The report starts as information with empty texts. Without a target the object's reports
    // reach no window unless they go to the main window (see SendReport).
    explicit CVObject(platform::WindowHandle target = {});

    const CVReport& GetLastReport() const { return m_Report; }

    // Derived classes read and write themselves; the base has nothing to do and succeeds.
    virtual bool Read(Domkit::CXml& xml);
    virtual bool Write(Domkit::CXml& xml);

protected:
    // Publishes the report: an error leaves its text in "$(.ErrorText)" and "16" in
    // "$(.ErrorCode)", any other report its text in "$(.LastMessage)" (texts stored as they are).
    // Then it goes to the target window when there is one, and also to the main window when toMain
    // is set or it is a plain report (so the main window may hear it twice).
    void SendReport(bool toMain);

    CVReport m_Report;
    platform::WindowHandle m_Target;

private:
    wxDECLARE_DYNAMIC_CLASS(CVObject);
};

class CVLastError
{
public:
    CVLastError() = default;
    CVLastError(const CVLastError&) = default;
    CVLastError& operator=(const CVLastError&) = default;
    virtual ~CVLastError() = default;

    // The last error text; emptied after it was taken when reset is set.
    CString GetLastError(bool reset);

protected:
    virtual void ResetLastError();
    // Keeps the text, leaves it in the macro "KTLastError" when that is declared, and reports it
    // as an error to the main window (nothing for an empty text).
    virtual void SetLastError(const wxString& text);

private:
    CString m_strLastError;
};

#pragma once
// The base of the options dialog's pages: a settings page with a subtitle and a help title of its
// own instead of its caption. UI thread only.

#include "vpropertypage.h"

class CVMFCPropertyPage : public CVPropertyPage
{
public:
    using CVPropertyPage::CVPropertyPage;

    CString GetHelpTitle() const override { return m_strHelpTitle; }
    const CString& GetSubTitle() const { return m_strSubTitle; }

    CString m_strSubTitle;
    // Derived pages set it (the options pages search for "basics/settings").
    CString m_strHelpTitle;
};

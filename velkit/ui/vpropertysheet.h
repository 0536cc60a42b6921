#pragma once
// A modal sheet of settings pages that remembers the page that was active when it closed. The
// pages are borrowed: each keeps its values and gets a new window in every sheet that shows it.
// A sheet is never suppressed in batch mode. UI thread only.

#include "vhelpprovider.h"

#include <wx/propdlg.h>
#include <wx/weakref.h>

#include <vector>

class CVPropertyPage;

class CVPropertySheet : public wxPropertySheetDialog, public CVHelpProvider
{
public:
    // selectPage: the page DoModal opens on (the last active page until the sheet ends).
    explicit CVPropertySheet(const wxString& caption, wxWindow* parent = nullptr, int selectPage = 0);

    // The page must outlive the sheet's DoModal.
    void AddPage(CVPropertyPage* page);
    int GetPageCount() const { return int(m_pages.size()); }
    // Before DoModal: the page to open on; while shown: selects the page.
    void SetActivePage(int index);
    int GetActiveIndex() const;
    // The page that was active when the sheet ended last; before that, the first page given.
    int GetLastActiveIndex() const { return m_nLastActive; }

    // Creates the sheet and a window per page and shows it modally: IDOK when it ended with OK
    // (every page took its values and applied them), IDCANCEL when every page agreed to Cancel,
    // Escape or the close box.
    int DoModal();
    void EndModal(int returnCode) override;

    CString GetHelpTitle() const override { return GetTitle(); }

private:
    void OnOK();
    void OnCancel();

    wxWeakRef<wxWindow> m_pParent;
    wxString m_strCaption;
    std::vector<CVPropertyPage*> m_pages;
    int m_nLastActive;
};

#pragma once
// A modal sheet of settings pages that remembers the page that was active when it closed. The
// pages are borrowed: each keeps its values and gets a new window in every sheet that shows it.
// A page counts as created once the sheet has shown it; OK and Cancel concern created pages only,
// so a page the user never selected is neither applied nor cancelled. A sheet is never suppressed
// in batch mode. Enter acts as in the program's dialogs (KT::DialogEnter); Escape in a property
// grid's value editor ends the edit and keeps the sheet open. UI thread only.

#include "vhelpprovider.h"

#include <wx/bmpbndl.h>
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
    // Whether the sheet has shown the page since DoModal created it.
    bool IsPageCreated(int index) const;

    // Before DoModal: the pages in a list on the left, listWidth pixels wide, each with its image
    // (one per page, in page order) instead of tabs.
    void SetListLook(int listWidth, std::vector<wxBitmapBundle> images);

    // Creates the sheet and a window per page and shows it modally: IDOK when it ended with OK
    // (every created page gave up its values, then applied them), IDCANCEL when every created page
    // agreed to Cancel, Escape or the close box.
    int DoModal();
    void EndModal(int returnCode) override;

    CString GetHelpTitle() const override { return GetTitle(); }

protected:
    // Called once the sheet and its pages are laid out, before it is shown.
    virtual void OnInitDialog() {}
    // Called on OK after every created page applied its values, just before the sheet ends.
    virtual void OnApplied() {}

private:
    void CreateSheet();
    void AddPageWindow(size_t index);
    void OnPageShown(int index);
    void OnOK();
    void OnCancel();
    // The created pages in page order.
    std::vector<size_t> CreatedPages() const;

    wxWeakRef<wxWindow> m_pParent;
    wxString m_strCaption;
    std::vector<CVPropertyPage*> m_pages;
    std::vector<bool> m_created;
    int m_nLastActive;
    int m_nListWidth = 0;
    std::vector<wxBitmapBundle> m_images;
};

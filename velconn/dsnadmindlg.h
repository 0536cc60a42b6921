#pragma once
// The data-source administrator: pages for user, system and file data sources and the installed
// drivers (read-only). Adding, configuring and removing go through the same functions the rest of
// the program calls; their errors are shown in the dialog, and every list is read again after each
// change. UI thread only.

#include <wx/dialog.h>

#include <vector>

class wxListCtrl;
class wxNotebook;
class wxStaticText;
class wxTextCtrl;

class CDSNAdminDlg : public wxDialog
{
public:
    enum Page
    {
        PAGE_USER,
        PAGE_SYSTEM,
        PAGE_FILE,
        PAGE_DRIVERS,
        PAGE_COUNT,
    };
    enum
    {
        ID_ADD = wxID_HIGHEST + 61,
        ID_CONFIGURE,
        ID_REMOVE,
        ID_ERROR, // the error line
    };
    // One row of a page: a data source's name (for a file data source its file's full path) and
    // its driver, or an installed driver's description.
    struct Row
    {
        wxString name;
        wxString driver;
    };

    explicit CDSNAdminDlg(wxWindow* parent);

    const std::vector<Row>& GetRows(Page page) const { return m_rows[page]; }
    Page GetPage() const;
    void SetPage(Page page);
    // Selects a row of the current page; false when there is none of that name.
    bool SelectRow(const wxString& name);
    // What the error line shows after the last action; empty after a success or a cancel.
    wxString GetErrorText() const;
    // The folder whose ".dsn" files the file page lists.
    wxString GetFileFolder() const;

    // Reads every list again.
    void Reload();

private:
    wxListCtrl* AddListPage(const wxString& title, const wxString& note = {});
    void FillPage(Page page);
    int GetSelectedRow() const;
    void OnAdd(wxCommandEvent& event);
    void OnConfigure(wxCommandEvent& event);
    void OnRemove(wxCommandEvent& event);
    void OnDriverSelected();
    // Reloads, then shows the installer's errors when the action failed.
    void Finish(bool succeeded);
    // The error line; empty hides the last error.
    void ShowError(const wxString& text);

    wxNotebook* m_pages = nullptr;
    wxListCtrl* m_lists[PAGE_COUNT] = {};
    std::vector<Row> m_rows[PAGE_COUNT];
    wxStaticText* m_folder = nullptr;
    wxTextCtrl* m_driverInfo = nullptr;
    wxStaticText* m_error = nullptr;
    wxString m_errorText; // as given, before the line wraps it
};

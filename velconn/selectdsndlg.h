#pragma once
// The data-source picker: the machine's user, system and file data sources and its installed
// drivers in one list. It stands where the driver manager's own selection prompt stood on Windows.
// UI thread only.

#include "velconn/vdsn.h"

#include <wx/dialog.h>

#include <vector>

class wxListCtrl;
class wxListEvent;

class CSelectDSNDlg : public wxDialog
{
public:
    // One row: a data source (for a file data source its full path), or an installed driver (an
    // invalid data source and the driver's description).
    struct Entry
    {
        CVDSN dsn;
        CString driver;
    };

    // `connect` is a connection text whose DSN, FILEDSN or DRIVER entry preselects a row and whose
    // other entries are kept for the result.
    CSelectDSNDlg(wxWindow* parent, const wxString& connect);

    const std::vector<Entry>& GetEntries() const { return m_entries; }
    // The selected row, or -1.
    int GetSelection() const;
    void Select(int row);
    // The selected row's "DSN=…", "FILEDSN=<path>" or "DRIVER=…" followed by the kept entries;
    // empty when no row is selected.
    CString GetConnectString() const;

private:
    void FillEntries();
    void FillList();
    int FindRow(const wxString& connect) const;
    void OnOK(wxCommandEvent& event);
    void OnActivated(wxListEvent& event);

    std::vector<Entry> m_entries;
    CString m_strKept; // the input's other entries, "KEY=value;…"
    wxListCtrl* m_list = nullptr;
};

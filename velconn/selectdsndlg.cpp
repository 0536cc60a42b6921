/*
 * Lets the user pick a data source or a bare ODBC driver and turns the choice into a connection
 * string. The incoming string is used twice: its source keys choose the row selected at the start,
 * and its other settings are kept and appended to the result. m_entries and the list control run
 * in parallel, so a row number is also an index into m_entries, and the list must not be sorted or
 * filtered on its own.
 */
#include "selectdsndlg.h"

#include "velconn/velmodbc.h"

#include "platform/buttonlabel.h"
#include "platform/odbctext.h"
#include "platform/text.h"

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace
{
enum Column
{
    COLUMN_NAME,
    COLUMN_TYPE,
    COLUMN_DRIVER,
};

// These keys say what to connect to. They are left out of the kept settings because the chosen row
// supplies its own, and they are the only ones FindRow looks at.
bool IsSourceKey(const wxString& key)
{
    return platform::EqualsNoCase(key, L"DSN") || platform::EqualsNoCase(key, L"FILEDSN") ||
           platform::EqualsNoCase(key, L"DRIVER");
}
} // namespace

CSelectDSNDlg::CSelectDSNDlg(wxWindow* parent, const wxString& connect)
    // Owned by the parent's top-level window, so centred on the main window even when a pane asks.
    : wxDialog(wxGetTopLevelParent(parent), wxID_ANY, L"Datenquelle auswählen", wxDefaultPosition,
               wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    // Each kept setting carries its own leading ';', so the text can be appended directly to any
    // source. From "DSN=Sales;UID=me" this keeps ";UID=me".
    for (const auto& [key, value] : platform::SplitConnectionText(connect))
    {
        if (!IsSourceKey(key))
            m_strKept += L";" + key + L"=" + platform::QuoteConnectionValue(value);
    }

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, L"Wählen Sie die Datenquelle oder den ODBC-Treiber aus:"),
               wxSizerFlags().Border(wxALL));
    m_list =
        new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(560, 300), wxLC_REPORT | wxLC_SINGLE_SEL);
    m_list->AppendColumn(L"Name", wxLIST_FORMAT_LEFT, 260);
    m_list->AppendColumn(L"Typ", wxLIST_FORMAT_LEFT, 130);
    m_list->AppendColumn(L"Treiber", wxLIST_FORMAT_LEFT, 160);
    sizer->Add(m_list, wxSizerFlags(1).Expand().Border(wxLEFT | wxRIGHT));

    auto* buttons = new wxStdDialogButtonSizer;
    auto* ok = new wxButton(this, wxID_OK, L"OK");
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, platform::CancelLabel()));
    buttons->Realize();
    sizer->Add(buttons, wxSizerFlags().Expand().Border(wxALL));
    SetSizerAndFit(sizer);

    // The order matters: FillList shows what FillEntries collected, and Select ignores a row
    // beyond the list's current item count.
    FillEntries();
    FillList();
    Select(FindRow(connect));

    Bind(wxEVT_BUTTON, &CSelectDSNDlg::OnOK, this, wxID_OK);
    Bind(wxEVT_LIST_ITEM_ACTIVATED, &CSelectDSNDlg::OnActivated, this);
    // Greys out OK for as long as no row is selected.
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(GetSelection() >= 0); }, wxID_OK);
}

void CSelectDSNDlg::FillEntries()
{
    std::vector<CVDSN> sources;
    VELM::ODBC::GetDataSources(sources);
    for (const CVDSN& dsn : sources)
    {
        CString driver;
        // The driver is looked up only for user and system sources; a file source keeps an empty
        // driver column.
        if (!dsn.IsFileDSN())
            VELM::ODBC::GetDriverByDataSource(dsn, driver);
        m_entries.push_back({dsn, driver});
    }
    CStringArray drivers;
    VELM::ODBC::GetDriverNames(drivers);
    // Drivers follow the data sources. A default CVDSN, for which IsValid is false, is what marks
    // an entry as a driver throughout this class.
    for (const wxString& driver : drivers)
        m_entries.push_back({CVDSN(), driver});
}

void CSelectDSNDlg::FillList()
{
    for (const Entry& entry : m_entries)
    {
        const bool isDriver = !entry.dsn.IsValid();
        // A file source shows only its file name, though its entry keeps the full path for
        // matching and connecting.
        const wxString name = isDriver                ? entry.driver
                              : entry.dsn.IsFileDSN() ? wxFileName(entry.dsn.GetDSN()).GetFullName()
                                                      : entry.dsn.GetDSN();
        const long row = m_list->InsertItem(m_list->GetItemCount(), name);
        m_list->SetItem(row, COLUMN_TYPE, isDriver ? wxString(L"ODBC-Treiber") : entry.dsn.GetTypeName());
        if (!isDriver)
            m_list->SetItem(row, COLUMN_DRIVER, entry.driver);
    }
}

// The keys are tried in the order of the string, and the first one that matches a row wins. With
// "DSN=Gone;DRIVER=X" and no source called Gone, the row of driver X is found. The result is -1
// when nothing matches.
int CSelectDSNDlg::FindRow(const wxString& connect) const
{
    for (const auto& [key, value] : platform::SplitConnectionText(connect))
    {
        if (!IsSourceKey(key))
            continue;
        const bool byDriver = platform::EqualsNoCase(key, L"DRIVER");
        const bool byFile = platform::EqualsNoCase(key, L"FILEDSN");
        for (size_t row = 0; row < m_entries.size(); ++row)
        {
            const Entry& entry = m_entries[row];
            // Each key matches only its own kind of row, so a driver and a source of the same name
            // are not confused. Driver names and file paths must be equal exactly; data source
            // names compare ignoring case.
            const bool match = byDriver ? !entry.dsn.IsValid() && entry.driver == value
                               : byFile ? entry.dsn.IsFileDSN() && entry.dsn.GetDSN() == value
                                        : entry.dsn.IsValid() && !entry.dsn.IsFileDSN() &&
                                              entry.dsn.GetDSN().CmpNoCase(value) == 0;
            if (match)
                return int(row);
        }
    }
    return -1;
}

int CSelectDSNDlg::GetSelection() const
{
    return int(m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

void CSelectDSNDlg::Select(int row)
{
    // FindRow's -1 ends here, leaving the list without a selection and OK disabled.
    if (row < 0 || row >= m_list->GetItemCount())
        return;
    m_list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                         wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_list->EnsureVisible(row);
}

CString CSelectDSNDlg::GetConnectString() const
{
    const int row = GetSelection();
    // Without a selection the result is empty, even when there are kept settings.
    if (row < 0)
        return {};
    const Entry& entry = m_entries[size_t(row)];
    const CString source = entry.dsn.IsValid() ? entry.dsn.GetConnectString()
                                               : L"DRIVER=" + platform::QuoteConnectionValue(entry.driver);
    return source + m_strKept;
}

void CSelectDSNDlg::OnOK(wxCommandEvent&)
{
    // Does not skip the event, so wxDialog's own OK handling stays out and the dialog remains open
    // when nothing is selected.
    if (GetSelection() >= 0)
        EndModal(wxID_OK);
}

void CSelectDSNDlg::OnActivated(wxListEvent&)
{
    // Double-click or Enter on a row ends the dialog just as OK does.
    EndModal(wxID_OK);
}

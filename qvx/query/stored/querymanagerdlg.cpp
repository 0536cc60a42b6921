/*
 * Shows the stored query texts as a list, one row per default text or variant, and lets the user
 * add, change, delete or reload them. Changes go to m_QueryManager in memory, after which FillList
 * rebuilds m_Rows and the list from it; OK saves the manager to the file. The item data of a list
 * row is its index in m_Rows, so both must be filled together. m_bModified records whether there
 * is anything for OnReset to undo.
 */
#include "querymanagerdlg.h"

#include "queryeditdlg.h"

#include "platform/buttonlabel.h"
#include "platform/messagebox.h"
#include "platform/windowids.h"
#include "qvx/shell/aboutdlg.h"
#include "velkit/ui/vlistctrl.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/wupdlock.h>

#include <algorithm>

namespace
{
// The list shows a text on one line; the row keeps the text itself.
wxString OneLine(const wxString& sql)
{
    wxString line = sql;
    // The pair must go first: "a\r\nb" becomes "a b", whereas replacing the single characters
    // first would leave two spaces.
    line.Replace(L"\r\n", L" ");
    line.Replace(L"\n", L" ");
    line.Replace(L"\r", L" ");
    line.Replace(L"\t", L" ");
    return line;
}
} // namespace

CQueryManagerDlg::CQueryManagerDlg(wxWindow* parent)
    : CVDialog(
          CAboutDlg::AppIcon(32), L"Verwalten Sie hier Ihre häufig verwendeten Abfragen.",
          L"Häufig verwendete Abfragen können für spezielle Datenbanksysteme individuell oder für mehrere "
          L"Datenbanksysteme einheitlich angelegt werden (Default-Abfragen).",
          IDD, parent, L"Gespeicherte Abfragen")
{
}

void CQueryManagerDlg::CreateControls()
{
    m_pList = new CVListCtrl(this, platform::WindowId(IDC_LIST), wxDefaultPosition, wxSize(760, 300),
                             wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    // Activating a row, by double click or Enter, does the same as the edit button.
    m_pList->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { OnEdit(); });
    auto* side = new wxBoxSizer(wxVERTICAL);
    const std::pair<int, const wchar_t*> buttons[] = {{IDC_NEW, L"Neu..."},
                                                      {IDC_EDIT, L"Bearbeiten..."},
                                                      {IDC_DELETE, L"Löschen..."},
                                                      {IDC_RESET, L"Zurücksetzen"}};
    for (const auto& [id, label] : buttons)
        side->Add(new wxButton(this, platform::WindowId(id), label), 0, wxEXPAND | wxBOTTOM, 5);
    // Button clicks are command events that travel up to the parent, so the dialog can bind them
    // by window id.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnNew(); }, platform::WindowId(IDC_NEW));
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnEdit(); }, platform::WindowId(IDC_EDIT));
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); }, platform::WindowId(IDC_DELETE));
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnReset(); }, platform::WindowId(IDC_RESET));
    side->AddStretchSpacer();
    side->Add(new wxButton(this, wxID_OK, L"OK"), 0, wxEXPAND | wxBOTTOM, 5);
    side->Add(new wxButton(this, wxID_CANCEL, platform::CancelLabel()), 0, wxEXPAND);

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(m_pList, 1, wxEXPAND | wxALL, 7);
    sizer->Add(side, 0, wxEXPAND | wxTOP | wxRIGHT | wxBOTTOM, 7);
    SetSizer(sizer);
}

bool CQueryManagerDlg::OnInitDialog()
{
    CVDialog::OnInitDialog();
    // The columns must exist before FillList writes the texts of columns 1 and 2.
    m_pList->AppendColumn(L"Bezeichnung", wxLIST_FORMAT_LEFT, 150);
    m_pList->AppendColumn(L"DBMS", wxLIST_FORMAT_LEFT, 150);
    m_pList->AppendColumn(L"SQL", wxLIST_FORMAT_LEFT, 600);
    m_QueryManager.Load();
    FillList();
    return true;
}

void CQueryManagerDlg::FillList(const wxString& name, const wxString& dbms)
{
    // Holds back repainting until the method returns, so the list does not flicker while it is
    // emptied and refilled.
    wxWindowUpdateLocker noUpdates(m_pList);
    m_pList->DeleteAllItems();
    // Pointers from GetSelectedRow end here; callers that need the values longer copy the row
    // first.
    m_Rows.clear();
    std::vector<CQuery*> queries;
    m_QueryManager.GetQueries(queries);
    for (const CQuery* query : queries)
    {
        if (!query->m_strSQL.empty())
            m_Rows.push_back({query->m_strName, ALL_DBMS_LABEL, query->m_strSQL});
        for (const auto& [variantDBMS, sql] : query->m_Variants)
            m_Rows.push_back({query->m_strName, variantDBMS, sql});
    }
    // The list is sorted by name as a sorting list control would sort it: ignoring case, and
    // keeping each query's default row before its variants.
    std::stable_sort(m_Rows.begin(), m_Rows.end(),
                     [](const Row& a, const Row& b)
                     { return platform::AsciiLower(a.name).compare(platform::AsciiLower(b.name)) < 0; });
    // Rows go in by ascending index, so the list position equals the index in m_Rows; the
    // selection below relies on that.
    for (size_t index = 0; index < m_Rows.size(); ++index)
    {
        const Row& row = m_Rows[index];
        const long item = m_pList->InsertItem(long(index), row.name);
        m_pList->SetItem(item, 1, row.dbms);
        m_pList->SetItem(item, 2, OneLine(row.sql));
        m_pList->SetItemData(item, long(index));
    }
    // Without a name, as after a deletion or a reset, no row is selected.
    if (name.empty())
        return;
    // The name is compared with case, unlike in the sort, since "Test" and "test" are two
    // different queries. A default row is found by ALL_DBMS_LABEL.
    const auto found = std::find_if(m_Rows.begin(), m_Rows.end(),
                                    [&](const Row& row) { return row.name == name && row.dbms == dbms; });
    if (found != m_Rows.end())
    {
        const long item = long(found - m_Rows.begin());
        m_pList->EnsureVisible(item);
        m_pList->SetItemState(item, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                              wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    }
    m_pList->SetFocus();
}

const CQueryManagerDlg::Row* CQueryManagerDlg::GetSelectedRow() const
{
    // Starting at -1 searches from the first row; the list allows a single selection, so one call
    // is enough.
    const long item = m_pList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (item < 0)
        return nullptr;
    return &m_Rows[size_t(m_pList->GetItemData(item))];
}

bool CQueryManagerDlg::RunEditDialog(bool isNew, const CString& name, const CString& dbms, const CString& sql)
{
    // The edit dialog writes into the same manager, so after OK the list only has to be refilled
    // from it. The name and DBMS the dialog then holds pick the row to select, which may differ
    // from the row it started on.
    CQueryEditDlg dialog(&m_QueryManager, isNew, this);
    dialog.m_strName = name;
    dialog.m_strDBMS = dbms;
    dialog.m_strSQL = sql;
    const bool done = dialog.DoModal() == platform::IDOK;
    if (done)
    {
        FillList(dialog.m_strName, dialog.m_strDBMS);
        m_bModified = true;
    }
    m_pList->SetFocus();
    return done;
}

void CQueryManagerDlg::OnNew()
{
    // A new query starts as a copy of the selected row.
    if (const Row* row = GetSelectedRow())
    {
        // The copy keeps the values alive while RunEditDialog refills m_Rows, which would leave
        // the row pointer dangling.
        const Row copy = *row;
        RunEditDialog(true, copy.name, copy.dbms, copy.sql);
    }
    else
        RunEditDialog(true, CString(), m_strDBMS, CString());
}

void CQueryManagerDlg::OnEdit()
{
    if (const Row* row = GetSelectedRow())
    {
        const Row copy = *row;
        RunEditDialog(false, copy.name, copy.dbms, copy.sql);
    }
}

void CQueryManagerDlg::OnDelete()
{
    const Row* row = GetSelectedRow();
    if (!row)
        return;
    // Copied because FillList below clears m_Rows.
    const Row copy = *row;
    // Remove runs only after a yes. It takes away the text of this row alone; other rows with the
    // same name stay.
    if (platform::ShowMessageBox(wxString::Format(L"Abfrage '%s' wirklich löschen?", copy.name),
                                 wxYES_NO | wxICON_QUESTION) == platform::IDYES &&
        m_QueryManager.Remove(copy.name, copy.dbms.wc_str()))
    {
        FillList();
        m_bModified = true;
    }
    m_pList->SetFocus();
}

void CQueryManagerDlg::OnReset()
{
    // Without changes the method returns before asking.
    if (!m_bModified || platform::ShowMessageBox(L"Möchten Sie alle Werte wieder zurücksetzen?",
                                                 wxYES_NO | wxICON_QUESTION) != platform::IDYES)
        return;
    // Load clears the manager before reading, so changes not yet saved are dropped. From here on
    // the list matches the manager's fresh state, and the flag can be cleared.
    m_QueryManager.Load();
    FillList();
    m_bModified = false;
}

void CQueryManagerDlg::OnOK()
{
    if (!m_QueryManager.Save())
    {
        platform::ShowMessageBox(wxString::Format(L"Die gespeicherten Abfragen konnten nicht in '%s' "
                                                  L"gespeichert werden.",
                                                  CQueryManager2::GetConfigPath()),
                                 wxOK | wxICON_ERROR);
        // Returning without the base call keeps the dialog open with the changes still in memory,
        // so the user can try OK again or cancel.
        return;
    }
    CVDialog::OnOK();
}

/*
 * Lets the user pick the columns of a table and their order by moving names between a sorted list
 * of available columns and a freely ordered list of chosen ones. Opening the dialog, reloading or
 * changing the table puts all columns of the table into the chosen list and empties the other.
 * m_Tables runs parallel to the entries of the table choice, so an index in one is valid in the
 * other. OK copies the chosen list into m_Columns and notes its table in m_ColumnsTable. Code that
 * changes the lists is followed by UpdateButtons, which derives the button states from them.
 */
#include "selectcolumnsdlg.h"

#include "storedimages.h"

#include "platform/buttonlabel.h"
#include "platform/messagebox.h"
#include "platform/windowids.h"
#include "qvx/datasources/vconnections.h"
#include "qvx/shell/aboutdlg.h"
#include "qvx/shell/appservices.h"
#include "qvx/shell/optionsmanager.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <map>
#include <vector>

namespace
{
using StoredImages::Button;

// One row of the button table in CreateControls. The handler is a member function pointer, so a
// single loop can create and bind all buttons.
struct ImageButton
{
    int id;
    const wchar_t* caption;
    Button image;
    const wchar_t* tooltip;
    void (CSelectColumnsDlg::*handler)();
    bool transfer = false; // between the lists, else beside the chosen list
};

bool IsSelected(const wxListBox& list, int index)
{
    return list.IsSelected(index);
}

bool HasSelection(const wxListBox& list)
{
    // The lists allow several selected entries, so the selection has to be asked for as an array;
    // the single-selection query does not fit this style.
    wxArrayInt selections;
    return list.GetSelections(selections) > 0;
}

// Takes the entries out of the list (the selected ones, or all) and hands them back in list order.
// Which ones is settled before the first goes: deleting the row that has the keyboard cursor makes
// the toolkit select its neighbour.
std::vector<wxString> TakeEntries(wxListBox& list, bool selectedOnly)
{
    std::vector<unsigned> indexes;
    for (unsigned index = 0; index < list.GetCount(); ++index)
        if (!selectedOnly || IsSelected(list, int(index)))
            indexes.push_back(index);
    std::vector<wxString> entries;
    // The texts are read before any deletion, while the collected indexes still match the list.
    for (const unsigned index : indexes)
        entries.push_back(list.GetString(index));
    // Deleting from the back keeps the remaining indexes valid: with entries 1 and 3 to go,
    // removing 3 leaves 1 in place, while removing 1 first would move entry 3 to index 2.
    for (auto index = indexes.rbegin(); index != indexes.rend(); ++index)
        list.Delete(*index);
    // Clears whatever the toolkit selected on its own during the deletions, so a second click does
    // not take an entry the user never marked.
    list.DeselectAll();
    return entries;
}
} // namespace

// The columns are read here, before the dialog is shown, so m_Columns holds all columns of the
// table even when the user cancels. m_ColumnsTable names the table m_Columns belongs to and is
// kept apart from m_Table, which follows the table choice. Without an open database the
// constructor fetches no columns.
CSelectColumnsDlg::CSelectColumnsDlg(const CVDSN& dsn, const QualifiedName& table, wxWindow* parent)
    : CVDialog(
          CAboutDlg::AppIcon(32), L"Spalten und Spaltenreihenfolge auswählen",
          L"Wählen Sie aus, welche Spalten der Tabelle in der Abfrage berücksichtigt werden sollen. Auch die "
          L"Reihenfolge der Spalten lässt sich verändern.",
          IDD, parent, L"Spalten auswählen"),
      m_DSN(dsn), m_Table(table), m_ColumnsTable(table)
{
    m_bSuppressInBatchMode = false;
    // An empty name would ask for the columns of every table.
    if (CVDatabase* database = GetDatabase(); database && !m_Table.name.empty())
        database->GetColumnNames(m_Columns, m_Table, nullptr, false);
}

// Looks the database up anew on each call and gives null when there are no connections, none fits
// the DSN, or the one found is not open. Callers must test for null.
CVDatabase* CSelectColumnsDlg::GetDatabase() const
{
    CVConnections* connections = AppServices::GetConnections();
    CVDatabase* database = connections ? connections->FindDatabase(m_DSN) : nullptr;
    return database && database->IsOpen() ? database : nullptr;
}

void CSelectColumnsDlg::CreateControls()
{
    // The choice is created without a sort style, so entries stay in the order in which LoadTables
    // appends them, matching m_Tables.
    m_pTables = new wxChoice(this, platform::WindowId(IDC_TABLE));
    m_pTables->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnTableChanged(); });
    const long listStyle = wxLB_EXTENDED | wxLB_NEEDED_SB;
    m_pAvailable = new wxListBox(this, platform::WindowId(IDC_AVAILABLE), wxDefaultPosition, wxSize(200, 240),
                                 0, nullptr, listStyle);
    m_pChosen = new wxListBox(this, platform::WindowId(IDC_CHOSEN), wxDefaultPosition, wxSize(200, 240), 0,
                              nullptr, listStyle);
    // These events come from user actions; selecting entries from code raises none, so the
    // double-click and button handlers call UpdateButtons themselves.
    for (wxListBox* list : {m_pAvailable, m_pChosen})
        list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateButtons(); });
    m_pAvailable->Bind(wxEVT_LISTBOX_DCLICK,
                       [this](wxCommandEvent&)
                       {
                           OnAddSelected();
                           UpdateButtons();
                       });
    m_pChosen->Bind(wxEVT_LISTBOX_DCLICK,
                    [this](wxCommandEvent&)
                    {
                        OnRemoveSelected();
                        UpdateButtons();
                    });
    m_pAlias = new wxTextCtrl(this, platform::WindowId(IDC_ALIAS));
    m_pDontShowAgain =
        new wxCheckBox(this, platform::WindowId(IDC_DONT_SHOW_AGAIN),
                       L"Diesen Dialog nicht mehr anzeigen. Immer alle Spalten automatisch auswählen.");

    const ImageButton buttons[] = {
        {IDC_ADD_ALL, L">>", Button::AddAll, L"Alle Spalten auswählen", &CSelectColumnsDlg::OnAddAll, true},
        {IDC_ADD_SELECTED, L">", Button::AddSelected, L"Markierte Spalten auswählen",
         &CSelectColumnsDlg::OnAddSelected, true},
        {IDC_REMOVE_SELECTED, L"<", Button::RemoveSelected, L"Markierte Spalten aus der Auswahl entfernen",
         &CSelectColumnsDlg::OnRemoveSelected, true},
        {IDC_REMOVE_ALL, L"<<", Button::RemoveAll, L"Alle Spalten aus der Auswahl entfernen",
         &CSelectColumnsDlg::OnRemoveAll, true},
        {IDC_MOVE_UP, L"Auf", Button::MoveUp, L"Markierte Spalten nach oben verschieben",
         &CSelectColumnsDlg::OnMoveUp},
        {IDC_MOVE_DOWN, L"Ab", Button::MoveDown, L"Markierte Spalten nach unten verschieben",
         &CSelectColumnsDlg::OnMoveDown},
        {IDC_SORT_ASCENDING, L"SA", Button::SortAscending, L"Aufsteigend sortieren",
         &CSelectColumnsDlg::OnSortAscending},
        {IDC_SORT_DESCENDING, L"SD", Button::SortDescending, L"Absteigend sortieren",
         &CSelectColumnsDlg::OnSortDescending},
        {IDC_RELOAD, L"RF", Button::Reload, L"Spalteninformationen neu laden",
         &CSelectColumnsDlg::LoadTables},
    };
    auto* transfer = new wxBoxSizer(wxVERTICAL);
    auto* order = new wxBoxSizer(wxVERTICAL);
    for (const ImageButton& entry : buttons)
    {
        // The caption stays for tools that read the window; the image stands in for it.
        auto* button = new wxButton(this, platform::WindowId(entry.id), wxString(), wxDefaultPosition,
                                    wxDefaultSize, wxBU_EXACTFIT | wxBU_NOTEXT);
        button->SetName(entry.caption);
        InitMFCButton(button, StoredImages::ButtonImage(entry.image), entry.tooltip);
        (entry.transfer ? transfer : order)->Add(button, 0, wxALL, 3);
        // Copied into a local and captured by value, because the buttons array is gone by the time
        // a click arrives.
        const auto handler = entry.handler;
        Bind(
            wxEVT_BUTTON,
            [this, handler](wxCommandEvent&)
            {
                (this->*handler)();
                UpdateButtons();
            },
            platform::WindowId(entry.id));
    }

    auto* table = new wxBoxSizer(wxHORIZONTAL);
    table->Add(new wxStaticText(this, wxID_ANY, L"Tabelle:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    table->Add(m_pTables, 1);
    table->Add(new wxStaticText(this, wxID_ANY, L"Alias:"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 5);
    table->Add(m_pAlias, 0);

    auto* available = new wxBoxSizer(wxVERTICAL);
    available->Add(new wxStaticText(this, wxID_ANY, L"&Nicht ausgewählte Spalten:"), 0, wxBOTTOM, 3);
    available->Add(m_pAvailable, 1, wxEXPAND);
    auto* chosen = new wxBoxSizer(wxVERTICAL);
    chosen->Add(new wxStaticText(this, wxID_ANY, L"&Ausgewählte Spalten:"), 0, wxBOTTOM, 3);
    chosen->Add(m_pChosen, 1, wxEXPAND);
    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    lists->Add(available, 1, wxEXPAND);
    lists->Add(transfer, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 5);
    lists->Add(chosen, 1, wxEXPAND);
    lists->Add(order, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);

    auto* buttonsRow = new wxStdDialogButtonSizer;
    buttonsRow->AddButton(new wxButton(this, wxID_OK, L"OK"));
    buttonsRow->AddButton(new wxButton(this, wxID_CANCEL, platform::CancelLabel()));
    // Realize puts the added buttons into the order usual on the platform; it must follow the
    // AddButton calls.
    buttonsRow->Realize();

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(table, 0, wxEXPAND | wxALL, 7);
    sizer->Add(lists, 1, wxEXPAND | wxLEFT | wxRIGHT, 7);
    sizer->Add(m_pDontShowAgain, 0, wxALL, 7);
    sizer->Add(buttonsRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 7);
    SetSizer(sizer);
}

bool CSelectColumnsDlg::OnInitDialog()
{
    const bool result = CVDialog::OnInitDialog();
    // ChangeValue sets the text without raising a text event.
    m_pAlias->ChangeValue(m_strAlias);
    m_pDontShowAgain->SetValue(m_bDontShowAgain != 0);
    m_pDontShowAgain->Show(m_bShowDontShowAgain != 0);
    LoadTables();
    // Fitting comes after the checkbox has been shown or hidden, since the sizer reserves no room
    // for a hidden control.
    if (GetSizer())
        GetSizer()->Fit(this);
    return result;
}

// Fills the table choice from the database and then loads the columns of the current table. It
// also serves the reload button, where it discards the user's selection and order, because
// LoadColumns puts all columns back into the chosen list. Without an open database the choice and
// the lists keep their content.
void CSelectColumnsDlg::LoadTables()
{
    if (CVDatabase* database = GetDatabase())
    {
        m_pTables->Clear();
        m_Tables.clear();
        std::vector<CVODBCObject*> rows;
        database->GetTables(rows);
        // Counts the tables per name, ignoring case, so that a label carries the schema only where
        // the name alone would be ambiguous. Example: "Orders" in the schemas "a" and "b" and one
        // "Items" give "a.Orders", "b.Orders" and "Items".
        std::map<CString, int> sameName;
        for (const CVODBCObject* row : rows)
            ++sameName[platform::AsciiLower(row->m_strName)];
        // The label and the qualified name travel as a pair, so sorting by label cannot separate
        // them.
        std::vector<std::pair<CString, QualifiedName>> entries;
        for (const CVODBCObject* row : rows)
        {
            const bool shared = sameName[platform::AsciiLower(row->m_strName)] > 1;
            entries.emplace_back(shared && !row->m_strSchema.empty()
                                     ? row->m_strSchema + L"." + row->m_strName
                                     : row->m_strName,
                                 row->GetQualifiedName());
        }
        // As CVStringArray sorts: ignoring case, equal entries in cache order.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto& a, const auto& b)
                         { return platform::AsciiLower(a.first) < platform::AsciiLower(b.first); });
        for (const auto& [label, table] : entries)
        {
            // Both appends belong together: OnTableChanged uses the selected index of the choice
            // to look into m_Tables.
            m_pTables->Append(label);
            m_Tables.push_back(table);
        }
        // When the caller named no table, the first one in label order is used.
        if (m_Table.name.empty() && !m_Tables.empty())
            m_Table = m_Tables[0];
        LoadColumns(m_Table);
    }
    UpdateButtons();
}

void CSelectColumnsDlg::LoadColumns(const QualifiedName& table)
{
    // LoadTables passes m_Table itself, so the parameter can refer to this very member; the
    // assignment then changes nothing.
    m_Table = table;
    // The table itself; a name no table has exactly selects the first entry that begins with it.
    auto entry = std::find(m_Tables.begin(), m_Tables.end(), table);
    // Example: with no exact entry for "order", the first table beginning with it, such as
    // "Orders", is selected. This affects only the choice; the columns are still requested for the
    // table passed in.
    if (entry == m_Tables.end())
        entry = std::find_if(m_Tables.begin(), m_Tables.end(),
                             [&table](const QualifiedName& candidate)
                             { return platform::StartsWithNoCase(candidate.name, table.name); });
    if (entry != m_Tables.end())
        m_pTables->SetSelection(int(entry - m_Tables.begin()));
    if (CVDatabase* database = GetDatabase())
    {
        m_pAvailable->Clear();
        m_pChosen->Clear();
        CStringArray columns;
        // Keeps the constructor's rule: an empty name is not sent to the database, and both lists
        // stay empty.
        if (!table.name.empty())
            database->GetColumnNames(columns, table, nullptr, false);
        // All columns start as chosen, in the order the database call delivers them, so an
        // immediate OK takes the whole table.
        for (const wxString& column : columns)
            m_pChosen->Append(column);
    }
    UpdateButtons();
}

void CSelectColumnsDlg::OnTableChanged()
{
    const int selected = m_pTables->GetSelection();
    // The choice reports -1 when nothing is selected, so the sign is tested before the conversion
    // to size_t.
    if (selected >= 0 && size_t(selected) < m_Tables.size())
        LoadColumns(m_Tables[size_t(selected)]);
    UpdateButtons();
}

// Finds the insert position by a linear search and returns the new index, which MoveToAvailable
// uses to select the entry. It relies on the list already being in this order, which holds because
// entries get in only through this method. Example: inserting "BETA" into "Alpha", "beta" passes
// both, since the equal key also satisfies <=, and lands at index 2.
int CSelectColumnsDlg::InsertAvailable(const wxString& column)
{
    // The list sorts as CVStringArray does: ignoring case, equal entries after those already there.
    const wxString key = platform::AsciiLower(column);
    unsigned index = 0;
    while (index < m_pAvailable->GetCount() && platform::AsciiLower(m_pAvailable->GetString(index)) <= key)
        ++index;
    return m_pAvailable->Insert(column, index);
}

void CSelectColumnsDlg::MoveToChosen(bool selectedOnly)
{
    // Moved columns go to the end in their list order and become selected, so they can be shifted
    // at once with the move buttons.
    for (const wxString& column : TakeEntries(*m_pAvailable, selectedOnly))
        m_pChosen->SetSelection(m_pChosen->Append(column));
}

void CSelectColumnsDlg::MoveToAvailable(bool selectedOnly)
{
    // The position comes from the sort order, so the place a column had in the chosen list is
    // lost. Adding it again puts it at the end.
    for (const wxString& column : TakeEntries(*m_pChosen, selectedOnly))
        m_pAvailable->SetSelection(InsertAvailable(column));
}

void CSelectColumnsDlg::OnMoveUp()
{
    const int count = int(m_pChosen->GetCount());
    // With the first entry selected nothing moves at all, so a selection keeps its spacing instead
    // of being squeezed against the top.
    if (count < 2 || IsSelected(*m_pChosen, 0))
        return;
    for (int index = 1; index < count; ++index)
    {
        if (!IsSelected(*m_pChosen, index))
            continue;
        // The unselected neighbour is moved below the selected entry rather than the other way
        // round, so the selected entry itself is never deleted. Example with B and C selected in A
        // B C D: index 1 gives B A C D, index 2 gives B C A D. Going upwards through the indexes
        // carries A past the whole block.
        const wxString above = m_pChosen->GetString(unsigned(index - 1));
        m_pChosen->Delete(unsigned(index - 1));
        m_pChosen->Insert(above, unsigned(index));
    }
}

void CSelectColumnsDlg::OnMoveDown()
{
    const int count = int(m_pChosen->GetCount());
    if (count < 2 || IsSelected(*m_pChosen, count - 1))
        return;
    // The mirror image of OnMoveUp, running from the end so that the entry below passes the whole
    // block. With B and C selected in A B C D, index 3 gives A B D C and index 2 gives A D B C.
    for (int index = count - 1; index >= 1; --index)
    {
        if (!IsSelected(*m_pChosen, index - 1))
            continue;
        const wxString below = m_pChosen->GetString(unsigned(index));
        m_pChosen->Delete(unsigned(index));
        m_pChosen->Insert(below, unsigned(index - 1));
    }
}

void CSelectColumnsDlg::SortChosen(bool ascending)
{
    const wxArrayString items = m_pChosen->GetStrings();
    CVStringArray columns;
    columns.assign(items.begin(), items.end());
    columns.Sort(ascending);
    // Set replaces all entries and with them the selection, so the remove and move buttons have to
    // be updated afterwards.
    m_pChosen->Set(columns);
    UpdateButtons();
}

void CSelectColumnsDlg::UpdateButtons()
{
    const bool available = m_pAvailable->GetCount() > 0;
    const int chosenCount = int(m_pChosen->GetCount());
    const bool chosenSelection = HasSelection(*m_pChosen);
    _EnableWindow(IDC_ADD_ALL, available);
    _EnableWindow(IDC_ADD_SELECTED, HasSelection(*m_pAvailable));
    _EnableWindow(IDC_REMOVE_SELECTED, chosenSelection);
    _EnableWindow(IDC_REMOVE_ALL, chosenCount > 0);
    // The same conditions as in OnMoveUp and OnMoveDown. Testing chosenSelection first also keeps
    // an empty list from being asked for index 0 or -1.
    _EnableWindow(IDC_MOVE_UP, chosenSelection && !IsSelected(*m_pChosen, 0));
    _EnableWindow(IDC_MOVE_DOWN, chosenSelection && !IsSelected(*m_pChosen, chosenCount - 1));
    _EnableWindow(IDC_SORT_ASCENDING, chosenCount > 0);
    _EnableWindow(IDC_SORT_DESCENDING, chosenCount > 0);
    _EnableWindow(IDC_RELOAD, true);
}

void CSelectColumnsDlg::OnOK()
{
    m_strAlias = m_pAlias->GetValue();
    m_bDontShowAgain = m_pDontShowAgain->GetValue() ? 1 : 0;
    // Only a ticked box changes the stored option; an unticked one leaves it as it is and writes
    // nothing.
    if (m_bDontShowAgain)
    {
        COptionsSchemaBrowser& browser = AppServices::GetOptions().SchemaBrowser;
        browser.ShowSelectColDlg = 0;
        browser.Save();
    }
    // A refused OK leaves the constructor's columns for a later Cancel.
    if (m_pChosen->IsEmpty())
    {
        platform::ShowMessageBox(L"Sie haben noch keine Spalten ausgewählt.", wxOK | wxICON_WARNING);
        return;
    }
    // The order of the entries in the list becomes the column order handed to the caller.
    const wxArrayString chosen = m_pChosen->GetStrings();
    m_Columns.assign(chosen.begin(), chosen.end());
    // Set together with m_Columns, so the two describe the same table even if the user switched
    // tables in the dialog. After a Cancel both still hold the values from the constructor.
    m_ColumnsTable = m_Table;
    EndModal(wxID_OK);
}

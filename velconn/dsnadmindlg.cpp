/*
 * Shows the user, system and file data sources and the installed drivers on four notebook pages
 * and lets the person add, configure or remove sources. Reload reads everything into m_rows and
 * fills the list controls from it, so a list row and its m_rows entry share one index, and the
 * button handlers turn the selection back into a name through that index. The handlers pass the
 * work to the functions of dsnadmin.h, except for deleting a file, and then reload and show the
 * outcome in the error line below the pages. The Page values serve as notebook positions and array
 * indexes alike.
 */
#include "dsnadmindlg.h"

#include "velconn/createdsndlg.h"
#include "velconn/dsnadmin.h"
#include "velconn/dsnstore.h"
#include "velconn/velmodbc.h"

#include "platform/messagebox.h"
#include "platform/windowids.h"

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace
{
// Only the user and system pages have a scope; file data sources and drivers give nullopt, so
// check the page before dereferencing.
std::optional<VELM::ODBC::DsnScope> ScopeOf(CDSNAdminDlg::Page page)
{
    if (page == CDSNAdminDlg::PAGE_USER)
        return VELM::ODBC::DsnScope::User;
    if (page == CDSNAdminDlg::PAGE_SYSTEM)
        return VELM::ODBC::DsnScope::System;
    return std::nullopt;
}
} // namespace

CDSNAdminDlg::CDSNAdminDlg(wxWindow* parent)
    // Owned by the parent's top-level window, so centred on the main window even when a pane asks.
    : wxDialog(wxGetTopLevelParent(parent), wxID_ANY, L"ODBC-Datenquellen-Administrator", wxDefaultPosition,
               wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_pages = new wxNotebook(this, wxID_ANY);
    // The pages must be added in the order of enum Page: AddListPage recognises the driver page by
    // its position, and GetPage casts the notebook's selection.
    m_lists[PAGE_USER] = AddListPage(L"Benutzer-DSN");
    m_lists[PAGE_SYSTEM] = AddListPage(L"System-DSN");
    // The blank is a placeholder: a note that is not empty makes AddListPage create m_folder,
    // whose label Reload sets to the folder.
    m_lists[PAGE_FILE] = AddListPage(L"Datei-DSN", L" ");
    m_lists[PAGE_DRIVERS] = AddListPage(L"Treiber");
    sizer->Add(m_pages, wxSizerFlags(1).Expand().Border(wxALL));

    m_error = new wxStaticText(this, ID_ERROR, wxEmptyString);
    m_error->SetForegroundColour(*wxRED);
    sizer->Add(m_error, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, ID_ADD, L"Hinzufügen..."));
    buttons->Add(new wxButton(this, ID_CONFIGURE, L"Konfigurieren..."), wxSizerFlags().Border(wxLEFT));
    buttons->Add(new wxButton(this, ID_REMOVE, L"Entfernen"), wxSizerFlags().Border(wxLEFT));
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_CANCEL, L"Schließen"));
    sizer->Add(buttons, wxSizerFlags().Expand().Border(wxALL));
    SetSizerAndFit(sizer);
    CentreOnParent();

    // Runs before the handlers are bound, so selecting the first driver in here does not reach
    // OnDriverSelected by event; Reload calls it directly.
    Reload();

    Bind(wxEVT_BUTTON, &CDSNAdminDlg::OnAdd, this, ID_ADD);
    Bind(wxEVT_BUTTON, &CDSNAdminDlg::OnConfigure, this, ID_CONFIGURE);
    Bind(wxEVT_BUTTON, &CDSNAdminDlg::OnRemove, this, ID_REMOVE);
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(GetPage() != PAGE_DRIVERS); }, ID_ADD);
    // Bound to the whole id range from ID_CONFIGURE to ID_REMOVE, so the two ids must stay in that
    // order, and any id placed between them would follow the same rule.
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(GetSelectedRow() >= 0); },
        ID_CONFIGURE, ID_REMOVE);
    m_lists[PAGE_DRIVERS]->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { OnDriverSelected(); });
    // Double-clicking a row or pressing Enter on it acts like the configure button. The driver
    // list has no such binding because drivers are only shown.
    m_lists[PAGE_USER]->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& e) { OnConfigure(e); });
    m_lists[PAGE_SYSTEM]->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& e) { OnConfigure(e); });
    m_lists[PAGE_FILE]->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& e) { OnConfigure(e); });
}

wxListCtrl* CDSNAdminDlg::AddListPage(const wxString& title, const wxString& note)
{
    auto* page = new wxPanel(m_pages);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    if (!note.empty())
    {
        m_folder = new wxStaticText(page, wxID_ANY, note);
        sizer->Add(m_folder, wxSizerFlags().Expand().Border(wxALL));
    }
    auto* list =
        new wxListCtrl(page, wxID_ANY, wxDefaultPosition, wxSize(560, 260), wxLC_REPORT | wxLC_SINGLE_SEL);
    // Must be read before AddPage, while the count still equals the new page's index: with three
    // pages present, the fourth is the driver page.
    const bool drivers = m_pages->GetPageCount() == PAGE_DRIVERS;
    // The single driver column is as wide as the two columns of the other pages together, 280 +
    // 260 = 540.
    list->AppendColumn(drivers ? L"Treiber" : L"Name", wxLIST_FORMAT_LEFT, drivers ? 540 : 280);
    if (!drivers)
        list->AppendColumn(L"Treiber", wxLIST_FORMAT_LEFT, 260);
    sizer->Add(list, wxSizerFlags(1).Expand().Border(wxALL));
    if (drivers)
    {
        m_driverInfo = new wxTextCtrl(page, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(-1, 110),
                                      wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP);
        sizer->Add(m_driverInfo, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxBOTTOM));
    }
    page->SetSizer(sizer);
    m_pages->AddPage(page, title);
    return list;
}

void CDSNAdminDlg::Reload()
{
    // All rows are rebuilt from the system, so row indexes taken before a reload are no longer
    // valid after it.
    for (auto& rows : m_rows)
        rows.clear();
    std::vector<CVDSN> sources;
    VELM::ODBC::GetDataSources(sources);
    for (const CVDSN& dsn : sources)
    {
        Row row{dsn.GetDSN(), {}};
        if (dsn.IsFileDSN())
        {
            // For a file data source the name is its full path. The result of the read is not
            // checked, so a file that cannot be read still gets a row and can be removed.
            VELM::ODBC::AttributeList ignored;
            VELM::ODBC::ReadFileDSN(row.name, row.driver, ignored);
            m_rows[PAGE_FILE].push_back(row);
            continue;
        }
        VELM::ODBC::GetDriverByDataSource(dsn, row.driver);
        m_rows[dsn.IsSystemDSN() ? PAGE_SYSTEM : PAGE_USER].push_back(row);
    }
    CStringArray drivers;
    VELM::ODBC::GetDriverNames(drivers);
    for (const wxString& driver : drivers)
        m_rows[PAGE_DRIVERS].push_back({driver, driver});
    for (int page = 0; page < PAGE_COUNT; ++page)
        FillPage(Page(page));
    // Preselects the first driver so that the details box has something to show; an empty list has
    // no item 0 to select.
    if (!m_rows[PAGE_DRIVERS].empty())
        m_lists[PAGE_DRIVERS]->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    m_folder->SetLabel(L"Ordner: " + GetFileFolder());
    // Called even when nothing was selected, so that the details of a driver no longer listed are
    // cleared.
    OnDriverSelected();
}

void CDSNAdminDlg::FillPage(Page page)
{
    wxListCtrl* list = m_lists[page];
    // This drops the selection too, so after a reload the configure and remove buttons stay
    // disabled until a row is picked again.
    list->DeleteAllItems();
    for (const Row& row : m_rows[page])
    {
        // Inserting at the end keeps list positions equal to m_rows indexes; sorting the control
        // would break GetSelectedRow. Files show only their name: "/data/sales.dsn" appears as
        // "sales.dsn", while the row keeps the path.
        const long item = list->InsertItem(list->GetItemCount(),
                                           page == PAGE_FILE ? wxFileName(row.name).GetFullName() : row.name);
        if (page != PAGE_DRIVERS)
            list->SetItem(item, 1, row.driver);
    }
}

CDSNAdminDlg::Page CDSNAdminDlg::GetPage() const
{
    return Page(m_pages->GetSelection());
}

void CDSNAdminDlg::SetPage(Page page)
{
    m_pages->SetSelection(size_t(page));
}

// Searches the current page only, so call SetPage first. The match is exact and case-sensitive,
// and on the file page the name is the full path, not the text shown.
bool CDSNAdminDlg::SelectRow(const wxString& name)
{
    const std::vector<Row>& rows = m_rows[GetPage()];
    for (size_t row = 0; row < rows.size(); ++row)
    {
        if (rows[row].name == name)
        {
            m_lists[GetPage()]->SetItemState(long(row), wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                             wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
            return true;
        }
    }
    return false;
}

int CDSNAdminDlg::GetSelectedRow() const
{
    // Drivers are listed to be read, not changed.
    if (GetPage() == PAGE_DRIVERS)
        return -1;
    const long row = m_lists[GetPage()]->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    // GetNextItem gives -1 when nothing is selected. The bounds check keeps callers from indexing
    // past m_rows if control and rows ever differ.
    return row >= 0 && size_t(row) < m_rows[GetPage()].size() ? int(row) : -1;
}

wxString CDSNAdminDlg::GetErrorText() const
{
    return m_errorText;
}

wxString CDSNAdminDlg::GetFileFolder() const
{
    CString folder;
    VELM::ODBC::GetFileDSNPath(folder);
    return folder;
}

void CDSNAdminDlg::OnAdd(wxCommandEvent&)
{
    const Page page = GetPage();
    if (page == PAGE_DRIVERS)
        return;
    // The page decides the kind, and passing it on locks the radio box in the chooser, so the new
    // source belongs to the page it was added from.
    const CCreateDSNDlg::Kind kind = page == PAGE_USER     ? CCreateDSNDlg::KIND_USER
                                     : page == PAGE_SYSTEM ? CCreateDSNDlg::KIND_SYSTEM
                                                           : CCreateDSNDlg::KIND_FILE;
    CCreateDSNDlg choose(this, wxEmptyString, kind);
    if (choose.ShowModal() != wxID_OK)
        return;
    if (page == PAGE_FILE)
        Finish(VELM::ODBC::CreateFileDSN(this, choose.GetDriver()));
    else
        Finish(VELM::ODBC::ConfigDataSource(this, page == PAGE_USER ? ODBC_ADD_DSN : ODBC_ADD_SYS_DSN,
                                            choose.GetDriver(), wxEmptyString));
}

void CDSNAdminDlg::OnConfigure(wxCommandEvent&)
{
    const Page page = GetPage();
    const int selected = GetSelectedRow();
    if (selected < 0)
        return;
    // A copy, so that it stays valid when Finish clears and refills m_rows.
    const Row row = m_rows[page][size_t(selected)];
    if (page == PAGE_FILE)
        Finish(VELM::ODBC::ConfigFileDSN(this, row.name));
    else
        Finish(VELM::ODBC::ConfigDataSource(this, page == PAGE_USER ? ODBC_CONFIG_DSN : ODBC_CONFIG_SYS_DSN,
                                            row.driver, L"DSN=" + row.name));
}

void CDSNAdminDlg::OnRemove(wxCommandEvent&)
{
    const Page page = GetPage();
    const int selected = GetSelectedRow();
    if (selected < 0)
        return;
    const Row row = m_rows[page][size_t(selected)];
    // Dereferencing ScopeOf is valid here: the file page takes the other branch, and the driver
    // page never gets past the selection test above.
    const wxString question =
        page == PAGE_FILE ? wxString::Format(L"Möchten Sie die Datei-DSN '%s' wirklich löschen?", row.name)
                          : wxString::Format(L"Möchten Sie die %s-DSN '%s' (Treiber: %s) wirklich löschen?",
                                             VELM::ODBC::ScopeName(*ScopeOf(page)), row.name, row.driver);
    if (platform::ShowMessageBox(question, wxYES_NO | wxICON_QUESTION) != platform::IDYES)
        return;
    if (page != PAGE_FILE)
    {
        Finish(VELM::ODBC::ConfigDataSource(this, page == PAGE_USER ? ODBC_REMOVE_DSN : ODBC_REMOVE_SYS_DSN,
                                            row.driver, L"DSN=" + row.name));
        return;
    }
    // Not wxRemoveFile: its log message would come as a second box beside the error line.
    if (::unlink(row.name.fn_str()) == 0)
    {
        Finish(true);
        return;
    }
    // Saved at once, because the string formatting that follows may change errno.
    const int reason = errno;
    const wxString error = wxString::Format(L"Die Datei-DSN '%s' konnte nicht gelöscht werden. (%s)",
                                            row.name, wxString(std::strerror(reason), wxConvLibc));
    // Finish is not used here, since unlink queues no installer error and the reason would be
    // lost. Reloading still matters: if the file was already gone, its row disappears.
    Reload();
    ShowError(error);
}

void CDSNAdminDlg::OnDriverSelected()
{
    // Asks the list directly, because GetSelectedRow answers -1 on the driver page.
    const long row = m_lists[PAGE_DRIVERS]->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    wxString text;
    if (row >= 0 && size_t(row) < m_rows[PAGE_DRIVERS].size())
    {
        CStringArray attributes;
        VELM::ODBC::GetDriverInfo(m_rows[PAGE_DRIVERS][size_t(row)].name, attributes);
        for (const wxString& attribute : attributes)
            text += attribute + L"\n";
    }
    // Sets the text without sending a change event; with no driver selected the box is emptied.
    m_driverInfo->ChangeValue(text);
}

void CDSNAdminDlg::Finish(bool succeeded)
{
    // Stays empty after success and after a plain cancel, so ShowError then clears the message of
    // an earlier attempt.
    CStringArray errors;
    if (!succeeded)
        VELM::ODBC::GetInstallerError(errors);
    // Read the errors before reloading: the listing may call the installer, which empties its queue.
    Reload();
    ShowError(wxJoin(errors, L'\n', L'\0'));
}

void CDSNAdminDlg::ShowError(const wxString& text)
{
    // Kept apart from the label, because wrapping puts line breaks into the label while
    // GetErrorText should return the text as given.
    m_errorText = text;
    // SetLabelText shows an "&" in a path literally instead of treating it as a mnemonic mark.
    m_error->SetLabelText(text);
    // A path and the system's reason easily run past the dialog's edge: the line wraps instead.
    m_error->Wrap(GetClientSize().x - 2 * wxSizerFlags::GetDefaultBorder());
    // The wrapped text may need more or fewer lines than before, so the pages above must give up
    // or regain the height.
    Layout();
}

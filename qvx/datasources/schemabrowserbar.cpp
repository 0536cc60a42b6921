/*
 * Shows data sources and ODBC drivers as a tree and keeps it in step with the data-source manager.
 * Fill builds the fixed folders; after that the OnDSN notifications add, remove and redraw
 * entries. Each item carries a kind as its value, and the helpers work out data source, table and
 * column by walking up from an item to ancestors of a given kind. Expanding an item asks the
 * connected database for its rows, and selecting one updates macros, observers and the active data
 * source.
 */
#include "schemabrowserbar.h"

#include "schemabrowsermenus.h"
#include "schemaimages.h"
#include "vconnections.h"
#include "vdatabase.h"
#include "vodbcobject.h"

#include "shell/appservices.h"
#include "shell/qorvexapp.h"
#include "shell/textfunctions.h"

#include "velconn/odbcfunctions.h"
#include "velconn/velmodbc.h"
#include "velkit/core/vcommands.h"
#include "velkit/core/vmakros.h"
#include "velkit/core/vreport.h"
#include "velkit/ui/vtoolbar.h"
#include "velkit/ui/vtreectrl.h"

#include "platform/windowids.h"

#include <wx/artprov.h>
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/utils.h>
#include <wx/wupdlock.h>

CSchemaBrowserBar::CSchemaBrowserBar(wxWindow* parent, wxWindowID id) : CVDockablePane(parent, id)
{
    m_pTree = new CVTreeCtrl(this, platform::WindowId(TREE_ID), wxDefaultPosition, wxDefaultSize,
                             wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_FULL_ROW_HIGHLIGHT | wxTR_SINGLE |
                                 wxBORDER_NONE);
    SetContentControl(m_pTree);
    // The strip is cut into SIZE by SIZE images, with pure red as the transparent colour.
    // SetImageList does not take ownership, so the list stays with m_pImages.
    m_pImages = std::make_unique<wxImageList>(SchemaImage::SIZE, SchemaImage::SIZE, true, SchemaImage::COUNT);
    m_pImages->Add(SchemaImage::DrawStrip(), wxColour(255, 0, 0));
    m_pTree->SetImageList(m_pImages.get());
    // Has to come before the sizer is filled, which needs m_pToolbar.
    CreateToolbar();

    // The tree sits one pixel inside the frame OnPaint draws around it.
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pToolbar, 0, wxEXPAND);
    sizer->Add(m_pTree, 1, wxEXPAND | wxALL, 1);
    SetSizer(sizer);

    // Bound on the tree itself: handlers bound later run first, so the tree's object map still
    // holds the deleted item's row when OnDeleteItem looks at it.
    m_pTree->Bind(wxEVT_TREE_DELETE_ITEM, &CSchemaBrowserBar::OnDeleteItem, this);
    m_pTree->Bind(wxEVT_TREE_ITEM_EXPANDING, &CSchemaBrowserBar::OnItemExpanding, this);
    m_pTree->Bind(wxEVT_TREE_SEL_CHANGED, &CSchemaBrowserBar::OnSelChanged, this);
    m_pTree->Bind(wxEVT_LEFT_UP, &CSchemaBrowserBar::OnClick, this);
    m_pTree->Bind(wxEVT_LEFT_DCLICK, &CSchemaBrowserBar::OnDblClick, this);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { Register(this); }, platform::WindowId(int(ID_EDIT_FIND)));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { Find(); }, platform::WindowId(int(ID_EDIT_REPEAT)));
    Bind(wxEVT_PAINT, &CSchemaBrowserBar::OnPaint, this);
    Bind(wxEVT_SET_FOCUS, &CSchemaBrowserBar::OnSetFocus, this);
    BindCommands();
    BindDSNCommands();
}

CSchemaBrowserBar::~CSchemaBrowserBar()
{
    // The tree's last delete notifications must not reach a half-destroyed pane.
    m_pTree->Unbind(wxEVT_TREE_DELETE_ITEM, &CSchemaBrowserBar::OnDeleteItem, this);
    m_pTree->Unbind(wxEVT_TREE_SEL_CHANGED, &CSchemaBrowserBar::OnSelChanged, this);
}

void CSchemaBrowserBar::CreateToolbar()
{
    m_pToolbar = new CVToolbar(this, platform::WindowId(TOOLBAR_ID),
                               wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_PLAIN_BACKGROUND);
    m_pToolbar->SetName(L"Schema-Browser");
    const wxSize size(16, 16);
    // A command's text has two parts split by a line break: the part before it becomes the long
    // help, the part after it the tip. With no text at all the fallback serves as the tip and the
    // long help stays empty.
    const auto addTool = [this, &size](int command, const wxArtID& art, const wxString& fallbackTip)
    {
        const CString texts = GetSchemaBrowserCommandTip(command);
        const wxString tip = texts.empty() ? fallbackTip : texts.AfterFirst(L'\n');
        m_pToolbar->AddTool(platform::WindowId(command), wxString(),
                            wxArtProvider::GetBitmapBundle(art, wxART_TOOLBAR, size), tip);
        m_pToolbar->SetToolLongHelp(platform::WindowId(command), texts.BeforeFirst(L'\n'));
    };
    addTool(SchemaBrowserCommand::ID_CONNECT, wxART_TICK_MARK, wxString());
    addTool(SchemaBrowserCommand::ID_DISCONNECT, wxART_CROSS_MARK, wxString());
    m_pToolbar->AddSeparator();
    // Refresh has no tip text of its own: its menu text serves.
    addTool(SchemaBrowserCommand::ID_REFRESH, wxART_REDO, L"Aktualisieren");
    // The toolbar lays out its tools only here, so tools have to be added before this call.
    m_pToolbar->Realize();
}

bool CSchemaBrowserBar::IsCommandAvailable(int commandId, int& state) const
{
    // Answers only for the commands listed here. For any other it returns false and leaves state
    // untouched.
    if (commandId != int(ID_EDIT_FIND) && commandId != int(ID_EDIT_REPEAT) &&
        commandId != SchemaBrowserCommand::ID_INSERT_SNIPPET)
        return false;
    state = 1;
    return true;
}

// Searches item texts from the item after the selection down to the end of the tree, without
// wrapping round. It needs a selected item to start from and returns false without one.
bool CSchemaBrowserBar::FindNext()
{
    CSearchParams& params = GetSearchParams();
    params.m_nTotal = int(m_pTree->GetCount());
    params.m_nCount = 0;
    const wxTreeItemId selected = SelectedItem();
    if (!selected.IsOk())
        return false;
    // The cancel flag is read before each item, so a search can be stopped part-way through a
    // large tree.
    for (wxTreeItemId item = m_pTree->_GetNextItem(selected, false); item.IsOk() && !params.m_bCancel;
         item = m_pTree->_GetNextItem(item, false))
        if (params.Match(m_pTree->GetItemText(item).wc_str()))
        {
            // Selecting the hit raises the selection event, so SelectionStep runs for it just as
            // for a click.
            m_pTree->SelectItem(item);
            m_pTree->EnsureVisible(item);
            return true;
        }
    return false;
}

void CSchemaBrowserBar::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // Growing the tree's rectangle by one pixel on each side lands in the border the sizer leaves:
    // a tree at (1, 29) sized 198 x 300 gets a frame at (0, 28) sized 200 x 302.
    dc.DrawRectangle(m_pTree->GetRect().Inflate(1));
}

void CSchemaBrowserBar::OnSetFocus(wxFocusEvent& event)
{
    event.Skip();
    // The pane itself takes no keys, so focus is passed on to the tree.
    m_pTree->SetFocus();
}

void CSchemaBrowserBar::OnInitialUpdate()
{
    Fill();
}

void CSchemaBrowserBar::OnUpdate(wxView*, std::intptr_t hint, wxObject*)
{
    // Hint 0 announces the current selection again; other hints are ignored.
    if (hint == 0)
        SelectionStep(SelectedItem());
}

void CSchemaBrowserBar::SetFolderTexts()
{
    // The texts are looked up by key on each call, so calling this again after a language change
    // is enough. Folders that do not exist yet are skipped.
    const std::pair<wxTreeItemId, const wchar_t*> folders[] = {{m_hUserDSNs, L"IDS_USER_DSN"},
                                                               {m_hSystemDSNs, L"IDS_SYSTEM_DSN"},
                                                               {m_hFileDSNs, L"IDS_FILE_DSN"},
                                                               {m_hDrivers, L"IDS_ODBC_DRIVERS"}};
    for (const auto& [folder, key] : folders)
        if (folder.IsOk())
            m_pTree->SetItemText(folder, KT::Lang::Trans(key));
}

int CSchemaBrowserBar::OnSetLanguage(const wxString&)
{
    SetFolderTexts();
    return 1;
}

// Rebuilds the whole tree. The data-source folders must exist before the manager is read or
// refreshed, because GetDSNFolder hands out their ids and an entry without a folder is dropped.
void CSchemaBrowserBar::Fill()
{
    wxBusyCursor wait;
    {
        wxWindowUpdateLocker noRedraw(m_pTree);
        m_pTree->DeleteAllItems();
        m_hRoot = InsertTreeItem(L"ODBC", SchemaImage::ROOT, SBI_NONE, wxTreeItemId(), false);
        m_pTree->SetItemBold(m_hRoot);
        // The folders start without text; SetFolderTexts names them once all four exist.
        m_hUserDSNs = InsertTreeItem(wxString(), SchemaImage::USER_FOLDER, SBI_NONE, m_hRoot, false);
        m_hSystemDSNs = InsertTreeItem(wxString(), SchemaImage::SYSTEM_FOLDER, SBI_NONE, m_hRoot, false);
        m_hFileDSNs = InsertTreeItem(wxString(), SchemaImage::FILE_FOLDER, SBI_NONE, m_hRoot, false);
        // The entries the manager lists already (none before its first read), then its refresh
        // announces what changed.
        for (int index = 0; index < theDSNManager.GetCount(); ++index)
            if (const wxTreeItemId folder = GetDSNFolder(theDSNManager.GetDSN(index)); folder.IsOk())
                InsertDSNItem(folder, index);
        theDSNManager.Refresh();
        m_hDrivers = InsertTreeItem(wxString(), SchemaImage::DRIVER_FOLDER, SBI_NONE, m_hRoot, false);
        SetFolderTexts();

        CStringArray drivers;
        // A failed call may leave part of a list behind; it is dropped, so the tree shows no
        // drivers and the report counts 0.
        if (!VELM::ODBC::GetDriverNames(drivers))
            drivers.clear();
        for (const CString& driver : drivers)
            InsertTreeItem(driver, SchemaImage::DRIVER, SBI_DRIVER, m_hDrivers, false);
        CVReport report(REPORT_INFO);
        report.m_strText =
            FormatCountMessage(int(drivers.size()), KT::Lang::Trans(L"IDS_ODBC_DRIVER").wc_str(),
                               KT::Lang::Trans(L"IDS_ODBC_DRIVERS").wc_str(), L"gefunden");
        SendReport(report);
        m_pTree->Expand(m_hRoot);
    }
}

void CSchemaBrowserBar::Clear()
{
    wxBusyCursor wait;
    wxWindowUpdateLocker noRedraw(m_pTree);
    m_pTree->DeleteAllItems();
    // The ids point to deleted items now. Once they are reset, GetDSNFolder returns an invalid id
    // and later data-source announcements do nothing until Fill runs again.
    m_hRoot = m_hUserDSNs = m_hSystemDSNs = m_hFileDSNs = m_hDrivers = wxTreeItemId();
}

// --- item helpers ---

int CSchemaBrowserBar::GetItemKind(const wxTreeItemId& item) const
{
    // The kind is the item value that InsertTreeItem stored. An invalid id gives SBI_NONE, as do
    // the root and the folders.
    return item.IsOk() ? int(std::intptr_t(m_pTree->GetItemValue(item))) : SBI_NONE;
}

wxTreeItemId CSchemaBrowserBar::SelectedItem() const
{
    // The tree keeps its current item after the selection was cleared.
    const wxTreeItemId item = m_pTree->GetSelection();
    return item.IsOk() && m_pTree->IsSelected(item) ? item : wxTreeItemId();
}

// The result is invalid when the folder has not been built or the data source is of none of the
// three sorts, so callers test it with IsOk.
wxTreeItemId CSchemaBrowserBar::GetDSNFolder(const CVDSN& dsn) const
{
    if (dsn.IsUserDSN())
        return m_hUserDSNs;
    if (dsn.IsSystemDSN())
        return m_hSystemDSNs;
    if (dsn.IsFileDSN())
        return m_hFileDSNs;
    return wxTreeItemId();
}

wxTreeItemId CSchemaBrowserBar::FindDSNItem(const CVDSN& dsn) const
{
    const wxTreeItemId folder = GetDSNFolder(dsn);
    // The name is matched without regard to case and only inside the folder of its own sort, since
    // a user and a system data source may share a name.
    return folder.IsOk() ? FindChildNoCase(folder, dsn.GetDSN()) : wxTreeItemId();
}

wxTreeItemId CSchemaBrowserBar::FindAncestorOfKind(const wxTreeItemId& item, int kind) const
{
    // An item that is itself of the wanted kind gives no result, so callers who accept the item
    // too must check it first, as GetItemContext does.
    if (!item.IsOk() || GetItemKind(item) == kind)
        return wxTreeItemId();
    for (wxTreeItemId parent = m_pTree->GetItemParent(item); parent.IsOk() && parent != m_hRoot;
         parent = m_pTree->GetItemParent(parent))
        if (GetItemKind(parent) == kind)
            return parent;
    return wxTreeItemId();
}

// Finds the manager's index of the data source an item belongs to, or -1. An invalid item stands
// for the current selection. The index holds only as long as the manager's list does not change,
// so use it at once.
int CSchemaBrowserBar::GetDSNIndex(wxTreeItemId item) const
{
    if (!item.IsOk())
        item = SelectedItem();
    if (!item.IsOk())
        return -1;
    if (GetItemKind(item) != SBI_DSN)
    {
        // Below a data source the search climbs to its item and starts again there. For a column
        // under "Sales" in the user folder, the second pass looks for "Sales" with type DSN_USER.
        const wxTreeItemId dsnItem = FindAncestorOfKind(item, SBI_DSN);
        return dsnItem.IsOk() ? GetDSNIndex(dsnItem) : -1;
    }
    const wxTreeItemId parent = m_pTree->GetItemParent(item);
    // The item's text holds just the name; the folder above supplies the sort. A parent other than
    // the user or file folder counts as system.
    const int type = parent == m_hUserDSNs   ? CVDSN::DSN_USER
                     : parent == m_hFileDSNs ? CVDSN::DSN_FILE
                                             : CVDSN::DSN_SYSTEM;
    const CVDSN wanted(m_pTree->GetItemText(item), type);
    int found = -1;
    // Runs through the whole list, so the last match wins.
    for (int index = 0; index < theDSNManager.GetCount(); ++index)
        if (theDSNManager.GetDSN(index) == wanted)
            found = index;
    return found;
}

CVDSN CSchemaBrowserBar::GetItemDSN(const wxTreeItemId& item) const
{
    const int index = GetDSNIndex(item);
    // Without a match the result is a default data source, which callers recognise through
    // IsValid.
    return index < 0 ? CVDSN() : theDSNManager.GetDSN(index);
}

CVDatabase* CSchemaBrowserBar::GetItemDatabase(const wxTreeItemId& item) const
{
    const CVDSN dsn = GetItemDSN(item);
    CVConnections* connections = AppServices::GetConnections();
    // Null when the item has no data source or no open connection is found for it;
    // LoadItemChildren then has nothing to load.
    return dsn.IsValid() && connections ? connections->FindDatabase(dsn) : nullptr;
}

void CSchemaBrowserBar::GetItemContext(const wxTreeItemId& item, CVDSN& dsn, CString& table,
                                       CString& column) const
{
    // On an early return table and column keep what the caller passed in, so callers start with
    // empty strings.
    if (!item.IsOk())
        return;
    dsn = GetItemDSN(item);
    if (!dsn.IsValid())
        return;
    // Looks at the item first, then at its ancestors. For column "Id" of table "Orders" this gives
    // "Orders" and "Id"; for the table itself the column stays empty.
    const auto textOf = [this, &item](int kind)
    {
        if (GetItemKind(item) == kind)
            return m_pTree->GetItemText(item);
        const wxTreeItemId ancestor = FindAncestorOfKind(item, kind);
        return ancestor.IsOk() ? m_pTree->GetItemText(ancestor) : wxString();
    };
    table = textOf(SBI_TABLE);
    column = textOf(SBI_COLUMN);
}

bool CSchemaBrowserBar::IsUserDSNItem(const wxTreeItemId& item) const
{
    return GetItemKind(item) == SBI_DSN && m_pTree->GetItemParent(item) == m_hUserDSNs;
}

wxTreeItemId CSchemaBrowserBar::InsertTreeItem(const wxString& text, int image, int kind,
                                               const wxTreeItemId& parent, bool sorted)
{
    // An invalid parent makes the item the root. In a sorted insert, no predecessor means the text
    // sorts before all its siblings, so the item goes first. Both icons get the same image, so
    // selecting an item does not change its picture.
    wxTreeItemId item;
    if (!parent.IsOk())
        item = m_pTree->AddItem(parent, text, image, image);
    else if (!sorted)
        item = m_pTree->AppendItem(parent, text, image, image);
    else if (const wxTreeItemId previous = SortedPrevious(parent, text); previous.IsOk())
        item = m_pTree->InsertItem(parent, previous, text, image, image);
    else
        item = m_pTree->PrependItem(parent, text, image, image);
    // GetItemKind and FindChildOfKind depend on this value, so items should be created through
    // this method.
    m_pTree->SetItemValue(item, std::uintptr_t(std::intptr_t(kind)));
    return item;
}

// Finds the sibling to insert after; this works only if the children are sorted already. With "A"
// and "C" present, "b" passes over "C" and stops at "A". An equal text also stops the walk, so
// duplicates stay in order of arrival.
wxTreeItemId CSchemaBrowserBar::SortedPrevious(const wxTreeItemId& parent, const wxString& text) const
{
    // Walked from the end: items arriving in catalog order, as they mostly do, find their place at
    // the first step.
    for (wxTreeItemId child = m_pTree->GetLastChild(parent); child.IsOk();
         child = m_pTree->GetPrevSibling(child))
        if (m_pTree->GetItemText(child).CmpNoCase(text) <= 0)
            return child;
    return wxTreeItemId();
}

wxTreeItemId CSchemaBrowserBar::FindChildOfKind(const wxTreeItemId& parent, int kind) const
{
    // Only direct children are wanted here, and kinds serve as the search key because they are the
    // item values.
    return m_pTree->GetChildItemByData(parent, std::uintptr_t(std::intptr_t(kind)));
}

wxTreeItemId CSchemaBrowserBar::FindChildNoCase(const wxTreeItemId& parent, const wxString& text) const
{
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = m_pTree->GetFirstChild(parent, cookie); child.IsOk();
         child = m_pTree->GetNextChild(parent, cookie))
        if (m_pTree->GetItemText(child).CmpNoCase(text) == 0)
            return child;
    return wxTreeItemId();
}

// The placeholder gives a childless item its expand button. An item never gets a second one; the
// existing one is returned.
wxTreeItemId CSchemaBrowserBar::AddPlaceholder(const wxTreeItemId& item)
{
    if (const wxTreeItemId existing = FindChildOfKind(item, SBI_PLACEHOLDER); existing.IsOk())
        return existing;
    const wxTreeItemId placeholder =
        InsertTreeItem(PLACEHOLDER_ITEM_TEXT, SchemaImage::ROOT, SBI_PLACEHOLDER, item, m_bSortedInsert);
    // An open item would show the placeholder as if it were content. Closed, its next opening
    // raises the expanding event, which loads the real children.
    if (m_pTree->IsExpanded(item))
        m_pTree->Collapse(item);
    return placeholder;
}

void CSchemaBrowserBar::RemovePlaceholder(const wxTreeItemId& item)
{
    if (const wxTreeItemId placeholder = FindChildOfKind(item, SBI_PLACEHOLDER); placeholder.IsOk())
        m_pTree->Delete(placeholder);
}

void CSchemaBrowserBar::ActivateItemDSN(const wxTreeItemId& item)
{
    CQorvexApp* app = CQorvexApp::Get();
    if (!item.IsOk() || !app)
        return;
    const CVDSN dsn = GetItemDSN(item);
    // An item outside any data source, such as the root or a driver, sets a system data source
    // with an empty name. An invalid item leaves the active one as it was.
    app->SetActiveDSN(dsn.IsValid() ? dsn : SYSTEM_DSN(wxString()));
}

int CSchemaBrowserBar::GetDSNImage(const CVDSN& dsn)
{
    if (!dsn.IsValid())
        return SchemaImage::ROOT;
    const int image = dsn.IsSystemDSN() ? SchemaImage::SYSTEM_DSN
                      : dsn.IsUserDSN() ? SchemaImage::USER_DSN
                                        : SchemaImage::FILE_DSN;
    CVConnections* connections = AppServices::GetConnections();
    // The image of a connected data source directly follows the plain one in the strip, so the
    // order of the images must keep these pairs together.
    return connections && connections->IsConnected(dsn) ? image + 1 : image;
}

void CSchemaBrowserBar::InsertDSNItem(const wxTreeItemId& folder, int index)
{
    const CVDSN& dsn = theDSNManager.GetDSN(index);
    const wxTreeItemId item =
        InsertTreeItem(dsn.GetDSN(), GetDSNImage(dsn), SBI_DSN, folder, m_bSortedInsert);
    CString preferred;
    // The preferred data source is recognised by its exact name alone, and it is checked here as
    // the item is inserted.
    if (KT::MAKROS::GetMakroValue(L"$(.PreferredDSN)", preferred) && preferred == dsn.GetDSN())
        m_pTree->SetItemBold(item);
}

// --- data-source notifications ---

void CSchemaBrowserBar::OnDSNAdded(CVDSN* pDSN)
{
    if (!pDSN)
        return;
    // The entry must already be in the manager's list when it is announced, because InsertDSNItem
    // reads it back by index.
    if (const wxTreeItemId folder = GetDSNFolder(*pDSN); folder.IsOk())
        InsertDSNItem(folder, theDSNManager.FindDSN(*pDSN));
}

void CSchemaBrowserBar::OnDSNRemoved(CVDSN* pDSN)
{
    if (const wxTreeItemId item = pDSN ? FindDSNItem(*pDSN) : wxTreeItemId(); item.IsOk())
        DeleteItem(item);
}

void CSchemaBrowserBar::OnDSNConnected(CVDSN* pDSN)
{
    if (const wxTreeItemId item = pDSN ? FindDSNItem(*pDSN) : wxTreeItemId(); item.IsOk())
    {
        // The image depends on the connection state at this moment, so the connection has to be
        // registered before it is announced. Both icons are set, or a selected item would go on
        // showing the old one.
        const int image = GetDSNImage(*pDSN);
        m_pTree->SetItemImage(item, image, wxTreeItemIcon_Normal);
        m_pTree->SetItemImage(item, image, wxTreeItemIcon_Selected);
    }
}

void CSchemaBrowserBar::OnDSNDisconnected(CVDSN* pDSN)
{
    CVConnections* connections = AppServices::GetConnections();
    // While the data source still counts as connected, its items stay.
    if (!pDSN || (connections && connections->IsConnected(*pDSN)))
        return;
    const wxTreeItemId item = FindDSNItem(*pDSN);
    if (!item.IsOk())
        return;
    wxWindowUpdateLocker noRedraw(m_pTree);
    m_pTree->Collapse(item);
    // Each deleted child raises a delete event, through which OnDeleteItem takes its row out of
    // the map.
    m_pTree->DeleteChildren(item);
    const int image = GetDSNImage(*pDSN);
    m_pTree->SetItemImage(item, image, wxTreeItemIcon_Normal);
    m_pTree->SetItemImage(item, image, wxTreeItemIcon_Selected);
}

void CSchemaBrowserBar::DeleteItem(const wxTreeItemId& item)
{
    m_pTree->Delete(item);
}

void CSchemaBrowserBar::OnDeleteItem(wxTreeEvent& event)
{
    event.Skip();
    // The row may be gone already (a disconnect frees the cache before it is announced): its
    // address is only compared, never followed nor cast.
    if (const wxObject* object = m_pTree->GetObject(event.GetItem()))
        if (const auto found = m_ObjectItems.find(object);
            found != m_ObjectItems.end() && found->second == event.GetItem())
            m_ObjectItems.erase(found);
}

// --- person's actions ---

void CSchemaBrowserBar::OnItemExpanding(wxTreeEvent& event)
{
    // A result of 1 means there is nothing to show, and the veto keeps the item closed; 0 lets it
    // open.
    if (LoadItemChildren(event.GetItem()) == 1)
        event.Veto();
}

// Fetches the rows behind a folder or procedure as it opens. Returns 1 when it should stay closed,
// mostly after a warning, and 0 otherwise, including for items without a connected database and
// kinds that load nothing.
int CSchemaBrowserBar::LoadItemChildren(const wxTreeItemId& item)
{
    CVDatabase* database = item.IsOk() ? GetItemDatabase(item) : nullptr;
    if (!database)
        return 0;
    wxBusyCursor wait;
    CVDSN dsn;
    CString table, column;
    GetItemContext(item, dsn, table, column);
    CVReport report(REPORT_WARNING);
    report.m_bShowDialog = true;
    report.m_strSource = dsn.GetAsString();
    // Returns 1 so that a case can send its warning and refuse the opening in one statement.
    const auto warn = [&report](const wxString& text)
    {
        report.SetWarning(text);
        SendReport(report);
        return 1;
    };
    // Asks the driver before a catalog function is used, so an unsupported function gets its own
    // message rather than one about missing rows.
    const auto supported = [database](int function)
    { return VELM::ODBC::Functions::IsSupported(database->m_hdbc, function); };
    const wchar_t* const noProcedures = L"Prozeduren und/oder Funktionen werden von Ihrem ODBC-Treiber nicht "
                                        L"unterstützt (SQL_API_SQLPROCEDURES).";
    // The folder's table as its row names it: a name alone may stand for tables of several schemas.
    const wxTreeItemId tableItem = FindAncestorOfKind(item, SBI_TABLE);
    const auto* tableRow =
        tableItem.IsOk() ? dynamic_cast<const CVODBCObject*>(m_pTree->GetObject(tableItem)) : nullptr;
    const QualifiedName tableName = tableRow ? tableRow->GetQualifiedName() : QualifiedName();
    std::vector<CVODBCObject*> rows;
    switch (GetItemKind(item))
    {
    case SBI_COLUMNS:
        // Without a table row there is no name to ask for; rows then stays empty and the warning
        // follows.
        if (!tableName.name.empty())
            database->GetColumns(rows, tableName);
        // The connect loads the columns of all tables before the browser can place them: a folder
        // still closed takes them from the cache.
        if (FindChildOfKind(item, SBI_PLACEHOLDER).IsOk())
            for (CVODBCObject* row : rows)
                OnColumnAdded(&dsn, row);
        return rows.empty() ? warn(wxString::Format(L"Die Tabelle '%s' hat keine Spalten.", table)) : 0;
    case SBI_INDEXES:
        database->GetStatistics(rows, tableName, 1);
        return rows.empty() ? warn(wxString::Format(L"Die Tabelle '%s' hat keinen Index.", table)) : 0;
    case SBI_PRIMARY_KEYS:
        if (!supported(SQL_API_SQLPRIMARYKEYS))
            return warn(L"Primärschlüssel werden von Ihrem ODBC-Treiber nicht unterstützt "
                        L"(SQL_API_SQLPRIMARYKEYS, vgl. Interface Conformance Level).");
        database->GetPrimaryKeys(rows, tableName);
        return rows.empty() ? warn(wxString::Format(L"Die Tabelle '%s' hat keinen Primärschlüssel.", table))
                            : 0;
    case SBI_FOREIGN_KEYS:
        if (!supported(SQL_API_SQLFOREIGNKEYS))
            return warn(L"Fremdschlüssel werden von Ihrem ODBC-Treiber nicht unterstützt "
                        L"(SQL_API_SQLFOREIGNKEYS, vgl. Interface Conformance Level).");
        database->GetForeignKeys(rows, tableName);
        return rows.empty() ? warn(wxString::Format(L"Die Tabelle '%s' hat keine Fremdschlüssel.", table))
                            : 0;
    case SBI_PROCEDURES:
        if (!supported(SQL_API_SQLPROCEDURES))
            return warn(noProcedures);
        database->GetProcedures(rows);
        return rows.empty() ? warn(L"Es existieren keine Prozeduren und/oder Funktionen.") : 0;
    case SBI_PROCEDURE:
        if (!supported(SQL_API_SQLPROCEDURES))
            return warn(noProcedures);
        if (const auto* procedure = dynamic_cast<const CVODBCObject*>(m_pTree->GetObject(item)))
        {
            database->GetProcedureColumns(rows, procedure->GetQualifiedName());
            // Closed without a message, since a procedure may well have no parameters.
            return rows.empty() ? 1 : 0;
        }
        return 0;
    default:
        return 0;
    }
}

void CSchemaBrowserBar::OnSelChanged(wxTreeEvent& event)
{
    SelectionStep(event.GetItem());
}

void CSchemaBrowserBar::SelectionStep(const wxTreeItemId& item)
{
    if (!item.IsOk())
        return;
    // Items with a catalog row announce the row itself. The cast drops const only because the
    // manager takes a plain pointer.
    if (auto* object = const_cast<CVODBCObject*>(dynamic_cast<const CVODBCObject*>(m_pTree->GetObject(item))))
        theDSNManager.NotifyObjectSelected(object);
    else
    {
        // Items without a row are described by the texts on their path. The macros are set before
        // the notification, so an observer that reads them finds the new selection.
        CVDSN dsn;
        CString table, column;
        GetItemContext(item, dsn, table, column);
        // Names from the catalog are stored as they are: a backslash in them is no escape.
        KT::MAKROS::SetMakroText(L"$(.TableName)", table);
        KT::MAKROS::SetMakroText(L"$(.ColumnName)", column);
        // Cleared so that names from an earlier selection do not linger.
        for (const wchar_t* macro :
             {L"$(.IndexName)", L"$(.ProcedureName)", L"$(.PrimaryKeyName)", L"$(.ForeignKeyName)"})
            KT::MAKROS::SetMakroText(macro, wxString());
        // The pointer goes to a local object, so an observer must copy the data source if it needs
        // it after the call.
        if (GetItemKind(item) == SBI_DSN)
            theDSNManager.NotifyDSNSelected(&dsn);
        else
            theDSNManager.NotifyTextSelected(m_pTree->GetItemText(item).wc_str());
    }
    ActivateItemDSN(item);
}

void CSchemaBrowserBar::OnClick(wxMouseEvent& event)
{
    event.Skip();
    // Clicking the item already selected raises no selection event, so the click itself makes its
    // data source active again.
    ActivateItemDSN(SelectedItem());
}

void CSchemaBrowserBar::OnDblClick(wxMouseEvent& event)
{
    // The tree's own expand or collapse follows.
    event.Skip();
    // Held as a copy, so it stays usable even if connecting changes the tree or the manager's
    // list.
    const CVDSN dsn = GetItemDSN(SelectedItem());
    CQorvexApp* app = CQorvexApp::Get();
    if (!app || !dsn.IsValid())
        return;
    if (CVConnections* connections = AppServices::GetConnections();
        connections && !connections->IsConnected(dsn))
        OnConnect();
    // Runs whether or not a connection had to be opened first, and does not depend on how
    // OnConnect turned out.
    app->SetActiveDSN(dsn);
}

// The schema browser's commands on the selected item: connecting and disconnecting, query windows,
// the driver dialogs, refreshing the cache, the table scripts to a window, the clipboard or a file,
// snippets and procedure calls; the context menus and the update rules of the pane's toolbar and
// menus.

#include "schemabrowserbar.h"

#include "odbccolumn.h"
#include "odbcprocedures.h"
#include "schemabrowsermenus.h"
#include "sqlfunctionsdlg.h"
#include "sqlinfodlg.h"
#include "sqltemplates.h"
#include "statementbuilders.h"
#include "vconnectioninfo.h"
#include "vconnections.h"
#include "vdatabase.h"

#include "query/stored/querymanagerdlg.h"
#include "query/stored/selectsqlsnippetdlg.h"
#include "shell/appservices.h"
#include "shell/optionsmanager.h"
#include "shell/qorvexapp.h"
#include "shell/textfunctions.h"

#include "velkit/ui/vdocmanager.h"
#include "velkit/ui/vtreectrl.h"

#include "platform/clock.h"
#include "platform/windowids.h"

#include <wx/docview.h>
#include <wx/event.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include <iterator>

using namespace SchemaBrowserCommand;

namespace
{
// The template of each table statement, in the order of TABLE_SCRIPT_COMMANDS.
using StatementBuilder = bool (*)(const CVDSN&, const QualifiedName&, CString&);
// BuildTableStatement uses the row it finds in TABLE_SCRIPT_COMMANDS as the index into this array.
// Swapping two entries in just one of them would still compile and put, say, a DELETE text behind
// the INSERT command.
const StatementBuilder STATEMENT_BUILDERS[] = {BuildSelectStatement, BuildInsertStatement,
                                               BuildUpdateStatement, BuildDeleteStatement};
// Checks the lengths only; the matching order has to be kept by hand.
static_assert(std::size(STATEMENT_BUILDERS) == std::size(TABLE_SCRIPT_COMMANDS));

// The commands whose enabling follows a rule of their own; every other command of the menus is
// enabled while the pane has its handler.
const int RULED_COMMANDS[] = {ID_TOGGLE_SORT, ID_CONNECT,     ID_DISCONNECT, ID_SET_DSN_IN_EDITOR,
                              ID_DATA_TYPES,  ID_CONFORMANCE, ID_REFRESH,    ID_NEW_QUERY};
// Besides the table scripts.
const int MENU_COMMANDS[] = {ID_OPEN_TABLE, ID_INSERT_SNIPPET, ID_EXECUTE_PROCEDURE, ID_DELETE_DSN,
                             ID_EDIT_DSN,   ID_NEW_USER_DSN,   ID_NEW_SYSTEM_DSN,    ID_NEW_FILE_DSN};

// Pairs of label and pattern separated by bars, closed by a double bar.
constexpr const wchar_t* SCRIPT_FILE_FILTER = L"QVX-SL Skript-Dateien (*.qsl)|*.qsl|Alle Dateien (*.*)|*.*||";

bool IsBatchMode()
{
    // Without an application object this counts as not being in batch mode.
    const CQorvexApp* app = CQorvexApp::Get();
    return app && app->IsBatchMode();
}

bool IsConnected(const CVDSN& dsn)
{
    // Without a connections object every data source counts as not connected.
    const CVConnections* connections = AppServices::GetConnections();
    return connections && connections->IsConnected(dsn);
}

void NewQueryWindow(const CVDSN& dsn, const CString& text, bool run)
{
    if (CQorvexApp* app = CQorvexApp::Get())
        app->NewQueryWindow(dsn, text.wc_str(), run);
}

// The table of a table item as its catalog row names it; no name without a row.
QualifiedName TableOf(const CVTreeCtrl& tree, const wxTreeItemId& item)
{
    const auto* row = dynamic_cast<const CVODBCObject*>(tree.GetObject(item));
    return row ? row->GetQualifiedName() : QualifiedName();
}
} // namespace

// Translates the program's command number to a window id; OnUpdateCommand translates it back with
// ProgramId. The entry in m_HandledCommands is what HasCommandHandler reads, so a command bound
// without it would stay disabled in the menus that follow that rule.
void CSchemaBrowserBar::BindPaneCommand(int command, std::function<void()> handler)
{
    Bind(
        wxEVT_MENU, [handler](wxCommandEvent&) { handler(); }, platform::WindowId(command));
    m_HandledCommands.insert(command);
}

// The tree must exist before this runs, since the last part binds to it.
void CSchemaBrowserBar::BindCommands()
{
    BindPaneCommand(ID_CONNECT, [this] { OnConnect(); });
    BindPaneCommand(ID_DISCONNECT, [this] { OnDisconnect(); });
    BindPaneCommand(ID_NEW_QUERY, [this] { OnNewQuery(); });
    BindPaneCommand(ID_SET_DSN_IN_EDITOR, [this] { OnSetDSNInActiveEditor(); });
    BindPaneCommand(ID_DATA_TYPES, [this] { OnDataTypes(); });
    BindPaneCommand(ID_CONFORMANCE, [this] { OnConformance(); });
    BindPaneCommand(ID_REFRESH, [this] { OnRefresh(); });
    // Both commands share one handler, which uses the number to decide whether the query also
    // runs.
    for (const int command : {ID_SELECT_TO_EDITOR, ID_OPEN_TABLE})
        BindPaneCommand(command, [this, command] { OnScriptSelectToEditor(command); });
    for (const TableScriptCommands& commands : TABLE_SCRIPT_COMMANDS)
    {
        // The SELECT row's editor command already has its handler from the loop above. Bound again
        // here, the later handler would be found first, and the script would open without what
        // ComposeSelectScript adds.
        if (commands.editor != ID_SELECT_TO_EDITOR)
            BindPaneCommand(commands.editor,
                            [this, command = commands.editor] { OnScriptToEditor(command); });
        BindPaneCommand(commands.clipboard,
                        [this, command = commands.clipboard] { OnScriptToClipboard(command); });
        BindPaneCommand(commands.file, [this, command = commands.file] { OnScriptToFile(command); });
    }
    BindPaneCommand(ID_INSERT_SNIPPET, [this] { OnInsertSnippet(); });
    BindPaneCommand(ID_EXECUTE_PROCEDURE, [this] { OnExecuteProcedure(); });
    BindPaneCommand(ID_SELECT_STATEMENT, [this] { OnSelectStatement(); });
    BindPaneCommand(ID_STORED_QUERIES, [this] { OnStoredQueries(); });
    BindPaneCommand(ID_TOGGLE_SORT, [this] { OnToggleSort(); });

    for (const int command : RULED_COMMANDS)
        Bind(wxEVT_UPDATE_UI, &CSchemaBrowserBar::OnUpdateCommand, this, platform::WindowId(command));
    // Bound here too, so that an update never rises to the main window, whose user tools share
    // some of these numbers.
    const auto enableWithHandler = [this](int command)
    {
        // Evaluated at every update and not once at binding, so a handler bound later still
        // enables its command.
        Bind(
            wxEVT_UPDATE_UI,
            [this, command](wxUpdateUIEvent& event) { event.Enable(HasCommandHandler(command)); },
            platform::WindowId(command));
    };
    for (const int command : MENU_COMMANDS)
        enableWithHandler(command);
    for (const TableScriptCommands& commands : TABLE_SCRIPT_COMMANDS)
        for (const int command : {commands.editor, commands.clipboard, commands.file})
            enableWithHandler(command);
    m_pTree->Bind(wxEVT_CONTEXT_MENU, &CSchemaBrowserBar::OnContextMenu, this);
    // The tree turns the menu key into an announcement of its item alone: it opens the menu here, as
    // Shift+F10 does.
    m_pTree->Bind(wxEVT_KEY_DOWN,
                  [this](wxKeyEvent& event)
                  {
                      if (event.GetKeyCode() != WXK_MENU)
                      {
                          // Lets the tree handle all other keys; without it, moving through the
                          // items by keyboard would stop working.
                          event.Skip();
                          return;
                      }
                      // The default position marks the event as coming from the keyboard, so
                      // OnContextMenu takes the selected item and works out the point itself.
                      wxContextMenuEvent menuKey(wxEVT_CONTEXT_MENU, m_pTree->GetId(), wxDefaultPosition);
                      OnContextMenu(menuKey);
                  });
}

void CSchemaBrowserBar::OnContextMenu(wxContextMenuEvent& event)
{
    wxPoint screen = event.GetPosition();
    wxTreeItemId item;
    if (screen == wxDefaultPosition)
    {
        // From the keyboard (Shift+F10, the menu key): the selected item's menu, below its text.
        item = SelectedItem();
        wxRect text;
        if (!item.IsOk())
            return;
        // An item scrolled out of sight or below a collapsed parent has no bounding rectangle, so
        // it is brought into view first.
        m_pTree->EnsureVisible(item);
        if (!m_pTree->GetBoundingRect(item, text, true))
            return;
        screen = m_pTree->ClientToScreen(text.GetBottomLeft());
    }
    else
    {
        int flags = 0;
        // The test expects the tree's client coordinates. The flags are needed for the call but
        // not read: any hit that yields an item counts.
        item = m_pTree->HitTest(m_pTree->ScreenToClient(screen), flags);
        if (!item.IsOk())
            return;
        // The commands and their update rules look only at the selected item. Without this, a
        // right click on B while A is selected would open B's menu but act on A.
        m_pTree->SelectItem(item);
    }
    // The menu depends on the item's kind alone; with a null menu nothing is shown.
    if (const std::unique_ptr<wxMenu> menu = CreateSchemaBrowserMenu(GetItemKind(item)))
    {
        // The toolkit does not ask for the items' states of a popup menu on every platform.
        menu->UpdateUI(GetEventHandler());
        // The menu is opened on the pane, so the screen point is converted to the pane's
        // coordinates and not to the tree's.
        PopupMenu(menu.get(), ScreenToClient(screen));
    }
}

void CSchemaBrowserBar::OnUpdateCommand(wxUpdateUIEvent& event)
{
    const int command = platform::ProgramId(event.GetId());
    const wxTreeItemId item = SelectedItem();
    const bool dsnItem = GetItemKind(item) == SBI_DSN;
    // True only for a data source item, so the cases below that test this value alone already
    // include the kind.
    const bool connected = dsnItem && IsConnected(GetItemDSN(item));
    switch (command)
    {
    case ID_CONNECT:
        // Connecting and disconnecting are both disabled in batch mode; opening a query window is
        // not.
        event.Enable(dsnItem && !connected && !IsBatchMode());
        break;
    case ID_DISCONNECT:
        event.Enable(connected && !IsBatchMode());
        break;
    case ID_NEW_QUERY:
        event.Enable(connected);
        break;
    case ID_DATA_TYPES:
    case ID_CONFORMANCE:
        // On a data source item these need a connection. Among all other kinds only a column item
        // enables them; a table item, for example, does not.
        event.Enable(dsnItem ? connected : GetItemKind(item) == SBI_COLUMN);
        break;
    case ID_SET_DSN_IN_EDITOR:
    {
        CQorvexApp* app = CQorvexApp::Get();
        const wxDocManager* manager = app ? app->GetDocManager() : nullptr;
        // Follows the current document view, whatever is selected in the tree.
        event.Enable(manager && manager->GetCurrentView());
        break;
    }
    case ID_REFRESH:
        event.Enable(item.IsOk() && GetItemDatabase(item));
        break;
    case ID_TOGGLE_SORT:
        event.Enable(true);
        event.Check(m_bSortedInsert);
        break;
    default:
        // A command added to RULED_COMMANDS without a case here ends at this line, and its update
        // passes on to the next handler.
        event.Skip();
    }
}

CVDatabase* CSchemaBrowserBar::SelectedOpenDatabase(CVDSN& dsn) const
{
    const wxTreeItemId item = SelectedItem();
    if (!item.IsOk())
        return nullptr;
    // Written as soon as an item is selected, even if null is returned afterwards. Callers may use
    // dsn only after a non-null result.
    dsn = GetItemDSN(item);
    CVDatabase* database = dsn.IsValid() ? GetItemDatabase(item) : nullptr;
    return database && database->IsOpen() ? database : nullptr;
}

// --- data sources ---

void CSchemaBrowserBar::OnConnect()
{
    const wxTreeItemId item = SelectedItem();
    const CVDSN dsn = item.IsOk() ? GetItemDSN(item) : CVDSN();
    // Any item whose data source is valid will do, not just the data source item itself.
    if (CQorvexApp* app = CQorvexApp::Get(); app && dsn.IsValid())
        app->Connect(CVConnectionInfo(dsn), false);
}

void CSchemaBrowserBar::OnDisconnect()
{
    const wxTreeItemId item = SelectedItem();
    // Needs the data source item itself: with a table below it selected, nothing is disconnected.
    if (CQorvexApp* app = CQorvexApp::Get(); app && GetItemKind(item) == SBI_DSN)
        app->Disconnect(GetItemDSN(item), true);
}

void CSchemaBrowserBar::OnNewQuery()
{
    const wxTreeItemId item = SelectedItem();
    if (GetItemKind(item) == SBI_DSN)
        NewQueryWindow(GetItemDSN(item), CString(), false);
}

void CSchemaBrowserBar::OnSetDSNInActiveEditor()
{
    const wxTreeItemId item = SelectedItem();
    if (CQorvexApp* app = CQorvexApp::Get(); app && item.IsOk())
        app->SetDSNOfActiveDocument(GetItemDSN(item));
}

void CSchemaBrowserBar::OnDataTypes()
{
    const wxTreeItemId item = SelectedItem();
    if (!item.IsOk())
        return;
    CSQLInfoDlg dialog(this);
    if (GetItemKind(item) == SBI_COLUMN)
    {
        CString table, column;
        // Fills the dialog's data source directly. The call also wants the table and column names,
        // which are not used further.
        GetItemContext(item, dialog.m_DSN, table, column);
        // The item shows the column's own row: its table's, whatever other schema has that name.
        if (const auto* row = dynamic_cast<const CODBCColumn*>(m_pTree->GetObject(item)))
            dialog.m_strTypeName = row->m_strTypeName;
    }
    else
        dialog.m_DSN = GetItemDSN(item);
    // Without a column row the type name keeps its initial value.
    dialog.DoModal();
}

void CSchemaBrowserBar::OnConformance()
{
    const wxTreeItemId item = SelectedItem();
    if (!item.IsOk())
        return;
    CSQLFunctionsDlg dialog(GetItemDSN(item), this);
    dialog.DoModal();
}

void CSchemaBrowserBar::OnRefresh()
{
    const wxTreeItemId item = SelectedItem();
    // Concerns the whole cache of the item's database, not just the selected item. The tree is not
    // touched here; its items follow the cache's notifications.
    if (CVDatabase* database = item.IsOk() ? GetItemDatabase(item) : nullptr)
        database->RefreshSchema();
}

void CSchemaBrowserBar::OnStoredQueries()
{
    const wxTreeItemId item = SelectedItem();
    // The dialog is not given the data source; a valid one is only a condition for opening it.
    if (!item.IsOk() || !GetItemDSN(item).IsValid())
        return;
    CQueryManagerDlg dialog(this);
    dialog.DoModal();
}

void CSchemaBrowserBar::OnToggleSort()
{
    SetSortedInsert(!m_bSortedInsert);
}

// --- generated texts ---

bool CSchemaBrowserBar::BuildTableStatement(int command, CVDSN& dsn, CString& statement) const
{
    const wxTreeItemId item = SelectedItem();
    // The returned pointer is not kept, but the call has to come first because it also fills dsn,
    // which the template receives below.
    if (!SelectedOpenDatabase(dsn) || GetItemKind(item) != SBI_TABLE)
        return false;
    const QualifiedName table = TableOf(*m_pTree, item);
    // TableOf gives an empty name when the item has no catalog row, and then there is nothing to
    // generate.
    if (table.name.empty())
        return false;
    // Opening a table uses the SELECT statement, so its number is replaced by one the search
    // finds. Only this local copy changes: OnScriptSelectToEditor still sees ID_OPEN_TABLE and
    // runs the query.
    if (command == ID_OPEN_TABLE)
        command = ID_SELECT_TO_EDITOR;
    // A row holds the three targets of one statement, so any of its numbers selects the same
    // template. The clipboard command of the second row gives index 1 and thus
    // BuildInsertStatement.
    for (size_t index = 0; index < std::size(TABLE_SCRIPT_COMMANDS); ++index)
        if (const TableScriptCommands& commands = TABLE_SCRIPT_COMMANDS[index];
            command == commands.editor || command == commands.clipboard || command == commands.file)
            return STATEMENT_BUILDERS[index](dsn, table, statement);
    return false;
}

void CSchemaBrowserBar::OnScriptSelectToEditor(int command)
{
    CVDSN dsn;
    CString statement;
    // False also when the person cancelled the column picker; then no window opens.
    if (!BuildTableStatement(command, dsn, statement))
        return;
    const COptionsManager& options = AppServices::GetOptions();
    const CString script = ComposeSelectScript(dsn, statement, options.SQL, options.Grid, wxGetUserId(),
                                               platform::GetClock().Now());
    // Only opening a table runs the query at once, and not in batch mode; the plain script command
    // just shows the text.
    NewQueryWindow(dsn, script, command == ID_OPEN_TABLE && !IsBatchMode());
}

void CSchemaBrowserBar::OnScriptToEditor(int command)
{
    CVDSN dsn;
    CString statement;
    // The bare statement goes to the window, without the options that the SELECT script takes in,
    // and is not run.
    if (BuildTableStatement(command, dsn, statement))
        NewQueryWindow(dsn, statement, false);
}

void CSchemaBrowserBar::OnScriptToClipboard(int command)
{
    CVDSN dsn;
    CString statement;
    // The window's text, escape included: pasted back into a query window it names the same
    // objects (another program shows the "!" and names none).
    if (BuildTableStatement(command, dsn, statement))
        CopyToClipboard(statement);
}

void CSchemaBrowserBar::OnScriptToFile(int command)
{
    CVDSN dsn;
    CString statement;
    // The statement is built before the file dialog appears, so cancelling the column picker does
    // not lead to a question for a file name.
    if (BuildTableStatement(command, dsn, statement))
        SaveTextToFile(L"Speichern unter", SCRIPT_FILE_FILTER, L"qsl", statement.wc_str());
}

void CSchemaBrowserBar::OnInsertSnippet()
{
    CVDSN dsn;
    const CVDatabase* database = SelectedOpenDatabase(dsn);
    if (!database)
        return;
    CSelectSqlSnippetDlg dialog(database->m_strDBMS.wc_str(), this);
    // The chosen snippet opens in a new window and is not run; cancelling opens nothing.
    if (dialog.DoModal() == platform::IDOK)
        NewQueryWindow(dsn, dialog.m_strSQL, false);
}

void CSchemaBrowserBar::OnExecuteProcedure()
{
    CVDSN dsn;
    CVDatabase* database = SelectedOpenDatabase(dsn);
    // The cast takes the place of a test of the kind: only an item whose row is a procedure
    // passes, while a parameter, a table or a folder gives null.
    const auto* procedure =
        database ? dynamic_cast<const CODBCProcedures*>(m_pTree->GetObject(SelectedItem())) : nullptr;
    // The call is only written to the window, so that it can be completed and checked before it is
    // run.
    if (procedure)
        NewQueryWindow(dsn, database->GetSchema().GetCallStatement(procedure), false);
}

void CSchemaBrowserBar::OnSelectStatement()
{
    CVDSN dsn;
    CVDatabase* database = SelectedOpenDatabase(dsn);
    const wxTreeItemId item = SelectedItem();
    // The item must be the table itself, because TableOf reads the row of exactly this item.
    if (!database || GetItemKind(item) != SBI_TABLE)
        return;
    const QualifiedName table = TableOf(*m_pTree, item);
    TemplateColumns columns;
    // A failed read may leave some names behind. They are dropped, so that a partial list is not
    // taken for the table's columns; the statement is then composed with an empty list.
    if (!database->GetColumnNames(columns.names, table))
        columns.names.clear();
    NewQueryWindow(dsn, ComposeSelectStatement(*database, table, columns), false);
}

// The schema browser's commands in a real frame over the sandbox's SQLite and PostgreSQL data
// sources: the context menus (one opened by a right click and answered from the keyboard), the
// enabling rules, connecting and disconnecting, and the texts each command hands to a new query
// window, the clipboard or a file.

#include "schemabrowserfixture.h"

#include "datasources/odbccolumn.h"
#include "datasources/odbcprocedures.h"
#include "datasources/schemabrowsermenus.h"
#include "datasources/sqlfunctionsdlg.h"
#include "datasources/sqlinfodlg.h"
#include "query/sqlchildframe.h"
#include "query/sqldoc.h"
#include "query/sqlview.h"
#include "query/stored/querymanagerdlg.h"
#include "query/stored/selectcolumnsdlg.h"
#include "query/stored/selectsqlsnippetdlg.h"
#include "query/stored/sqlsnippetmanager.h"
#include "shell/optionsmanager.h"

#include "velkit/core/vcommands.h"
#include "velkit/core/vmakros.h"
#include "velkit/ui/vdocmanager.h"
#include "velkit/ui/vtoolbar.h"

#include "platform/recordset.h"
#include "platform/windowids.h"

#include "support/person.h"

#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/docview.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <span>

using namespace SchemaBrowserCommand;

namespace
{
using Kind = CSchemaBrowserBar::ItemKind;

// Every entry of a menu and its submenus in order: "id text", "-" for a separator, "> text" for a
// submenu followed by its entries.
void CollectEntries(const wxMenu& menu, std::vector<wxString>& entries)
{
    for (const wxMenuItem* item : menu.GetMenuItems())
        if (item->IsSeparator())
            entries.push_back(L"-");
        else if (item->IsSubMenu())
        {
            entries.push_back(L"> " + item->GetItemLabel());
            CollectEntries(*item->GetSubMenu(), entries);
        }
        else
            entries.push_back(
                wxString::Format(L"%d %s", platform::ProgramId(item->GetId()), item->GetItemLabel()));
}

std::vector<wxString> Entries(int kind)
{
    std::vector<wxString> entries;
    if (const std::unique_ptr<wxMenu> menu = CreateSchemaBrowserMenu(kind))
        CollectEntries(*menu, entries);
    return entries;
}

// The person at the keyboard while a popup menu of the window is open: notes the menu's entries,
// then presses the keys (Escape closes it unchosen).
class PopupAnswer
{
public:
    PopupAnswer(wxWindow& window, std::vector<int> keys) : m_window(window), m_keys(std::move(keys))
    {
        m_window.Bind(wxEVT_MENU_OPEN, &PopupAnswer::OnOpen, this);
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { PressKeys(); });
    }
    ~PopupAnswer() { m_window.Unbind(wxEVT_MENU_OPEN, &PopupAnswer::OnOpen, this); }

    std::vector<wxString> entries;
    // The commands of the popup (not of its submenus) shown disabled.
    std::vector<int> disabled;
    int opened = 0;

private:
    void OnOpen(wxMenuEvent& event)
    {
        // Submenus announce themselves too; the first menu is the popup.
        if (opened++ == 0 && event.GetMenu())
        {
            CollectEntries(*event.GetMenu(), entries);
            for (const wxMenuItem* item : event.GetMenu()->GetMenuItems())
                if (!item->IsSeparator() && !item->IsEnabled())
                    disabled.push_back(platform::ProgramId(item->GetId()));
        }
        m_timer.StartOnce(150);
    }
    void PressKeys()
    {
        wxUIActionSimulator keyboard;
        for (int key : m_keys)
        {
            keyboard.Char(key);
            wxMilliSleep(30);
        }
        m_keys.clear();
    }

    wxWindow& m_window;
    std::vector<int> m_keys;
    wxTimer m_timer;
};

// The labels and values of a window's controls, one after the other.
wxString WindowTexts(const wxWindow& window)
{
    wxString texts;
    for (const wxWindow* child : window.GetChildren())
    {
        const auto* field = dynamic_cast<const wxTextCtrl*>(child);
        texts += (field ? field->GetValue() : child->GetLabel()) + L"\n" + WindowTexts(*child);
    }
    return texts;
}

std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

wxString ClipboardText()
{
    wxTextDataObject data;
    if (!wxTheClipboard->Open())
        return L"(no clipboard)";
    wxTheClipboard->GetData(data);
    wxTheClipboard->Close();
    return data.GetText();
}

// Each value placeholder "<column, type, size>" in turn gives way to the next value (a text's quotes
// around it stay), as a person fills in a generated statement.
wxString Fill(wxString text, const std::vector<const wchar_t*>& values)
{
    for (const wchar_t* value : values)
    {
        const size_t open = text.find(L'<');
        const size_t close = open == wxString::npos ? open : text.find(L'>', open);
        if (close == wxString::npos)
            break;
        text.replace(open, close - open + 1, value);
    }
    return text;
}

class SchemaBrowserCommands : public qvxtest::SchemaBrowser
{
protected:
    void SetUp() override
    {
        SchemaBrowser::SetUp();
        if (IsSkipped())
            return;
        m_app->m_Options.SchemaBrowser.ShowSelectColDlg = 0;
        m_app->m_Options.SQL.Quotes = 0;
        m_app->m_Options.LogInOut.SaveDocuments = 0;
        m_app->m_Options.LogInOut.QuitConnections = 0;
        KT::MAKROS::SetMakroValue(L".BatchMode", L"Off");
    }
    void TearDown() override
    {
        if (m_app)
        {
            m_app->m_bScriptExit = true; // closes the query windows without questions
            m_app->GetDocManager()->CloseDocuments(true);
            m_app->m_bScriptExit = false;
            KT::MAKROS::SetMakroValue(L".BatchMode", L"Off");
        }
        SchemaBrowser::TearDown();
    }

    void Command(int command)
    {
        wxCommandEvent event(wxEVT_MENU, platform::WindowId(command));
        m_pane->GetEventHandler()->ProcessEvent(event);
    }
    bool Enabled(int command)
    {
        wxUpdateUIEvent event(platform::WindowId(command));
        m_pane->GetEventHandler()->ProcessEvent(event);
        return !event.GetSetEnabled() || event.GetEnabled();
    }
    void Select(const wxTreeItemId& item)
    {
        ASSERT_TRUE(item.IsOk());
        m_tree->SelectItem(item);
    }
    // The query window the last command opened, or null.
    CSQLDoc* NewestDocument() const
    {
        const wxList& documents = m_app->GetDocManager()->GetDocuments();
        return documents.empty() ? nullptr : wxDynamicCast(documents.GetLast()->GetData(), CSQLDoc);
    }
    size_t DocumentCount() const { return m_app->GetDocManager()->GetDocuments().size(); }
    // The screen point in the middle of the item's text, the item scrolled into view.
    wxPoint ScreenPoint(const wxTreeItemId& item) const
    {
        m_tree->EnsureVisible(item);
        m_tree->Update();
        wxRect rect;
        EXPECT_TRUE(m_tree->GetBoundingRect(item, rect, true));
        return m_tree->ClientToScreen(rect.GetPosition() + wxSize(rect.width / 2, rect.height / 2));
    }
    // A right click on the item as a person makes it, the test frame in front.
    void RightClick(const wxTreeItemId& item)
    {
        m_frame->Raise();
        wxYield();
        wxUIActionSimulator mouse;
        mouse.MouseMove(ScreenPoint(item));
        wxYield();
        mouse.MouseClick(wxMOUSE_BTN_RIGHT);
        for (int step = 0; step < 40; ++step)
        {
            wxMilliSleep(10);
            wxYield();
        }
    }
    // A key pressed in the tree as a person presses it, the test frame in front, until `done`; tried
    // again when a window of another test took the key.
    void PressInTree(int key, int modifiers, const std::function<bool()>& done)
    {
        wxUIActionSimulator person;
        for (int attempt = 0; attempt < 3 && !done(); ++attempt)
        {
            m_frame->Raise();
            person.MouseMove(m_tree->GetScreenRect().GetPosition() + wxPoint(4, 4));
            m_tree->SetFocus();
            for (int turn = 0; turn < 100 && wxWindow::FindFocus() != m_tree; ++turn)
                wxYield();
            person.Char(key, modifiers);
            for (int step = 0; step < 100 && !done(); ++step)
            {
                wxMilliSleep(10);
                wxYield();
            }
        }
    }
    void SwitchScriptOptionsOff()
    {
        COptionsSQL& sql = m_app->m_Options.SQL;
        sql.AddComments = sql.AddHeader = sql.AddConnectCmd = sql.AddDisconnectCmd = sql.AddGridViewCmd = 0;
    }
    // A table of the default schema as the generated statements name it: PostgreSQL reports the
    // schema "public", SQLite none.
    wxString Named(const wxString& table) const { return IsPostgres() ? L"public." + table : table; }
    // The newest window's frame, once the run that its timer started (if any) has ended.
    CSQLChildFrame& FrameAfterItsRun() const
    {
        auto* view = wxDynamicCast(NewestDocument()->GetFirstView(), CSQLView);
        CSQLChildFrame& frame = *view->GetSQLFrame();
        for (int step = 0; step < 300 && (view->GetRunTimer().IsRunning() || frame.IsRunning()); ++step)
        {
            wxMilliSleep(10);
            wxYield();
        }
        return frame;
    }
    // The rows of the table, counted past the program.
    wxString Rows(const wxString& table) const
    {
        platform::Recordset count(*Database()->GetConnection(), L"SELECT COUNT(*) FROM " + table);
        const wchar_t* value = count.IsEOF() ? nullptr : count.GetFieldText(0);
        return value ? wxString(value) : wxString(L"(none)");
    }

    void ConnectAndDisconnectFromThePane();
    void DataTypesPreselectsTheTypeOfAColumn();
    void TextsReachTheWindowTheClipboardAndTheFile();
    void MacroTextInATableNameStaysTheName();
    void StatementsNameTheTableChosenInThePicker();
};
QVX_POSTGRES_VARIANT(SchemaBrowserCommands);

TEST_F(SchemaBrowserCommands, MenusFollowTheItemKind)
{
    for (int kind : {Kind::SBI_NONE, Kind::SBI_PLACEHOLDER, Kind::SBI_TABLE_TYPE, Kind::SBI_COLUMNS,
                     Kind::SBI_INDEXES, Kind::SBI_INDEX, Kind::SBI_PROCEDURES, Kind::SBI_PARAMETER})
        EXPECT_TRUE(Entries(kind).empty()) << "kind " << kind;
    EXPECT_EQ(Entries(Kind::SBI_PROCEDURE), std::vector<wxString>{L"33013 &Ausführen"});
    EXPECT_EQ(Entries(Kind::SBI_COLUMN), std::vector<wxString>{L"32862 Datentyp..."});
    EXPECT_EQ(Entries(Kind::SBI_DRIVER),
              (std::vector<wxString>{L"32969 Neue &Benutzer-Datenquelle einrichten...",
                                     L"32968 Neue &System-Datenquelle einrichten...",
                                     L"32976 Neue &Datei-Datenquelle einrichten..."}));
    EXPECT_EQ(
        Entries(Kind::SBI_DSN),
        (std::vector<wxString>{L"32866 Verbinden ...", L"32867 &Trennen ...", L"-", L"57600 Neue Abfrage",
                               L"-", L"33004 Im aktiven Abfrage-Editor-Fenster setzen", L"-",
                               L"32862 Datentypen...", L"32994 Interface Conformance Level...", L"-",
                               L"32961 Löschen...", L"32962 Bearbeiten...", L"-", L"33033 &Aktualisieren"}));
    EXPECT_EQ(Entries(Kind::SBI_TABLE), (std::vector<wxString>{L"32932 &Öffnen",
                                                               L"> Skript für Tabelle als",
                                                               L"> &SELECT in",
                                                               L"32927 &Neues Abfrage-Editor-Fenster",
                                                               L"-",
                                                               L"32934 &Zwischenablage",
                                                               L"32936 &Datei...",
                                                               L"> &INSERT in",
                                                               L"32928 Neues Abfrage-Editor-Fenster",
                                                               L"-",
                                                               L"32938 &Zwischenablage",
                                                               L"32942 &Datei...",
                                                               L"> &UPDATE in",
                                                               L"32929 Neues Abfrage-Editor-Fenster",
                                                               L"-",
                                                               L"32940 &Zwischenablage",
                                                               L"32944 &Datei...",
                                                               L"> &DELETE in",
                                                               L"32930 Neues Abfrage-Editor-Fenster",
                                                               L"-",
                                                               L"32941 &Zwischenablage",
                                                               L"32945 &Datei...",
                                                               L"-",
                                                               L"33011 SQL-Snippet einfügen..."}));
    // The status texts travel with the items.
    const std::unique_ptr<wxMenu> table = CreateSchemaBrowserMenu(Kind::SBI_TABLE);
    EXPECT_EQ(
        table->FindItem(platform::WindowId(ID_OPEN_TABLE))->GetHelp(),
        L"Öffnet ein SELECT-Skript im einem neuen Text-Editor-Fenster und führt die Abfrage sofort aus");
    EXPECT_EQ(m_pane->GetToolbar()->GetToolShortHelp(platform::WindowId(ID_CONNECT)), L"Verbinden");
}

// A right click on a table opens its menu, selecting the table first; Down and Return choose
// "&Öffnen", whose script reaches a new query window. The data source's menu shows the enabling
// rules. On a folder and from the menu key nothing opens.
TEST_F(SchemaBrowserCommands, RightClickOpensTheItemsMenuAndItsCommandReachesThePane)
{
    ASSERT_TRUE(Connect());
    Execute({L"CREATE TABLE sb_parent (id INTEGER PRIMARY KEY, name VARCHAR(20))"});
    Database()->RefreshSchema();
    SwitchScriptOptionsOff();
    KT::MAKROS::SetMakroValue(L".BatchMode", L"On");
    {
        PopupAnswer person(*m_pane, {WXK_DOWN, WXK_RETURN});
        RightClick(TableItem(L"sb_parent"));
        for (int step = 0; step < 200 && DocumentCount() == 0; ++step)
        {
            wxMilliSleep(10);
            wxYield();
        }
        EXPECT_EQ(person.opened > 0 ? person.entries.front() : wxString(), L"32932 &Öffnen");
        EXPECT_EQ(m_tree->GetSelection(), TableItem(L"sb_parent"));
        ASSERT_NE(NewestDocument(), nullptr);
        EXPECT_EQ(NewestDocument()->GetText(), L"SELECT id,\n       name\n  FROM sb_parent;\n\n");
        EXPECT_EQ(NewestDocument()->GetDSN(), Dsn());
    }

    // The data source's menu shows its states: connected and in batch mode, neither connect nor
    // disconnect.
    {
        PopupAnswer person(*m_pane, {WXK_ESCAPE});
        RightClick(DsnItem());
        EXPECT_EQ(person.opened, 1);
        std::sort(person.disabled.begin(), person.disabled.end());
        for (int command : {ID_CONNECT, ID_DISCONNECT})
            EXPECT_TRUE(std::binary_search(person.disabled.begin(), person.disabled.end(), command))
                << command;
        for (int command : {ID_NEW_QUERY, ID_DATA_TYPES, ID_REFRESH, ID_DELETE_DSN, ID_EDIT_DSN})
            EXPECT_FALSE(std::binary_search(person.disabled.begin(), person.disabled.end(), command))
                << command;
    }

    PopupAnswer nobody(*m_pane, {WXK_ESCAPE});
    const wxTreeItemId folder = Child(DsnItem(), L"TABLE");
    RightClick(folder);
    EXPECT_EQ(m_tree->GetSelection(), folder);
    wxContextMenuEvent menuKey(wxEVT_CONTEXT_MENU, m_tree->GetId(), wxDefaultPosition);
    m_tree->GetEventHandler()->ProcessEvent(menuKey);
    EXPECT_EQ(nobody.opened, 0);
}

// Shift+F10 and the menu key open the selected item's menu, as a right click does.
TEST_F(SchemaBrowserCommands, ShiftF10AndTheMenuKeyOpenTheSelectedItemsMenu)
{
    ASSERT_TRUE(Connect());
    Execute({L"CREATE TABLE sb_parent (id INTEGER PRIMARY KEY, name VARCHAR(20))"});
    Database()->RefreshSchema();
    const struct
    {
        const char* keys;
        int key;
        int modifiers;
    } cases[] = {{"Shift+F10", WXK_F10, wxMOD_SHIFT}, {"menu key", WXK_MENU, wxMOD_NONE}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.keys);
        Select(TableItem(L"sb_parent"));
        PopupAnswer person(*m_pane, {WXK_ESCAPE});
        PressInTree(c.key, c.modifiers, [&person] { return person.opened > 0; });
        EXPECT_EQ(person.opened > 0 ? person.entries.front() : wxString(), L"32932 &Öffnen");
        EXPECT_EQ(m_tree->GetSelection(), TableItem(L"sb_parent"));
    }
}

TEST_F(SchemaBrowserCommands, EnablingFollowsSelectionConnectionAndBatchMode)
{
    struct Case
    {
        const char* state;
        bool connected;
        bool batch;
        std::vector<bool> enabled; // connect, disconnect, new query, data types, conformance, refresh
    };
    const int commands[] = {ID_CONNECT,    ID_DISCONNECT,  ID_NEW_QUERY,
                            ID_DATA_TYPES, ID_CONFORMANCE, ID_REFRESH};
    const Case cases[] = {
        {"not connected", false, false, {true, false, false, false, false, false}},
        {"connected", true, false, {false, true, true, true, true, true}},
        {"connected, batch mode", true, true, {false, false, true, true, true, true}},
        {"not connected, batch mode", false, true, {false, false, false, false, false, false}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.state);
        if (!c.connected)
            Disconnect();
        else if (!m_app->m_Connections.IsConnected(Dsn()))
        {
            ASSERT_TRUE(Connect());
        }
        KT::MAKROS::SetMakroValue(L".BatchMode", c.batch ? L"On" : L"Off");
        Select(DsnItem());
        std::vector<bool> enabled;
        for (int command : commands)
            enabled.push_back(Enabled(command));
        EXPECT_EQ(enabled, c.enabled);
    }
    KT::MAKROS::SetMakroValue(L".BatchMode", L"Off");

    // The toolbar follows the same rules.
    ASSERT_TRUE(Connect());
    Select(DsnItem());
    for (int step = 0; step < 5; ++step)
    {
        wxWakeUpIdle();
        wxYield();
    }
    EXPECT_FALSE(m_pane->GetToolbar()->GetToolEnabled(platform::WindowId(ID_CONNECT)));
    EXPECT_TRUE(m_pane->GetToolbar()->GetToolEnabled(platform::WindowId(ID_DISCONNECT)));

    // Below the data source: data types only on a column; refresh wherever there is a database.
    Execute({L"CREATE TABLE sb_parent (id INTEGER PRIMARY KEY, name VARCHAR(20))"});
    Database()->RefreshSchema();
    ASSERT_TRUE(Open(Folder(L"sb_parent", L"Spalten")));
    Select(TableItem(L"sb_parent"));
    EXPECT_FALSE(Enabled(ID_DATA_TYPES));
    EXPECT_FALSE(Enabled(ID_CONNECT));
    EXPECT_TRUE(Enabled(ID_REFRESH));
    Select(Child(Folder(L"sb_parent", L"Spalten"), L"name"));
    EXPECT_TRUE(Enabled(ID_DATA_TYPES));
    EXPECT_TRUE(Enabled(ID_CONFORMANCE));
    EXPECT_FALSE(Enabled(ID_NEW_QUERY));
    m_tree->UnselectAll();
    EXPECT_FALSE(Enabled(ID_REFRESH));

    // The commands of the menus are enabled with their handlers; the user tools' numbers stay with
    // the pane.
    for (int command : {ID_OPEN_TABLE, ID_SELECT_TO_FILE, ID_DELETE_TO_CLIPBOARD, ID_EXECUTE_PROCEDURE,
                        ID_DELETE_DSN, ID_EDIT_DSN, ID_NEW_USER_DSN, ID_NEW_SYSTEM_DSN, ID_NEW_FILE_DSN})
        EXPECT_TRUE(Enabled(command)) << command;

    // "Im aktiven Abfrage-Editor-Fenster setzen" needs an active query window.
    EXPECT_FALSE(Enabled(ID_SET_DSN_IN_EDITOR));
    CSQLDoc* document = m_app->NewQueryWindow(CVDSN(), L"", false);
    ASSERT_NE(document, nullptr);
    wxYield();
    m_app->GetDocManager()->ActivateView(document->GetFirstView());
    EXPECT_TRUE(Enabled(ID_SET_DSN_IN_EDITOR));
    Select(DsnItem());
    Command(ID_SET_DSN_IN_EDITOR);
    EXPECT_EQ(document->GetDSN(), Dsn());

    // Sorted insertion, checked while on.
    wxUpdateUIEvent sort(platform::WindowId(ID_TOGGLE_SORT));
    Command(ID_TOGGLE_SORT);
    m_pane->GetEventHandler()->ProcessEvent(sort);
    EXPECT_TRUE(m_pane->IsSortedInsert());
    EXPECT_TRUE(sort.GetChecked());
    Command(ID_TOGGLE_SORT);
    EXPECT_FALSE(m_pane->IsSortedInsert());

    // The main window hands its snippet command to the active pane.
    int state = 0;
    EXPECT_TRUE(m_pane->IsCommandAvailable(ID_INSERT_SNIPPET, state));
}

void SchemaBrowserCommands::ConnectAndDisconnectFromThePane()
{
    Select(DsnItem());
    Command(ID_CONNECT);
    ASSERT_TRUE(m_app->m_Connections.IsConnected(Dsn()));
    EXPECT_EQ(m_tree->GetItemImage(DsnItem()), 5);

    {
        qvxtest::MessageBoxAnswers person({wxNO});
        Command(ID_DISCONNECT);
        EXPECT_EQ(person.texts.size(), 1u);
        EXPECT_TRUE(m_app->m_Connections.IsConnected(Dsn()));
    }
    {
        qvxtest::MessageBoxAnswers person({wxYES});
        Command(ID_DISCONNECT);
        EXPECT_FALSE(m_app->m_Connections.IsConnected(Dsn()));
        EXPECT_EQ(m_tree->GetItemImage(DsnItem()), 4);
    }

    // A double click on a source that is not connected connects it first.
    Select(DsnItem());
    wxMouseEvent click(wxEVT_LEFT_DCLICK);
    m_pane->OnDblClick(click);
    EXPECT_TRUE(m_app->m_Connections.IsConnected(Dsn()));
}

TEST_F(SchemaBrowserCommands, ConnectAndDisconnectFromThePane)
{
    ConnectAndDisconnectFromThePane();
}

TEST_F(SchemaBrowserCommandsPostgres, ConnectAndDisconnectFromThePane)
{
    ConnectAndDisconnectFromThePane();
}

// New query window, the table statements into windows, to the clipboard and into a file (the same
// DELETE everywhere), the plain SELECT with quoted names, and a refresh after a CREATE TABLE.
void SchemaBrowserCommands::TextsReachTheWindowTheClipboardAndTheFile()
{
    ASSERT_TRUE(Connect());
    Execute({L"CREATE TABLE sb_parent (id INTEGER PRIMARY KEY, name VARCHAR(20))",
             L"CREATE TABLE \"sb sel\" (id INTEGER, \"my col\" INTEGER)"});
    Database()->RefreshSchema();
    SwitchScriptOptionsOff();

    Select(DsnItem());
    Command(ID_NEW_QUERY);
    ASSERT_EQ(DocumentCount(), 1u);
    EXPECT_EQ(NewestDocument()->GetDSN(), Dsn());
    EXPECT_EQ(NewestDocument()->GetText(), L"");

    Select(TableItem(L"sb_parent"));
    Command(ID_SELECT_TO_EDITOR);
    const wxString parent = Named(L"sb_parent");
    EXPECT_EQ(NewestDocument()->GetText(), L"SELECT id,\n       name\n  FROM " + parent + L";\n\n");
    Command(ID_INSERT_TO_EDITOR);
    EXPECT_TRUE(NewestDocument()->GetText().StartsWith(L"INSERT INTO " + parent + L"\n           ( id\n"))
        << NewestDocument()->GetText();
    Command(ID_DELETE_TO_EDITOR);
    EXPECT_EQ(NewestDocument()->GetText(), L"DELETE FROM " + parent);
    EXPECT_EQ(NewestDocument()->GetDSN(), Dsn());
    EXPECT_EQ(DocumentCount(), 4u);

    Command(ID_DELETE_TO_CLIPBOARD);
    EXPECT_EQ(ClipboardText(), L"DELETE FROM " + parent);
    Command(ID_SELECT_TO_CLIPBOARD);
    EXPECT_EQ(ClipboardText(), L"SELECT id,\n       name\n  FROM " + parent);

    const std::filesystem::path file = qvxtest::GetSandbox().root / "sb_delete";
    {
        qvxtest::ChosenFile dialog(wxString(file.string()));
        Command(ID_DELETE_TO_FILE);
        ASSERT_EQ(dialog.requests.size(), 1u);
        EXPECT_EQ(dialog.requests.front().title, L"Speichern unter");
    }
    const std::filesystem::path written = file.string() + ".qsl";
    EXPECT_EQ(wxString::FromUTF8(ReadBytes(written)), L"DELETE FROM " + parent);
    ASSERT_FALSE(m_sink.received.empty());
    EXPECT_EQ(m_sink.Lines().back(),
              wxString::Format(L"64 Die Datei '%s' wurde erfogreich gespeichert.", written.string()));
    // The program's own Open offers both script types and opens the saved script.
    {
        qvxtest::ChosenFile dialog(wxString(written.string()));
        wxCommandEvent open(wxEVT_MENU, platform::WindowId(ID_FILE_OPEN));
        m_app->GetDocManager()->ProcessEvent(open);
        ASSERT_EQ(dialog.requests.size(), 1u);
        EXPECT_TRUE(dialog.requests.front().wildcard.StartsWith(
            L"QVX-SL Skript-Dateien (*.qsl;*.qvxql)|*.qsl;*.qvxql|"))
            << dialog.requests.front().wildcard;
    }
    EXPECT_EQ(NewestDocument()->GetFilename(), wxString(written.string()));
    std::filesystem::remove(written);

    // The plain SELECT: names that are no regular identifiers are quoted.
    Select(TableItem(L"sb sel"));
    Command(ID_SELECT_STATEMENT);
    EXPECT_EQ(NewestDocument()->GetText(), L"SELECT id,\n       \"my col\"\n  FROM " + Named(L"\"sb sel\""));

    // A table made behind the cache's back appears with the refresh.
    Execute({L"CREATE TABLE sb_new (id INTEGER)"});
    EXPECT_FALSE(m_tree->GetChildItemByName(Child(DsnItem(), L"TABLE"), L"sb_new").IsOk());
    Select(DsnItem());
    Command(ID_REFRESH);
    EXPECT_TRUE(TableItem(L"sb_new").IsOk());
}

TEST_F(SchemaBrowserCommands, TextsReachTheWindowTheClipboardAndTheFile)
{
    TextsReachTheWindowTheClipboardAndTheFile();
}

TEST_F(SchemaBrowserCommandsPostgres, TextsReachTheWindowTheClipboardAndTheFile)
{
    TextsReachTheWindowTheClipboardAndTheFile();
}

// Tables whose names hold macro text or the runner's escape itself, side by side with distinct
// rows and with the tables their macros would name: each generated statement, run as generated in
// its window or pasted from the clipboard into a query window, reaches its own table and column
// and no other. The clipboard holds the window's text, escape included.
void SchemaBrowserCommands::MacroTextInATableNameStaysTheName()
{
    const qvxtest::MakroScope makros({{L"SB.Year", L"2026"}});
    const wxString year = KT::MAKROS::Makro(L"$(.Year)");
    ASSERT_EQ(year.length(), 4u) << year;
    ASSERT_TRUE(Connect());
    SwitchScriptOptionsOff();
    const struct
    {
        wxString name;
        wxString written; // as a generated statement writes it
        int rows;
    } tables[] = {
        {L"sb_orders_2026", L"sb_orders_2026", 3},
        {L"sb_orders_$(SB.Year)", L"sb_orders_$!(SB.Year)", 1},
        {L"sb_a" + year + L"b", L"sb_a" + year + L"b", 8},
        {L"sb_a$(.Year)b", L"sb_a$!(.Year)b", 2},
        {L"sb_a$(x)b", L"sb_a$!(x)b", 4},
        {L"sb_a$!(x)b", L"sb_a$!!(x)b", 5},
        {L"sb_a$!!(x)b", L"sb_a$!!!(x)b", 6},
        {L"sb_$!(", L"sb_$!!(", 7},
    };
    std::map<wxString, int> expected;
    for (const auto& table : tables)
    {
        const wxString quoted = L"\"" + table.name + L"\"";
        Execute({(L"CREATE TABLE " + quoted + L" (\"v$!(c)\" INTEGER)").wc_str()});
        for (int row = 0; row < table.rows; ++row)
            Execute({wxString::Format(L"INSERT INTO %s VALUES (%d)", quoted, row).wc_str()});
        expected[quoted] = table.rows;
    }
    Database()->RefreshSchema();
    const auto run = [this](const wxString& text)
    {
        // The person writes values for the placeholders and a condition for the UPDATE.
        const std::wregex placeholder(LR"(<[^>]*>|\?\?\?)");
        wxString statement = std::regex_replace(text.ToStdWstring(), placeholder, L"7");
        statement.Replace(L"(1=0)", L"(1=1)");
        EXPECT_EQ(FrameAfterItsRun().Execute(statement.wc_str(), false), 1) << statement;
    };
    // The clipboard's statement pasted into the newest query window, in place of its text.
    const auto pasted = [this](int command)
    {
        Command(command);
        auto* view = wxDynamicCast(NewestDocument()->GetFirstView(), CSQLView);
        wxStyledTextCtrl& editor = *view->GetCtrl();
        editor.ClearAll();
        editor.Paste();
        return editor.GetText();
    };
    const auto expectRows = [&]
    {
        for (const auto& [quoted, rows] : expected)
            EXPECT_EQ(Rows(quoted), wxString::Format(L"%d", rows)) << quoted;
    };

    for (const auto& table : tables)
    {
        if (table.name == table.written)
            continue; // a table that another name's macro would name
        SCOPED_TRACE(table.name);
        const wxString quoted = L"\"" + table.name + L"\"";
        const wxString named = Named(L"\"" + table.written + L"\"");
        const wxString column = L"\"v$!!(c)\"";
        Select(TableItem(table.name));

        Command(ID_OPEN_TABLE);
        EXPECT_EQ(NewestDocument()->GetText(), L"SELECT " + column + L"\n  FROM " + named + L";\n\n");
        FrameAfterItsRun();
        EXPECT_EQ(KT::MAKROS::Makro(L"$(.AffectedRows)"), wxString::Format(L"%d", table.rows))
            << "the rows of the named table";
        const wxString select = pasted(ID_SELECT_TO_CLIPBOARD);
        EXPECT_EQ(select, L"SELECT " + column + L"\n  FROM " + named);
        run(select);
        EXPECT_EQ(KT::MAKROS::Makro(L"$(.AffectedRows)"), wxString::Format(L"%d", table.rows))
            << "the rows of the named table";

        Command(ID_INSERT_TO_EDITOR);
        const wxString insert = NewestDocument()->GetText();
        run(insert);
        const wxString pastedInsert = pasted(ID_INSERT_TO_CLIPBOARD);
        EXPECT_EQ(pastedInsert, insert);
        run(pastedInsert);
        expected[quoted] += 2;
        expectRows();

        Command(ID_DELETE_TO_EDITOR);
        const wxString remove = NewestDocument()->GetText();
        EXPECT_EQ(remove, L"DELETE FROM " + named);
        const wxString pastedDelete = pasted(ID_DELETE_TO_CLIPBOARD);
        EXPECT_EQ(pastedDelete, remove);
        run(pastedDelete + L" WHERE " + column + L" = 0");
        --expected[quoted];
        expectRows();

        Command(ID_UPDATE_TO_EDITOR);
        const wxString update = NewestDocument()->GetText();
        const wxString pastedUpdate = pasted(ID_UPDATE_TO_CLIPBOARD);
        EXPECT_EQ(pastedUpdate, update);
        run(pastedUpdate);
        EXPECT_EQ(Rows(Named(quoted) + L" WHERE \"v$!(c)\" = 7"), wxString::Format(L"%d", expected[quoted]));
        expectRows();

        run(remove);
        expected[quoted] = 0;
        expectRows();
    }
}

TEST_F(SchemaBrowserCommands, MacroTextInATableNameStaysTheName)
{
    MacroTextInATableNameStaysTheName();
}

TEST_F(SchemaBrowserCommandsPostgres, MacroTextInATableNameStaysTheName)
{
    MacroTextInATableNameStaysTheName();
}

// Tables outside the search path: every generated statement names the schema, quoted by the same
// rule as the table, and runs. (The cache finds no columns for them, so the lists are "*".)
TEST_F(SchemaBrowserCommandsPostgres, TablesOfOtherSchemasAreNamedWithTheirSchema)
{
    ASSERT_TRUE(Connect());
    Execute({L"CREATE SCHEMA sb_hr", L"CREATE TABLE sb_hr.sb_employee (id INTEGER, name VARCHAR(20))",
             L"INSERT INTO sb_hr.sb_employee VALUES (1, 'a'), (2, 'b')", L"CREATE SCHEMA \"sb Sales\"",
             L"CREATE TABLE \"sb Sales\".\"sb Order Items\" (\"item no\" INTEGER)",
             L"INSERT INTO \"sb Sales\".\"sb Order Items\" VALUES (7)"});
    Database()->RefreshSchema();
    SwitchScriptOptionsOff();
    const struct
    {
        const wchar_t* table;
        const wchar_t* named;
        const wchar_t* rows;
    } tables[] = {
        {L"sb_employee", L"sb_hr.sb_employee", L"2"},
        {L"sb Order Items", L"\"sb Sales\".\"sb Order Items\"", L"1"},
    };
    for (const auto& table : tables)
    {
        SCOPED_TRACE(table.named);
        const wxString named = table.named;
        Select(TableItem(table.table));
        Command(ID_SELECT_STATEMENT);
        EXPECT_TRUE(NewestDocument()->GetText().EndsWith(L"\n  FROM " + named))
            << NewestDocument()->GetText();
        Command(ID_OPEN_TABLE);
        EXPECT_TRUE(NewestDocument()->GetText().EndsWith(L"\n  FROM " + named + L";\n\n"));
        FrameAfterItsRun();
        EXPECT_EQ(KT::MAKROS::Makro(L"$(.AffectedRows)"), table.rows);
        Command(ID_DELETE_TO_EDITOR);
        EXPECT_EQ(NewestDocument()->GetText(), L"DELETE FROM " + named);
        EXPECT_EQ(FrameAfterItsRun().Execute(NewestDocument()->GetText().wc_str(), false), 1);
        EXPECT_EQ(Rows(named), L"0");
    }
}

// Tables of one name in two schemas off the search path and beside them: every generated statement
// lists exactly its own table's columns and runs against that table, and the call of hr.add_bonus
// names it with its schema and runs.
TEST_F(SchemaBrowserCommandsPostgres, TablesOfSchemasGenerateStatementsOfTheirOwnColumns)
{
    ASSERT_TRUE(Connect());
    MakeSchemaTables();
    Database()->RefreshSchema();
    SwitchScriptOptionsOff();
    const struct
    {
        const wchar_t* schema;
        const wchar_t* table;
        const wchar_t* named;
        std::vector<const wchar_t*> columns; // as the statements write them
        std::vector<const wchar_t*> inserted;
        std::vector<const wchar_t*> updated;
        const wchar_t* lastValue; // of the last column after the update
    } tables[] = {
        {L"hr", L"items", L"hr.items", {L"item_no", L"title"}, {L"1", L"a"}, {L"1", L"b"}, L"b"},
        {L"sales",
         L"items",
         L"sales.items",
         {L"sku", L"price", L"qty"},
         {L"s1", L"5", L"2"},
         {L"s1", L"6", L"3"},
         L"3"},
        {L"Sales Dept",
         L"Order Items",
         L"\"Sales Dept\".\"Order Items\"",
         {L"\"order no\"", L"\"line text\""},
         {L"7", L"x"},
         {L"7", L"y"},
         L"y"},
        {L"public", L"plain_pub", L"public.plain_pub", {L"id", L"note"}, {L"3", L"n"}, {L"3", L"m"}, L"m"},
    };
    size_t windows = DocumentCount();
    // The text of the window the command opened; empty (a failure) when it opened none.
    const auto generated = [&](int command)
    {
        Command(command);
        if (DocumentCount() != windows + 1)
        {
            ADD_FAILURE() << "no window for command " << command;
            return wxString();
        }
        ++windows;
        return NewestDocument()->GetText();
    };
    for (const auto& table : tables)
    {
        SCOPED_TRACE(table.named);
        const wxString named = table.named;
        wxString list, insertList;
        for (const wchar_t* column : table.columns)
        {
            list += (list.empty() ? L"" : L",\n       ") + wxString(column);
            insertList += (insertList.empty() ? L"\n           ( " : L"\n           , ") + wxString(column);
        }
        Select(TableItemIn(table.schema, table.table));

        const wxString insert = generated(ID_INSERT_TO_EDITOR);
        if (insert.empty())
            continue;
        EXPECT_TRUE(insert.StartsWith(L"INSERT INTO " + named + insertList + L")\n     VALUES\n")) << insert;
        EXPECT_EQ(FrameAfterItsRun().Execute(Fill(insert, table.inserted).wc_str(), false), 1);
        EXPECT_EQ(Rows(named), L"1");

        wxString update = generated(ID_UPDATE_TO_EDITOR);
        EXPECT_TRUE(update.StartsWith(L"UPDATE " + named + L"\n   SET " + table.columns.front() + L" = "))
            << update;
        update.Replace(L"(1=0)", L"(1=1)");
        EXPECT_EQ(FrameAfterItsRun().Execute(Fill(update, table.updated).wc_str(), false), 1);
        platform::Recordset last(*Database()->GetConnection(),
                                 L"SELECT " + wxString(table.columns.back()) + L" FROM " + named);
        EXPECT_EQ(wxString(last.IsEOF() ? L"(none)" : last.GetFieldText(0)), table.lastValue);

        EXPECT_EQ(generated(ID_OPEN_TABLE), L"SELECT " + list + L"\n  FROM " + named + L";\n\n");
        FrameAfterItsRun();
        EXPECT_EQ(KT::MAKROS::Makro(L"$(.AffectedRows)"), L"1");

        const wxString deletion = generated(ID_DELETE_TO_EDITOR);
        EXPECT_EQ(FrameAfterItsRun().Execute(deletion.wc_str(), false), 1);
        EXPECT_EQ(Rows(named), L"0");
    }

    // The procedure of that name in hr, whatever other schema has one too.
    const wxTreeItemId procedures = Child(DsnItem(), L"PROCEDURES");
    wxTreeItemIdValue cookie;
    wxTreeItemId bonus;
    for (wxTreeItemId item = m_tree->GetFirstChild(procedures, cookie); item.IsOk() && !bonus.IsOk();
         item = m_tree->GetNextChild(procedures, cookie))
        if (const auto* row = dynamic_cast<const CODBCProcedures*>(m_tree->GetObject(item));
            row && row->m_strProcedureSchem == L"hr" && row->m_strProcedureName == L"add_bonus")
            bonus = item;
    ASSERT_TRUE(bonus.IsOk());
    Select(bonus);
    const wxString call = generated(ID_EXECUTE_PROCEDURE);
    EXPECT_EQ(call, L"{ CALL hr.add_bonus(<a, int4, 10>, <b, int4, 10>) }");
    EXPECT_EQ(FrameAfterItsRun().Execute(Fill(call, {L"2", L"3"}).wc_str(), false), 1)
        << KT::MAKROS::Makro(L"$(.ErrorText)");

    // The editor completes a table written with its schema from that table's columns.
    m_app->m_Options.Editor.CodeCompletion = 1;
    const struct
    {
        const wchar_t* typed;
        const wchar_t* first; // the first column in sorted order
    } completions[] = {
        {L"SELECT sales.items.", L"price"},
        {L"SELECT hr.items.", L"item_no"},
        {L"SELECT \"Sales Dept\".\"Order Items\".", L"line text"},
    };
    for (const auto& completion : completions)
    {
        SCOPED_TRACE(completion.typed);
        auto* view = wxDynamicCast(NewestDocument()->GetFirstView(), CSQLView);
        ASSERT_NE(view, nullptr);
        wxStyledTextCtrl& editor = *view->GetCtrl();
        editor.ClearAll();
        editor.AddText(completion.typed);
        view->ShowAutoCompletion(true);
        ASSERT_TRUE(editor.AutoCompActive());
        editor.AutoCompComplete();
        EXPECT_EQ(editor.GetText(), wxString(completion.typed) + completion.first);
    }
}

// The picker opened on one table and another chosen in its list "Tabelle": the SELECT, INSERT and
// UPDATE into a window, onto the clipboard and into a file name the chosen table with its schema
// and run against it; the first table stays as it was.
void SchemaBrowserCommands::StatementsNameTheTableChosenInThePicker()
{
    ASSERT_TRUE(Connect());
    if (IsPostgres())
        MakeSchemaTables();
    else
        Execute({L"CREATE TABLE sb_parent (id INTEGER PRIMARY KEY, name VARCHAR(20))",
                 L"CREATE TABLE sb_cols (code VARCHAR(10), qty INTEGER)"});
    Database()->RefreshSchema();
    SwitchScriptOptionsOff();
    m_app->m_Options.SchemaBrowser.ShowSelectColDlg = 1;
    struct Case
    {
        const wchar_t* schema; // of the table the picker opens on
        const wchar_t* table;
        const wchar_t* text;  // its text column
        const wchar_t* entry; // the other table in the picker's list
        const wchar_t* named; // the other table as the statements name it
        std::vector<const wchar_t*> inserted;
        std::vector<const wchar_t*> updated;
        const wchar_t* lastColumn;
    };
    const Case postgres[] = {{L"hr",
                              L"items",
                              L"title",
                              L"sales.items",
                              L"sales.items",
                              {L"s1", L"5", L"2"},
                              {L"s1", L"6", L"3"},
                              L"qty"},
                             {L"public",
                              L"plain_pub",
                              L"note",
                              L"Order Items",
                              L"\"Sales Dept\".\"Order Items\"",
                              {L"7", L"x"},
                              {L"7", L"y"},
                              L"\"line text\""}};
    const Case sqlite[] = {
        {L"", L"sb_parent", L"name", L"sb_cols", L"sb_cols", {L"c1", L"5"}, {L"c1", L"6"}, L"qty"}};
    const std::span<const Case> cases =
        IsPostgres() ? std::span<const Case>(postgres) : std::span<const Case>(sqlite);

    // Runs the statement in the newest window as the person completed it.
    const auto run = [this](const wxString& statement)
    { EXPECT_EQ(FrameAfterItsRun().Execute(statement.wc_str(), false), 1) << statement; };
    for (const Case& table : cases)
    {
        SCOPED_TRACE(table.named);
        const wxString first =
            *table.schema ? table.schema + wxString(L".") + table.table : wxString(table.table);
        const wxString named = table.named;
        for (const wchar_t* key : {L"1", L"2"})
            Execute({wxString::Format(L"INSERT INTO %s VALUES (%s, 'a')", first, key).wc_str()});
        Select(TableItemIn(table.schema, table.table));
        // The command's text as its target holds it, the person having chosen the other table.
        const auto generated = [&](const TableScriptCommands& commands, int target)
        {
            wxString offered;
            qvxtest::AnswerModal<CSelectColumnsDlg>(
                [&](CSelectColumnsDlg& d)
                {
                    auto& combo = dynamic_cast<wxChoice&>(
                        *d.FindWindow(platform::WindowId(CSelectColumnsDlg::IDC_TABLE)));
                    offered = combo.GetStringSelection();
                    qvxtest::ChooseEntry(combo, table.entry);
                    qvxtest::PressButton(d, wxID_OK);
                });
            wxString text;
            if (target == 0)
            {
                const size_t windows = DocumentCount();
                Command(commands.editor);
                if (DocumentCount() == windows + 1)
                    text = NewestDocument()->GetText();
            }
            else if (target == 1)
            {
                Command(commands.clipboard);
                text = ClipboardText();
            }
            else
            {
                const std::filesystem::path file = qvxtest::GetSandbox().root / "sb_picked";
                const std::filesystem::path written = file.string() + ".qsl";
                qvxtest::ChosenFile dialog(wxString(file.string()));
                Command(commands.file);
                text = wxString::FromUTF8(ReadBytes(written));
                std::filesystem::remove(written);
            }
            EXPECT_FALSE(offered.empty()) << "no picker";
            EXPECT_NE(offered, table.entry);
            return text;
        };
        for (const int target : {0, 1, 2})
        {
            SCOPED_TRACE(target);
            const wxString insert = generated(TABLE_SCRIPT_COMMANDS[1], target);
            EXPECT_TRUE(insert.StartsWith(L"INSERT INTO " + named + L"\n")) << insert;
            run(Fill(insert, table.inserted));
            EXPECT_EQ(Rows(named), L"1");

            wxString update = generated(TABLE_SCRIPT_COMMANDS[2], target);
            EXPECT_TRUE(update.StartsWith(L"UPDATE " + named + L"\n")) << update;
            update.Replace(L"(1=0)", L"(1=1)");
            run(Fill(update, table.updated));
            EXPECT_EQ(Rows(named + L" WHERE " + table.lastColumn + L" = '" + table.updated.back() + L"'"),
                      L"1");

            const wxString select = generated(TABLE_SCRIPT_COMMANDS[0], target);
            EXPECT_TRUE(select.Contains(L"\n  FROM " + named)) << select;
            run(select);
            EXPECT_EQ(KT::MAKROS::Makro(L"$(.AffectedRows)"), L"1") << "the row of the chosen table";

            Execute({(L"DELETE FROM " + named).wc_str()});
            EXPECT_EQ(Rows(first + L" WHERE " + table.text + L" = 'a'"), L"2") << "the first table untouched";
        }
    }
}

TEST_F(SchemaBrowserCommands, StatementsNameTheTableChosenInThePicker)
{
    StatementsNameTheTableChosenInThePicker();
}

TEST_F(SchemaBrowserCommandsPostgres, StatementsNameTheTableChosenInThePicker)
{
    StatementsNameTheTableChosenInThePicker();
}

// "&Öffnen" runs its script at once, except in batch mode.
TEST_F(SchemaBrowserCommands, OpenRunsTheScriptOutsideBatchModeOnly)
{
    ASSERT_TRUE(Connect());
    Execute({L"CREATE TABLE sb_parent (id INTEGER PRIMARY KEY, name VARCHAR(20))"});
    Database()->RefreshSchema();
    Select(TableItem(L"sb_parent"));
    const auto view = [this] { return wxDynamicCast(NewestDocument()->GetFirstView(), CSQLView); };

    KT::MAKROS::SetMakroValue(L".BatchMode", L"On");
    Command(ID_OPEN_TABLE);
    ASSERT_EQ(DocumentCount(), 1u);
    EXPECT_FALSE(view()->GetRunTimer().IsRunning());
    EXPECT_TRUE(NewestDocument()->GetText().Contains(L"SELECT id,\n       name\n  FROM sb_parent;\n"));

    KT::MAKROS::SetMakroValue(L".BatchMode", L"Off");
    Command(ID_OPEN_TABLE);
    ASSERT_EQ(DocumentCount(), 2u);
    EXPECT_TRUE(view()->GetRunTimer().IsRunning());
    EXPECT_EQ(FrameAfterItsRun().GetResultGrids().size(), 1u);
}

// "Datentyp..." on a column preselects the column's type as the cache holds it; on the data source
// none.
void SchemaBrowserCommands::DataTypesPreselectsTheTypeOfAColumn()
{
    ASSERT_TRUE(Connect());
    Execute({L"CREATE TABLE sb_parent (id INTEGER PRIMARY KEY, name VARCHAR(20))"});
    Database()->RefreshSchema();
    ASSERT_TRUE(Open(Folder(L"sb_parent", L"Spalten")));
    std::vector<CVODBCObject*> columns;
    ASSERT_TRUE(Database()->GetColumns(columns, Database()->ResolveTableName(L"sb_parent"), L"id"));
    ASSERT_EQ(columns.size(), 1u);
    const CString columnType = dynamic_cast<const CODBCColumn&>(*columns.front()).m_strTypeName;
    ASSERT_FALSE(columnType.empty());

    Select(Child(Folder(L"sb_parent", L"Spalten"), L"id"));
    CString typeName, selected;
    CVDSN shown;
    const auto look = [&](CSQLInfoDlg& dialog)
    {
        typeName = dialog.m_strTypeName;
        shown = dialog.m_DSN;
        const auto* types =
            dynamic_cast<wxListBox*>(dialog.FindWindow(platform::WindowId(CSQLInfoDlg::IDC_TYPES)));
        selected = types ? types->GetStringSelection() : CString(L"(no list)");
        qvxtest::PressButton(dialog, platform::WindowId(platform::IDOK));
    };
    qvxtest::AnswerModal<CSQLInfoDlg>(look);
    Command(ID_DATA_TYPES);
    EXPECT_EQ(typeName, columnType);
    EXPECT_TRUE(selected.Upper().StartsWith(columnType.Upper())) << selected;
    EXPECT_EQ(shown, Dsn());

    Select(DsnItem());
    qvxtest::AnswerModal<CSQLInfoDlg>(look);
    Command(ID_DATA_TYPES);
    EXPECT_EQ(typeName, L"");
    EXPECT_EQ(shown, Dsn());
}

TEST_F(SchemaBrowserCommands, DataTypesPreselectsTheTypeOfAColumn)
{
    DataTypesPreselectsTheTypeOfAColumn();
}

TEST_F(SchemaBrowserCommandsPostgres, DataTypesPreselectsTheTypeOfAColumn)
{
    DataTypesPreselectsTheTypeOfAColumn();
}

// The snippet picker offers the snippets of the source's DBMS and the chosen one opens in a new
// window; the conformance dialog shows the item's source; the stored queries open.
TEST_F(SchemaBrowserCommands, DialogsOfTheSelectedItem)
{
    ASSERT_TRUE(Connect());
    Execute({L"CREATE TABLE sb_parent (id INTEGER PRIMARY KEY, name VARCHAR(20))"});
    Database()->RefreshSchema();
    const std::filesystem::path file = qvxtest::GetSandbox().root / "sb_snippets.config";
    std::ofstream(file, std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<qvx.config><snippets>"
           "<sqlsnippet name=\"Antwort\"><sql>SELECT 42</sql></sqlsnippet></snippets></qvx.config>\n";
    CSqlSnippetManager snippets;
    ASSERT_EQ(snippets.Load(file.wstring().c_str()), 1);
    SetSnippetManager(&snippets);

    Select(TableItem(L"sb_parent"));
    CString dbms;
    qvxtest::AnswerModal<CSelectSqlSnippetDlg>(
        [&dbms](CSelectSqlSnippetDlg& dialog)
        {
            dbms = dialog.m_strDBMS;
            qvxtest::PressButton(dialog, wxID_OK);
        });
    Command(ID_INSERT_SNIPPET);
    SetSnippetManager(&m_app->m_SnippetManager);
    EXPECT_EQ(dbms, Database()->m_strDBMS);
    ASSERT_EQ(DocumentCount(), 1u);
    EXPECT_EQ(NewestDocument()->GetText(), L"SELECT 42");
    EXPECT_EQ(NewestDocument()->GetDSN(), Dsn());

    Select(DsnItem());
    wxString shownSource;
    qvxtest::AnswerModal<CSQLFunctionsDlg>(
        [&shownSource](CSQLFunctionsDlg& dialog)
        {
            shownSource = WindowTexts(dialog);
            qvxtest::PressButton(dialog, platform::WindowId(platform::IDOK));
        });
    Command(ID_CONFORMANCE);
    EXPECT_TRUE(shownSource.Contains(Dsn().GetDSN())) << shownSource;

    bool queriesShown = false;
    qvxtest::AnswerModal<CQueryManagerDlg>(
        [&queriesShown](CQueryManagerDlg& dialog)
        {
            queriesShown = true;
            qvxtest::PressButton(dialog, wxID_CANCEL);
        });
    Command(ID_STORED_QUERIES);
    EXPECT_TRUE(queriesShown);
}

TEST_F(SchemaBrowserCommandsPostgres, ExecuteOpensTheCallOfAFunction)
{
    ASSERT_TRUE(Connect());
    Execute({L"CREATE FUNCTION sb_add(a integer, b integer) RETURNS integer AS 'SELECT a + b' LANGUAGE SQL"});
    Database()->RefreshSchema();
    Select(Child(Child(DsnItem(), L"PROCEDURES"), L"sb_add"));
    Command(ID_EXECUTE_PROCEDURE);
    ASSERT_EQ(DocumentCount(), 1u);
    EXPECT_EQ(NewestDocument()->GetText(), L"{ CALL public.sb_add(<a, int4, 10>, <b, int4, 10>) }");
    EXPECT_EQ(NewestDocument()->GetDSN(), Dsn());

    // Macro text in the catalog's names is written as the runner's literal, the name quoted as a
    // table's would be.
    Execute(
        {L"CREATE FUNCTION \"sb_f$(.Year)\"(\"p$(x)\" integer) RETURNS integer AS 'SELECT 1' LANGUAGE SQL"});
    Database()->RefreshSchema();
    Select(Child(Child(DsnItem(), L"PROCEDURES"), L"sb_f$(.Year)"));
    Command(ID_EXECUTE_PROCEDURE);
    EXPECT_EQ(NewestDocument()->GetText(), L"{ CALL public.\"sb_f$!(.Year)\"(<p$!(x), int4, 10>) }");
}
} // namespace

// A person's session with the program, as one test: the real application object, main frame,
// panes, dialogs and drivers on a fresh HOME, started with no arguments on an empty configuration,
// worked with through menu commands, key presses and dialog answers, ended, and started again to
// find what it kept. Each step leaves a screenshot in the build's screens folder; any wx assertion
// or GTK warning on the way fails the test.

#include "sessiontesting.h"

#include "datasources/logindlg.h"
#include "datasources/schemabrowserbar.h"
#include "datasources/schemabrowsermenus.h"
#include "query/gridbar.h"
#include "query/outputbar.h"
#include "query/sqlchildframe.h"
#include "query/sqldoc.h"
#include "query/sqlview.h"
#include "query/stored/queryeditdlg.h"
#include "query/stored/querymanagerdlg.h"
#include "query/stored/selectcolumnsdlg.h"
#include "query/stored/selectsqlsnippetdlg.h"
#include "query/stored/sqlsnippetdlg.h"
#include "shell/consoledlg.h"
#include "shell/maincommands.h"
#include "shell/mainframe.h"
#include "shell/optionsdlg.h"
#include "shell/pluginsdlg.h"
#include "shell/propertybar.h"
#include "shell/qorvexapp.h"

#include "velconn/dsnattributeeditor.h"
#include "velconn/dsnsetupdlg.h"
#include "velkit/ui/vdocmanager.h"
#include "velkit/ui/vtreectrl.h"

#include "platform/windowids.h"

#include "support/gui_app.h"
#include "support/person.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/stc/stc.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

using namespace MainCommand;
using qvxtest::ClickMenu;
using qvxtest::MainFrame;
using qvxtest::Screenshot;
using qvxtest::WaitUntil;

namespace
{
namespace fs = std::filesystem;

// The sample data source the run command makes for a newcomer.
const CVDSN SAMPLE(L"QorvexDemo", CVDSN::DSN_USER);
const CVDSN POSTGRES(qvxtest::POSTGRES_DSN, CVDSN::DSN_USER);
constexpr int OPTIONS_GRID_PAGE = 4;
constexpr int OPTION_MAX_ROWS = 1005;
constexpr long CHOSEN_MAX_ROWS = 777;

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

wxString Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? wxString::FromUTF8(value) : wxString();
}

CQorvexApp& App()
{
    return *CQorvexApp::Get();
}

CSchemaBrowserBar& Browser()
{
    return *dynamic_cast<CSchemaBrowserBar*>(MainFrame().GetSchemaBrowserBar());
}

wxTreeItemId Child(const wxTreeItemId& parent, const wxString& text)
{
    const wxTreeItemId child =
        parent.IsOk() ? Browser().GetTree()->GetChildItemByName(parent, text) : wxTreeItemId();
    EXPECT_TRUE(child.IsOk()) << "no item " << text;
    return child;
}

std::vector<wxString> Texts(const wxTreeItemId& parent)
{
    CVTreeCtrl& tree = *Browser().GetTree();
    std::vector<wxString> texts;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = parent.IsOk() ? tree.GetFirstChild(parent, cookie) : wxTreeItemId();
         child.IsOk(); child = tree.GetNextChild(parent, cookie))
        texts.push_back(tree.GetItemText(child));
    return texts;
}

// Opens the item as a person clicks its button; true when it opened.
bool Open(const wxTreeItemId& item)
{
    if (!item.IsOk())
        return false;
    Browser().GetTree()->Expand(item);
    qvxtest::LetRun();
    return Browser().GetTree()->IsExpanded(item);
}

template <typename Control> Control& Find(wxWindow& dialog, int id)
{
    auto* control = dynamic_cast<Control*>(dialog.FindWindow(platform::WindowId(id)));
    if (!control)
        throw std::logic_error("the dialog has no such control");
    return *control;
}

// The run command makes the sample data source; here it works in the sandbox's HOME and ini files.
void MakeSampleDataSource()
{
    ASSERT_EQ(std::system("'" QVX_SOURCE_DIR "/tools/default-dsn' >/dev/null"), 0);
}

// Selects the data source in the schema browser and connects it with the main frame's connect
// command; `fill` works in the login dialog, which is then answered with OK.
void ConnectThroughTheLoginDialog(const CVDSN& dsn, const std::function<void(CLoginDlg&)>& fill,
                                  const std::string& screen)
{
    const wxTreeItemId item = Browser().FindDSNItem(dsn);
    ASSERT_TRUE(item.IsOk()) << dsn.GetDSN() << " is not in the tree";
    Browser().GetTree()->SelectItem(item);
    qvxtest::LetRun();
    ASSERT_EQ(App().GetActiveDSN(), dsn) << "selecting makes it the active data source";
    bool answered = false;
    qvxtest::AnswerModal<CLoginDlg>(
        [&](CLoginDlg& login)
        {
            fill(login);
            Screenshot(screen);
            qvxtest::PressButton(login, wxID_OK);
            answered = true;
        });
    ASSERT_TRUE(ClickMenu(ID_CONNECT));
    EXPECT_TRUE(answered);
    EXPECT_TRUE(WaitUntil([&] { return App().m_Connections.IsConnected(dsn); }));
    EXPECT_TRUE(WaitUntil([&] { return !Texts(Browser().FindDSNItem(dsn)).empty(); }))
        << "the connected source shows its catalog";
}

CSQLDoc* NewQueryWindow()
{
    const size_t before = App().GetDocManager()->GetDocumentsVector().size();
    if (!ClickMenu(ID_FILE_NEW))
        return nullptr;
    const wxDocVector documents = App().GetDocManager()->GetDocumentsVector();
    if (documents.size() != before + 1)
        return nullptr;
    qvxtest::LetRun();
    return wxDynamicCast(documents.back(), CSQLDoc);
}

CSQLView& View(CSQLDoc& document)
{
    return *wxDynamicCast(document.GetFirstView(), CSQLView);
}

CSQLChildFrame& Frame(CSQLDoc& document)
{
    return *View(document).GetSQLFrame();
}

wxStyledTextCtrl& Editor(CSQLDoc& document)
{
    return *View(document).GetCtrl();
}

wxString Output(CSQLDoc& document)
{
    return Frame(document).GetOutputBar()->GetTextCtrl()->GetValue();
}

// F5 pressed in the editor; waits for the run to end.
// A key pressed in the editor as a person presses it: through the X server, to the focused window.
void PressInEditor(CSQLDoc& document, int key, int modifiers = wxMOD_NONE)
{
    Editor(document).SetFocus();
    qvxtest::LetRun();
    wxUIActionSimulator person;
    person.Char(key, modifiers);
}

void RunWithF5(CSQLDoc& document)
{
    PressInEditor(document, WXK_F5);
    EXPECT_TRUE(WaitUntil([&] { return Output(document).Contains(L"Starte Ausführung"); }, 3000))
        << "F5 did not start the run";
    EXPECT_TRUE(WaitUntil(
        [&] { return !View(document).GetRunTimer().IsRunning() && !Frame(document).IsRunning(); }, 30000));
    qvxtest::LetRun();
}

// ---- the steps of the first start ----

void SampleSourceIsListed()
{
    const wxTreeItemId item = Browser().FindDSNItem(SAMPLE);
    ASSERT_TRUE(item.IsOk()) << "the sample data source is not in the schema browser";
    EXPECT_EQ(Browser().GetTree()->GetItemText(item), SAMPLE.GetDSN());
    EXPECT_TRUE(Open(Browser().GetDSNFolder(SAMPLE)));
    Screenshot("sample-source-listed");
}

void BrowseTheSampleTable()
{
    const wxTreeItemId source = Browser().FindDSNItem(SAMPLE);
    const wxTreeItemId tables = Child(source, L"TABLE");
    ASSERT_TRUE(Open(tables));
    const wxTreeItemId customers = Child(tables, L"kunden");
    ASSERT_TRUE(Open(customers));
    ASSERT_TRUE(Open(Child(customers, L"Spalten")));
    EXPECT_EQ(Texts(Child(customers, L"Spalten")),
              (std::vector<wxString>{L"id", L"name", L"ort", L"umsatz"}));
    ASSERT_TRUE(Open(Child(customers, L"Primärschlüssel")));
    EXPECT_EQ(Texts(Child(customers, L"Primärschlüssel")).size(), 1u);
    Browser().GetTree()->SelectItem(customers);
    Screenshot("sample-table-browsed");
}

// A command of the pane's context menu, as the person's choice reaches the pane: the item selected,
// then the command.
void ChooseInBrowser(const wxTreeItemId& item, int command)
{
    ASSERT_TRUE(item.IsOk());
    Browser().GetTree()->SelectItem(item);
    wxCommandEvent choice(wxEVT_MENU, platform::WindowId(command));
    choice.SetEventObject(&Browser());
    Browser().ProcessWindowEvent(choice);
}

// A new user data source for the SQLite driver, made in the driver's setup dialog, joins the tree;
// deleting it asks and takes it out again.
void UserDataSourceAddedAndRemoved()
{
    const CVDSN added(L"Sitzung Kunden", CVDSN::DSN_USER);
    CVTreeCtrl& tree = *Browser().GetTree();
    wxTreeItemIdValue cookie;
    const wxTreeItemId drivers = tree.GetLastChild(tree.GetFirstChild(tree.GetRootItem(), cookie));
    ASSERT_TRUE(Open(drivers));
    const wxString database =
        wxString::FromUTF8((qvxtest::GetSandbox().dataHome / "qorvex/demo.sqlite").string());
    qvxtest::AnswerModal<CDSNSetupDlg>(
        [&](CDSNSetupDlg& dialog)
        {
            dialog.SetDSNName(added.GetDSN());
            dialog.GetEditor().SetPending(L"Database", database);
            qvxtest::PressButton(dialog, CDSNAttributeEditor::ID_SET);
            Screenshot("new-user-data-source");
            qvxtest::PressButton(dialog, wxID_OK);
        });
    ChooseInBrowser(Child(drivers, qvxtest::SQLITE_DRIVER), SchemaBrowserCommand::ID_NEW_USER_DSN);
    const wxTreeItemId item = Browser().FindDSNItem(added);
    ASSERT_TRUE(item.IsOk()) << "the new data source is not in the tree";
    tree.SelectItem(item);
    Screenshot("new-user-data-source-listed");

    qvxtest::MessageBoxAnswers person({wxYES});
    ChooseInBrowser(item, SchemaBrowserCommand::ID_DELETE_DSN);
    EXPECT_EQ(person.texts,
              std::vector<wxString>{
                  L"Möchten Sie die Benutzer-DSN 'Sitzung Kunden' (Treiber: SQLite3) wirklich löschen?"});
    EXPECT_FALSE(Browser().FindDSNItem(added).IsOk()) << "the deleted data source is still in the tree";
}

// "Öffnen" chosen from the sample table's context menu (right click, then the keyboard): a query
// window with the generated SELECT, run at once into "Ergebnis 1" with the table's rows.
void OpenTheSampleTableFromItsMenu()
{
    const wxTreeItemId customers = Child(Child(Browser().FindDSNItem(SAMPLE), L"TABLE"), L"kunden");
    ASSERT_TRUE(customers.IsOk());
    CVTreeCtrl& tree = *Browser().GetTree();
    wxRect item;
    ASSERT_TRUE(tree.GetBoundingRect(customers, item, true));
    const auto documents = [] { return App().GetDocManager()->GetDocumentsVector(); };
    const size_t before = documents().size();
    // The column picker comes first (the option "ShowSelectColDlg"): all columns, as it offers them.
    qvxtest::ModalAnswer columns([](wxDialog& dialog) { return dynamic_cast<CSelectColumnsDlg*>(&dialog); },
                                 [](wxDialog& dialog)
                                 {
                                     Screenshot("column-picker");
                                     qvxtest::PressButton(dialog, wxID_OK);
                                 });
    {
        qvxtest::PopupChoice person(Browser(), {WXK_DOWN, WXK_RETURN});
        qvxtest::RightClickAt(
            tree.ClientToScreen(item.GetPosition() + wxSize(item.width / 2, item.height / 2)));
        ASSERT_TRUE(WaitUntil([&] { return documents().size() == before + 1; }, 5000))
            << "no query window; the context menu " << (person.Opened() ? "opened" : "did not open");
    }
    auto& document = *wxDynamicCast(documents().back(), CSQLDoc);
    CSQLChildFrame& frame = Frame(document);
    EXPECT_TRUE(WaitUntil(
        [&]
        {
            return !frame.GetResultGrids().empty() && !View(document).GetRunTimer().IsRunning() &&
                   !frame.IsRunning();
        }));
    EXPECT_EQ(document.GetDSN(), SAMPLE);
    EXPECT_TRUE(document.GetText().Contains(L"SELECT") && document.GetText().Contains(L"kunden"))
        << document.GetText();
    EXPECT_EQ(document.GetUserReadableName(), L"Abfrage1");
    ASSERT_EQ(frame.GetResultGrids().size(), 1u) << Output(document);
    EXPECT_EQ(frame.GetResultGrids().front()->GetLabel(), L"Ergebnis 1");
    EXPECT_EQ(frame.GetResultGrids().front()->GetRowCount(), 3);
    Screenshot("sample-opened");
}

wxListCtrl& PluginList(CPluginsDlg& dialog)
{
    return Find<wxListCtrl>(dialog, CPluginsDlg::IDC_LIST);
}

long PluginRow(CPluginsDlg& dialog, const wxString& name)
{
    wxListCtrl& list = PluginList(dialog);
    for (long row = 0; row < list.GetItemCount(); ++row)
        if (list.GetItemText(row, CPluginsDlg::COL_NAME) == name)
            return row;
    return -1;
}

wxString PluginActive(CPluginsDlg& dialog)
{
    const long row = PluginRow(dialog, L"veldump");
    return row < 0 ? wxString() : PluginList(dialog).GetItemText(row, CPluginsDlg::COL_ACTIVE);
}

// The plug-in manager lists the text export plug-in (added from the build on an empty
// configuration) and switches it off and on again.
void PluginManagerSwitchesTheTextExport()
{
    std::vector<wxString> active;
    qvxtest::AnswerModal<CPluginsDlg>(
        [&](CPluginsDlg& dialog)
        {
            if (PluginRow(dialog, L"veldump") < 0)
            {
                qvxtest::ChosenFile chooser(QVX_VELDUMP_PLUGIN);
                qvxtest::PressButton(dialog, platform::WindowId(CPluginsDlg::IDC_ADD));
            }
            const long row = PluginRow(dialog, L"veldump");
            if (row >= 0)
                PluginList(dialog).SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
            qvxtest::LetRun();
            Screenshot("plugin-manager");
            active.push_back(PluginActive(dialog));
            qvxtest::PressButton(dialog, platform::WindowId(CPluginsDlg::IDC_DEACTIVATE));
            active.push_back(PluginActive(dialog));
            qvxtest::PressButton(dialog, platform::WindowId(CPluginsDlg::IDC_ACTIVATE));
            active.push_back(PluginActive(dialog));
            dialog.Close();
        });
    ASSERT_TRUE(ClickMenu(ID_PLUGINS));
    EXPECT_EQ(active, (std::vector<wxString>{L"1", L"0", L"1"}));
}

// A QVX-SL script with a macro, a GOTO loop counted by a CHECK and a text export; the exported
// file byte for byte.
CSQLDoc* ScriptExportsThroughThePlugin()
{
    // The new window works on the active data source: the sample's item is selected first.
    Browser().GetTree()->SelectItem(Browser().FindDSNItem(SAMPLE));
    CSQLDoc* document = NewQueryWindow();
    EXPECT_NE(document, nullptr) << "no query window";
    if (!document)
        return nullptr;
    EXPECT_EQ(document->GetDSN(), SAMPLE);
    const fs::path exported = qvxtest::GetSandbox().root / "kunden.csv";
    const wxString script = L"DEFINE MAKRO Stadt Hamburg;\n"
                            L"DEFINE MAKRO Runde 0;\n"
                            L"LABEL weiter;\n"
                            L"ADD 1 TO Runde;\n"
                            L"CHECK $(Runde) GE 3 GOTO weiter;\n"
                            L"TEXTEXPORT FILENAME " +
                            wxString::FromUTF8(exported.string()) +
                            L";\n"
                            L"TEXTEXPORT COLNAMES ON;\n"
                            L"TEXTEXPORT ON;\n"
                            L"SELECT '$(Runde)' AS runde, name, ort, umsatz FROM kunden\n"
                            L"  WHERE ort <> '$(Stadt)' ORDER BY id;\n"
                            L"TEXTEXPORT OFF;\n";
    Editor(*document).AddText(script);
    RunWithF5(*document);
    Screenshot("script-exported");
    EXPECT_TRUE(Output(*document).Contains(L"Ausführung erfolgreich beendet")) << Output(*document);
    EXPECT_EQ(ReadBytes(exported), "runde;name;ort;umsatz\r\n"
                                   "3;\"Müller GmbH\";Köln;12500.5\r\n"
                                   "3;\"Becker AG\";München;\r\n")
        << Output(*document);
    return document;
}

// A snippet imported in the snippet dialog reaches the editor through the snippet picker.
void SnippetReachesTheEditor(CSQLDoc& document)
{
    const fs::path file = qvxtest::GetSandbox().root / "snippets.config";
    std::ofstream(file) << "<qvx.config><snippets><sqlsnippet name=\"Kunden je Ort\">"
                           "<sql>SELECT ort, COUNT(*) FROM kunden GROUP BY ort</sql></sqlsnippet>"
                           "</snippets></qvx.config>";
    {
        qvxtest::MessageBoxAnswers person({wxOK});
        qvxtest::ChosenFile chooser(wxString::FromUTF8(file.string()));
        qvxtest::AnswerModal<CSqlSnippetDlg>(
            [&](CSqlSnippetDlg& dialog)
            {
                qvxtest::PressButton(dialog, platform::WindowId(CSqlSnippetDlg::IDC_IMPORT));
                Screenshot("snippets-imported");
                qvxtest::PressButton(dialog, wxID_OK);
            });
        ASSERT_TRUE(ClickMenu(ID_SNIPPETS));
        EXPECT_EQ(person.texts, std::vector<wxString>{L"Der Import wurde erfolgreich abgeschlossen."});
    }
    Editor(document).DocumentEnd();
    qvxtest::ModalAnswer picker([](wxDialog& dialog) { return dynamic_cast<CSelectSqlSnippetDlg*>(&dialog); },
                                [](wxDialog& dialog)
                                {
                                    wxListBox& list = Find<wxListBox>(dialog, CSelectSqlSnippetDlg::IDC_LIST);
                                    list.SetSelection(list.FindString(L"Kunden je Ort", true));
                                    wxCommandEvent selected(wxEVT_LISTBOX, list.GetId());
                                    selected.SetEventObject(&list);
                                    selected.SetInt(list.GetSelection());
                                    list.ProcessWindowEvent(selected);
                                    Screenshot("snippet-picker");
                                    qvxtest::PressButton(dialog, wxID_OK);
                                });
    PressInEditor(document, 'i', wxMOD_CONTROL);
    EXPECT_TRUE(WaitUntil(
        [&] { return Editor(document).GetText().Contains(L"SELECT ort, COUNT(*) FROM kunden GROUP BY ort"); },
        3000))
        << "Ctrl+I: " << Editor(document).GetText();
    EXPECT_TRUE(picker.Answered());
    Screenshot("snippet-inserted");
}

std::vector<wxString> StoredQueryRows(CQueryManagerDlg& dialog)
{
    wxListCtrl& list = Find<wxListCtrl>(dialog, CQueryManagerDlg::IDC_LIST);
    std::vector<wxString> rows;
    for (long row = 0; row < list.GetItemCount(); ++row)
        rows.push_back(list.GetItemText(row, 0) + L"|" + list.GetItemText(row, 2));
    return rows;
}

const wxString STORED_QUERY = L"Umsatz je Ort|SELECT ort, SUM(umsatz) FROM $(.TableName) GROUP BY ort";

// The stored-queries list, opened from the main menu; `act` works in it before it closes with OK.
std::vector<wxString> InTheQueryManager(const std::function<void(CQueryManagerDlg&)>& act)
{
    std::vector<wxString> rows;
    qvxtest::AnswerModal<CQueryManagerDlg>(
        [&](CQueryManagerDlg& dialog)
        {
            act(dialog);
            rows = StoredQueryRows(dialog);
            qvxtest::PressButton(dialog, wxID_OK);
        });
    EXPECT_TRUE(ClickMenu(ID_QUERY_MANAGER));
    return rows;
}

// A new stored query made in the query manager's edit dialog.
void StoredQueryMade()
{
    const std::vector<wxString> rows = InTheQueryManager(
        [](CQueryManagerDlg& dialog)
        {
            qvxtest::AnswerModal<CQueryEditDlg>(
                [](CQueryEditDlg& edit)
                {
                    Find<wxTextCtrl>(edit, CQueryEditDlg::IDC_NAME).SetValue(STORED_QUERY.BeforeFirst('|'));
                    Find<wxTextCtrl>(edit, CQueryEditDlg::IDC_SQL).SetValue(STORED_QUERY.AfterFirst('|'));
                    Screenshot("stored-query-edited");
                    qvxtest::PressButton(edit, wxID_OK);
                });
            qvxtest::PressButton(dialog, platform::WindowId(CQueryManagerDlg::IDC_NEW));
            Screenshot("stored-queries");
        });
    EXPECT_THAT(rows, testing::Contains(STORED_QUERY));
}

void OptionChangedInTheOptionsDialog()
{
    qvxtest::AnswerModal<COptionsDlg>(
        [&](COptionsDlg& dialog)
        {
            dialog.SetActivePage(OPTIONS_GRID_PAGE);
            COptionsBasePage& page = dialog.GetOptionsPage(OPTIONS_GRID_PAGE);
            wxPGProperty* item = page.GetItem(OPTION_MAX_ROWS);
            EXPECT_TRUE(item && page.GetGrid()->ChangePropertyValue(item, CHOSEN_MAX_ROWS));
            Screenshot("options");
            qvxtest::PressButton(dialog, wxID_OK);
        });
    ASSERT_TRUE(ClickMenu(ID_OPTIONS));
    EXPECT_EQ(App().m_Options.Grid.MaxRows, CHOSEN_MAX_ROWS);
}

// The same browse-and-run on the test server's PostgreSQL data source: connect with the login
// dialog (password remembered), make and fill a table in a query window, see its rows in
// "Ergebnis 1", refresh and open it in the tree.
void BrowseAndRunOnPostgres()
{
    ConnectThroughTheLoginDialog(
        POSTGRES,
        [](CLoginDlg& login)
        {
            Find<wxTextCtrl>(login, CLoginDlg::IDC_UID).SetValue(Env("QVX_PG_USER"));
            Find<wxTextCtrl>(login, CLoginDlg::IDC_PWD).SetValue(Env("QVX_PG_PASSWORD"));
            Find<wxCheckBox>(login, CLoginDlg::IDC_REMEMBER_PWD).SetValue(true);
        },
        "postgres-login");
    CSQLDoc* document = NewQueryWindow();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetDSN(), POSTGRES);
    Editor(*document).AddText(
        L"DROP TABLE IF EXISTS session_orte;\n"
        L"CREATE TABLE session_orte (id INTEGER PRIMARY KEY, ort VARCHAR(40));\n"
        L"CREATE INDEX session_orte_ort ON session_orte (ort);\n"
        L"INSERT INTO session_orte VALUES (1, 'Köln'), (2, 'Hamburg'), (3, 'München');\n"
        L"SELECT id, ort FROM session_orte ORDER BY id;\n");
    RunWithF5(*document);
    CSQLChildFrame& frame = Frame(*document);
    ASSERT_EQ(frame.GetResultGrids().size(), 1u) << Output(*document);
    EXPECT_EQ(frame.GetResultGrids().front()->GetLabel(), L"Ergebnis 1");
    EXPECT_EQ(frame.GetResultGrids().front()->GetRowCount(), 3);
    Screenshot("postgres-result");

    ASSERT_TRUE(ClickMenu(ID_REFRESH));
    const wxTreeItemId tables = Child(Browser().FindDSNItem(POSTGRES), L"TABLE");
    ASSERT_TRUE(Open(tables));
    const wxTreeItemId table = Child(tables, L"session_orte");
    ASSERT_TRUE(Open(table));
    ASSERT_TRUE(Open(Child(table, L"Spalten")));
    EXPECT_EQ(Texts(Child(table, L"Spalten")), (std::vector<wxString>{L"id", L"ort"}));
    ASSERT_TRUE(Open(Child(table, L"Indizes")));
    EXPECT_THAT(Texts(Child(table, L"Indizes")), testing::Contains(L"session_orte_ort"));
    ASSERT_TRUE(Open(Child(table, L"Primärschlüssel")));
    Browser().GetTree()->SelectItem(table);
    Screenshot("postgres-table-browsed");
}

// Where the person puts the main window before the end: the next start shows it there.
const wxRect PLACEMENT(40, 30, 1100, 820);

// A person hides the property pane and gives the window another place and size.
void ChangeTheLayout()
{
    CMainFrame& frame = MainFrame();
    EXPECT_TRUE(frame.IsPaneShown(frame.GetPropertyBar()));
    EXPECT_TRUE(ClickMenu(ID_VIEW_PROPERTIES));
    frame.SetSize(PLACEMENT);
    qvxtest::LetRun(200);
    EXPECT_FALSE(frame.IsPaneShown(frame.GetPropertyBar()));
    EXPECT_EQ(frame.GetRect(), PLACEMENT);
}

// Ending the program with modified query windows asks, for each, whether to save it; the open
// connections are asked about first.
void EndAskingAboutTheModifiedWindows()
{
    std::vector<wxString> questions;
    for (const wxDocument* document : App().GetDocManager()->GetDocumentsVector())
        if (document->IsModified())
            questions.push_back(L"Änderungen in " + document->GetUserReadableName() + L" speichern?");
    EXPECT_FALSE(questions.empty());
    qvxtest::MessageBoxAnswers person({wxYES, wxNO, wxNO, wxNO, wxNO});
    ASSERT_TRUE(ClickMenu(ID_APP_EXIT));
    ASSERT_TRUE(qvxtest::EndProgram()) << "the main frame stayed";
    ASSERT_EQ(person.texts.size(), 1 + questions.size());
    EXPECT_TRUE(person.texts[0].StartsWith(L"Es bestehen noch Verbindungen zu ")) << person.texts[0];
    std::sort(person.texts.begin() + 1, person.texts.end());
    std::sort(questions.begin(), questions.end());
    EXPECT_EQ(std::vector<wxString>(person.texts.begin() + 1, person.texts.end()), questions);
}

// No file under HOME holds the password as typed.
void PasswordIsNowhereInTheClear(const wxString& password)
{
    if (password.empty())
        return;
    const std::string clear = password.utf8_string();
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(qvxtest::GetSandbox().home))
        if (entry.is_regular_file())
        {
            EXPECT_EQ(ReadBytes(entry.path()).find(clear), std::string::npos) << entry.path();
        }
    const std::string config = ReadBytes(qvxtest::GetSandbox().configHome / "QVX" / "qvx.config");
    EXPECT_NE(config.find("pwd=\"sodium:v1:"), std::string::npos)
        << "the remembered password is stored protected";
}

// ---- the next start ----

void LayoutOptionsPluginAndStoredQueryCameBack()
{
    CMainFrame& frame = MainFrame();
    EXPECT_EQ(frame.GetRect(), PLACEMENT);
    EXPECT_FALSE(frame.IsPaneShown(frame.GetPropertyBar()));
    EXPECT_TRUE(frame.IsPaneShown(frame.GetSchemaBrowserBar()));
    EXPECT_EQ(App().m_Options.Grid.MaxRows, CHOSEN_MAX_ROWS);
    // One line "name\tversion\tpath\tactive" per loaded plug-in.
    CStringArray plugins;
    App().m_PluginKernel.GetPluginList(plugins);
    ASSERT_EQ(plugins.size(), 1u);
    EXPECT_TRUE(plugins[0].StartsWith(L"veldump\t")) << plugins[0];
    EXPECT_TRUE(plugins[0].EndsWith(L"\t1")) << plugins[0];
    EXPECT_THAT(InTheQueryManager([](CQueryManagerDlg&) {}), testing::Contains(STORED_QUERY));
}

// The saved login fills the login dialog: connecting needs only OK.
void SavedLoginCameBack()
{
    wxString uid, pwd;
    bool remembered = false;
    ConnectThroughTheLoginDialog(
        POSTGRES,
        [&](CLoginDlg& login)
        {
            uid = Find<wxTextCtrl>(login, CLoginDlg::IDC_UID).GetValue();
            pwd = Find<wxTextCtrl>(login, CLoginDlg::IDC_PWD).GetValue();
            remembered = Find<wxCheckBox>(login, CLoginDlg::IDC_REMEMBER_PWD).GetValue();
        },
        "saved-login");
    EXPECT_EQ(uid, Env("QVX_PG_USER"));
    EXPECT_EQ(pwd, Env("QVX_PG_PASSWORD"));
    EXPECT_TRUE(remembered);
}
} // namespace

TEST(Session, FromTheFirstStartOnAnEmptyConfigurationToTheNextStart)
{
    qvxtest::WatchToolkitComplaints();
    qvxtest::ClearScreenshots();
    MakeSampleDataSource();
    ASSERT_FALSE(fs::exists(qvxtest::GetSandbox().configHome / "QVX")) << "not an empty configuration";
    const bool postgres = qvxtest::GetSandbox().hasPostgres;

    qvxtest::StartProgram();
    SampleSourceIsListed();
    ConnectThroughTheLoginDialog(
        SAMPLE, [](CLoginDlg&) {}, "sample-login");
    BrowseTheSampleTable();
    OpenTheSampleTableFromItsMenu();
    PluginManagerSwitchesTheTextExport();
    UserDataSourceAddedAndRemoved();
    CSQLDoc* script = ScriptExportsThroughThePlugin();
    ASSERT_NE(script, nullptr);
    SnippetReachesTheEditor(*script);
    StoredQueryMade();
    OptionChangedInTheOptionsDialog();
    if (postgres)
        BrowseAndRunOnPostgres();
    else
        std::fprintf(stderr, "no PostgreSQL server for this run: its steps are left out\n");
    ChangeTheLayout();
    Screenshot("before-the-end");
    EndAskingAboutTheModifiedWindows();
    PasswordIsNowhereInTheClear(Env("QVX_PG_PASSWORD"));

    EXPECT_EQ(qvxtest::RunTestInChildProcess("Session.NextStartFindsWhatTheFirstStartLeft", 120), 0)
        << "the next start (its output is above)";
    EXPECT_THAT(qvxtest::Complaints(), testing::IsEmpty());
}

// The next start of the session above, in a process of its own as a person's next start is; run
// alone it has no earlier start to look at.
TEST(Session, NextStartFindsWhatTheFirstStartLeft)
{
    if (!qvxtest::GetSandbox().shared)
        GTEST_SKIP() << "the session test runs this as its next start";
    qvxtest::StartProgram();
    Screenshot("next-start");
    LayoutOptionsPluginAndStoredQueryCameBack();
    if (qvxtest::GetSandbox().hasPostgres)
    {
        SavedLoginCameBack();
        Screenshot("saved-login-connected");
    }
    qvxtest::MessageBoxAnswers person({wxYES});
    ASSERT_TRUE(ClickMenu(ID_APP_EXIT));
    EXPECT_TRUE(qvxtest::EndProgram());
}

namespace
{
// Counts the report boxes shown while it lives and closes each, as a person does.
class ReportBoxes : public wxModalDialogHook
{
public:
    ReportBoxes() { Register(); }
    ~ReportBoxes() override { Unregister(); }
    int shown = 0;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (dynamic_cast<CConsoleDlg*>(dialog))
        {
            ++shown;
            dialog->CallAfter([dialog] { dialog->EndModal(wxID_CANCEL); });
        }
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};
} // namespace

// A start on a damaged configuration file: every part of the start that reads or writes the file
// finds it damaged, and the person hears of it once.
TEST(Session, DamagedConfigurationIsReportedOnceAtTheStart)
{
    EXPECT_EQ(qvxtest::RunTestInChildProcess("Session.StartOnADamagedConfiguration", 120), 0)
        << "the start (its output is above)";
}

TEST(Session, StartOnADamagedConfiguration)
{
    if (!qvxtest::GetSandbox().shared)
        GTEST_SKIP() << "run by Session.DamagedConfigurationIsReportedOnceAtTheStart in a process of its own";
    // A configuration home of its own in the shared sandbox.
    const fs::path home = qvxtest::GetSandbox().root / "damaged-configuration";
    fs::create_directories(home / "QVX");
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    // Written in Latin-1 without a declaration, so not the UTF-8 it is read as.
    const std::string latin1 = "<qvx.config><connections><connection dsn=\"Lager\" uid=\"M\xFCller\"/>"
                               "</connections></qvx.config>";
    std::ofstream(home / "QVX" / "qvx.config", std::ios::binary) << latin1;

    ReportBoxes boxes;
    qvxtest::StartProgram();
    EXPECT_EQ(boxes.shown, 1);
    qvxtest::MessageBoxAnswers person({wxYES});
    ASSERT_TRUE(ClickMenu(ID_APP_EXIT));
    EXPECT_TRUE(qvxtest::EndProgram());
    EXPECT_EQ(boxes.shown, 1) << "reported again at the end";
    std::ifstream saved(home / "QVX" / "qvx.config", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), latin1) << "the file was written";
}

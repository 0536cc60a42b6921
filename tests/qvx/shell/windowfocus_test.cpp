// The keyboard in the main window's query windows, with keys pressed through the X server as a
// person presses them: a new window's editor takes the keys typed while it opens, a chosen window's
// editor takes the focus, "Fenster..." starts in its list, the desktop's window keys (Ctrl+F4,
// Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+F6) close and switch windows, F6 reaches the editor, the result
// grids and the output pane; and the main window's place comes back on a visible screen.

#include "apptesting.h"

#include "datasources/schemabrowserbar.h"
#include "datasources/schemabrowsermenus.h"
#include "datasources/vdatabase.h"
#include "query/gridbar.h"
#include "query/outputbar.h"
#include "query/sqlchildframe.h"
#include "query/sqldoc.h"
#include "query/sqlview.h"
#include "query/stored/selectcolumnsdlg.h"
#include "shell/consolebar.h"
#include "shell/maincommands.h"
#include "shell/mainframe.h"
#include "shell/propertybar.h"
#include "shell/windowlistdlg.h"

#include "velkit/core/vmakros.h"
#include "velkit/ui/vchildframe.h"
#include "velkit/ui/vdockablepane.h"
#include "velkit/ui/vdocmanager.h"
#include "velkit/ui/vmultidoctemplate.h"
#include "velkit/ui/vtreectrl.h"

#include "platform/filedialogs.h"
#include "platform/profile.h"
#include "platform/windowids.h"

#include "support/gui_app.h"
#include "support/manageddisplay.h"
#include "support/person.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/dirdlg.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/filehistory.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/stc/stc.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace MainCommand;
using qvxtest::Xdotool;

namespace
{
CMainFrame& Frame()
{
    return *wxDynamicCast(qvxtest::StartQorvexApp().GetTopWindow(), CMainFrame);
}

wxWindow* Editor(wxDocument* document)
{
    auto* view = document ? wxDynamicCast(document->GetFirstView(), CSQLView) : nullptr;
    return view ? view->GetCtrl() : nullptr;
}

// The editor of the active query window.
wxWindow* ActiveEditor()
{
    return Editor(qvxtest::StartQorvexApp().GetDocManager()->GetCurrentDocument());
}

bool HasFocusWithin(const wxWindow* window)
{
    for (const wxWindow* focus = wxWindow::FindFocus(); focus; focus = focus->GetParent())
    {
        if (focus == window)
            return true;
    }
    return false;
}

void Yield(int turns = 20)
{
    for (int turn = 0; turn < turns; ++turn)
    {
        wxMilliSleep(5);
        wxYield();
    }
}

// The main window takes the keyboard (raised, the pointer over it: the X server gives it the keys
// where no window manager does) and the window the focus.
void FocusIn(wxWindow& window)
{
    wxUIActionSimulator person;
    for (int attempt = 0; attempt < 3 && !HasFocusWithin(&window); ++attempt)
    {
        Frame().Raise();
        person.MouseMove(window.GetScreenRect().GetPosition() + wxPoint(8, 8));
        window.SetFocus();
        for (int turn = 0; turn < 100 && !HasFocusWithin(&window); ++turn)
            Yield(1);
    }
}

// A key pressed while the focus is in `window`, until `done` (tried again when a window of another
// test took the key).
void Press(wxWindow& window, int key, int modifiers, const std::function<bool()>& done)
{
    wxUIActionSimulator person;
    for (int attempt = 0; attempt < 3 && !done(); ++attempt)
    {
        FocusIn(window);
        person.Char(key, modifiers);
        for (int turn = 0; turn < 200 && !done(); ++turn)
            Yield(1);
    }
}

// Cancels the dialog if it is still open after a while the program ran (the keys sent before read):
// a dialog that refused what it was given would wait for a person.
void CancelIfStillOpen(wxDialog& dialog)
{
    auto* timer = new wxTimer;
    timer->Bind(wxEVT_TIMER,
                [timer, shown = wxWeakRef<wxDialog>(&dialog)](wxTimerEvent&)
                {
                    wxTheApp->CallAfter([timer] { delete timer; });
                    if (!shown || !shown->IsModal())
                        return;
                    ADD_FAILURE() << "the dialog stayed open";
                    Xdotool("key Escape"); // closes the toolkit's own message over it, if any
                    shown->EndModal(wxID_CANCEL);
                });
    timer->StartOnce(5000);
}

// The X window that has the keyboard.
std::string FocusedXWindow()
{
    std::string window = Xdotool("getwindowfocus");
    window.erase(window.find_last_not_of("\n") + 1);
    return window;
}

// The xdotool key names for a text, Return for a line feed, each with a blank before it: one
// xdotool command for all keys, since "type" would take Return as text.
std::string KeyNames(const std::string& text)
{
    const std::map<char, const char*> names = {
        {'/', "slash"}, {'-', "minus"}, {'.', "period"}, {'_', "underscore"}, {'\n', "Return"}};
    std::string keys;
    for (const char c : text)
    {
        const auto named = names.find(c);
        keys += ' ' + (named != names.end() ? std::string(named->second) : std::string(1, c));
    }
    return keys;
}

// Answers the first system file or folder dialog once it is on the screen with xdotool key names pressed
// through the X server in one go (to the main window, as where no window manager hands the dialog
// the keyboard: the toolkit passes them on to the modal dialog), and cancels it if it stays open.
// The system's dialog is no top-level window of the toolkit's: caught as it is shown.
std::unique_ptr<qvxtest::ModalAnswer> AnswerFileDialog(const std::string& keys)
{
    return std::make_unique<qvxtest::ModalAnswer>(
        [](wxDialog& dialog) {
            return wxDynamicCast(&dialog, wxFileDialog) != nullptr ||
                   wxDynamicCast(&dialog, wxDirDialog) != nullptr;
        },
        [keys, mainWindow = FocusedXWindow()](wxDialog& dialog)
        {
            for (int turn = 0; turn < 200 && !dialog.IsShownOnScreen(); ++turn)
                Yield(1);
            Yield();
            Xdotool("windowfocus --sync " + mainWindow + " key --delay 1" + keys);
            // The keys wait for the dialog's own loop, as a person's do.
            CancelIfStillOpen(dialog);
        });
}

// The schema browser's tree, shown, as the place the focus starts from.
wxWindow& BrowserTree()
{
    CMainFrame& frame = Frame();
    frame.ShowPane(frame.GetSchemaBrowserBar(), true);
    return *frame.GetSchemaBrowserBar()->GetContentControl();
}

class QueryWindowFocus : public testing::Test
{
protected:
    void SetUp() override
    {
        m_app = &qvxtest::StartQorvexApp();
        m_app->m_Options.LogInOut.SaveDocuments = 0;
    }
    void TearDown() override
    {
        m_app->m_bScriptExit = true; // closes without questions
        m_app->GetDocManager()->CloseDocuments(true);
        m_app->m_bScriptExit = false;
        wxYield();
    }
    wxDocument* NewWindow()
    {
        wxDocument* document = m_app->m_pDocTemplate->CreateDocument(wxString(), wxDOC_NEW);
        Yield();
        return document;
    }
    void TheWindowListTakesTheKeysAndEnterActivatesTheWindowChosen();
    size_t WindowCount() const { return Frame().GetNotebook()->GetPageCount(); }
    int Active() const { return Frame().GetNotebook()->GetSelection(); }
    wxDocument* DocumentAt(size_t page) const
    {
        auto* child = wxDynamicCast(Frame().GetNotebook()->GetPage(page), CVChildFrame);
        return child && child->GetView() ? child->GetView()->GetDocument() : nullptr;
    }

    CQorvexApp* m_app = nullptr;
};
} // namespace

// Keys a person types while a command opens a query window, before the program is back in its
// event loop, all land in the new window's editor, whichever way it was opened: the editor has the
// focus when the command returns (the keys queued by then would reach whatever had it before).
TEST_F(QueryWindowFocus, KeysTypedWhileANewWindowOpensAllLandInItsEditor)
{
    const std::filesystem::path script = qvxtest::GetSandbox().root / "typed.qsl";
    std::ofstream(script) << "SELECT 1;\n";
    const std::filesystem::path chosenScript = qvxtest::GetSandbox().root / "chosen.qsl";
    std::ofstream(chosenScript) << "SELECT 3;\n";
    const CVDSN dsn(qvxtest::SQLITE_DSN, CVDSN::DSN_USER);
    const int showPicker = m_app->m_Options.SchemaBrowser.ShowSelectColDlg;
    // The source, its table and the script leave nothing behind for the tests after this one.
    const struct Cleanup
    {
        std::function<void()> run;
        ~Cleanup() { run(); }
    } cleanup{[&]
              {
                  m_app->m_Options.SchemaBrowser.ShowSelectColDlg = showPicker;
                  if (CVDatabase* database = m_app->m_Connections.FindDatabase(dsn))
                  {
                      int dropped = 0;
                      database->ExecuteDirect(L"DROP TABLE IF EXISTS fw_typed", dropped);
                      m_app->Disconnect(dsn, false);
                  }
                  wxFileHistory& history = *m_app->GetDocManager()->GetFileHistory();
                  for (size_t entry = history.GetCount(); entry-- > 0;)
                  {
                      const wxString opened = history.GetHistoryFile(entry);
                      if (opened == wxString(script.string()) || opened == wxString(chosenScript.string()))
                          history.RemoveFileFromHistory(entry);
                  }
              }};
    m_app->m_Options.LogInOut.OpenDB = 2;
    m_app->m_Connections.SetConnectionInfo(CVConnectionInfo(dsn));
    ASSERT_TRUE(m_app->ConnectDSN(dsn, true));
    int rows = 0;
    ASSERT_TRUE(m_app->m_Connections.FindDatabase(dsn)->ExecuteDirect(
        L"CREATE TABLE IF NOT EXISTS fw_typed (a INTEGER, b INTEGER)", rows));
    m_app->m_Connections.FindDatabase(dsn)->RefreshSchema();
    auto& browser = *wxDynamicCast(Frame().GetSchemaBrowserBar(), CSchemaBrowserBar);
    const auto browserCommand = [&browser](int command)
    {
        wxCommandEvent event(wxEVT_MENU, platform::WindowId(command));
        browser.ProcessWindowEvent(event);
    };
    const auto select = [&browser, &dsn](const wxString& table)
    {
        CVTreeCtrl& tree = *browser.GetTree();
        wxTreeItemId item = browser.FindDSNItem(dsn);
        if (!table.empty() && item.IsOk())
            item = tree.GetChildItemByName(tree.GetChildItemByName(item, L"TABLE"), table);
        ASSERT_TRUE(item.IsOk()) << "no item for " << table;
        tree.SelectItem(item);
    };
    // The SELECT script of a table into a new window, the column picker shown and answered by
    // `answer` (given the main window, which has the keyboard as the picker opens).
    const auto selectScriptAfterPicker =
        [&](const std::function<void(CSelectColumnsDlg&, const std::string&)>& answer)
    {
        select(L"fw_typed");
        m_app->m_Options.SchemaBrowser.ShowSelectColDlg = 1;
        std::string mainWindow = Xdotool("getwindowfocus");
        mainWindow.erase(mainWindow.find_last_not_of("\n") + 1);
        qvxtest::AnswerModal<CSelectColumnsDlg>([&](CSelectColumnsDlg& dialog)
                                                { answer(dialog, mainWindow); });
        browserCommand(SchemaBrowserCommand::ID_SELECT_TO_EDITOR);
    };
    const std::string typed = "qwz";
    const std::string type = "type --delay 1 " + typed;
    struct Way
    {
        const char* name;
        std::function<void()> open;
        const wchar_t* opened; // the editor's text before the keys; null: the handed-over text
    };
    const Way ways[] = {
        {"Ctrl+N", [&] { Xdotool("key ctrl+n " + type); }, L""},
        {"Neue Abfrage",
         [&]
         {
             Xdotool(type);
             wxCommandEvent command(wxEVT_MENU, platform::WindowId(int(ID_FILE_NEW)));
             Frame().ProcessWindowEvent(command);
         },
         L""},
        {"Öffnen",
         [&]
         {
             Xdotool(type);
             m_app->GetDocManager()->CreateDocument(script.string(), wxDOC_SILENT);
         },
         L"SELECT 1;\n"},
        {"Öffnen, the system's file dialog closed with Enter after the typed path",
         [&]
         {
             // The real dialog, as a person gets it; the path and the keys after Enter typed in one go.
             const auto answer = AnswerFileDialog(KeyNames(chosenScript.string() + "\n" + typed));
             wxCommandEvent command(wxEVT_MENU, platform::WindowId(int(ID_FILE_OPEN)));
             Frame().ProcessWindowEvent(command);
         },
         L"SELECT 3;\n"},
        {"generated script",
         [&]
         {
             Xdotool(type);
             m_app->NewQueryWindow(dsn, L"SELECT 2;", false);
         },
         nullptr},
        {"schema browser's Neue Abfrage",
         [&]
         {
             select(wxString());
             Xdotool(type);
             browserCommand(SchemaBrowserCommand::ID_NEW_QUERY);
         },
         L""},
        {"SELECT script after the column picker's OK",
         [&]
         {
             // Typed once the picker has gone and the main window has the keyboard again.
             selectScriptAfterPicker(
                 [&](CSelectColumnsDlg& dialog, const std::string& mainWindow)
                 {
                     qvxtest::PressButton(dialog, wxID_OK);
                     Xdotool("windowfocus --sync " + mainWindow + " " + type);
                 });
         },
         nullptr},
        {"SELECT script after Enter in the column picker as it opens",
         [&]
         {
             // The keys go to the main window, as where no window manager hands the picker the
             // keyboard; the toolkit passes them on to the picker while it is modal.
             selectScriptAfterPicker(
                 [&](CSelectColumnsDlg&, const std::string& mainWindow)
                 { Xdotool("windowfocus --sync " + mainWindow + " key Return " + type); });
         },
         nullptr},
        {"SELECT script after Enter in the column picker's alias field",
         [&]
         {
             selectScriptAfterPicker(
                 [&](CSelectColumnsDlg& dialog, const std::string& mainWindow)
                 {
                     wxWindow* alias = dialog.FindWindow(platform::WindowId(CSelectColumnsDlg::IDC_ALIAS));
                     if (!alias)
                     {
                         ADD_FAILURE() << "no alias field";
                         dialog.EndModal(wxID_CANCEL);
                         return;
                     }
                     // Enter in the alias field, and the keys typed right after it.
                     alias->SetFocus();
                     Xdotool("windowfocus --sync " + mainWindow + " key Return " + type);
                 });
         },
         nullptr},
    };
    for (const Way& way : ways)
    {
        SCOPED_TRACE(way.name);
        FocusIn(BrowserTree());
        ASSERT_TRUE(HasFocusWithin(&BrowserTree()));
        const size_t count = WindowCount();
        way.open();
        // Ctrl+N opens the window once the program reads its keys.
        for (int turn = 0; turn < 200 && WindowCount() == count; ++turn)
            Yield(1);
        ASSERT_EQ(WindowCount(), count + 1);
        ASSERT_EQ(size_t(Active()), count) << "the new window is the active one";
        auto* document = wxDynamicCast(DocumentAt(count), CSQLDoc);
        ASSERT_NE(document, nullptr);
        const wxString expected = wxString(typed) + (way.opened ? wxString(way.opened) : document->GetText());
        auto& editor = *wxDynamicCast(Editor(document), wxStyledTextCtrl);
        for (int turn = 0; turn < 200 && editor.GetText().length() < expected.length(); ++turn)
            Yield(1);
        EXPECT_EQ(editor.GetText().utf8_string(), expected.utf8_string());
        EXPECT_EQ(wxWindow::FindFocus(), &editor);
    }
}

// Enter in the system's file dialogs ends them as the key goes down with what they accept, and the
// keys typed right after it land in the query window's editor: a name typed to save (also one that
// exists, after the overwrite question, answered with Enter) and a file chosen in the list to open.
// Real dialogs, the keys after Enter typed in the same go.
TEST_F(QueryWindowFocus, EnterInTheSystemsFileDialogsTakesTheChoiceAndTheKeysAfterItReachTheEditor)
{
    const std::filesystem::path root = qvxtest::GetSandbox().root / "enterinfiledialogs";
    const std::filesystem::path listed = root / "listed";
    std::filesystem::create_directories(listed);
    std::ofstream(listed / "listed.qsl") << "SELECT 4;\n";
    // A folder of one script: the location field offers that script behind the typed folder.
    const std::filesystem::path single = root / "single";
    std::filesystem::create_directories(single);
    std::ofstream(single / "one.qsl") << "SELECT 5;\n";
    std::ofstream(root / "replaced.qsl") << "SELECT 6;\n";
    const wxString workingDir = KT::MAKROS::Makro(L"$(.WorkingDir)");
    const struct Cleanup
    {
        std::function<void()> run;
        ~Cleanup() { run(); }
    } cleanup{[&]
              {
                  KT::MAKROS::SetMakroText(L".WorkingDir", workingDir);
                  wxFileHistory& history = *m_app->GetDocManager()->GetFileHistory();
                  for (size_t entry = history.GetCount(); entry-- > 0;)
                  {
                      if (history.GetHistoryFile(entry).StartsWith(wxString(root.string())))
                          history.RemoveFileFromHistory(entry);
                  }
                  std::filesystem::remove_all(root);
              }};
    const std::string typed = "qwz";
    struct Case
    {
        const char* name;
        int command;                 // ID_FILE_OPEN, or ID_FILE_SAVE in a new window
        std::filesystem::path start; // the folder the dialog starts in
        std::string keys;            // the xdotool key names before Enter
        std::filesystem::path file;  // the file saved or opened
        bool asks;                   // the overwrite question comes
    };
    const Case cases[] = {
        {"Speichern, a new name typed", int(ID_FILE_SAVE), root, KeyNames((root / "new7.qsl").string()),
         root / "new7.qsl", false},
        {"Speichern, the name of a file that exists typed", int(ID_FILE_SAVE), root,
         KeyNames((root / "replaced.qsl").string()), root / "replaced.qsl", true},
        {"Öffnen, a file chosen in the list", int(ID_FILE_OPEN), listed, "Down", listed / "listed.qsl",
         false},
        {"Öffnen, a folder of one script typed, then the script's name", int(ID_FILE_OPEN), root,
         KeyNames(single.string() + "\none.qsl"), single / "one.qsl", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        KT::MAKROS::SetMakroText(L".WorkingDir", wxString(c.start.string()));
        if (c.command == int(ID_FILE_SAVE))
            NewWindow();
        FocusIn(c.command == int(ID_FILE_SAVE) ? *ActiveEditor() : BrowserTree());
        const size_t count = WindowCount();
        int asked = 0;
        const qvxtest::ModalAnswer question(
            [](wxDialog& dialog) { return wxDynamicCast(&dialog, wxMessageDialog) != nullptr; },
            [&asked, &c, mainWindow = FocusedXWindow()](wxDialog& dialog)
            {
                ++asked;
                EXPECT_NE(static_cast<wxMessageDialog&>(dialog).GetMessage().find(
                              wxString(c.file.filename().string())),
                          wxString::npos);
                for (int turn = 0; turn < 200 && !dialog.IsShownOnScreen(); ++turn)
                    Yield(1);
                Yield();
                // Enter takes the question's default answer, replacing the file.
                Xdotool("windowfocus --sync " + mainWindow + " key Return");
            });
        const auto answer = AnswerFileDialog(c.keys + KeyNames("\n" + typed));
        wxCommandEvent command(wxEVT_MENU, platform::WindowId(c.command));
        Frame().ProcessWindowEvent(command);
        const bool opens = c.command == int(ID_FILE_OPEN);
        for (int turn = 0; turn < 200 && opens && WindowCount() == count; ++turn)
            Yield(1);
        ASSERT_EQ(WindowCount(), count + (opens ? 1 : 0));
        ASSERT_EQ(size_t(Active()), WindowCount() - 1) << "the window is the active one";
        wxDocument& document = *DocumentAt(WindowCount() - 1);
        EXPECT_EQ(asked, c.asks ? 1 : 0) << "the overwrite question";
        EXPECT_EQ(document.GetFilename().utf8_string(), c.file.string());
        std::ifstream file(c.file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        // What was saved is the empty new window's text.
        EXPECT_TRUE(opens || bytes.empty()) << bytes;
        const std::string expected = typed + bytes;
        auto& editor = *wxDynamicCast(Editor(&document), wxStyledTextCtrl);
        for (int turn = 0; turn < 200 && editor.GetText().utf8_string().length() < expected.length(); ++turn)
            Yield(1);
        // Nothing more comes after them.
        Yield();
        EXPECT_EQ(editor.GetText().utf8_string(), expected);
        EXPECT_EQ(wxWindow::FindFocus(), &editor);
    }
}

// The system's folder picker takes a typed folder as Enter goes down; the keys typed right after it
// do not change the folder chosen.
TEST_F(QueryWindowFocus, EnterInTheSystemsFolderPickerTakesTheTypedFolder)
{
    const std::filesystem::path root = qvxtest::GetSandbox().root / "enterinfolderpicker";
    std::filesystem::create_directories(root / "typed");
    const struct Cleanup
    {
        std::function<void()> run;
        ~Cleanup() { run(); }
    } cleanup{[&] { std::filesystem::remove_all(root); }};
    FocusIn(BrowserTree());
    // Ctrl+L opens the location field, as in the file dialogs.
    const auto answer = AnswerFileDialog(" ctrl+l" + KeyNames((root / "typed").string() + "\nqwz"));
    wxString folder;
    ASSERT_TRUE(
        platform::GetFileDialogs().ChooseFolder(&Frame(), L"Ordner", wxString(root.string()), folder));
    EXPECT_EQ(folder.utf8_string(), (root / "typed").string());
}

// A window chosen in the window menu, or in "Fenster..." (which offers the active one first), takes
// the focus into its editor, also when it was the active one already.
TEST_F(QueryWindowFocus, AChosenWindowsEditorTakesTheFocusAndTheListOffersTheActiveOne)
{
    for (int count = 0; count < 3; ++count)
        NewWindow();
    wxAuiNotebook& tabs = *Frame().GetNotebook();
    tabs.SetSelection(1);
    Yield();
    // The window menu's entries follow the windows at idle time.
    m_app->ProcessIdle();
    const wxMenu& windowMenu = *Frame().GetMenuBar()->GetMenu(5);
    for (const size_t chosen : {size_t(0), size_t(0)})
    {
        SCOPED_TRACE(testing::Message() << "menu entry " << chosen + 1);
        FocusIn(BrowserTree());
        std::vector<int> entries;
        for (const wxMenuItem* item : windowMenu.GetMenuItems())
        {
            if (item->IsCheckable())
                entries.push_back(item->GetId());
        }
        ASSERT_EQ(entries.size(), 3u);
        wxCommandEvent choice(wxEVT_MENU, entries[chosen]);
        Frame().ProcessWindowEvent(choice);
        Yield();
        EXPECT_EQ(Active(), int(chosen));
        EXPECT_EQ(wxWindow::FindFocus(), Editor(DocumentAt(chosen)));
        m_app->ProcessIdle();
    }

    tabs.SetSelection(2);
    Yield();
    for (const int chosen : {1, 2})
    {
        SCOPED_TRACE(testing::Message() << "list row " << chosen);
        FocusIn(BrowserTree());
        int offered = -1;
        qvxtest::AnswerModal<CWindowListDlg>(
            [&offered, chosen](CWindowListDlg& dialog)
            {
                wxListBox* list = nullptr;
                wxButton* activate = nullptr;
                for (wxWindow* child : dialog.GetChildren())
                {
                    if (auto* box = wxDynamicCast(child, wxListBox))
                        list = box;
                    else if (auto* button = wxDynamicCast(child, wxButton);
                             button && button->GetLabel() == L"&Aktivieren")
                        activate = button;
                }
                ASSERT_NE(list, nullptr);
                ASSERT_NE(activate, nullptr);
                offered = list->GetSelection();
                list->SetSelection(chosen);
                wxCommandEvent press(wxEVT_BUTTON, activate->GetId());
                press.SetEventObject(activate);
                activate->GetEventHandler()->ProcessEvent(press);
            });
        wxCommandEvent command(wxEVT_MENU, platform::WindowId(int(ID_WINDOWS_DIALOG)));
        Frame().ProcessWindowEvent(command);
        Yield();
        EXPECT_EQ(offered, chosen == 1 ? 2 : 1) << "the list offers the active window";
        EXPECT_EQ(Active(), chosen);
        EXPECT_EQ(wxWindow::FindFocus(), Editor(DocumentAt(size_t(chosen))));
    }
}

// "Fenster..." opens with the keyboard in its list, on the active window: Down or Up chooses another
// window and Enter activates it, and its editor takes the keys typed right after Enter, none lost,
// also while a window manager hands the keyboard from the dialog to the main window. The keys go
// through the X server, no pause between them; each way a few times, as a lost key is a matter of
// moments.
void QueryWindowFocus::TheWindowListTakesTheKeysAndEnterActivatesTheWindowChosen()
{
    for (int count = 0; count < 3; ++count)
        NewWindow();
    // Should a key reach a button, no file dialog waits for a person.
    qvxtest::ChosenFile noFile{wxString()};
    const std::string typed = "qwertzuiopasdfghjklyxcvbnmqwertzuiopasdf";
    const struct
    {
        const char* keys;
        int reached;
    } cases[] = {{"Down", 2}, {"Up", 0}, {"Down", 2}, {"Up", 0}, {"Down", 2}, {"Up", 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.keys);
        Frame().GetNotebook()->SetSelection(1);
        FocusIn(BrowserTree());
        bool listFocused = false;
        int offered = -1;
        qvxtest::AnswerModal<CWindowListDlg>(
            [&](CWindowListDlg& dialog)
            {
                wxListBox* list = nullptr;
                for (wxWindow* child : dialog.GetChildren())
                {
                    if (auto* box = wxDynamicCast(child, wxListBox))
                        list = box;
                }
                if (!list)
                {
                    ADD_FAILURE() << "no window list";
                    dialog.EndModal(wxID_CANCEL);
                    return;
                }
                // A person sees the dialog before the first key.
                for (int turn = 0; turn < 400 && !dialog.IsActive(); ++turn)
                    Yield(1);
                listFocused = wxWindow::FindFocus() == list;
                offered = list->GetSelection();
                Xdotool(std::string("key ") + c.keys + " Return type --delay 1 " + typed);
                for (int turn = 0; turn < 200 && dialog.IsShown(); ++turn)
                    Yield(1);
                if (dialog.IsShown())
                    dialog.EndModal(wxID_CANCEL);
            });
        wxCommandEvent command(wxEVT_MENU, platform::WindowId(int(ID_WINDOWS_DIALOG)));
        Frame().ProcessWindowEvent(command);
        auto& reached = *wxDynamicCast(Editor(DocumentAt(size_t(c.reached))), wxStyledTextCtrl);
        for (int turn = 0; turn < 400 && reached.GetText().length() < typed.length(); ++turn)
            Yield(1);
        EXPECT_TRUE(listFocused) << "the keyboard starts in the list";
        EXPECT_EQ(offered, 1) << "the list offers the active window";
        EXPECT_EQ(Active(), c.reached);
        EXPECT_EQ(wxWindow::FindFocus(), ActiveEditor());
        EXPECT_EQ(reached.GetText().utf8_string(), typed);
        reached.ClearAll();
    }
}

TEST_F(QueryWindowFocus, TheWindowListTakesTheKeysAndEnterActivatesTheWindowChosen)
{
    TheWindowListTakesTheKeysAndEnterActivatesTheWindowChosen();
}

TEST_F(QueryWindowFocus, TheWindowListTakesTheKeysAndEnterActivatesTheWindowChosenUnderAWindowManager)
{
    if (qvxtest::UnderWindowManager())
        TheWindowListTakesTheKeysAndEnterActivatesTheWindowChosen();
}

// In the editor, Ctrl+Tab and Ctrl+F6 go to the next window and Ctrl+Shift+Tab and Ctrl+Shift+F6
// to the previous one, round the ends, the editor of the window reached taking the keys; Ctrl+F4
// closes the active window.
TEST_F(QueryWindowFocus, DesktopWindowKeysSwitchAndCloseTheQueryWindows)
{
    for (int count = 0; count < 3; ++count)
        NewWindow();
    ASSERT_EQ(Active(), 2);
    const struct
    {
        const char* keys;
        int key;
        int modifiers;
        int reached;
    } cases[] = {
        {"Ctrl+Tab", WXK_TAB, wxMOD_CONTROL, 0},
        {"Ctrl+Tab", WXK_TAB, wxMOD_CONTROL, 1},
        {"Ctrl+Shift+Tab", WXK_TAB, wxMOD_CONTROL | wxMOD_SHIFT, 0},
        {"Ctrl+Shift+Tab", WXK_TAB, wxMOD_CONTROL | wxMOD_SHIFT, 2},
        {"Ctrl+F6", WXK_F6, wxMOD_CONTROL, 0},
        {"Ctrl+Shift+F6", WXK_F6, wxMOD_CONTROL | wxMOD_SHIFT, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.keys);
        const int from = Active();
        Press(*ActiveEditor(), c.key, c.modifiers, [this, from] { return Active() != from; });
        EXPECT_EQ(Active(), c.reached);
        EXPECT_EQ(wxWindow::FindFocus(), ActiveEditor());
    }
    wxDocument* closing = DocumentAt(2);
    Press(*ActiveEditor(), WXK_F4, wxMOD_CONTROL, [this] { return WindowCount() < 3; });
    ASSERT_EQ(WindowCount(), 2u);
    for (size_t page = 0; page < WindowCount(); ++page)
        EXPECT_NE(DocumentAt(page), closing) << "the active window was closed";
}

// F6 and Shift+F6 from the schema browser reach the active query window's editor among the shown
// panes.
TEST_F(QueryWindowFocus, F6ReachesTheActiveQueryWindowsEditor)
{
    NewWindow();
    CMainFrame& frame = Frame();
    const bool propertiesShown = frame.IsPaneShown(frame.GetPropertyBar());
    const bool logShown = frame.IsPaneShown(frame.GetConsoleBar());
    frame.ShowPane(frame.GetPropertyBar(), false);
    frame.ShowPane(frame.GetConsoleBar(), false);
    for (const int modifiers : {int(wxMOD_NONE), int(wxMOD_SHIFT)})
    {
        SCOPED_TRACE(modifiers == wxMOD_NONE ? "F6" : "Shift+F6");
        Press(BrowserTree(), WXK_F6, modifiers, [] { return HasFocusWithin(Frame().GetActiveChild()); });
        EXPECT_EQ(wxWindow::FindFocus(), ActiveEditor());
        // And on from the editor back to the browser.
        Press(*ActiveEditor(), WXK_F6, modifiers, [] { return HasFocusWithin(&BrowserTree()); });
        EXPECT_TRUE(HasFocusWithin(&BrowserTree()));
    }
    frame.ShowPane(frame.GetPropertyBar(), propertiesShown);
    frame.ShowPane(frame.GetConsoleBar(), logShown);
}

// F6 goes from the editor through the tabs below it, the result grids and the output pane in the
// order of their tabs (each tab selected as it is reached), then the schema browser, the property
// pane and the log, and round to the editor; Shift+F6 the same way back. Keys pressed through the X
// server.
TEST_F(QueryWindowFocus, F6AndShiftF6VisitTheEditorTheResultsTheOutputAndThePanes)
{
    const CVDSN dsn(qvxtest::SQLITE_DSN, CVDSN::DSN_USER);
    ASSERT_TRUE(m_app->ConnectDSN(dsn, true));
    CMainFrame& frame = Frame();
    const bool propertiesShown = frame.IsPaneShown(frame.GetPropertyBar());
    const bool logShown = frame.IsPaneShown(frame.GetConsoleBar());
    const struct Cleanup
    {
        std::function<void()> run;
        ~Cleanup() { run(); }
    } cleanup{[&]
              {
                  frame.ShowPane(frame.GetPropertyBar(), propertiesShown);
                  frame.ShowPane(frame.GetConsoleBar(), logShown);
                  m_app->Disconnect(dsn, false);
              }};
    ASSERT_NE(m_app->NewQueryWindow(dsn, L"SELECT 1 AS a;\nSELECT 2 AS b;", true), nullptr);
    auto* window = wxDynamicCast(frame.GetActiveChild(), CSQLChildFrame);
    ASSERT_NE(window, nullptr);
    for (int turn = 0; turn < 400 && (window->IsRunning() || window->GetResultGrids().size() < 2); ++turn)
        Yield(1);
    ASSERT_EQ(window->GetResultGrids().size(), 2u);
    window->ShowOutputPane(true, false);
    frame.ShowPane(frame.GetSchemaBrowserBar(), true);
    frame.ShowPane(frame.GetPropertyBar(), true);
    frame.ShowPane(frame.GetConsoleBar(), true);
    Yield();
    wxAuiNotebook& tabs = *window->GetTabGroup();
    const std::map<wxWindow*, const char*> tabNames = {{window->GetResultGrids()[1], "Ergebnis 1"},
                                                       {window->GetResultGrids()[0], "Ergebnis 2"},
                                                       {window->GetOutputBar(), "Ausgabe"}};
    ASSERT_EQ(tabs.GetPageCount(), tabNames.size());

    struct Stop
    {
        const char* name;
        wxWindow* window;
    };
    std::vector<Stop> stops = {{"editor", ActiveEditor()}};
    for (size_t page = 0; page < tabs.GetPageCount(); ++page)
    {
        ASSERT_TRUE(tabNames.count(tabs.GetPage(page)));
        stops.push_back({tabNames.at(tabs.GetPage(page)), tabs.GetPage(page)});
    }
    stops.insert(stops.end(), {{"schema browser", frame.GetSchemaBrowserBar()},
                               {"properties", frame.GetPropertyBar()},
                               {"log", frame.GetConsoleBar()}});
    const int count = int(stops.size());
    for (const bool forward : {true, false})
    {
        SCOPED_TRACE(forward ? "F6" : "Shift+F6");
        FocusIn(*ActiveEditor());
        ASSERT_TRUE(HasFocusWithin(ActiveEditor()));
        for (int step = 1; step <= count; ++step)
        {
            const Stop& expected = stops[(forward ? step : count - step) % count];
            SCOPED_TRACE(expected.name);
            Xdotool(forward ? "key F6" : "key shift+F6");
            for (int turn = 0; turn < 200 && !HasFocusWithin(expected.window); ++turn)
                Yield(1);
            EXPECT_TRUE(HasFocusWithin(expected.window));
            if (expected.window->GetParent() == &tabs)
            {
                EXPECT_EQ(tabs.GetCurrentPage(), expected.window) << "its tab is selected";
            }
        }
    }
}

// A place the profile keeps that lies off every screen, or is larger than the screen, comes back
// inside the screen's work area, as large as fits.
TEST(MainWindowPlacement, ComesBackOnAVisibleScreen)
{
    CQorvexApp& app = qvxtest::StartQorvexApp();
    CMainFrame& frame = Frame();
    const wxRect before(frame.GetPosition(), frame.GetClientSize());
    const wxRect area = wxDisplay(0u).GetClientArea();
    const struct
    {
        const char* name;
        wxRect stored;
        wxRect expected;
    } cases[] = {
        {"on the screen", {40, 30, 700, 500}, {40, 30, 700, 500}},
        {"off every screen",
         {area.GetRight() + 3000, area.GetBottom() + 2000, 700, 500},
         {area.GetRight() + 1 - 700, area.GetBottom() + 1 - 500, 700, 500}},
        {"left of and above the screen", {area.x - 400, area.y - 300, 700, 500}, {area.x, area.y, 700, 500}},
        {"larger than the screen", {area.x + 200, area.y + 100, area.width + 300, area.height + 200}, area},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        platform::Profile::WriteInt(L"Workspace", L"Left", c.stored.x);
        platform::Profile::WriteInt(L"Workspace", L"Top", c.stored.y);
        platform::Profile::WriteInt(L"Workspace", L"Width", c.stored.width);
        platform::Profile::WriteInt(L"Workspace", L"Height", c.stored.height);
        platform::Profile::WriteInt(L"Workspace", L"Maximized", 0);
        ASSERT_TRUE(app.LoadWindowState(frame));
        Yield();
        EXPECT_EQ(wxRect(frame.GetPosition(), frame.GetClientSize()), c.expected);
    }
    frame.Move(before.GetPosition());
    frame.SetClientSize(before.GetSize());
    ASSERT_TRUE(app.SaveWindowState(frame));
}

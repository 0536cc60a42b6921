// The main window as the program starts it, under Xvfb: every menu item and toolbar button follows
// an update rule of its own, without and with a query window; the status messages, closing with open
// connections and modified query windows, looks, tabs, the routing of the find command, the launcher commands
// and the layout kept in the profile.

#include "apptesting.h"

#include "query/finddlg.h"
#include "shell/applook.h"
#include "shell/consolebar.h"
#include "shell/maincommands.h"
#include "shell/mainframe.h"
#include "shell/mainstatusbar.h"
#include "shell/optionsdlg.h"
#include "shell/propertybar.h"
#include "shell/reporting.h"
#include "shell/windowcommands.h"

#include "velkit/core/vcommands.h"
#include "velkit/core/vmakros.h"
#include "velkit/ui/vdocmanager.h"
#include "velkit/ui/vmultidoctemplate.h"
#include "velkit/ui/vsciview.h"
#include "velkit/ui/vtoolbar.h"

#include "velconn/velmodbc.h"

#include "platform/filedialogs.h"
#include "platform/messages.h"
#include "platform/profile.h"
#include "platform/windowids.h"

#include "support/gui_app.h"
#include "support/person.h"
#include "support/report_sink.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <wx/aui/auibook.h>
#include <wx/clipbrd.h>
#include <wx/filehistory.h>
#include <wx/menu.h>
#include <wx/stc/stc.h>
#include <wx/stockitem.h>
#include <wx/weakref.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <vector>

using namespace MainCommand;

namespace
{
// The query windows' commands: the active query window answers them; without one the main
// window's rule disables them.
const std::set<unsigned> QUERY_WINDOW = {
    ID_FILE_PRINT,
    ID_FILE_PRINT_PREVIEW,
    ID_EDIT_UNDO,
    ID_EDIT_CUT,
    ID_EDIT_COPY,
    ID_EDIT_PASTE,
    ID_BOOKMARK_SET,
    ID_BOOKMARK_DELETE,
    ID_BOOKMARK_PREVIOUS,
    ID_BOOKMARK_NEXT,
    ID_INSERT_TABLE,
    ID_INSERT_COLUMNS,
    ID_INSERT_SNIPPET,
    ID_INSERT_DATE,
    ID_INSERT_TIME,
    ID_INSERT_TIMESTAMP,
    ID_INSERT_DATETIME,
    ID_INSERT_ODBC_KEYWORD,
    ID_INSERT_DRIVER_KEYWORD,
    ID_COMMENT,
    ID_UNCOMMENT,
    ID_VIEW_OUTPUT,
    ID_LINE_NUMBERS,
    ID_VIEW_LINE_ENDS,
    ID_VIEW_WHITESPACE,
    ID_RUN,
    ID_CHECK,
    ID_END_BATCH,
    ID_EXECUTION_PROPERTIES,
    ID_CLOSE_RESULTS,
    ID_COMPLETION,
    ID_TAB_COPY_PATH,
    ID_TAB_OPEN_FOLDER,
    ID_EDIT_FIND,
    ID_EDIT_FIND_NEXT,
    ID_EDIT_REPLACE,
    ID_RECORD_FIRST,
    ID_RECORD_PREV,
    ID_RECORD_NEXT,
    ID_RECORD_LAST,
};

// Disabled by their own rules in either walk: no connected active data source, no user tools.
const std::set<unsigned> DISABLED_BY_RULE = {ID_DISCONNECT, ID_DATA_TYPES, ID_TOOLS_ENTRY};
// Disabled by their own rules while no document is open.
const std::set<unsigned> DISABLED_WITHOUT_DOCUMENT = {ID_FILE_CLOSE, ID_FILE_SAVE, ID_FILE_SAVE_AS,
                                                      ID_NEXT_WINDOW, ID_PREV_WINDOW};
// Disabled by their own rules in a new, empty query window that is not connected and has no focus:
// nothing to find or replace in, no search text, no grid, no bookmark on the caret's line, no
// database, no path, no batch mode, no result grids; completion only in the focused editor;
// removing comments has no rule yet.
const std::set<unsigned> DISABLED_IN_EMPTY_WINDOW = {
    ID_EDIT_FIND,       ID_EDIT_FIND_NEXT, ID_EDIT_REPLACE,          ID_RECORD_FIRST,
    ID_RECORD_PREV,     ID_RECORD_NEXT,    ID_RECORD_LAST,           ID_BOOKMARK_DELETE,
    ID_INSERT_TABLE,    ID_INSERT_COLUMNS, ID_INSERT_DRIVER_KEYWORD, ID_TAB_COPY_PATH,
    ID_TAB_OPEN_FOLDER, ID_END_BATCH,      ID_CLOSE_RESULTS,         ID_COMPLETION,
    ID_UNCOMMENT,
};

// Bound by the application or the frame's base, without an update rule of their own.
const std::set<unsigned> BOUND_WITHOUT_RULE = {ID_APP_EXIT, ID_APP_ABOUT, ID_FILE_PRINT_SETUP,
                                               ID_TOGGLE_LANGUAGE};

CMainFrame& Frame()
{
    auto* frame = dynamic_cast<CMainFrame*>(qvxtest::StartQorvexApp().GetTopWindow());
    if (!frame)
        throw std::logic_error("no main frame");
    return *frame;
}

struct UpdateState
{
    bool answered; // an update rule set the state or the tick
    bool enabled;
};

UpdateState Update(CMainFrame& frame, unsigned command)
{
    wxUpdateUIEvent event(platform::WindowId(int(command)));
    event.SetEventObject(&frame);
    frame.ProcessWindowEvent(event);
    return {event.GetSetEnabled() || event.GetSetChecked(), !event.GetSetEnabled() || event.GetEnabled()};
}

void CollectMenu(const wxMenu& menu, std::set<unsigned>& commands)
{
    for (const wxMenuItem* item : menu.GetMenuItems())
    {
        if (item->IsSeparator())
            continue;
        if (item->GetSubMenu())
            CollectMenu(*item->GetSubMenu(), commands);
        if (!item->GetSubMenu() || item->GetId() == platform::WindowId(int(ID_TOOLS_ENTRY)))
            commands.insert(unsigned(platform::ProgramId(item->GetId())));
    }
}

void Command(CMainFrame& frame, unsigned command)
{
    wxCommandEvent event(wxEVT_MENU, platform::WindowId(int(command)));
    event.SetEventObject(&frame);
    frame.ProcessWindowEvent(event);
}

// The windows the Window menu lists after its fixed entry, as a person reads them.
struct ListedWindow
{
    int id;
    wxString label;
    bool checked;
};

std::vector<ListedWindow> ListedWindows(CMainFrame& frame)
{
    qvxtest::StartQorvexApp().ProcessIdle(); // the list follows the windows at idle time
    std::vector<ListedWindow> listed;
    for (const wxMenuItem* item : frame.GetMenuBar()->GetMenu(5)->GetMenuItems())
    {
        if (item->IsCheckable())
            listed.push_back({item->GetId(), item->GetItemLabel(), item->IsChecked()});
    }
    return listed;
}

CString Makro(const wchar_t* name)
{
    return KT::MAKROS::Makro(name);
}

// Reports go to a sink for one test.
class SinkScope
{
public:
    SinkScope() { platform::SetMainWindow(&sink); }
    ~SinkScope() { platform::SetMainWindow(&Frame()); }
    qvxtest::ReportSink sink;
};

// A schema browser that takes the find command.
class FindingPane : public CVDockablePane
{
public:
    explicit FindingPane(wxWindow* parent) : CVDockablePane(parent, wxID_ANY)
    {
        SetContentControl(new wxPanel(this, wxID_ANY));
        Bind(
            wxEVT_MENU, [this](wxCommandEvent&) { ++finds; }, platform::WindowId(int(ID_EDIT_FIND)));
    }
    bool IsCommandAvailable(int command, int&) const override { return command == int(ID_EDIT_FIND); }
    int finds = 0;
};

class TestFrame : public CMainFrame
{
public:
    FindingPane* finder = nullptr;

protected:
    CVDockablePane* CreateSchemaBrowserBar() override { return finder = new FindingPane(this); }
};

TestFrame* OpenTestFrame()
{
    auto* frame = new TestFrame;
    if (!frame->LoadFrame(qvxtest::StartQorvexApp().GetDocManager(), L"Test"))
        throw std::runtime_error("the test frame was not built");
    frame->Show();
    wxYield();
    return frame;
}

// A main frame that closes has the document manager delete its templates: the program's stay out of
// its reach, for the tests after this one.
void CloseKeepingTheTemplates(wxFrame& frame)
{
    wxDocManager& manager = *qvxtest::StartQorvexApp().GetDocManager();
    const wxDocTemplateVector templates = manager.GetTemplatesVector();
    for (wxDocTemplate* each : templates)
        manager.DisassociateTemplate(each);
    frame.Close(false);
    for (wxDocTemplate* each : templates)
        manager.AssociateTemplate(each);
}
} // namespace

TEST(MainFrame, EveryCommandsStateFollowsItsOwnRuleWithoutAndWithAQueryWindow)
{
    CMainFrame& frame = Frame();
    std::set<unsigned> commands;
    for (size_t menu = 0; menu < frame.GetMenuBar()->GetMenuCount(); ++menu)
        CollectMenu(*frame.GetMenuBar()->GetMenu(menu), commands);
    for (const ToolbarEntry& entry : CMainToolbars::GetEntries())
    {
        CVToolbar* toolbar = frame.GetToolbars().Find(entry.id);
        ASSERT_NE(toolbar, nullptr) << entry.title;
        for (size_t index = 0; index < toolbar->GetToolCount(); ++index)
        {
            const wxAuiToolBarItem* tool = toolbar->FindToolByIndex(int(index));
            if (tool->GetKind() != wxITEM_SEPARATOR)
                commands.insert(unsigned(platform::ProgramId(tool->GetId())));
        }
    }
    for (const CVAcceleratorTable::Entry& key : frame.GetAccelerators().GetEntries())
        commands.insert(unsigned(key.command));
    for (unsigned command : CWindowCommands::GetTabMenuCommands())
    {
        commands.insert(command);
        EXPECT_NE(FindCommandText(command), nullptr) << "the tab menu shows no text for " << command;
    }
    ASSERT_TRUE(std::includes(commands.begin(), commands.end(), QUERY_WINDOW.begin(), QUERY_WINDOW.end()));
    frame.GetMenuBar()->SetFocus(); // the schema browser is not the active pane
    // Every command answers from a rule; the disabled ones are the expected ones.
    const auto walk = [&](const std::set<unsigned>& expected)
    {
        std::set<unsigned> disabled;
        for (unsigned command : commands)
        {
            SCOPED_TRACE(testing::Message() << "command " << command);
            const UpdateState state = Update(frame, command);
            if (!state.enabled)
                disabled.insert(command);
            if (!BOUND_WITHOUT_RULE.count(command))
            {
                EXPECT_TRUE(state.answered) << "no update rule of its own";
            }
        }
        EXPECT_EQ(disabled, expected);
    };
    {
        SCOPED_TRACE("no query window");
        ASSERT_EQ(frame.GetActiveChild(), nullptr);
        std::set<unsigned> expected = QUERY_WINDOW;
        expected.insert(DISABLED_BY_RULE.begin(), DISABLED_BY_RULE.end());
        expected.insert(DISABLED_WITHOUT_DOCUMENT.begin(), DISABLED_WITHOUT_DOCUMENT.end());
        walk(expected);
        // The key of a disabled command is not taken: the focused window (an editor) still gets it.
        for (unsigned command : {unsigned(ID_RECORD_FIRST), unsigned(ID_DISCONNECT)})
        {
            wxCommandEvent key(wxEVT_MENU, platform::WindowId(int(command)));
            key.SetEventObject(&frame);
            EXPECT_FALSE(frame.ProcessWindowEvent(key)) << command;
        }
    }

    CQorvexApp& app = qvxtest::StartQorvexApp();
    wxDocument* document = app.m_pDocTemplate->CreateDocument(wxString(), wxDOC_NEW);
    ASSERT_NE(document, nullptr);
    wxYield();
    // The window menu lists it, checked, once the program was idle.
    const std::vector<ListedWindow> listed = ListedWindows(frame);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_TRUE(listed[0].label.StartsWith(L"&1 ")) << listed[0].label;
    EXPECT_TRUE(listed[0].checked);
    frame.GetMenuBar()->SetFocus();
    if (wxTheClipboard->Open())
    {
        wxTheClipboard->SetData(new wxTextDataObject(L"x"));
        wxTheClipboard->Close();
    }
    {
        SCOPED_TRACE("an empty query window");
        wxWindow* window = frame.GetActiveChild();
        ASSERT_NE(window, nullptr);
        std::set<unsigned> expected = DISABLED_IN_EMPTY_WINDOW;
        expected.insert(DISABLED_BY_RULE.begin(), DISABLED_BY_RULE.end());
        walk(expected);
        // Each is the window's own rule, not the main window's for no window.
        for (unsigned command : QUERY_WINDOW)
        {
            wxUpdateUIEvent event(platform::WindowId(int(command)));
            window->GetEventHandler()->ProcessEvent(event);
            EXPECT_TRUE(event.GetSetEnabled() || event.GetSetChecked()) << command;
        }
    }
    app.m_bScriptExit = true;
    app.GetDocManager()->CloseDocument(document, true);
    app.m_bScriptExit = false;
    wxYield();
}

TEST(MainFrame, BuildsMenusToolbarsPanesAndStatusPanesInTheirPlaces)
{
    CMainFrame& frame = Frame();
    wxMenuBar& menuBar = *frame.GetMenuBar();
    const wchar_t* captions[] = {L"&Datei",  L"&Bearbeiten", L"&Ansicht", L"&ODBC",
                                 L"E&xtras", L"&Fenster",    L"&Hilfe"};
    ASSERT_EQ(menuBar.GetMenuCount(), std::size(captions));
    for (size_t index = 0; index < std::size(captions); ++index)
        EXPECT_EQ(menuBar.GetMenuLabel(index), captions[index]);
    // Labels carry the keys of the one table.
    EXPECT_EQ(menuBar.FindItem(platform::WindowId(int(ID_RUN)))->GetItemLabel(), L"A&usführen\tF5");
    EXPECT_EQ(menuBar.FindItem(platform::WindowId(int(ID_VIEW_LOG)))->GetItemLabel(), L"Log-Fenster\tAlt+2");
    // The macro list: "&Makros..." under Extras, the editor's name in the insert menu.
    wxMenu& extras = *menuBar.GetMenu(4);
    EXPECT_EQ(extras.FindChildItem(platform::WindowId(int(ID_MACROS)))->GetItemLabel(),
              L"&Makros...\tAlt+F11");

    wxAuiManager& docking = frame.GetDockingManager();
    const wxAuiPaneInfo& browser = docking.GetPane(frame.GetSchemaBrowserBar());
    const wxAuiPaneInfo& properties = docking.GetPane(frame.GetPropertyBar());
    const wxAuiPaneInfo& log = docking.GetPane(frame.GetConsoleBar());
    EXPECT_EQ(browser.caption, L"Schema-Browser");
    EXPECT_EQ(properties.caption, L"Eigenschaften");
    EXPECT_EQ(log.caption, L"Log");
    EXPECT_EQ(browser.dock_direction, wxAUI_DOCK_LEFT);
    EXPECT_EQ(properties.dock_direction, wxAUI_DOCK_LEFT);
    EXPECT_GT(properties.dock_pos, browser.dock_pos) << "below the schema browser";
    EXPECT_EQ(log.dock_direction, wxAUI_DOCK_BOTTOM);
    int position = -1;
    for (const ToolbarEntry& entry : CMainToolbars::GetEntries())
    {
        const wxAuiPaneInfo& toolbar = docking.GetPane(frame.GetToolbars().Find(entry.id));
        EXPECT_TRUE(toolbar.IsToolbar() && toolbar.dock_direction == wxAUI_DOCK_TOP) << entry.title;
        EXPECT_GT(toolbar.dock_pos, position) << entry.title;
        position = toolbar.dock_pos;
    }
    EXPECT_EQ(frame.GetStatusBarEx()->GetFieldsCount(), int(CMainStatusBar::PANE_COUNT));
    // Toolbar tips: the command's text and its key from the one table.
    wxString tip, description;
    ASSERT_TRUE(
        frame.GetToolbars().Find(318)->GetToolTipTexts(platform::WindowId(int(ID_RUN)), tip, description));
    EXPECT_EQ(tip, L"Ausführen (F5)");
    EXPECT_EQ(description, L"Führt das Skript des aktiven SQL-Fensters aus.");
}

TEST(MainFrame, LogShowsAtStartWhenTheFileSaysAutoShowGlobalAndNoLayoutIsSaved)
{
    EXPECT_TRUE(qvxtest::GetStartRecord().logShownAfterStart);
}

// The Window menu lists nine windows after "&Fenster...", the active one always among them and
// checked: past the ninth it takes the last place. Choosing an entry selects its window.
TEST(MainFrame, TheWindowMenuListsNineWindowsAndAlwaysTheActiveOne)
{
    CMainFrame& frame = Frame();
    CQorvexApp& app = qvxtest::StartQorvexApp();
    wxAuiNotebook& tabs = *frame.GetNotebook();
    // The listed tabs in menu order, each entry "&<n> <tab text>", the active tab checked.
    const auto expectListed = [&frame, &tabs](const std::vector<size_t>& pages)
    {
        const std::vector<ListedWindow> listed = ListedWindows(frame);
        ASSERT_EQ(listed.size(), pages.size());
        for (size_t entry = 0; entry < pages.size(); ++entry)
        {
            SCOPED_TRACE(testing::Message() << "entry " << entry + 1);
            EXPECT_EQ(listed[entry].label,
                      wxString::Format(L"&%d %s", int(entry + 1), tabs.GetPageText(pages[entry])));
            EXPECT_EQ(listed[entry].checked, int(pages[entry]) == tabs.GetSelection());
        }
        EXPECT_EQ(frame.GetMenuBar()->GetMenu(5)->FindItemByPosition(0)->GetId(),
                  platform::WindowId(int(ID_WINDOWS_DIALOG)));
    };
    std::vector<size_t> first;
    for (size_t count = 1; count <= 11; ++count)
    {
        SCOPED_TRACE(testing::Message() << count << " windows");
        ASSERT_NE(app.m_pDocTemplate->CreateDocument(wxString(), wxDOC_NEW), nullptr);
        wxYield();
        ASSERT_EQ(size_t(tabs.GetSelection()), count - 1) << "the new window is the active one";
        if (first.size() < 9)
            first.push_back(count - 1);
        std::vector<size_t> pages = first;
        pages.back() = count - 1;
        expectListed(pages);
    }
    tabs.SetSelection(2);
    expectListed(first);
    const std::vector<ListedWindow> listed = ListedWindows(frame);
    wxCommandEvent choice(wxEVT_MENU, listed.back().id);
    choice.SetEventObject(&frame);
    frame.ProcessWindowEvent(choice);
    EXPECT_EQ(tabs.GetSelection(), 8);
    expectListed(first);

    app.m_bScriptExit = true;
    app.GetDocManager()->CloseDocuments(true);
    app.m_bScriptExit = false;
    wxYield();
    EXPECT_TRUE(ListedWindows(frame).empty());
}

TEST(MainFrame, StatusMessagesWriteTheirPanesAndProgressComesBackAfterHiding)
{
    CMainFrame& frame = Frame();
    CMainStatusBar& status = *frame.GetStatusBarEx();
    status.SetStatusText(L"vorher", CMainStatusBar::PANE_TEXT);
    platform::SendMessage(&frame, WM_SETSTATUSTEXT, 0, 0);
    EXPECT_EQ(status.GetStatusText(CMainStatusBar::PANE_TEXT), L"vorher") << "a null text does nothing";

    SetStatusText(L"Lese Tabellen");
    SetStatusPane3Text(L"drei");
    SetStatusPane4Text(L"QvxSQLite");
    EXPECT_EQ(status.GetStatusText(CMainStatusBar::PANE_TEXT), L"Lese Tabellen");
    EXPECT_EQ(status.GetStatusText(CMainStatusBar::PANE_CONNECTIONS), L"drei");
    EXPECT_EQ(status.GetStatusText(CMainStatusBar::PANE_DATA_SOURCES), L"QvxSQLite");

    SetStatusProgress(101);
    EXPECT_FALSE(status.IsProgressShown());
    EXPECT_EQ(status.GetProgress(), 0);
    SetStatusProgress(50);
    EXPECT_TRUE(status.IsProgressShown()) << "a bar of 100 again";
    EXPECT_EQ(status.GetProgress(), 50);
    SetStatusProgress(101);
    EXPECT_FALSE(status.IsProgressShown());

    // The idle update puts the counts back.
    status.UpdateIdleTexts(2);
    EXPECT_EQ(status.GetStatusText(CMainStatusBar::PANE_CONNECTIONS), L"Verbindungen: 0");
    EXPECT_TRUE(status.GetStatusText(CMainStatusBar::PANE_DATA_SOURCES).EndsWith(L" Datei-DSN"));
    EXPECT_EQ(status.GetShownLevel(), 2);
    EXPECT_EQ(CMainStatusBar::LevelTip(2), L"Es liegen Warnungen vor.");
    status.UpdateIdleTexts(0);
}

TEST(MainFrame, ClosingWithTwoConnectionsAsksOnceAndNoKeepsTheProgramTheScriptExitAsksNothing)
{
    CQorvexApp& app = qvxtest::StartQorvexApp();
    CVDSN user(qvxtest::SQLITE_DSN, CVDSN::DSN_USER);
    CVDSN system(qvxtest::SQLITE_DSN, CVDSN::DSN_SYSTEM);
    ASSERT_TRUE(app.ConnectDSN(user, true));
    ASSERT_TRUE(app.ConnectDSN(system, true));
    app.m_Options.LogInOut.QuitConnections = 0;
    // A second main frame of the same kind, so a close that goes through ends only that one.
    wxWeakRef<TestFrame> frame = OpenTestFrame();
    CSearchSpace space;
    wxWeakRef<CFindDlg> findDialog = frame->ShowFindDialog(&space);
    ASSERT_TRUE(findDialog);
    {
        qvxtest::MessageBoxAnswers person({wxNO});
        frame->Close(false);
        ASSERT_EQ(person.texts.size(), 1u);
        EXPECT_EQ(
            person.texts[0],
            L"Es bestehen noch Verbindungen zu 2 Datenquellen. Möchten Sie diese Verbindungen nun trennen?");
        EXPECT_EQ(person.styles[0] & (wxYES_NO | wxICON_QUESTION), wxYES_NO | wxICON_QUESTION);
        wxYield();
        ASSERT_TRUE(frame) << "No keeps the program open";

        app.m_bScriptExit = true;
        CloseKeepingTheTemplates(*frame);
        app.m_bScriptExit = false;
        EXPECT_EQ(person.texts.size(), 1u) << "the script's exit asks nothing";
    }
    for (int turn = 0; turn < 20 && frame; ++turn)
        wxYield();
    EXPECT_FALSE(frame);
    EXPECT_FALSE(findDialog) << "the find dialog goes with the frame";
    app.m_Connections.Disconnect(user);
    app.m_Connections.Disconnect(system);
}

namespace
{
// Three query windows at the end of the program, one connection open and the questions on: a script
// opened and left as it was, a script opened and changed, and a new window with a text typed in.
class EndOfTheProgram : public testing::Test
{
protected:
    void SetUp() override
    {
        m_app = &qvxtest::StartQorvexApp();
        ASSERT_TRUE(m_app->ConnectDSN(m_dsn, true));
        m_app->m_Options.LogInOut.QuitConnections = 0;
        m_app->m_Options.LogInOut.SaveDocuments = 0;
        wxDocManager& manager = *m_app->GetDocManager();
        for (const auto& path : m_paths)
        {
            std::ofstream(path) << "SELECT 1;\n";
            ASSERT_NE(manager.CreateDocument(path.string(), wxDOC_SILENT), nullptr);
        }
        ASSERT_NE(manager.CreateNewDocument(), nullptr);
        m_documents = manager.GetDocumentsVector();
        ASSERT_EQ(m_documents.size(), 3u);
        for (size_t index = 1; index < 3; ++index)
        {
            m_editors.emplace_back(wxDynamicCast(m_documents[index]->GetFirstView(), CVSciView)->GetCtrl());
            m_editors.back()->SetText(TYPED[index - 1]);
            ASSERT_TRUE(m_documents[index]->IsModified());
        }
        // A script by its path, a new window by its title.
        ASSERT_TRUE(m_documents[2]->GetTitle().StartsWith(L"Abfrage"));
        m_questions = {L"Änderungen in " + wxString(m_paths[1].string()) + L" speichern?",
                       L"Änderungen in " + m_documents[2]->GetTitle() + L" speichern?"};
    }
    void TearDown() override
    {
        m_app->m_bScriptExit = true; // closes without questions
        m_app->GetDocManager()->CloseDocuments(true);
        m_app->m_bScriptExit = false;
        m_app->m_Connections.Disconnect(m_dsn);
        wxFileHistory& history = *m_app->GetDocManager()->GetFileHistory();
        for (const auto& path : m_paths)
        {
            for (size_t entry = history.GetCount(); entry-- > 0;)
            {
                if (history.GetHistoryFile(entry) == wxString(path.string()))
                    history.RemoveFileFromHistory(entry);
            }
            std::filesystem::remove(path);
        }
    }

    static constexpr const wchar_t* TYPED[] = {L"SELECT 'changed script';", L"SELECT 'typed';"};
    CQorvexApp* m_app = nullptr;
    CVDSN m_dsn{qvxtest::SQLITE_DSN, CVDSN::DSN_USER};
    const std::filesystem::path m_paths[2] = {qvxtest::GetSandbox().root / "end-unchanged.qsl",
                                              qvxtest::GetSandbox().root / "end-changed.qsl"};
    wxDocVector m_documents;
    std::vector<wxWeakRef<wxStyledTextCtrl>> m_editors; // of the two changed windows
    std::vector<wxString> m_questions;                  // about the two changed windows
};

} // namespace

// Ending the program asks about every changed query window before any window closes: Cancel at a
// save question keeps every window, the unchanged one and one answered No included, with its text,
// and the program, its find dialog and its connection stay. The same for the menu's "Beenden" and
// the window's close button.
TEST_F(EndOfTheProgram, CancelAtASaveQuestionKeepsEveryWindowAndTheProgram)
{
    CMainFrame& frame = Frame();
    CSearchSpace space;
    wxWeakRef<CFindDlg> findDialog = frame.ShowFindDialog(&space);
    ASSERT_TRUE(findDialog);
    const struct
    {
        const char* way;
        std::function<void()> close;
    } ways[] = {
        {"Datei > Beenden", [&frame] { Command(frame, ID_APP_EXIT); }},
        {"close button", [&frame] { frame.Close(); }},
    };
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.way);
        qvxtest::MessageBoxAnswers person({wxYES, wxNO, wxCANCEL});
        way.close();
        for (int turn = 0; turn < 20; ++turn)
            wxYield();
        ASSERT_EQ(person.texts.size(), 3u);
        EXPECT_TRUE(person.texts[0].StartsWith(L"Es bestehen noch Verbindungen zu 1 ")) << person.texts[0];
        EXPECT_EQ(std::vector<wxString>(person.texts.begin() + 1, person.texts.end()), m_questions);
        ASSERT_EQ(m_app->GetTopWindow(), &frame) << "the program ended";
        EXPECT_FALSE(frame.IsBeingDeleted());
        EXPECT_TRUE(findDialog) << "the find dialog stays with the program";
        EXPECT_EQ(frame.GetNotebook()->GetPageCount(), 3u);
        ASSERT_EQ(m_app->GetDocManager()->GetDocumentsVector(), m_documents) << "a window was closed";
        for (size_t index = 0; index < 2; ++index)
        {
            ASSERT_TRUE(m_editors[index]);
            EXPECT_EQ(m_editors[index]->GetText(), TYPED[index]);
            EXPECT_TRUE(m_documents[index + 1]->IsModified()) << "an answer before Cancel gives nothing up";
        }
        EXPECT_EQ(m_app->m_Connections.GetOpenCount(), 1)
            << "Yes to the connections closes none before the end";
    }
    findDialog->Destroy();
}

// Yes and No to every question close every window, each changed one asked about once: Yes saves the
// changed script, No gives up the typed text.
TEST_F(EndOfTheProgram, AnsweringEveryQuestionClosesEveryWindowAskingEachOnce)
{
    // A second main frame over the program's documents, so the end goes through that one only.
    wxWeakRef<TestFrame> frame = OpenTestFrame();
    qvxtest::MessageBoxAnswers person({wxYES, wxYES, wxNO});
    CloseKeepingTheTemplates(*frame);
    for (int turn = 0; turn < 20 && frame; ++turn)
        wxYield();
    EXPECT_FALSE(frame);
    ASSERT_EQ(person.texts.size(), 3u);
    EXPECT_EQ(std::vector<wxString>(person.texts.begin() + 1, person.texts.end()), m_questions);
    EXPECT_TRUE(m_app->GetDocManager()->GetDocumentsVector().empty());
    EXPECT_EQ(Frame().GetNotebook()->GetPageCount(), 0u);
    std::ifstream changed(m_paths[1]);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(changed), {}), "SELECT 'changed script';");
}

TEST(MainFrame, LookSetsItsSchemeAndRemembersIt)
{
    CMainFrame& frame = Frame();
    frame.OnApplicationLook(216);
    const wxColour black = frame.GetLook().GetCaptionColour();
    frame.OnApplicationLook(212);
    EXPECT_EQ(frame.GetLook().GetLook(), 212u);
    EXPECT_EQ(frame.GetLook().GetOffice2007Style(), 216u) << "212 keeps the style last set";
    EXPECT_EQ(frame.GetLook().GetCaptionColour(), black);
    EXPECT_EQ(qvxtest::StartQorvexApp().m_nAppLook, 212u);
    EXPECT_EQ(platform::Profile::ReadInt(L"Settings", L"ApplicationLook", 0), 212);
    EXPECT_TRUE(frame.GetDockingManager().GetFlags() & wxAUI_MGR_TRANSPARENT_HINT);
    frame.OnApplicationLook(206);
    EXPECT_TRUE(frame.GetDockingManager().GetFlags() & wxAUI_MGR_RECTANGLE_HINT);
    EXPECT_TRUE(Update(frame, 206).answered);
    frame.OnApplicationLook(CAppLook::DEFAULT);
}

TEST(MainFrame, TabsToggledTwiceWriteBothStatesAndComeBack)
{
    CMainFrame& frame = Frame();
    const bool before = frame.m_bTabs;
    Command(frame, ID_VIEW_TABS);
    EXPECT_EQ(platform::Profile::ReadInt(L"Settings", L"Tabs", -1), before ? 0 : 1);
    Command(frame, ID_VIEW_TABS);
    EXPECT_EQ(platform::Profile::ReadInt(L"Settings", L"Tabs", -1), before ? 1 : 0);
    EXPECT_EQ(frame.m_bTabs, before);
}

TEST(MainFrame, PaneCommandsToggleThePanesAndTickThem)
{
    CMainFrame& frame = Frame();
    const bool shown = frame.IsPaneShown(frame.GetPropertyBar());
    Command(frame, ID_VIEW_PROPERTIES);
    EXPECT_NE(frame.IsPaneShown(frame.GetPropertyBar()), shown);
    Command(frame, ID_VIEW_PROPERTIES);
    EXPECT_EQ(frame.IsPaneShown(frame.GetPropertyBar()), shown);
    // Status pane 2's double-click is the log's toggle.
    const bool logShown = frame.IsPaneShown(frame.GetConsoleBar());
    Command(frame, ID_INDICATOR_LOG);
    EXPECT_NE(frame.IsPaneShown(frame.GetConsoleBar()), logShown);
    Command(frame, ID_INDICATOR_LOG);
}

TEST(MainFrame, F6AndShiftF6MoveTheFocusThroughTheShownPanes)
{
    CMainFrame& frame = Frame();
    ASSERT_EQ(frame.GetActiveChild(), nullptr);
    CVDockablePane* const panes[] = {frame.GetSchemaBrowserBar(), frame.GetPropertyBar(),
                                     frame.GetConsoleBar()};
    for (CVDockablePane* pane : panes)
        frame.ShowPane(pane, true);
    panes[0]->GetContentControl()->SetFocus();
    wxYield();
    ASSERT_TRUE(panes[0]->IsActive());
    // Forward through all three and round to the first, then back to the last.
    for (const auto& [command, expected] : {std::pair{ID_NEXT_PANE, 1}, std::pair{ID_NEXT_PANE, 2},
                                            std::pair{ID_NEXT_PANE, 0}, std::pair{ID_PREV_PANE, 2}})
    {
        Command(frame, command);
        wxYield();
        EXPECT_TRUE(panes[expected]->IsActive()) << command << " to pane " << expected;
    }
}

TEST(MainFrame, OptionsOpenTheSheetAndOkRefreshesEveryPane)
{
    // A pane that records the update hints it is handed.
    class HintPane : public CVDockablePane
    {
    public:
        explicit HintPane(wxWindow* parent) : CVDockablePane(parent, wxID_ANY) {}
        void OnUpdate(wxView*, std::intptr_t hint, wxObject*) override { hints.push_back(hint); }
        std::vector<std::intptr_t> hints;
    };
    CMainFrame& frame = Frame();
    auto* pane = new HintPane(&frame);
    frame.GetDockingManager().AddPane(pane, wxAuiPaneInfo().Name(L"hints").Hide());
    for (const int button : {wxID_CANCEL, wxID_OK})
    {
        SCOPED_TRACE(button);
        int shown = 0;
        qvxtest::AnswerModal<COptionsDlg>(
            [&](COptionsDlg& dialog)
            {
                ++shown;
                EXPECT_EQ(dialog.GetTitle(), L"Optionen");
                EXPECT_EQ(dialog.FindWindow(wxID_OK)->GetLabel(), L"OK");
                const wxString cancel = dialog.FindWindow(wxID_CANCEL)->GetLabel();
                EXPECT_EQ(wxStripMenuCodes(cancel), L"Abbrechen");
                // A label that reads like the toolkit's own would show as GTK's, in the desktop's
                // language.
                EXPECT_FALSE(wxIsStockLabel(wxID_CANCEL, cancel)) << cancel;
                qvxtest::PressButton(dialog, button);
            });
        pane->hints.clear();
        EXPECT_TRUE(Update(frame, ID_OPTIONS).enabled);
        Command(frame, ID_OPTIONS);
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(pane->hints,
                  button == wxID_OK ? std::vector<std::intptr_t>{0} : std::vector<std::intptr_t>{});
    }
    frame.GetDockingManager().DetachPane(pane);
    pane->Destroy();
}

TEST(MainFrame, FolderPageAndFileCommandsOpenThroughTheLauncherAndReportFailures)
{
    CMainFrame& frame = Frame();
    struct Case
    {
        unsigned command;
        wxString opened;
        wxString failure;
    };
    const wxString configFile = Makro(L"$(.ConfigDir)") + L"/qvx.config";
    const Case cases[] = {
        {ID_OPEN_WORKING_DIR, Makro(L"$(.WorkingDir)"), L"Das Verzeichnis konnte nicht geöffnet werden."},
        {ID_OPEN_CONFIG_DIR, Makro(L"$(.ConfigDir)"), L"Das Verzeichnis konnte nicht geöffnet werden."},
        {ID_OPEN_MEDIA_DIR, Makro(L"$(.MediaDir)"), L"Das Verzeichnis konnte nicht geöffnet werden."},
        {ID_OPEN_PLUGIN_DIR, Makro(L"$(.PluginDir)"), L"Das Verzeichnis konnte nicht geöffnet werden."},
        {ID_OPEN_CONFIG_FILE, configFile, L"Die Datei '" + configFile + L"' konnte nicht geöffnet werden."},
        {ID_HOMEPAGE, Makro(L"$(.Homepage)"), L"Die Seite konnte nicht geöffnet werden."},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << "command " << test.command);
        ASSERT_FALSE(test.opened.empty());
        {
            SinkScope reports;
            qvxtest::RecordingLauncher launcher;
            Command(frame, test.command);
            EXPECT_EQ(launcher.opened, std::vector<wxString>{test.opened});
            EXPECT_TRUE(reports.sink.received.empty());
        }
        SinkScope reports;
        qvxtest::RecordingLauncher failing(false);
        Command(frame, test.command);
        ASSERT_EQ(reports.sink.received.size(), 1u);
        EXPECT_EQ(reports.sink.received[0].m_nType, REPORT_ERROR);
        EXPECT_EQ(reports.sink.received[0].m_strText, test.failure);
    }
}

TEST(MainFrame, FileDSNFolderIsChosenFromTheCurrentOneAndReported)
{
    // Answers the folder dialog with one folder and remembers what it asked.
    struct ChosenFolder : platform::FileDialogs
    {
        ChosenFolder() { platform::SetFileDialogs(this); }
        ~ChosenFolder() override { platform::SetFileDialogs(nullptr); }
        bool ChooseFolder(wxWindow*, const wxString& title, const wxString& start, wxString& folder) override
        {
            asked.emplace_back(title, start);
            folder = answer;
            return !answer.empty();
        }
        bool ChooseFile(wxWindow*, const platform::FileRequest&, wxString&) override { return false; }
        wxString answer;
        std::vector<std::pair<wxString, wxString>> asked;
    };
    CMainFrame& frame = Frame();
    CString before;
    VELM::ODBC::GetFileDSNPath(before);
    const wxString chosen = wxString::FromUTF8((qvxtest::GetSandbox().root / "filedsn").string());
    ChosenFolder person;
    {
        SinkScope reports;
        Command(frame, ID_FILE_DSN_FOLDER); // cancelled
        EXPECT_TRUE(reports.sink.received.empty());
        person.answer = chosen;
        Command(frame, ID_FILE_DSN_FOLDER);
        ASSERT_EQ(reports.sink.received.size(), 1u);
        EXPECT_EQ(reports.sink.received[0].m_strText,
                  L"Der Pfad für Datei-DSN wurde auf '" + chosen + L"' festgelegt.");
    }
    ASSERT_EQ(person.asked.size(), 2u);
    EXPECT_EQ(person.asked[0],
              std::make_pair(wxString(L"Wählen Sie den Speicherort für Datei-DSN aus:"), wxString(before)));
    CString after;
    ASSERT_TRUE(VELM::ODBC::GetFileDSNPath(after));
    EXPECT_EQ(after, chosen);
    VELM::ODBC::SetFileDSNPath(before);
}

TEST(MainFrame, LayoutIsSavedAndRestoredAndNothingIsWrittenUnderNoRegistry)
{
    CQorvexApp& app = qvxtest::StartQorvexApp();
    CMainFrame& frame = Frame();
    CVToolbar* sql = frame.GetToolbars().Find(318);
    ASSERT_TRUE(frame.IsPaneShown(sql));
    frame.ShowPane(sql, false);
    ASSERT_TRUE(app.SaveWindowState(frame));
    frame.ShowPane(sql, true);
    ASSERT_TRUE(app.LoadWindowState(frame));
    EXPECT_FALSE(frame.IsPaneShown(sql)) << "the toolbar's visibility came back from the profile";
    for (wxWindow* pane : std::initializer_list<wxWindow*>{frame.GetSchemaBrowserBar(),
                                                           frame.GetPropertyBar(), frame.GetConsoleBar()})
        EXPECT_TRUE(frame.GetDockingManager().GetPane(pane).icon.IsOk())
            << frame.GetDockingManager().GetPane(pane).caption << ": the pane keeps its icon";
    frame.ShowPane(sql, true);
    ASSERT_TRUE(app.SaveWindowState(frame));

    wxString saved;
    ASSERT_TRUE(platform::Profile::ReadString(L"Workspace", L"Layout", saved));
    app.m_bNoRegistry = true;
    platform::Profile::SetEnabled(false);
    frame.ShowPane(sql, false);
    app.SaveWindowState(frame);
    platform::Profile::SetEnabled(true);
    app.m_bNoRegistry = false;
    wxString after;
    platform::Profile::ReadString(L"Workspace", L"Layout", after);
    EXPECT_EQ(after, saved);
    frame.ShowPane(sql, true);
}

TEST(MainFrame, FindReachesTheSchemaBrowserWhileItIsActiveElseTheUsualRoute)
{
    wxWeakRef<TestFrame> frame = OpenTestFrame();
    int routed = 0;
    frame->Bind(
        wxEVT_MENU, [&routed](wxCommandEvent&) { ++routed; }, platform::WindowId(int(ID_EDIT_FIND)));

    frame->GetMenuBar()->SetFocus();
    EXPECT_FALSE(Update(*frame, ID_EDIT_FIND).enabled) << "no query window, browser not active";
    Command(*frame, ID_EDIT_FIND);
    EXPECT_EQ(routed, 1) << "not active: the usual route";
    EXPECT_EQ(frame->finder->finds, 0);

    frame->finder->GetContentControl()->SetFocus();
    wxYield();
    ASSERT_TRUE(frame->finder->IsActive());
    EXPECT_TRUE(Update(*frame, ID_EDIT_FIND).enabled);
    Command(*frame, ID_EDIT_FIND);
    EXPECT_EQ(frame->finder->finds, 1);
    EXPECT_EQ(routed, 1);
    // A command the browser does not take stays with it while it is active: disabled, and handled
    // there without being passed on.
    int passedOn = 0;
    frame->Bind(
        wxEVT_MENU, [&passedOn](wxCommandEvent&) { ++passedOn; }, platform::WindowId(int(ID_EDIT_FIND_NEXT)));
    EXPECT_FALSE(Update(*frame, ID_EDIT_FIND_NEXT).enabled);
    Command(*frame, ID_EDIT_FIND_NEXT);
    EXPECT_EQ(passedOn, 0);
    frame->Destroy();
}

TEST(MainFrame, TheOneFindDialogIsMadeOnceAndFollowsTheSpaceThatAsks)
{
    CMainFrame& frame = Frame();
    wxPanel first(&frame, wxID_ANY);
    wxPanel second(&frame, wxID_ANY);
    CSearchSpace one;
    CSearchSpace two;
    ASSERT_TRUE(one.Register(&first)) << "the registered main window shows it";
    CFindDlg* dialog = frame.GetFindDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(dialog->GetSearchSpace(), &one);
    EXPECT_EQ(frame.ShowFindDialog(&two), dialog) << "one dialog";
    EXPECT_EQ(dialog->GetSearchSpace(), &two);
    dialog->Hide();
}

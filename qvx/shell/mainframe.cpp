/*
 * Builds the main window and decides where its commands, messages and close requests go. The
 * constructor binds what must work early; OnCreateFrame then creates the menu, toolbars, panes,
 * status bar and command objects, in an order the later steps rely on. Menu and update events pass
 * through ProcessEvent first, which gives some of them to the schema browser or the log while that
 * pane is active; the rest reach the handlers set with BindCommand. Other code reports through
 * window messages, which BindMessages turns into log lines and status texts. A close runs through
 * OnClose, which may cancel it, and then OnClosed.
 */
#include "mainframe.h"

#include "applook.h"
#include "consolebar.h"
#include "helpcommands.h"
#include "maincommands.h"
#include "mainstatusbar.h"
#include "odbccommands.h"
#include "optionsmanager.h"
#include "propertybar.h"
#include "qorvexapp.h"
#include "querywindowcommands.h"
#include "reporting.h"
#include "toolcommands.h"
#include "viewcommands.h"
#include "windowcommands.h"

#include "shell/appservices.h"

#include "datasources/schemabrowserbar.h"
#include "query/finddlg.h"
#include "query/replacedlg.h"

#include "velkit/core/vcommands.h"
#include "velkit/ui/vdockablepane.h"
#include "velkit/ui/vwinappex.h"

#include "platform/messagebox.h"
#include "platform/profile.h"
#include "platform/windowids.h"

#include <wx/artprov.h>
#include <wx/aui/auibook.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/splash.h>

// Lets wxWidgets create the frame by its class name, which needs the constructor to stay callable
// without arguments.
wxIMPLEMENT_DYNAMIC_CLASS(CMainFrame, CVMainFrame);

namespace
{
constexpr const wchar_t* SETTINGS_SECTION = L"Settings";
constexpr int SPLASH_MILLISECONDS = 3500;
// The %d takes the int count of open connections in OnClose; a translation has to keep exactly
// this one placeholder.
constexpr const wchar_t* CLOSE_QUESTION =
    L"Es bestehen noch Verbindungen zu %d Datenquellen. Möchten Sie diese Verbindungen nun trennen?";

// The splash picture: the product's name on its colour, the version below.
wxBitmap DrawSplash(const wxString& version)
{
    // All positions below are fixed for this size of 420 by 220: the band at height 160 to 166
    // parts the name from the version at 180. A new size means moving them too.
    wxBitmap bitmap(420, 220);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxColour(0x1F, 0x3A, 0x5F)));
    dc.Clear();
    dc.SetBrush(wxBrush(wxColour(0xF2, 0xA9, 0x00)));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(0, 160, 420, 6);
    dc.SetTextForeground(*wxWHITE);
    dc.SetFont(wxFontInfo(28).Bold());
    dc.DrawText(L"Qorvex", 28, 50);
    dc.SetFont(wxFontInfo(11));
    dc.DrawText(L"Workbench für ODBC-Datenquellen", 30, 105);
    dc.DrawText(version, 30, 180);
    return bitmap;
}

// These are the program's own command numbers, not window identifiers, so RouteToSchemaBrowser
// translates an event's identifier before it searches here.
const unsigned SCHEMA_BROWSER_COMMANDS[] = {
    MainCommand::ID_BOOKMARK_SET,   MainCommand::ID_BOOKMARK_DELETE, MainCommand::ID_BOOKMARK_PREVIOUS,
    MainCommand::ID_BOOKMARK_NEXT,  MainCommand::ID_INSERT_SNIPPET,  ID_EDIT_FIND,
    MainCommand::ID_EDIT_FIND_NEXT,
};
} // namespace

CMainFrame::CMainFrame() : m_pLook(std::make_unique<CAppLook>())
{
    // A missing entry counts as 1, so tabs are on by default. The flag is only kept here;
    // OnCreateFrame applies it through SetTabs.
    m_bTabs = platform::Profile::ReadInt(SETTINGS_SECTION, L"Tabs", 1) != 0;
    // Bound here, so a derived frame may bind its own handlers over these.
    BindMessages();
    // Bound before the window exists, so it runs after every other close handler: only a close
    // that no question cancelled takes the modeless dialogs away.
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClosed, this);
}

CMainFrame::~CMainFrame()
{
    // The document manager outlives the frame: it must forget the menu that goes with it.
    if (wxDocManager* manager = GetDocumentManager(); manager && m_pRecentFiles)
        manager->FileHistoryRemoveMenu(m_pRecentFiles);
    // The registration is cleared only if it still names this frame, so destroying one frame does
    // not remove another that has taken its place.
    if (platform::GetMainWindow().get() == this)
        platform::SetMainWindow({});
}

// False means that the toolbars or panes could not be created; the command objects and the close
// and idle handlers are then not set up.
bool CMainFrame::OnCreateFrame()
{
    ShowSplash();
    // The toolbars' tips read the command texts through the language table.
    if (CVLanguageHost* host = CVLanguageHost::Running())
        host->GetLanguage().SetCommandTextSource(&GetCommandTip);
    SetMenuBar(CreateMainMenuBar(CMainToolbars::GetEntries(), m_pRecentFiles));
    // The recent files (8) in their submenu; the document manager opens them.
    if (wxDocManager* manager = GetDocumentManager())
    {
        // The history only gets to know the menu with the first call; the second writes the files
        // it already holds into it. The menu must exist by then, so this follows
        // CreateMainMenuBar.
        manager->FileHistoryUseMenu(m_pRecentFiles);
        manager->FileHistoryAddFilesToMenu(m_pRecentFiles);
    }
    // If the toolbars fail, CreatePanes is not called at all.
    if (!m_Toolbars.Create(*this, GetDockingManager()) || !CreatePanes())
        return false;
    CreateStatusBarPanes();
    SetAccelerators(CreateMainAccelerators());

    m_pViewCommands = std::make_unique<CViewCommands>(*this);
    m_pODBCCommands = std::make_unique<CODBCCommands>(*this);
    m_pToolCommands = std::make_unique<CToolCommands>(*this);
    m_pHelpCommands = std::make_unique<CHelpCommands>(*this);
    m_pWindowCommands = std::make_unique<CWindowCommands>(*this);
    BindQueryWindowCommands(*this);

    // Handlers bound later run earlier, so OnClose comes before the OnClosed bound in the
    // constructor and can stop it by not skipping the event.
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    // OnIdle uses the status bar, log pane and window commands without testing them, so it is
    // bound only once all three exist.
    Bind(wxEVT_IDLE, &CMainFrame::OnIdle, this);

    SetStatusText(L"Bereit");
    SendStatusNotice(0);
    const CQorvexApp* app = CQorvexApp::Get();
    // The look works on the docking manager and the notebook, hence its place after the panes.
    // Without an application object the default look is used.
    OnApplicationLook(app ? app->m_nAppLook : unsigned(CAppLook::DEFAULT));
    SetTabs(m_bTabs);
    SetStatusPane4Text(CString());
    SetStatusPane3Text(CString());
    return true;
}

void CMainFrame::ShowSplash()
{
    const CQorvexApp* app = CQorvexApp::Get();
    if (app && app->m_bAutoStart)
        return;
    // Nobody keeps the pointer: the splash window closes and destroys itself after
    // SPLASH_MILLISECONDS or at a click.
    new wxSplashScreen(DrawSplash(CVWinAppEx::GetVersion()), wxSPLASH_CENTRE_ON_SCREEN | wxSPLASH_TIMEOUT,
                       SPLASH_MILLISECONDS, nullptr, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxBORDER_SIMPLE | wxSTAY_ON_TOP | wxFRAME_NO_TASKBAR);
}

CVDockablePane* CMainFrame::CreateSchemaBrowserBar()
{
    return new CSchemaBrowserBar(this, platform::WindowId(ID_SCHEMA_BROWSER_PANE));
}

// Creates the three dockable panes as children of the frame, which therefore destroys them. The
// names given to the docking manager are the keys by which a saved layout finds its panes, so
// renaming one loses its stored place; captions may change freely.
bool CMainFrame::CreatePanes()
{
    using platform::WindowId;
    wxAuiManager& docking = GetDockingManager();
    const wxSize iconSize(16, 16);
    m_pSchemaBrowserBar = CreateSchemaBrowserBar();
    m_pPropertyBar = new CPropertyBar(this, WindowId(ID_PROPERTY_PANE));
    m_pConsoleBar = new CConsoleBar(this, WindowId(ID_LOG_PANE));
    // A higher layer lies further out, so the left column in layer 1 keeps the full height and the
    // log in layer 0 ends beside it. Within the column, position 0 puts the browser above the
    // properties at position 1.
    docking.AddPane(m_pSchemaBrowserBar,
                    wxAuiPaneInfo()
                        .Name(L"SchemaBrowser")
                        .Caption(L"Schema-Browser")
                        .Icon(wxArtProvider::GetBitmapBundle(wxART_LIST_VIEW, wxART_MENU, iconSize))
                        .Left()
                        .Layer(1)
                        .Row(0)
                        .Position(0)
                        .BestSize(250, 400)
                        .MinSize(120, 100));
    docking.AddPane(m_pPropertyBar,
                    wxAuiPaneInfo()
                        .Name(L"Properties")
                        .Caption(KT::Lang::Trans(L"IDC_PROPERTIES"))
                        .Icon(wxArtProvider::GetBitmapBundle(wxART_HELP_SETTINGS, wxART_MENU, iconSize))
                        .Left()
                        .Layer(1)
                        .Row(0)
                        .Position(1)
                        .BestSize(250, 200)
                        .MinSize(120, 80));
    // The log shows at start only when the console option says so; a restored layout decides after.
    docking.AddPane(m_pConsoleBar,
                    wxAuiPaneInfo()
                        .Name(L"Log")
                        .Caption(L"Log")
                        .Icon(wxArtProvider::GetBitmapBundle(wxART_REPORT_VIEW, wxART_MENU, iconSize))
                        .Bottom()
                        .Layer(0)
                        .BestSize(125, 125)
                        .MinSize(100, 80)
                        .Show(AppServices::GetOptions().Console.AutoShowGlobal != 0));
    return true;
}

void CMainFrame::CreateStatusBarPanes()
{
    m_pStatusBar = new CMainStatusBar(this);
    SetStatusBar(m_pStatusBar);
    m_pStatusBar->UpdateIdleTexts(0);
}

// The messages are bound in the constructor and may arrive before the panes and the status bar
// exist, which is why the handlers test those pointers.
void CMainFrame::BindMessages()
{
    BindMessage(WM_REPORT,
                [this](std::uintptr_t, std::intptr_t lParam) -> std::intptr_t
                {
                    // The report is only read and not deleted here, unlike the texts below, so it
                    // stays with the sender and must live until the call returns.
                    if (lParam && m_pConsoleBar)
                        m_pConsoleBar->AddMessage(*reinterpret_cast<const CVReport*>(lParam));
                    return 0;
                });
    // The three text messages own their heap text; a null one does nothing.
    const auto textMessage = [this](int pane, bool updateNow)
    {
        return [this, pane, updateNow](std::uintptr_t, std::intptr_t lParam) -> std::intptr_t
        {
            // Ownership is taken before any test, so the text is freed even when there is no
            // status bar yet. A sender must pass a CString made with new and not touch it
            // afterwards.
            std::unique_ptr<CString> text(reinterpret_cast<CString*>(lParam));
            if (!text || !m_pStatusBar)
                return 0;
            m_pStatusBar->SetStatusText(*text, pane);
            if (updateNow)
                m_pStatusBar->Update();
            return 0;
        };
    };
    // Only the two panes for connections and data sources repaint at once, so they change even
    // while long work keeps the event loop waiting; the general text waits for the next paint.
    BindMessage(WM_SETSTATUSTEXT, textMessage(CMainStatusBar::PANE_TEXT, false));
    BindMessage(WM_SETSTATUSPANE3, textMessage(CMainStatusBar::PANE_CONNECTIONS, true));
    BindMessage(WM_SETSTATUSPANE4, textMessage(CMainStatusBar::PANE_DATA_SOURCES, true));
    BindMessage(WM_SETSTATUSPROGRESS,
                [this](std::uintptr_t, std::intptr_t lParam) -> std::intptr_t
                {
                    if (m_pStatusBar)
                        m_pStatusBar->SetProgress(unsigned(lParam));
                    return 0;
                });
    // These two messages are accepted and answered with 0 without any effect.
    const auto nothing = [](std::uintptr_t, std::intptr_t) -> std::intptr_t { return 0; };
    BindMessage(WM_STATUSNOTICE, nothing);
    BindMessage(WM_STATUSNOTICE + 1, nothing);
}

// Ties a command to its action and its state. The same rule serves the update event and the check
// just before the action, so a key cannot start what the menu shows as disabled. An empty update
// leaves the command enabled at all times.
void CMainFrame::BindCommand(unsigned command, std::function<void()> handler,
                             std::function<void(wxUpdateUIEvent&)> update)
{
    const int windowId = platform::WindowId(int(command));
    // Enabled unless the rule says otherwise: a rule may only tick.
    auto rule = [update = std::move(update)](wxUpdateUIEvent& event)
    {
        // A new update event starts out as disabled, so without this line a rule that only ticks
        // would block its own command in the menu handler below.
        event.Enable(true);
        if (update)
            update(event);
    };
    Bind(
        wxEVT_MENU,
        [handler = std::move(handler), rule, windowId](wxCommandEvent& event)
        {
            // A key of a disabled command is not taken, so the focused window still gets it.
            wxUpdateUIEvent state(windowId);
            // The rule is asked again at the moment of the command, because the last idle update
            // may be out of date.
            rule(state);
            if (!state.GetEnabled())
            {
                event.Skip();
                return;
            }
            handler();
        },
        windowId);
    Bind(wxEVT_UPDATE_UI, rule, windowId);
}

bool CMainFrame::IsPaneShown(wxWindow* pane)
{
    const wxAuiPaneInfo& info = GetDockingManager().GetPane(pane);
    return info.IsOk() && info.IsShown();
}

void CMainFrame::ShowPane(wxWindow* pane, bool show)
{
    wxAuiPaneInfo& info = GetDockingManager().GetPane(pane);
    // For a window it does not manage the docking manager returns a shared empty entry, which must
    // not be changed.
    if (!info.IsOk())
        return;
    info.Show(show);
    // Show only sets a flag in the manager's entry, which is why info is a reference; the layout
    // changes with Update.
    GetDockingManager().Update();
    // A pane can be shown and still be invisible, for instance when the frame itself is hidden; it
    // then gets no focus.
    if (show && pane->IsShownOnScreen())
        pane->SetFocus();
}

void CMainFrame::TogglePane(wxWindow* pane)
{
    ShowPane(pane, !IsPaneShown(pane));
}

// A look that Apply refuses changes neither the running value nor the stored one. With
// m_bNoRegistry set, the new look holds for this run only.
void CMainFrame::OnApplicationLook(unsigned look)
{
    wxBusyCursor wait;
    if (!m_pLook->Apply(look, GetDockingManager(), GetNotebook()))
        return;
    if (CQorvexApp* app = CQorvexApp::Get())
    {
        app->m_nAppLook = look;
        if (!app->m_bNoRegistry)
            platform::Profile::WriteInt(SETTINGS_SECTION, L"ApplicationLook", long(look));
    }
    Refresh(true);
    Update();
}

void CMainFrame::SetTabs(bool tabs)
{
    m_bTabs = tabs;
    // A height of -1 lets the notebook work out its own tab height again.
    if (wxAuiNotebook* notebook = GetNotebook())
    {
        // Without tabs the tab row has no height; the windows are switched through "&Fenster".
        notebook->SetTabCtrlHeight(tabs ? -1 : 0);
        notebook->Refresh();
    }
}

int CMainFrame::OnSetLanguage(const wxString&)
{
    if (wxMenuBar* menuBar = GetMenuBar())
        ApplyMainMenuCaptions(*menuBar);
    Refresh();
    Layout();
    return 1;
}

// True means that the event is used up and the frame must not look at it again; false lets it take
// the normal way. With the browser active, ID_EDIT_FIND stops here, while ID_RUN is not in the
// list and goes on.
bool CMainFrame::RouteToSchemaBrowser(wxEvent& event)
{
    const unsigned command = unsigned(platform::ProgramId(event.GetId()));
    if (std::find(std::begin(SCHEMA_BROWSER_COMMANDS), std::end(SCHEMA_BROWSER_COMMANDS), command) ==
            std::end(SCHEMA_BROWSER_COMMANDS) ||
        !m_pSchemaBrowserBar || !m_pSchemaBrowserBar->IsActive())
        return false;
    // While the browser is active these are its commands alone, also those it does not take: they
    // must not reach the query window behind it.
    if (event.GetEventType() == wxEVT_UPDATE_UI)
    {
        int state = 0;
        static_cast<wxUpdateUIEvent&>(event).Enable(
            m_pSchemaBrowserBar->IsCommandAvailable(int(command), state));
        return true;
    }
    // Handled by the pane alone: it must not come back up to the frame.
    m_pSchemaBrowserBar->GetEventHandler()->ProcessEventLocally(event);
    return true;
}

// Takes only the copy command, and only while the log is active, so that copying there does not
// act on the query window.
bool CMainFrame::RouteToLog(wxEvent& event)
{
    if (platform::ProgramId(event.GetId()) != int(ID_EDIT_COPY) || !m_pConsoleBar ||
        !m_pConsoleBar->IsActive())
        return false;
    m_pConsoleBar->GetEventHandler()->ProcessEventLocally(event);
    return true;
}

bool CMainFrame::ProcessEvent(wxEvent& event)
{
    // Every event of the frame comes through here, so the cheap test of the type stands before the
    // routing. It also guarantees the cast to wxUpdateUIEvent in RouteToSchemaBrowser.
    if ((event.GetEventType() == wxEVT_MENU || event.GetEventType() == wxEVT_UPDATE_UI) &&
        (RouteToSchemaBrowser(event) || RouteToLog(event)))
        return true;
    return CVMainFrame::ProcessEvent(event);
}

void CMainFrame::OnClose(wxCloseEvent& event)
{
    const CQorvexApp* app = CQorvexApp::Get();
    const CVConnections* connections = AppServices::GetConnections();
    const int open = connections ? connections->GetOpenCount() : 0;
    // The question appears only if all conditions hold: the close can be refused, no script asked
    // for the exit, a connection is open and the QuitConnections option is 0. With three open
    // connections the text names 3; with none the close goes straight on.
    if (event.CanVeto() && !(app && app->m_bScriptExit) && open > 0 &&
        AppServices::GetOptions().LogInOut.QuitConnections == 0)
    {
        if (platform::ShowMessageBox(wxString::Format(CLOSE_QUESTION, open), wxYES_NO | wxICON_QUESTION) !=
            platform::IDYES)
        {
            // Returning without Skip ends the handling, so OnClosed does not run and the find and
            // replace dialogs stay open.
            event.Veto();
            return;
        }
    }
    // Skip passes the close on to OnClosed and then to the handling that really closes the frame.
    event.Skip();
}

void CMainFrame::OnClosed(wxCloseEvent& event)
{
    if (m_pFindDlg)
        m_pFindDlg->Destroy();
    if (m_pReplaceDlg)
        m_pReplaceDlg->Destroy();
    event.Skip();
}

// The dialog is modeless and tied to m_pFindDlg, the field through which OnClosed destroys it;
// ShowReplaceDialog does the same with m_pReplaceDlg.
CFindDlg* CMainFrame::ShowFindDialog(CSearchSpace* space)
{
    return CFindDlg::ShowFor(m_pFindDlg, this, space);
}

CReplaceDlg* CMainFrame::ShowReplaceDialog(CSQLView* view)
{
    return CReplaceDlg::ShowFor(m_pReplaceDlg, this, view);
}

// Runs whenever the event queue is empty, so whatever is added here has to be quick. Skip leaves
// the idle event to the other handlers as well.
void CMainFrame::OnIdle(wxIdleEvent& event)
{
    m_pStatusBar->UpdateIdleTexts(m_pConsoleBar->GetWorstLevel());
    m_pWindowCommands->UpdateWindowList();
    event.Skip();
}

#pragma once
// The main window: menu bar, five toolbars, the schema browser, property and log panes, the status
// bar and the query windows as tabs. It is built here, laid out and routes messages and commands;
// each group of commands lives in a class of its own (viewcommands.h, odbccommands.h,
// toolcommands.h, helpcommands.h, windowcommands.h); the query windows' commands are disabled while
// none is active (querywindowcommands.h). The application registers it as the main window that
// reports and status messages go to. UI thread only.

#include "maintoolbars.h"

#include "query/replacedlg.h"
#include "query/searchspace.h"

#include "velkit/ui/vmainframe.h"

#include "platform/messages.h"

#include <wx/weakref.h>

#include <functional>
#include <memory>

class CAppLook;
class CConsoleBar;
class CHelpCommands;
class CMainStatusBar;
class CODBCCommands;
class CPropertyBar;
class CToolCommands;
class CViewCommands;
class CVDockablePane;
class CWindowCommands;

class CMainFrame : public CVMainFrame,
                   public platform::MessageTarget,
                   public CFindDialogHost,
                   public CReplaceDialogHost
{
public:
    enum : unsigned
    {
        ID_SCHEMA_BROWSER_PANE = 1009,
        ID_LOG_PANE = 1010,
        ID_PROPERTY_PANE = 1011,
    };

    CMainFrame();
    ~CMainFrame() override;

    CMainStatusBar* GetStatusBarEx() const { return m_pStatusBar; }
    CConsoleBar* GetConsoleBar() const { return m_pConsoleBar; }
    CPropertyBar* GetPropertyBar() const { return m_pPropertyBar; }
    CVDockablePane* GetSchemaBrowserBar() const { return m_pSchemaBrowserBar; }
    CMainToolbars& GetToolbars() { return m_Toolbars; }
    CAppLook& GetLook() { return *m_pLook; }
    wxMenu* GetRecentFilesMenu() const { return m_pRecentFiles; }

    // Whether the docking pane (or toolbar) is shown; shows a hidden one (activated) and hides a
    // shown one at once.
    bool IsPaneShown(wxWindow* pane);
    void TogglePane(wxWindow* pane);
    void ShowPane(wxWindow* pane, bool show);

    // The look: colours, docking hint, remembered in the application and the profile.
    void OnApplicationLook(unsigned look);
    // Query windows as tabs or, off, without the tab row (switched through "&Fenster").
    bool m_bTabs = true;
    void SetTabs(bool tabs);

    // A command of the frame: the handler, and the update rule when given (enabled otherwise).
    void BindCommand(unsigned command, std::function<void()> handler,
                     std::function<void(wxUpdateUIEvent&)> update = {});

    // The one modeless find dialog, made on first use, attached to the space that asks and shown
    // (centred over the frame the first time only); null when it cannot be made.
    CFindDlg* ShowFindDialog(CSearchSpace* space) override;
    CFindDlg* GetFindDialog() const { return m_pFindDlg.get(); }
    // The one modeless replace dialog, kept like the find dialog, attached to the view that asks.
    CReplaceDlg* ShowReplaceDialog(CSQLView* view) override;
    CReplaceDlg* GetReplaceDialog() const { return m_pReplaceDlg.get(); }

    int OnSetLanguage(const wxString& code) override;
    bool ProcessEvent(wxEvent& event) override;

protected:
    bool OnCreateFrame() override;
    // The pane docked as "Schema-Browser" (1009): the schema browser.
    virtual CVDockablePane* CreateSchemaBrowserBar();

private:
    void ShowSplash();
    bool CreatePanes();
    void CreateStatusBarPanes();
    void BindMessages();
    // The question about open connections; the framework asks about the modified documents next.
    void OnClose(wxCloseEvent& event);
    // The close goes through: the find and replace dialogs go first.
    void OnClosed(wxCloseEvent& event);
    void OnIdle(wxIdleEvent& event);
    // Bookmarks, the snippet and find commands go to the schema browser while it is active, and
    // count as handled there whether it takes them or not; enabled are those it takes.
    bool RouteToSchemaBrowser(wxEvent& event);
    // Copy goes to the log while it has the focus: its selected report, not a query window's text.
    bool RouteToLog(wxEvent& event);

    CMainStatusBar* m_pStatusBar = nullptr;
    CConsoleBar* m_pConsoleBar = nullptr;
    CPropertyBar* m_pPropertyBar = nullptr;
    CVDockablePane* m_pSchemaBrowserBar = nullptr;
    wxMenu* m_pRecentFiles = nullptr;
    wxWeakRef<CFindDlg> m_pFindDlg;
    wxWeakRef<CReplaceDlg> m_pReplaceDlg;
    CMainToolbars m_Toolbars;
    std::unique_ptr<CAppLook> m_pLook;
    std::unique_ptr<CViewCommands> m_pViewCommands;
    std::unique_ptr<CODBCCommands> m_pODBCCommands;
    std::unique_ptr<CToolCommands> m_pToolCommands;
    std::unique_ptr<CHelpCommands> m_pHelpCommands;
    std::unique_ptr<CWindowCommands> m_pWindowCommands;

    wxDECLARE_DYNAMIC_CLASS(CMainFrame);
};

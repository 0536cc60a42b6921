#pragma once
// The frame of a query window, a tab of the main frame. It is the window of the script runner: the
// runner's reports arrive as WM_REPORT and go to the output pane, its grids and status texts appear
// here. Its toolbar carries the data-source combo, its status bar five panes (data source, driver,
// grid size, grid cell or batch state, run state).
//
// Below the editor the output pane and the result grids are tabs of one notebook in a horizontal
// splitter; the splitter is unsplit while no tab shows. A pane that shows itself (ShowPane) becomes
// a tab; focus inside a tab selects it. UI thread only.

#include "query/script/sqlscriptrunner.h"
#include "query/sqlsettingspp.h"

#include "velkit/ui/vchildframe.h"

#include "platform/messages.h"

#include <wx/timer.h>

#include <vector>

class CGridBar;
class COutputBar;
class CSQLDoc;
class CVDockablePane;
class CVStatusBar;
class CVToolbar;
class CVToolbarComboBox;
class wxAuiNotebook;
class wxAuiNotebookEvent;
class wxSplitterWindow;

class CSQLChildFrame : public CVChildFrame, public platform::MessageTarget, public CSQLScriptRunner
{
public:
    static constexpr int IDR_SQL_TOOLBAR = 313;
    static constexpr int ID_DSN_COMBO = 32814;
    static constexpr int ID_INDICATOR_SQL0 = 109; // data source
    static constexpr int PANE_COUNT = 5;
    static constexpr int IDC_OUTPUT = 1071;
    static constexpr int IDC_RESULT_GRID = 1012;
    // Icons of the status bar: not connected, connected, then the runner's (4 wait, 5 done, 6 failed).
    static constexpr int ICON_NOT_CONNECTED = 0;
    static constexpr int ICON_CONNECTED = 1;

    CSQLChildFrame();
    ~CSQLChildFrame() override;

    CSQLDoc* GetSQLDocument() const;
    COutputBar* GetOutputBar() const { return m_pOutputBar; }
    CVStatusBar* GetSQLStatusBar() const { return m_pStatusBar; }
    CVToolbar* GetToolbar() const { return m_pToolbar; }
    wxAuiNotebook* GetTabGroup() const { return m_pTabs; }
    wxSplitterWindow* GetSplitter() const { return m_pSplitter; }
    // The view's editor goes above the tab group.
    void AttachEditor(wxWindow* editor);

    // A new grid pane "Ergebnis n" tabbed after the newest (not activated); null when it cannot be made.
    CGridBar* CreateResultGrid(int rowLimit);
    void CloseResultGrids() override;
    // The grids of the current run, newest first.
    const std::vector<CGridBar*>& GetResultGrids() const { return m_ResultGrids; }
    CGridBar* GetVisibleResultGrid() const;
    // The grid whose control has the keyboard focus, or null.
    CGridBar* GetFocusedResultGrid() const;
    CVToolbarComboBox* GetDSNComboButton() const { return m_pDSNCombo; }
    bool IsOutputShown() const;
    // Shows the output pane as a tab (activate: selected, focus in it) or takes its tab away.
    void ShowOutputPane(bool show, bool activate);
    // The panes below the editor, the output pane and the result grids that are tabs, in the order
    // of their tabs; F6 visits them after the editor.
    std::vector<CVDockablePane*> GetTabbedPanes() const;
    // Selects the pane's tab and gives its content the focus; false when the pane is no tab here.
    bool ActivateTab(CVDockablePane* pane);

    // The update rules of 32774, 32817, 32891 and 33040, also asked by the view.
    void OnUpdateCommands(wxUpdateUIEvent& event);
    // Panes 109 to 112.
    void UpdateIndicators();

    // The reader's overrides.
    int RSRBegin(platform::OdbcConnection* database) override;
    int RSREnd(int result) override;
    int Settings(const wchar_t* title, wxWindow* parent) override;
    CVPropertyPage* GetPropertyPage(CVRecordsetReader*) const override;
    // The window text; the reader's title as well.
    wxString GetTitle() const override { return CVChildFrame::GetTitle(); }
    CSQLSettingsPP& GetSettingsPage() { return m_SettingsPP; }

protected:
    bool OnCreateFrame() override;
    // Commands go to a focused grid first (the record commands, without one, to the visible
    // grid), then the view, then the frame.
    bool TryBefore(wxEvent& event) override;

    // The runner's window side.
    void ClearOutput() override;
    void ShowOutput() override { ShowOutputPane(true, false); }
    void SetStatusText(const wxString& text, int icon) override;
    void Repaint() override;
    void SetWaitCursor(bool on) override;
    bool HasActiveDocument() const override;
    CString GetDocumentPath() const override;
    CVDSN GetDocumentDSN() const override;
    void SetDocumentDSN(const CVDSN& dsn) override;
    bool IsTabularViewSetting() const override { return m_SettingsPP.m_bTabularView != 0; }
    int GetRowLimitSetting() const override { return int(m_SettingsPP.m_nMaxRows); }
    bool IsOutputWindowSetting() const override { return m_SettingsPP.m_bOutputWindow != 0; }
    void StartBatchTimer(int milliseconds) override { m_BatchTimer.Start(milliseconds); }
    void StopBatchTimer() override { m_BatchTimer.Stop(); }

private:
    void CreateToolbar();
    bool CreateIndicators();
    void CreatePanes();
    void AddObservers();
    void BindCommands();
    // Puts the window as a tab (without selecting it) and splits the client when it was unsplit.
    void AddTab(wxWindow* pane, const wxString& caption, bool select);
    void RemoveTab(wxWindow* pane);
    void UnsplitWhenEmpty();
    void CloseResultGrid(CGridBar* grid);
    // The grid's part of TryBefore; true when a grid took the command or its update.
    bool RouteToGrid(wxEvent& event);
    void OnTabClose(wxAuiNotebookEvent& event);
    void OnClose(wxCloseEvent& event);
    void SetPane(int pane, const wxString& text, int icon = -1);

    CVToolbar* m_pToolbar = nullptr;
    CVToolbarComboBox* m_pDSNCombo = nullptr;
    CVStatusBar* m_pStatusBar = nullptr;
    wxSplitterWindow* m_pSplitter = nullptr;
    wxWindow* m_pEditor = nullptr;
    wxAuiNotebook* m_pTabs = nullptr;
    COutputBar* m_pOutputBar = nullptr;
    std::vector<CGridBar*> m_ResultGrids;
    std::vector<CVRecordsetObserver*> m_PluginObservers;
    mutable CSQLSettingsPP m_SettingsPP;
    wxTimer m_BatchTimer;

    wxDECLARE_DYNAMIC_CLASS(CSQLChildFrame);
};

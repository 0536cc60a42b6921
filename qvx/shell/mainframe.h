#pragma once
// The main window of the program: menu bar, status bar and the query windows as tabs.

#include "velkit/ui/vmainframe.h"

#include "platform/messages.h"

class CVStatusBar;

// The application registers it as the main window that reports and status messages go to.
class CMainFrame : public CVMainFrame, public platform::MessageTarget
{
public:
    // Status bar panes, left to right.
    enum
    {
        PANE_TEXT,
        PANE_PROGRESS,
        PANE_LOG_STATE,
        PANE_CONNECTIONS,
        PANE_DATA_SOURCES,
        PANE_COUNT,
    };

    CVStatusBar* GetStatusBarEx() const { return m_pStatusBar; }

protected:
    bool OnCreateFrame() override;

private:
    void CreateMenuBar();
    void CreateStatusBarPanes();

    CVStatusBar* m_pStatusBar = nullptr;

    wxDECLARE_DYNAMIC_CLASS(CMainFrame);
};

#pragma once
// The View menu's commands: the three panes and the toolbars shown or hidden, the status bar, the
// window tabs, full screen, the looks and F6/Shift+F6 between the panes. UI thread only.

class CMainFrame;

class CViewCommands
{
public:
    explicit CViewCommands(CMainFrame& frame);

    // 32845: tabs toggled and written to "Settings"/"Tabs" (not under "-noregistry").
    void ToggleTabs();
    // F6 (forward) and Shift+F6: the focus to the next of the active query window's editor, its
    // tabs below the editor (output pane and result grids, in the order of the tabs) and the shown
    // panes of the main window (schema browser, properties, log), round the ends.
    void MoveFocus(bool forward);

private:
    CMainFrame& m_Frame;
};

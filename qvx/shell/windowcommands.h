#pragma once
// The Window menu: the window list dialog (131), the open query windows listed in the menu to
// switch between them, and the context menu of a window's tab. UI thread only.

#include <span>

class CMainFrame;
class wxMenuEvent;

class CWindowCommands
{
public:
    explicit CWindowCommands(CMainFrame& frame);

    // The entries of a tab's context menu, in their order.
    static std::span<const unsigned> GetTabMenuCommands();

private:
    void ListWindows(wxMenuEvent& event);

    CMainFrame& m_Frame;
};

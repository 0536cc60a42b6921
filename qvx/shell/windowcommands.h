#pragma once
// The Window menu: the window list dialog (131), the open query windows listed in the menu to
// switch between them, the keys to the next and previous window, and the context menu of a window's
// tab. UI thread only.

#include <wx/string.h>

#include <span>
#include <vector>

class CMainFrame;

class CWindowCommands
{
public:
    explicit CWindowCommands(CMainFrame& frame);
    ~CWindowCommands();
    CWindowCommands(const CWindowCommands&) = delete;
    CWindowCommands& operator=(const CWindowCommands&) = delete;

    // The entries of a tab's context menu, in their order.
    static std::span<const unsigned> GetTabMenuCommands();

    // Brings the menu's list of windows up to date; called at idle time, since a GTK menu that
    // grows while it opens shows up scrolled, its first entries out of sight.
    void UpdateWindowList();

private:
    CMainFrame& m_Frame;
    const int m_nFirstListedId;        // the menu ids of the listed windows, reserved for them
    std::vector<wxString> m_Listed;    // the entries listed now
    std::vector<size_t> m_ListedPages; // the tab of each entry
    int m_nListedActive = -1;          // the active tab
};

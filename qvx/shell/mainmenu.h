#pragma once
// The main window's menu bar: seven menus whose items carry the command texts of maincommands.h and
// the keys of the main window's table. UI thread only.

#include <wx/string.h>

#include <vector>

class CVAcceleratorTable;
class wxMenu;
class wxMenuBar;

struct ToolbarEntry
{
    unsigned id; // the toolbar's number, also the command that shows or hides it
    wxString title;
};

// The menus, captions from "IDM_FILE" … "IDM_HELP". The View menu lists the toolbars; the Extras
// menu gets the user tools' entry (filled by the frame); the file menu a submenu for the recent
// files, which it hands back.
wxMenuBar* CreateMainMenuBar(const std::vector<ToolbarEntry>& toolbars, wxMenu*& recentFiles);
// The seven captions again, by position, in the current language.
void ApplyMainMenuCaptions(wxMenuBar& menuBar);

#pragma once
// The main window's five toolbars ("Standard", "Ansicht", "ODBC", "SQL", "Text-Editor"): their
// buttons, images and places in one row at the top. UI thread only.

#include "mainmenu.h"

#include <wx/bitmap.h>

class CVToolbar;
class wxAuiManager;
class wxWindow;

class CMainToolbars
{
public:
    // Creates the toolbars as children of the frame and docks them; false when one fails.
    bool Create(wxWindow& frame, wxAuiManager& docking);

    // Number, title and pane name of each toolbar, in docking order.
    static const std::vector<ToolbarEntry>& GetEntries();
    CVToolbar* Find(unsigned id) const;
    // Every toolbar shown again in its place at the top.
    void Reset(wxAuiManager& docking) const;

    // A command's 18x18 image: the desktop's own where one fits, else a drawn one.
    static wxBitmap GetImage(unsigned command);

private:
    std::vector<CVToolbar*> m_Toolbars; // owned by the frame
};

#pragma once
// The main window's state in the registry profile (section "Workspace"): its placement (Left, Top,
// and the client area's Width and Height) and the layout of its docking panes. UI thread only; the
// caller decides whether the profile may be used.

class wxAuiManager;
class wxFrame;
class wxRect;

class CWindowState
{
public:
    // The main window's place as it was last closed (its outer position and its client size), kept
    // on a visible screen; false when the profile holds none.
    static bool ReadPlacement(wxRect& placement);
    // Restores and shows the frame; false when the profile holds no placement (nothing changed).
    static bool Load(wxFrame& frame, wxAuiManager& docking);
    static bool Save(const wxFrame& frame, wxAuiManager& docking);
};

#pragma once
// The main window's state in the registry profile (section "Workspace"): its placement and the
// layout of its docking panes. UI thread only; the caller decides whether the profile may be used.

class wxAuiManager;
class wxFrame;

class CWindowState
{
public:
    // Restores and shows the frame; false when the profile holds no placement (nothing changed).
    static bool Load(wxFrame& frame, wxAuiManager& docking);
    static bool Save(const wxFrame& frame, wxAuiManager& docking);
};

#pragma once
// The base of every docking pane: a panel that the main frame's docking manager places, with the
// framework's update protocol. UI thread only.
//
// Initial update: once the frame that holds a pane and all its panes exist, the frame calls
// CVDockablePane::InitialUpdateDescendants, which gives every pane below it OnInitialUpdate exactly
// once, in creation order. Updates: CVWinAppEx::UpdateAllViews reaches every pane of the main frame
// through OnUpdate, which refills the pane (any hint) or empties it (HINT_CLEAR).

#include "vupdatehint.h"

#include <wx/panel.h>
#include <wx/weakref.h>

class wxView;

class CVDockablePane : public wxPanel
{
public:
    CVDockablePane() = default;
    CVDockablePane(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL,
                   const wxString& name = wxASCII_STR(wxPanelNameStr));

    virtual void OnInitialUpdate() {}
    virtual void OnUpdate(wxView* sender, std::intptr_t hint, wxObject* object);
    // True when the window with the keyboard focus is the pane itself or its content control.
    virtual bool IsActive() const;
    // Whether the pane handles the command while it is active; state is the command's UI state.
    virtual bool IsCommandAvailable(int commandId, int& state) const;
    virtual void Fill() {}
    virtual void Clear() {}

    // Shows the pane: through the docking manager that places it, else as a window (a notebook's
    // page as its selected page); activate also gives the keyboard focus to its content control (or
    // the pane), unless the pane lies in a document window that is not the active one (the person
    // works in another).
    void ShowPane(bool activate);

    // The control that shows the pane's content (a tree, a grid, ...), not owned; none by default.
    void SetContentControl(wxWindow* control) { m_pContentControl = control; }
    wxWindow* GetContentControl() const { return m_pContentControl.get(); }

    // Calls OnInitialUpdate on every pane below root (root included) that has not had it yet,
    // depth first in creation order.
    static void InitialUpdateDescendants(wxWindow* root);

private:
    wxWeakRef<wxWindow> m_pContentControl;
    bool m_bInitialUpdateDone = false;

    wxDECLARE_ABSTRACT_CLASS(CVDockablePane);
};

#pragma once
// The base of the program's document windows: a tabbed MDI child of the main frame. A tabbed child
// has no tool or status bar of its own on GTK, so its bars are ordinary windows in its sizer: the
// toolbars on top in the order added, the client window (the view's canvas) in the middle, the
// status bar at the bottom. UI thread only.

#include "vacceleratortable.h"

#include <wx/aui/tabmdi.h>
#include <wx/docview.h>

class wxBoxSizer;

class CVChildFrame : public wxDocChildFrameAny<wxAuiMDIChildFrame, wxAuiMDIParentFrame>
{
public:
    CVChildFrame() = default;

    // Two-step creation as wxDocChildFrameAny, then OnCreateFrame; the document template calls it
    // before it creates the view.
    bool Create(wxDocument* doc, wxView* view, wxAuiMDIParentFrame* parent, wxWindowID id,
                const wxString& title, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxDEFAULT_FRAME_STYLE,
                const wxString& name = wxASCII_STR(wxFrameNameStr));

    // The windows must be children of this frame; the frame lays them out.
    void AddToolbarWindow(wxWindow* toolbar);
    void SetClientWindow(wxWindow* client);
    void SetStatusBarWindow(wxWindow* statusBar);
    wxWindow* GetClientWindow() const { return m_pClientWindow; }

    // Called once the view and the frame's own windows exist: gives the panes inside the frame their
    // initial update, lays the frame out and, when the frame is the selected tab, activates its view.
    virtual void InitialUpdateFrame();

    const CVAcceleratorTable& GetAccelerators() const { return m_Accelerators; }
    void SetAccelerators(CVAcceleratorTable accelerators);

    // The focus goes on to the view's canvas (the editor), the window a person works in; the frame's
    // own bars take it only while there is no canvas. A frame that becomes the active one (new, or
    // chosen by its tab, a menu or a key) gives its canvas the focus this way.
    void SetFocus() override;
    // The window that takes the focus in the frame: the view's canvas, else the frame itself.
    wxWindow* GetFocusWindow();
    // Selects the frame's tab and gives its canvas the focus, also when it was the active one
    // already (the tab row would take the focus then).
    void Activate() override;
    // Whether the frame is its parent's active child, the tab a person works in. Work that ends in
    // another frame (a run, a report) leaves the activation and the focus alone.
    bool IsActiveChild() const;

protected:
    // Builds the derived frame's own bars and panes; false fails the creation.
    virtual bool OnCreateFrame() { return true; }

#ifdef __WXGTK__
    // The tab is an ordinary child window, although its class descends from the top-level window;
    // the top-level part of the realisation would treat it as a GTK window and complain.
    void GTKHandleRealized() override
    {
        wxWindow::GTKHandleRealized();
    }
#endif

private:
    wxBoxSizer* m_pToolbarSizer = nullptr;
    wxBoxSizer* m_pFrameSizer = nullptr;
    wxWindow* m_pClientWindow = nullptr;
    wxWindow* m_pStatusBarWindow = nullptr;
    CVAcceleratorTable m_Accelerators;

    wxDECLARE_DYNAMIC_CLASS(CVChildFrame);
};

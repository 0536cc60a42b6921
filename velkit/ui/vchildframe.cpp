#include "vchildframe.h"

#include "vdockablepane.h"
#include "vview.h"

#include <wx/sizer.h>

wxIMPLEMENT_DYNAMIC_CLASS(CVChildFrame, wxAuiMDIChildFrame);

bool CVChildFrame::Create(wxDocument* doc, wxView* view, wxAuiMDIParentFrame* parent, wxWindowID id,
                          const wxString& title, const wxPoint& pos, const wxSize& size, long style,
                          const wxString& name)
{
    if (!wxDocChildFrameAny::Create(doc, view, parent, id, title, pos, size, style, name))
        return false;
    m_pFrameSizer = new wxBoxSizer(wxVERTICAL);
    m_pToolbarSizer = new wxBoxSizer(wxVERTICAL);
    m_pFrameSizer->Add(m_pToolbarSizer, wxSizerFlags().Expand());
    SetSizer(m_pFrameSizer);
    Bind(wxEVT_ACTIVATE,
         [this](wxActivateEvent& event)
         {
             if (event.GetActive() && GetView())
                 SetFocus();
             event.Skip();
         });
    return OnCreateFrame();
}

void CVChildFrame::AddToolbarWindow(wxWindow* toolbar)
{
    m_pToolbarSizer->Add(toolbar, wxSizerFlags().Expand());
}

void CVChildFrame::SetClientWindow(wxWindow* client)
{
    if (m_pClientWindow)
        m_pFrameSizer->Detach(m_pClientWindow);
    m_pClientWindow = client;
    // The client sits between the toolbars (item 0) and the status bar.
    m_pFrameSizer->Insert(1, client, wxSizerFlags(1).Expand());
}

void CVChildFrame::SetStatusBarWindow(wxWindow* statusBar)
{
    if (m_pStatusBarWindow)
        m_pFrameSizer->Detach(m_pStatusBarWindow);
    m_pStatusBarWindow = statusBar;
    m_pFrameSizer->Add(statusBar, wxSizerFlags().Expand());
}

void CVChildFrame::InitialUpdateFrame()
{
    CVDockablePane::InitialUpdateDescendants(this);
    Layout();
    // The tab row selected the new frame while the frame was being created, before it listened for
    // its activation: its view is made the active one here, so that the commands reach it whoever
    // made the document (the document manager's own commands activate once more, which is harmless).
    if (GetView() && IsActiveChild())
    {
        GetView()->Activate(true);
        // Now, before the command that made the frame returns to the event loop: the keys typed
        // meanwhile wait there and go to whatever has the focus when they are read.
        SetFocus();
    }
}

void CVChildFrame::SetFocus()
{
    wxWindow* window = GetFocusWindow();
    if (window != this)
        window->SetFocus();
    else
        wxDocChildFrameAny::SetFocus();
}

wxWindow* CVChildFrame::GetFocusWindow()
{
    auto* view = wxDynamicCast(GetView(), CVView);
    wxWindow* canvas = view ? view->GetCanvas() : nullptr;
    return canvas ? canvas : this;
}

void CVChildFrame::Activate()
{
    wxDocChildFrameAny::Activate();
    SetFocus();
}

bool CVChildFrame::IsActiveChild() const
{
    const wxAuiMDIParentFrame* parent = GetMDIParentFrame();
    return parent && parent->GetActiveChild() == this;
}

void CVChildFrame::SetAccelerators(CVAcceleratorTable accelerators)
{
    m_Accelerators = std::move(accelerators);
    SetAcceleratorTable(m_Accelerators.ToAcceleratorTable());
}

/*
 * Builds the main window in steps and handles its closing, pane updates and accelerators. The
 * order in LoadFrame matters: the window must exist before the docking manager takes it over, and
 * OnCreateFrame must add the panes before they are laid out and get their initial update.
 */
#include "vmainframe.h"

#include "vdockablepane.h"
#include "vdocmanager.h"

#include "velkit/core/vcommands.h"

#include "platform/windowids.h"

wxIMPLEMENT_DYNAMIC_CLASS(CVMainFrame, wxAuiMDIParentFrame);

CVMainFrame::CVMainFrame() = default;

CVMainFrame::~CVMainFrame()
{
    // The manager hooks into the frame's event handling and must let go before the window is
    // destroyed.
    m_DockingManager.UnInit();
}

bool CVMainFrame::LoadFrame(wxDocManager* manager, const wxString& title, const wxPoint& pos,
                            const wxSize& size, long style)
{
    if (!Create(manager, nullptr, wxID_ANY, title, pos, size, style))
        return false;
    m_DockingManager.SetManagedWindow(this);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { Close(); }, platform::WindowId(ID_APP_EXIT));
    // Bound after the document manager's own close, so it runs before it: that one closes the
    // documents one by one, asking each on its turn.
    Bind(wxEVT_CLOSE_WINDOW, &CVMainFrame::OnCloseWindow, this);
    BindHelp(this);
    BindF1(this);
    if (!OnCreateFrame())
        return false;
    m_DockingManager.Update();
    CVDockablePane::InitialUpdateDescendants(this);
    return true;
}

void CVMainFrame::OnCloseWindow(wxCloseEvent& event)
{
    auto* manager = dynamic_cast<CVDocManager*>(GetDocumentManager());
    // A close that cannot be vetoed asks nothing here, since a cancel could not be honoured.
    if (event.CanVeto() && manager && !manager->SaveAllModified())
    {
        event.Veto();
        return;
    }
    // Skipping passes the event on to the handlers bound earlier, which go on with the close.
    event.Skip();
}

void CVMainFrame::UpdateAllPanes(wxView* sender, std::intptr_t hint, wxObject* object)
{
    wxAuiPaneInfoArray& panes = m_DockingManager.GetAllPanes();
    for (size_t i = 0; i < panes.GetCount(); ++i)
    {
        // Managed windows of other classes give null here and are passed over.
        if (auto* pane = wxDynamicCast(panes[i].window, CVDockablePane))
            pane->OnUpdate(sender, hint, object);
    }
}

void CVMainFrame::SetAccelerators(CVAcceleratorTable accelerators)
{
    m_Accelerators = std::move(accelerators);
    SetAcceleratorTable(m_Accelerators.ToAcceleratorTable());
    if (wxMenuBar* menuBar = GetMenuBar())
        m_Accelerators.ApplyToMenuBar(*menuBar);
}

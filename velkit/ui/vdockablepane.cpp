#include "vdockablepane.h"

#include "vchildframe.h"

#include <wx/aui/framemanager.h>
#include <wx/bookctrl.h>

#include <vector>

namespace
{
// Whether the window lies in a document window other than the active one.
bool IsInInactiveChildFrame(const wxWindow* window)
{
    for (; window; window = window->GetParent())
    {
        if (const auto* frame = wxDynamicCast(window, CVChildFrame))
            return !frame->IsActiveChild();
    }
    return false;
}
} // namespace

wxIMPLEMENT_ABSTRACT_CLASS(CVDockablePane, wxPanel);

CVDockablePane::CVDockablePane(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                               long style, const wxString& name)
    : wxPanel(parent, id, pos, size, style, name)
{
}

void CVDockablePane::OnUpdate(wxView*, std::intptr_t hint, wxObject*)
{
    if (hint == HINT_CLEAR)
        Clear();
    else
        Fill();
}

bool CVDockablePane::IsActive() const
{
    const wxWindow* focus = wxWindow::FindFocus();
    return focus && (focus == this || focus == m_pContentControl.get());
}

bool CVDockablePane::IsCommandAvailable(int, int&) const
{
    return false;
}

void CVDockablePane::ShowPane(bool activate)
{
    wxAuiManager* manager = wxAuiManager::GetManager(this);
    if (wxAuiPaneInfo* pane = manager ? &manager->GetPane(this) : nullptr; pane && pane->IsOk())
    {
        if (!pane->IsShown())
        {
            pane->Show();
            manager->Update();
        }
    }
    else
    {
        Show();
        // A notebook's page shows as its selected page: shown alone it would lie over the selected
        // one, whose tab stays marked. The focus that follows selects it too, but not in a document
        // window the person has left.
        auto* book = wxDynamicCast(GetParent(), wxBookCtrlBase);
        if (const int page = book ? book->FindPage(this) : wxNOT_FOUND;
            page != wxNOT_FOUND && page != book->GetSelection())
            book->SetSelection(size_t(page));
    }
    if (activate && !IsInInactiveChildFrame(this))
    {
        wxWindow* content = m_pContentControl.get();
        (content ? content : this)->SetFocus();
    }
}

void CVDockablePane::InitialUpdateDescendants(wxWindow* root)
{
    if (auto* pane = wxDynamicCast(root, CVDockablePane); pane && !pane->m_bInitialUpdateDone)
    {
        pane->m_bInitialUpdateDone = true;
        pane->OnInitialUpdate();
    }
    // A copy: an initial update may create or destroy windows.
    const std::vector<wxWindow*> children(root->GetChildren().begin(), root->GetChildren().end());
    for (wxWindow* child : children)
        InitialUpdateDescendants(child);
}

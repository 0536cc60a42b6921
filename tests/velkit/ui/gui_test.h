#pragma once
// Helpers of the gui tests: event pumping, and the smallest document and view the framework's
// document template can make.

#include "velkit/ui/vchildframe.h"

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/panel.h>

namespace qvxtest
{
// Handles what is pending: toolkit events, queued wx events and deferred deletions.
inline void Pump()
{
    for (int i = 0; i < 3; ++i)
    {
        wxTheApp->Yield(true);
        wxTheApp->ProcessPendingEvents();
    }
}

class TestDocument : public wxDocument
{
    wxDECLARE_DYNAMIC_CLASS(TestDocument);
};

// A view whose canvas is an empty panel in its child frame.
class CanvasView : public wxView
{
public:
    bool OnCreate(wxDocument* doc, long flags) override
    {
        auto* frame = wxDynamicCast(GetFrame(), CVChildFrame);
        if (!wxView::OnCreate(doc, flags) || !frame)
            return false;
        frame->SetClientWindow(new wxPanel(frame));
        return true;
    }
    void OnDraw(wxDC*) override {}

private:
    wxDECLARE_DYNAMIC_CLASS(CanvasView);
};
} // namespace qvxtest

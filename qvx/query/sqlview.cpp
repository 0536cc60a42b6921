#include "sqlview.h"

#include "velkit/ui/vchildframe.h"

#include <wx/panel.h>

wxIMPLEMENT_DYNAMIC_CLASS(CSQLView, CVView);

bool CSQLView::OnCreate(wxDocument* doc, long flags)
{
    auto* frame = wxDynamicCast(GetFrame(), CVChildFrame);
    if (!CVView::OnCreate(doc, flags) || !frame)
        return false;
    auto* canvas = new wxPanel(frame);
    SetCanvas(canvas);
    frame->SetClientWindow(canvas);
    return true;
}

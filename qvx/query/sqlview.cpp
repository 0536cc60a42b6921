#include "sqlview.h"

#include "velkit/ui/vchildframe.h"

#include <wx/panel.h>

wxIMPLEMENT_DYNAMIC_CLASS(CSQLView, wxView);

bool CSQLView::OnCreate(wxDocument* doc, long flags)
{
    if (!wxView::OnCreate(doc, flags))
        return false;
    auto* frame = wxDynamicCast(GetFrame(), CVChildFrame);
    if (!frame)
        return false;
    m_pCanvas = new wxPanel(frame);
    frame->SetClientWindow(m_pCanvas);
    return true;
}

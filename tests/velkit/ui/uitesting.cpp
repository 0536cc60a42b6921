/*
 * Starts the framework's application once, pumps its events and gives document templates a view
 * with a panel as canvas.
 */
#include "uitesting.h"

namespace qvxtest
{
wxIMPLEMENT_DYNAMIC_CLASS(TestDocument, wxDocument);
wxIMPLEMENT_DYNAMIC_CLASS(CanvasView, wxView);

CVWinAppEx& StartFrameworkApp()
{
    InitGui([]() -> wxAppConsole* { return new CVWinAppEx; });
    CVWinAppEx* app = CVWinAppEx::GetRunning();
    // GetRunning finds no framework application if InitGui had already started another kind, and
    // window tests could not go on.
    if (!app)
        throw std::logic_error("another test started a plain wxApp in this process");
    return *app;
}

void Pump()
{
    // Handling one event may queue another or schedule a deletion, so a single pass could leave
    // work behind.
    for (int i = 0; i < 3; ++i)
    {
        wxTheApp->Yield(true);
        wxTheApp->ProcessPendingEvents();
    }
}

bool CanvasView::OnCreate(wxDocument* doc, long flags)
{
    auto* frame = wxDynamicCast(GetFrame(), CVChildFrame);
    if (!wxView::OnCreate(doc, flags) || !frame)
        return false;
    frame->SetClientWindow(new wxPanel(frame));
    return true;
}
} // namespace qvxtest

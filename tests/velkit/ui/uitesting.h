#pragma once
// Helpers of the framework's window tests: the framework's application object for the process,
// event pumping, and the smallest document and view the framework's document template can make.

#include "velkit/ui/vchildframe.h"
#include "velkit/ui/vwinappex.h"

#include "support/gui_app.h"

#include <wx/docview.h>
#include <wx/panel.h>

namespace qvxtest
{
// Starts wxWidgets with a CVWinAppEx as the application object (once per process); every window
// test of the framework calls it first, so the framework's application is the one that runs.
CVWinAppEx& StartFrameworkApp();

// Handles what is pending: toolkit events, queued wx events and deferred deletions.
void Pump();

// The shown frame of GuiTest, under the framework's application.
class FrameworkGuiTest : public GuiTest
{
protected:
    void SetUp() override
    {
        StartFrameworkApp();
        GuiTest::SetUp();
    }
};

class TestDocument : public wxDocument
{
    wxDECLARE_DYNAMIC_CLASS(TestDocument);
};

// A view whose canvas is an empty panel in its child frame.
class CanvasView : public wxView
{
public:
    bool OnCreate(wxDocument* doc, long flags) override;
    void OnDraw(wxDC*) override {}

private:
    wxDECLARE_DYNAMIC_CLASS(CanvasView);
};
} // namespace qvxtest

// The application object of a gui test process: the framework's own, started once before the first
// test and ended after the last. No main loop runs; tests pump events themselves.

#include "velkit/ui/vwinappex.h"

#include <gtest/gtest.h>

#include <wx/log.h>

namespace
{
class GuiEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        wxApp::SetInstance(new CVWinAppEx);
        static char name[] = "velkit_ui_gui_test";
        static char* arguments[] = {name, nullptr};
        int count = 1;
        ASSERT_TRUE(wxEntryStart(count, arguments)) << "no display";
        // Messages the toolkit logs must not wait in a dialog for a person.
        delete wxLog::SetActiveTarget(new wxLogStderr);
        ASSERT_TRUE(wxTheApp->CallOnInit());
    }
    void TearDown() override
    {
        wxTheApp->OnExit();
        wxEntryCleanup();
    }
};

testing::Environment* const environment = testing::AddGlobalTestEnvironment(new GuiEnvironment);
} // namespace

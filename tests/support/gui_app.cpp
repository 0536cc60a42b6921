#include "gui_app.h"

#include <wx/app.h>
#include <wx/init.h>

namespace qvxtest
{
namespace
{
class GuiAppEnvironment : public testing::Environment
{
public:
    void TearDown() override
    {
        wxTheApp->OnExit();
        wxEntryCleanup();
    }
};
} // namespace

bool StartGuiApp()
{
    static const bool started = []
    {
        static int argc = 1;
        static wxChar name[] = L"qvx-test";
        static wxChar* argv[] = {name, nullptr};
        // Without an application of its own a test program would get wx's console stand-in.
        if (!wxAppConsole::GetInstance())
            wxApp::SetInstance(new wxApp);
        if (!wxEntryStart(argc, argv))
            return false;
        if (!wxTheApp->CallOnInit())
        {
            wxEntryCleanup();
            return false;
        }
        // Environments added while the tests run are still torn down after the last one.
        testing::AddGlobalTestEnvironment(new GuiAppEnvironment);
        return true;
    }();
    return started;
}

void GuiTest::SetUp()
{
    ASSERT_TRUE(StartGuiApp()) << "no display: window tests run under the test command's Xvfb";
    m_frame = new wxFrame(nullptr, wxID_ANY, L"Test");
    m_frame->Show();
}

void GuiTest::TearDown()
{
    if (!m_frame)
        return;
    m_frame->Destroy();
    wxTheApp->ProcessIdle(); // deletes the frame now, not after the next test
}
} // namespace qvxtest

#pragma once
// Window tests: the process's one wxApp, started on the display named by DISPLAY (the test command
// starts Xvfb) the first time a test asks, and ended after the last test.

#include <gtest/gtest.h>
#include <wx/frame.h>

namespace qvxtest
{
// Starts the application once; later calls only report whether that worked. A test that wants an
// application class of its own installs it with wxApp::SetInstance before the first call.
bool StartGuiApp();

// A fixture with a started application and a shown top-level frame to parent the windows under
// test; the frame is destroyed after each test.
class GuiTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    wxFrame* m_frame = nullptr;
};
} // namespace qvxtest

#include "apptesting.h"

#include "shell/consolebar.h"
#include "shell/mainframe.h"

#include "velkit/core/vmakros.h"

#include "support/gui_app.h"
#include "support/sandbox.h"

#include <filesystem>
#include <fstream>

namespace qvxtest
{
namespace
{
StartRecord g_record;

class RecordingFrame : public CMainFrame
{
public:
    RecordingFrame()
    {
        BindMessage(WM_REPORT,
                    [](std::uintptr_t, std::intptr_t lParam)
                    {
                        g_record.reports.push_back(*reinterpret_cast<const CVReport*>(lParam));
                        return std::intptr_t(0);
                    });
    }

protected:
    bool OnCreateFrame() override
    {
        g_record.loginTimeoutAtFrame = CQorvexApp::Get()->m_Options.LogInOut.LoginTimeout;
        return CMainFrame::OnCreateFrame();
    }
};

class TestQorvexApp : public CQorvexApp
{
protected:
    CMainFrame* CreateMainFrame() override { return new RecordingFrame; }
};

// The configuration the start finds in its default folder: options with a login time-out of 7, the
// leftover of a killed save and a file of the person's own.
void PrepareConfiguration()
{
    const std::filesystem::path folder = GetSandbox().configHome / "QVX";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / ABANDONED_SAVE) << "<qvx.config><options>";
    std::ofstream(folder / PERSONS_FILE) << "<qvx.config/>";
    KT::MAKROS::DeclareMakro(L".ConfigDir", wxString(folder.string()));
    COptionsManager options;
    options.LogInOut.LoginTimeout = PREPARED_LOGIN_TIMEOUT;
    options.Console.AutoShowGlobal = 1;
    options.SaveAll();
    KT::MAKROS::DeleteMakro(L".ConfigDir");
}
} // namespace

CQorvexApp& StartQorvexApp()
{
    if (!wxTheApp)
    {
        PrepareConfiguration();
        InitGui([]() -> wxAppConsole* { return new TestQorvexApp; });
        if (auto* frame = dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow()))
            g_record.logShownAfterStart = frame->IsPaneShown(frame->GetConsoleBar());
    }
    auto* app = CQorvexApp::Get();
    if (!app)
        throw std::logic_error("the test process runs another application");
    return *app;
}

const StartRecord& GetStartRecord()
{
    return g_record;
}

namespace
{
// The application starts before the first test of the program, whatever test that is.
struct StartFirst : testing::Environment
{
    void SetUp() override { StartQorvexApp(); }
};
const auto* const g_startFirst = testing::AddGlobalTestEnvironment(new StartFirst);
} // namespace
} // namespace qvxtest

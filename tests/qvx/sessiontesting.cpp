#include "sessiontesting.h"

#include "shell/mainframe.h"
#include "shell/qorvexapp.h"

#include "platform/windowids.h"

#include "support/sandbox.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/splash.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace qvxtest
{
namespace
{
wxWeakRef<wxWindow> g_mainFrame;

// A failed wx assertion is written to the error output, never shown in a dialog that waits.
void PrintAssertion(const wxString& file, int line, const wxString& function, const wxString& condition,
                    const wxString& message)
{
    std::fprintf(stderr, "%s\n",
                 wxString::Format(L"wx assertion \"%s\" failed in %s (%s:%d): %s", condition, function, file,
                                  line, message)
                     .utf8_str()
                     .data());
}

// The process's error output passes through a pipe: a thread copies it to where it went before
// and keeps the lines the toolkit complains in.
class ErrorOutputWatch
{
public:
    ~ErrorOutputWatch() { Stop(); }
    void Start()
    {
        int ends[2];
        if (m_reader.joinable() || pipe(ends) != 0)
            return;
        std::fflush(stderr);
        m_original = dup(2);
        dup2(ends[1], 2);
        close(ends[1]);
        m_reader = std::thread([this, from = ends[0]] { Copy(from); });
    }
    void Stop()
    {
        if (!m_reader.joinable())
            return;
        std::fflush(stderr);
        dup2(m_original, 2); // the pipe's last writer is gone: the thread reads its end
        close(m_original);
        m_reader.join();
    }
    std::vector<std::string> Complaints() const
    {
        std::vector<std::string> complaints;
        std::istringstream lines(m_text);
        for (std::string line; std::getline(lines, line);)
            if (line.find("CRITICAL") != std::string::npos || line.find("WARNING") != std::string::npos ||
                line.find("assertion") != std::string::npos)
                complaints.push_back(line);
        return complaints;
    }

private:
    void Copy(int from)
    {
        char buffer[4096];
        for (ssize_t got; (got = read(from, buffer, sizeof buffer)) > 0;)
        {
            m_text.append(buffer, size_t(got));
            [[maybe_unused]] const ssize_t written = write(m_original, buffer, size_t(got));
        }
        close(from);
    }

    int m_original = -1;
    std::thread m_reader;
    std::string m_text; // the thread's until it is joined
};

ErrorOutputWatch g_errorOutput;

std::filesystem::path ScreensFolder()
{
    return QVX_SCREENS_DIR;
}
} // namespace

CQorvexApp& StartProgram()
{
    if (wxTheApp)
        throw std::logic_error("the program runs already");
    // The program's own name and nothing else on its command line.
    static char name[] = "qvx";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    wxSetAssertHandler(PrintAssertion);
    auto* app = new CQorvexApp;
    wxApp::SetInstance(app);
    // What the toolkit logs goes to stderr, never into a dialog that waits for a person.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    if (!wxEntryStart(argc, argv))
        throw std::runtime_error("wxWidgets could not start (is DISPLAY set?)");
    if (!app->CallOnInit())
        throw std::runtime_error("the program's start-up failed");
    // A click on the splash screen takes it away.
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* splash = dynamic_cast<wxSplashScreen*>(window))
            splash->Close(true);
    g_mainFrame = &MainFrame();
    WaitUntil([] { return MainFrame().IsShownOnScreen(); });
    LetRun(200);
    return *app;
}

bool EndProgram()
{
    const bool gone = WaitUntil([] { return !g_mainFrame; });
    if (!gone)
        return false;
    // What the end of the main loop runs: the application's exit, then the toolkit's clean-up,
    // which deletes the application object.
    wxTheApp->OnExit();
    wxEntryCleanup();
    return true;
}

CMainFrame& MainFrame()
{
    auto* frame = dynamic_cast<CMainFrame*>(g_mainFrame ? g_mainFrame.get()
                                            : wxTheApp  ? wxTheApp->GetTopWindow()
                                                        : nullptr);
    if (!frame)
        throw std::logic_error("no main frame");
    return *frame;
}

bool ClickMenu(unsigned command)
{
    const int id = platform::WindowId(int(command));
    wxMenuBar* menuBar = MainFrame().GetMenuBar();
    wxMenu* menu = nullptr;
    wxMenuItem* item = menuBar ? menuBar->FindItem(id, &menu) : nullptr;
    if (!item || !menu)
        return false;
    // The menus update when they open.
    menuBar->UpdateMenus();
    if (!item->IsEnabled())
        return false;
    menu->SendEvent(id, item->IsCheckable() ? int(!item->IsChecked()) : -1);
    return true;
}

PopupChoice::PopupChoice(wxWindow& window, std::vector<int> keys) : m_window(window), m_keys(std::move(keys))
{
    m_window.Bind(wxEVT_MENU_OPEN, &PopupChoice::OnOpen, this);
    m_timer.Bind(wxEVT_TIMER,
                 [this](wxTimerEvent&)
                 {
                     wxUIActionSimulator keyboard;
                     for (int key : m_keys)
                     {
                         keyboard.Char(key);
                         wxMilliSleep(30);
                     }
                     m_keys.clear();
                 });
}

PopupChoice::~PopupChoice()
{
    m_window.Unbind(wxEVT_MENU_OPEN, &PopupChoice::OnOpen, this);
}

void PopupChoice::OnOpen(wxMenuEvent& event)
{
    event.Skip();
    // A submenu announces itself too: the first menu is the popup. The keys wait until it is up.
    if (!m_opened)
        m_timer.StartOnce(150);
    m_opened = true;
}

void RightClickAt(const wxPoint& point)
{
    MainFrame().Raise();
    LetRun();
    wxUIActionSimulator mouse;
    mouse.MouseMove(point);
    LetRun();
    mouse.MouseClick(wxMOUSE_BTN_RIGHT);
}

bool WaitUntil(const std::function<bool()>& done, int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > end)
            return done();
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
        wxMilliSleep(10);
    }
    return true;
}

void LetRun(int milliseconds)
{
    WaitUntil([] { return false; }, milliseconds);
}

void ClearScreenshots()
{
    std::error_code ignored;
    std::filesystem::remove_all(ScreensFolder(), ignored);
    std::filesystem::create_directories(ScreensFolder());
}

void Screenshot(const std::string& name)
{
    LetRun(100); // let the windows paint
    wxRect area;
    for (wxWindow* window : wxTopLevelWindows)
        if (window->IsShownOnScreen())
            area.Union(window->GetScreenRect());
    area.Intersect(wxDisplay().GetGeometry());
    if (area.IsEmpty())
        return;
    // Numbered on from the screens there, also those of an earlier process of the same session.
    const auto taken = std::distance(std::filesystem::directory_iterator(ScreensFolder()), {});
    const std::filesystem::path file =
        ScreensFolder() / (wxString::Format(L"%02d-", int(taken) + 1).ToStdString() + name + ".png");
    const std::string command =
        "import -silent -window root -crop " +
        wxString::Format(L"%dx%d+%d+%d", area.width, area.height, area.x, area.y).ToStdString() + " '" +
        file.string() + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "no screenshot %s\n", file.c_str());
}

void WatchToolkitComplaints()
{
    g_errorOutput.Start();
}

int RunTestInChildProcess(const std::string& test, int seconds)
{
    const std::string filter = "--gtest_filter=" + test;
    char* argv[] = {const_cast<char*>("/proc/self/exe"), const_cast<char*>(filter.c_str()), nullptr};
    setenv(SHARED_SANDBOX_VARIABLE, GetSandbox().root.c_str(), 1);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], nullptr, nullptr, argv, environ);
    unsetenv(SHARED_SANDBOX_VARIABLE);
    if (spawned != 0)
        return -1;
    int status = 0;
    for (int waited = 0; waited < seconds * 10; ++waited)
    {
        if (waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        wxMilliSleep(100);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return -1;
}

std::vector<std::string> Complaints()
{
    g_errorOutput.Stop();
    return g_errorOutput.Complaints();
}
} // namespace qvxtest

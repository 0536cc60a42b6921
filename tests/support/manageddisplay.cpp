/*
 * Gives a test process an Xvfb display with openbox on it, or runs one test again in a process
 * that has one. The constructor starts the server, reads the display number it chose from a pipe,
 * points DISPLAY at it and waits for the manager; the destructor ends both and sets the earlier
 * name again. g_processDisplay holds the display for the whole process, and UnderWindowManager
 * reads it to decide whether the test goes on here or in a child started with the variable set.
 */
#include "manageddisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace qvxtest
{
namespace
{
using namespace std::chrono_literals;

pid_t Spawn(std::vector<const char*> arguments)
{
    std::vector<char*> argv;
    for (const char* argument : arguments)
        argv.push_back(const_cast<char*>(argument));
    argv.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : 0;
}

std::unique_ptr<ManagedDisplay> g_processDisplay;
} // namespace

ManagedDisplay::ManagedDisplay()
{
    int numberPipe[2];
    if (pipe(numberPipe) != 0)
        return;
    const std::string fd = std::to_string(numberPipe[1]);
    m_server = Spawn({"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    // The parent's write end must be closed before the read: while it is open, a server that dies
    // without a number would never bring the end of the pipe, and read would block for good.
    close(numberPipe[1]);
    std::string number;
    char digit = 0;
    // The server writes its number and a newline, so "99\n" gives the name ":99".
    while (m_server != 0 && read(numberPipe[0], &digit, 1) == 1 && digit != '\n')
        number += digit;
    close(numberPipe[0]);
    if (number.empty())
        return;
    m_name = ":" + number;
    const char* shared = std::getenv("DISPLAY");
    m_shared = shared ? shared : "";
    setenv("DISPLAY", m_name.c_str(), 1);
    m_manager = Spawn({"openbox"});
    // The manager is at work once it names its check window on the root window.
    const std::string check = "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'";
    for (auto waited = 0ms; waited < 20s && !m_managed; waited += 100ms)
    {
        m_managed = std::system(check.c_str()) == 0;
        if (!m_managed)
            std::this_thread::sleep_for(100ms);
    }
}

ManagedDisplay::~ManagedDisplay()
{
    // The manager goes first because it is a client of the server; waitpid reaps each child.
    for (const pid_t pid : {m_manager, m_server})
    {
        if (pid == 0)
            continue;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    if (!m_name.empty())
        setenv("DISPLAY", m_shared.c_str(), 1);
}

void StartManagedDisplayWhenAsked()
{
    const char* asked = std::getenv(MANAGED_DISPLAY_VARIABLE);
    if (asked && *asked)
        g_processDisplay = std::make_unique<ManagedDisplay>();
}

void StopManagedDisplay()
{
    g_processDisplay.reset();
}

bool UnderWindowManager()
{
    if (g_processDisplay)
    {
        EXPECT_TRUE(g_processDisplay->IsManaged()) << "no window manager on a display of the test's own";
        return g_processDisplay->IsManaged();
    }
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    const std::string command = std::string(MANAGED_DISPLAY_VARIABLE) + "=1 " +
                                std::filesystem::read_symlink("/proc/self/exe").string() +
                                " --gtest_filter=" + test.test_suite_name() + "." + test.name() + " 2>&1";
    std::string output;
    // Stays -1 when popen fails, which WIFEXITED does not take for a normal exit, so the check
    // below fails.
    int status = -1;
    if (FILE* child = popen(command.c_str(), "r"))
    {
        char line[512];
        while (std::fgets(line, sizeof line, child))
            output += line;
        status = pclose(child);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "under a window manager, in a process of its own:\n"
        << output;
    return false;
}
} // namespace qvxtest

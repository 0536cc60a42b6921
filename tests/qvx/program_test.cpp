// The real program under the test display: it starts, shows its main window and ends cleanly when
// asked to end.

#include <gtest/gtest.h>

#include <wx/string.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace
{
using namespace std::chrono_literals;

bool MainWindowShown()
{
    FILE* tree = popen("xwininfo -root -tree 2>/dev/null", "r");
    if (!tree)
        return false;
    std::string text;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, tree))
        text += buffer;
    pclose(tree);
    return text.find("\"Qorvex (64 bit)\"") != std::string::npos;
}

struct ProgramRun
{
    bool shown = false;
    int status = -1;
    std::string errors;
};

// Starts the program, waits for its main window, asks it to end and waits for its exit.
ProgramRun StartAndEnd(const std::vector<const char*>& arguments)
{
    ProgramRun run;
    const std::string errorFile = testing::TempDir() + "qvx-stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // posix_spawn takes the words as char* but leaves them unchanged.
    std::vector<char*> argv{const_cast<char*>(QVX_PROGRAM)};
    for (const char* argument : arguments)
        argv.push_back(const_cast<char*>(argument));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, QVX_PROGRAM, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;

    for (auto waited = 0ms; waited < 30s && !run.shown; waited += 100ms)
    {
        std::this_thread::sleep_for(100ms);
        run.shown = MainWindowShown();
    }
    kill(pid, SIGTERM);
    for (auto waited = 0ms; waited < 30s; waited += 50ms)
    {
        if (waitpid(pid, &run.status, WNOHANG) == pid)
            break;
        std::this_thread::sleep_for(50ms);
    }
    if (waitpid(pid, nullptr, WNOHANG) == 0)
    {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    std::ifstream errors(errorFile);
    std::stringstream text;
    text << errors.rdbuf();
    run.errors = text.str();
    return run;
}
} // namespace

TEST(Program, StartsAndEndsCleanly)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the gui tests need a display";
    const std::vector<const char*> cases[] = {{}, {"-new"}, {"-noregistry", "-new"}};
    for (const std::vector<const char*>& arguments : cases)
    {
        SCOPED_TRACE(arguments.empty() ? "no arguments" : arguments.front());
        const ProgramRun run = StartAndEnd(arguments);
        EXPECT_TRUE(run.shown) << "no main window";
        ASSERT_TRUE(WIFEXITED(run.status)) << "ended by a signal or did not end";
        EXPECT_EQ(WEXITSTATUS(run.status), 0);
        EXPECT_EQ(run.errors.find("CRITICAL"), std::string::npos) << run.errors;
        EXPECT_EQ(run.errors.find("WARNING"), std::string::npos) << run.errors;
        EXPECT_EQ(run.errors.find("assert"), std::string::npos) << run.errors;
    }
}

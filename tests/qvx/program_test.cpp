// The real program under the test display: it starts, shows its main window and ends cleanly when
// asked to end, saving what it keeps; its install step makes the desktop know the script types.

#include "velkit/core/vregistershelltype.h"

#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <wx/string.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

const std::string ERROR_FILE = testing::TempDir() + "qvx-stderr.txt";

// Starts the program with its standard error in ERROR_FILE; 0 when it could not start.
pid_t Start(const std::vector<const char*>& arguments)
{
    const std::string& errorFile = ERROR_FILE;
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
    return spawned == 0 ? pid : 0;
}

// Waits up to `limit` for the program's exit; a program still running then is killed and the run
// keeps status -1.
void AwaitEnd(pid_t pid, std::chrono::milliseconds limit, ProgramRun& run)
{
    for (auto waited = 0ms; waited < limit; waited += 50ms)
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
    std::ifstream errors(ERROR_FILE);
    std::stringstream text;
    text << errors.rdbuf();
    run.errors = text.str();
}

// Starts the program, waits for its main window, asks it to end and waits for its exit.
ProgramRun StartAndEnd(const std::vector<const char*>& arguments)
{
    ProgramRun run;
    const pid_t pid = Start(arguments);
    if (pid == 0)
        return run;
    for (auto waited = 0ms; waited < 30s && !run.shown; waited += 100ms)
    {
        std::this_thread::sleep_for(100ms);
        run.shown = MainWindowShown();
    }
    kill(pid, SIGTERM);
    AwaitEnd(pid, 30s, run);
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

namespace
{
namespace fs = std::filesystem;

std::string ReadText(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

fs::path UserMimePackage(const char* stem)
{
    return qvxtest::GetSandbox().dataHome / "mime" / "packages" / (std::string("qorvex-") + stem + ".xml");
}
} // namespace

TEST(Program, EndsWithConnectionsAndOptionsSaved)
{
    const fs::path config = qvxtest::GetSandbox().configHome / "QVX" / "qvx.config";
    fs::remove(config);
    const ProgramRun run = StartAndEnd({});
    ASSERT_TRUE(run.shown);
    ASSERT_TRUE(WIFEXITED(run.status));
    const std::string text = ReadText(config);
    EXPECT_NE(text.find("<connections"), std::string::npos) << text;
    EXPECT_NE(text.find("<options"), std::string::npos) << text;
    const std::string profile = ReadText(qvxtest::GetSandbox().configHome / "qorvex" / "profile.ini");
    EXPECT_NE(profile.find("ConfigDir="), std::string::npos) << profile;
}

TEST(Program, InstallKnowsTheScriptTypesSoAStartRegistersNothing)
{
    const fs::path prefix = qvxtest::GetSandbox().root / "prefix";
    const std::string install = std::string("'" QVX_CMAKE "' --install '" QVX_BINARY_DIR "' --prefix '") +
                                prefix.string() + "' >/dev/null";
    ASSERT_EQ(std::system(install.c_str()), 0);
    const fs::path desktop = prefix / "share" / "applications" / "qorvex.desktop";
    ASSERT_TRUE(fs::exists(desktop));
    EXPECT_EQ(std::system(("desktop-file-validate '" + desktop.string() + "'").c_str()), 0);
    EXPECT_NE(ReadText(desktop).find("Exec=\"" + (prefix / "bin" / "qvx").string() + "\" -new"),
              std::string::npos);
    EXPECT_TRUE(fs::exists(prefix / "share" / "mime" / "mime.cache")); // the database was refreshed
    EXPECT_TRUE(fs::exists(prefix / "bin" / "qvx"));

    const char* before = std::getenv("XDG_DATA_DIRS");
    const std::string saved = before ? before : "";
    setenv("XDG_DATA_DIRS", (prefix / "share").c_str(), 1);
    CVRegisterShellType shellType;
    EXPECT_TRUE(shellType.IsRegistered(L".qsl"));
    EXPECT_TRUE(shellType.IsRegistered(L".qvxql"));
    fs::remove(UserMimePackage("qsl"));
    fs::remove(UserMimePackage("qvxql"));
    EXPECT_TRUE(StartAndEnd({}).shown);
    EXPECT_FALSE(fs::exists(UserMimePackage("qsl")));
    EXPECT_FALSE(fs::exists(UserMimePackage("qvxql")));

    // Without an install the first start registers both types for the user.
    setenv("XDG_DATA_DIRS", (qvxtest::GetSandbox().root / "nothing-installed").c_str(), 1);
    EXPECT_TRUE(StartAndEnd({}).shown);
    EXPECT_TRUE(fs::exists(UserMimePackage("qsl")));
    EXPECT_TRUE(fs::exists(UserMimePackage("qvxql")));
    if (before)
        setenv("XDG_DATA_DIRS", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_DIRS");
}

// A script started from the command line exports through the text export plug-in and ends the program.
TEST(Program, AutostartScriptExportsThroughThePluginAndEndsTheProgram)
{
    const fs::path folder = qvxtest::GetSandbox().root / "autostart";
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "qvx.config")
        << "<qvx.config><plugins><plugin name=\"veldump\" file=\"" QVX_VELDUMP_PLUGIN "\" activated=\"1\"/>"
           "</plugins></qvx.config>";
    const fs::path exported = folder / "export.txt";
    const fs::path script = folder / "export.qsl";
    std::ofstream(script)
        << "CONNECT USER_DSN " << qvxtest::SQLITE_DSN << ";\n"
        << "TEXTEXPORT FILENAME " << exported.string() << ";\n"
        << "TEXTEXPORT COLNAMES ON;\nTEXTEXPORT ON;\n"
           "SELECT 1 AS n, NULL AS missing, '' AS empty, 'say \"hi\"' AS quote, 'Grüße' AS umlaut\n"
           "UNION ALL SELECT 2, 'plain', 'x y', '\"', 'ÄÖÜ';\n"
           "EXIT SHUTDOWN;\n";

    ProgramRun run;
    const pid_t pid = Start({"-autostart", "-cd", folder.c_str(), script.c_str()});
    ASSERT_NE(pid, 0);
    AwaitEnd(pid, 60s, run);
    ASSERT_TRUE(WIFEXITED(run.status)) << "ended by a signal or did not end by itself\n" << run.errors;
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.errors;
    EXPECT_EQ(ReadText(exported), ReadText(QVX_TEST_DATA_DIR "/autostart-export.txt"));
}

// The real program under the test display: it starts, shows its main window and ends cleanly when
// asked to end, saving what it keeps; its install step makes the desktop know the script types.

#include "velkit/core/vregistershelltype.h"

#include "support/manageddisplay.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <wx/string.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
using namespace std::chrono_literals;

// Whether the program started as `pid` shows its main window. Other window tests share the
// display and show windows of the same title, so the window is looked up by its process.
bool MainWindowShown(pid_t pid)
{
    const std::string command = "xdotool search --all --onlyvisible --pid " + std::to_string(pid) +
                                " --name '^Qorvex \\(64 bit\\)$' 2>/dev/null";
    FILE* found = popen(command.c_str(), "r");
    if (!found)
        return false;
    char line[64];
    const bool any = std::fgets(line, sizeof line, found) != nullptr;
    pclose(found);
    return any;
}

struct ProgramRun
{
    bool shown = false;
    int status = -1;
    std::string errors;
    std::string mappedFiles; // the program's memory map once its window showed
};

const std::string ERROR_FILE = testing::TempDir() + "qvx-stderr.txt";

// Starts the program with its standard error in ERROR_FILE; 0 when it could not start.
pid_t Start(const std::vector<const char*>& arguments, const char* program = QVX_PROGRAM)
{
    const std::string& errorFile = ERROR_FILE;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // posix_spawn takes the words as char* but leaves them unchanged.
    std::vector<char*> argv{const_cast<char*>(program)};
    for (const char* argument : arguments)
        argv.push_back(const_cast<char*>(argument));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv.data(), environ);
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

// A first start registers the script types and leaves the desktop's MIME database being rebuilt
// in the background; a next start that reads it half written cannot tell its icons' image types.
void AwaitDesktopDatabaseUpdates()
{
    const std::string command = "pgrep -f 'update-(mime|desktop)-database " +
                                qvxtest::GetSandbox().dataHome.string() + "' >/dev/null";
    for (auto waited = 0ms; waited < 30s && std::system(command.c_str()) == 0; waited += 50ms)
        std::this_thread::sleep_for(50ms);
}

// Starts the program, waits for its main window, asks it to end and waits for its exit.
ProgramRun StartAndEnd(const std::vector<const char*>& arguments, const char* program = QVX_PROGRAM)
{
    ProgramRun run;
    const pid_t pid = Start(arguments, program);
    if (pid == 0)
        return run;
    for (auto waited = 0ms; waited < 30s && !run.shown; waited += 100ms)
    {
        std::this_thread::sleep_for(100ms);
        run.shown = MainWindowShown(pid);
    }
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    run.mappedFiles.assign(std::istreambuf_iterator<char>(maps), {});
    kill(pid, SIGTERM);
    AwaitEnd(pid, 30s, run);
    AwaitDesktopDatabaseUpdates();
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

namespace
{
// A new configuration folder of that name in the sandbox, its configuration naming the text export
// plug-in of the build.
fs::path FolderWithExportPlugin(const char* name)
{
    const fs::path folder = qvxtest::GetSandbox().root / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "qvx.config")
        << "<qvx.config><plugins><plugin name=\"veldump\" file=\"" QVX_VELDUMP_PLUGIN "\" activated=\"1\"/>"
           "</plugins></qvx.config>";
    return folder;
}

// Runs a script that exports through the text export plug-in and ends the program with its
// -autostart switch, configuration folder `folder`; answers the exported text.
std::string RunExportScript(const fs::path& folder, const char* program = QVX_PROGRAM)
{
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
    const pid_t pid = Start({"-autostart", "-cd", folder.c_str(), script.c_str()}, program);
    EXPECT_NE(pid, 0);
    if (pid == 0)
        return {};
    AwaitEnd(pid, 60s, run);
    EXPECT_TRUE(WIFEXITED(run.status)) << "ended by a signal or did not end by itself\n" << run.errors;
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.errors;
    return ReadText(exported);
}
} // namespace

// Installed into a prefix, the program finds its libraries and the text export plug-in there with
// no configuration, and the desktop knows its script types, so a start registers nothing.
TEST(Program, InstalledProgramFindsItsPluginAndDesktopFiles)
{
    const fs::path prefix = qvxtest::GetSandbox().root / "prefix";
    const std::string install = std::string("'" QVX_CMAKE "' --install '" QVX_BINARY_DIR "' --prefix '") +
                                prefix.string() + "' >/dev/null";
    ASSERT_EQ(std::system(install.c_str()), 0);
    const fs::path program = prefix / "bin" / "qvx";
    const fs::path libraries = prefix / "lib" / "qorvex";
    ASSERT_TRUE(fs::exists(program));
    EXPECT_TRUE(fs::exists(libraries / "veldump.so"));
    const fs::path desktop = prefix / "share" / "applications" / "qorvex.desktop";
    ASSERT_TRUE(fs::exists(desktop));
    EXPECT_EQ(std::system(("desktop-file-validate '" + desktop.string() + "'").c_str()), 0);
    const std::string entry = ReadText(desktop);
    EXPECT_NE(entry.find("Exec=\"" + program.string() + "\" -new"), std::string::npos);
    EXPECT_NE(entry.find("\nIcon=qorvex\n"), std::string::npos);
    EXPECT_TRUE(fs::exists(prefix / "share" / "icons" / "hicolor" / "scalable" / "apps" / "qorvex.svg"));
    EXPECT_TRUE(fs::exists(prefix / "share" / "mime" / "mime.cache")); // the database was refreshed

    const char* before = std::getenv("XDG_DATA_DIRS");
    const std::string saved = before ? before : "";
    setenv("XDG_DATA_DIRS", (prefix / "share").c_str(), 1);
    CVRegisterShellType shellType;
    EXPECT_TRUE(shellType.IsRegistered(L".qsl"));
    EXPECT_TRUE(shellType.IsRegistered(L".qvxql"));
    fs::remove(UserMimePackage("qsl"));
    fs::remove(UserMimePackage("qvxql"));
    // A first start: no configuration names a plug-in, the one installed beside the libraries loads.
    fs::remove(qvxtest::GetSandbox().configHome / "QVX" / "qvx.config");
    const ProgramRun run = StartAndEnd({}, program.c_str());
    EXPECT_TRUE(run.shown);
    EXPECT_NE(run.mappedFiles.find((libraries / "veldump.so").string()), std::string::npos)
        << run.mappedFiles;
    EXPECT_NE(run.mappedFiles.find((libraries / "libvelkit.so").string()), std::string::npos);
    EXPECT_EQ(run.mappedFiles.find(QVX_BINARY_DIR "/"), std::string::npos) << "nothing from the build";
    EXPECT_FALSE(fs::exists(UserMimePackage("qsl")));
    EXPECT_FALSE(fs::exists(UserMimePackage("qvxql")));

    const fs::path folder = qvxtest::GetSandbox().root / "installed-autostart";
    fs::create_directories(folder);
    EXPECT_EQ(RunExportScript(folder, program.c_str()), ReadText(QVX_TEST_DATA_DIR "/autostart-export.txt"));

    // Without an install the first start registers both types for the user, in one go: two
    // database refreshes at once would fail on each other's files.
    setenv("XDG_DATA_DIRS", (qvxtest::GetSandbox().root / "nothing-installed").c_str(), 1);
    const ProgramRun uninstalled = StartAndEnd({});
    EXPECT_TRUE(uninstalled.shown);
    EXPECT_TRUE(fs::exists(UserMimePackage("qsl")));
    EXPECT_TRUE(fs::exists(UserMimePackage("qvxql")));
    EXPECT_EQ(uninstalled.errors.find("Failed to rename"), std::string::npos) << uninstalled.errors;
    if (before)
        setenv("XDG_DATA_DIRS", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_DIRS");
}

// A script started from the command line exports through the configured text export plug-in and
// ends the program.
TEST(Program, AutostartScriptExportsThroughThePluginAndEndsTheProgram)
{
    EXPECT_EQ(RunExportScript(FolderWithExportPlugin("autostart")),
              ReadText(QVX_TEST_DATA_DIR "/autostart-export.txt"));
}

// Under a German desktop the numbers the program writes keep their form: a decimal point in the
// text export of REAL and DOUBLE columns, and no grouping in the numbers of the configuration.
TEST(Program, NumbersKeepTheirPointUnderAGermanLocale)
{
    const fs::path folder = FolderWithExportPlugin("german");
    const fs::path exported = folder / "numbers.csv";
    const fs::path script = folder / "numbers.qsl";
    std::ofstream(script) << "CONNECT USER_DSN " << qvxtest::SQLITE_DSN << ";\n"
                          << "DROP TABLE IF EXISTS german_numbers;\n"
                             "CREATE TABLE german_numbers (r REAL, d DOUBLE);\n"
                             "INSERT INTO german_numbers VALUES (1.5, 2.25), (-0.125, 1234567.5);\n"
                             "TEXTEXPORT FILENAME "
                          << exported.string()
                          << ";\nTEXTEXPORT ON;\n"
                             "SELECT r, d, r * 2 AS doubled FROM german_numbers;\n"
                             "EXIT SHUTDOWN;\n";
    const char* before = std::getenv("LC_ALL");
    const std::string saved = before ? before : "";
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    ProgramRun run;
    const pid_t pid = Start({"-autostart", "-cd", folder.c_str(), script.c_str()});
    if (pid != 0)
        AwaitEnd(pid, 60s, run);
    if (before)
        setenv("LC_ALL", saved.c_str(), 1);
    else
        unsetenv("LC_ALL");
    ASSERT_NE(pid, 0);
    ASSERT_TRUE(WIFEXITED(run.status)) << "ended by a signal or did not end by itself\n" << run.errors;
    EXPECT_EQ(run.errors.find("locale"), std::string::npos) << run.errors;

    EXPECT_EQ(ReadText(exported), "r;d;doubled\r\n1.5;2.25;3.0\r\n-0.125;1234567.5;-0.25\r\n");
    const std::string config = ReadText(folder / "qvx.config");
    for (const char* number : {"LoginTimeout=\"15\"", "ColorBKG1=\"16763080\"", "ColorNULL=\"9868950\""})
        EXPECT_NE(config.find(number), std::string::npos) << number << "\n" << config;
}

// The configuration folder is used as given, also when its name holds a macro's key: the start
// cleans up there, the configuration is written there and a script's "$(.ConfigDir)" names it,
// while a folder of the expanded name beside it stays untouched.
TEST(Program, AConfigurationFolderNamedLikeAMacroIsUsedAsGiven)
{
    const fs::path root = qvxtest::GetSandbox().root;
    const std::time_t now = std::time(nullptr);
    const fs::path given = root / "cfg$(.Year)x";
    const fs::path expanded = root / ("cfg" + std::to_string(1900 + std::localtime(&now)->tm_year) + "x");
    const char* killedSave = ".qvx.config.qvx-save-k1ll3d";
    for (const fs::path& folder : {given, expanded})
    {
        fs::create_directories(folder);
        std::ofstream(folder / killedSave) << "<qvx.config><options>";
    }
    const fs::path script = root / "configdir.qsl";
    std::ofstream(script) << "OPEN FILE \"$(.ConfigDir)/out.txt\";\n"
                             "WRITE FILE \"$(.ConfigDir)/out.txt\" \"da\";\n"
                             "CLOSE FILE \"$(.ConfigDir)/out.txt\";\n"
                             "EXIT SHUTDOWN;\n";
    ProgramRun run;
    const pid_t pid = Start({"-noregistry", "-autostart", "-cd", given.c_str(), script.c_str()});
    ASSERT_NE(pid, 0);
    AwaitEnd(pid, 60s, run);
    ASSERT_TRUE(WIFEXITED(run.status)) << "ended by a signal or did not end by itself\n" << run.errors;
    EXPECT_FALSE(fs::exists(given / killedSave));
    EXPECT_TRUE(fs::exists(given / "qvx.config"));
    EXPECT_EQ(ReadText(given / "out.txt"), "da");
    EXPECT_TRUE(fs::exists(expanded / killedSave));
    EXPECT_FALSE(fs::exists(expanded / "qvx.config"));
    EXPECT_FALSE(fs::exists(expanded / "out.txt"));
}

// A script's own macros over a folder named like a macro, or holding what the word splitting reads
// (braces, quotes, escapes), keep its name as given: ".WorkingDir" and a macro defined over it name
// that folder on disk and at the database, a "$!(" in the folder's name keeps its "!", the text
// export writes where its file name says, and a working folder redefined below the configuration
// folder is the real one (a script of its own: REDEFINE acts already in the check pass). Beside each
// given folder stands the one a wrong expansion or splitting would name.
TEST(Program, ScriptMacrosOverAFolderNamedLikeAMacroKeepItsName)
{
    const fs::path root = qvxtest::GetSandbox().root / "defined";
    const std::time_t now = std::time(nullptr);
    const std::string year = std::to_string(1900 + std::localtime(&now)->tm_year);
    const std::string table = "seen" + std::to_string(getpid());
    const std::string defineScript =
        "CONNECT USER_DSN " + std::string(qvxtest::SQLITE_DSN) + ";\nCREATE TABLE " + table +
        " (v TEXT);\n"
        "OPEN FILE \"$(.WorkingDir)/open.txt\";\nWRITE FILE \"$(.WorkingDir)/open.txt\" \"da\";\n"
        "CLOSE FILE \"$(.WorkingDir)/open.txt\";\n"
        "DEFINE MAKRO p \"$(.WorkingDir)/defined.txt\";\n"
        "OPEN FILE \"$(p)\";\nWRITE FILE \"$(p)\" \"da\";\nCLOSE FILE \"$(p)\";\n"
        "INSERT INTO " +
        table +
        " VALUES ('$(p)');\n"
        "TEXTEXPORT ON;\nTEXTEXPORT COLNAMES OFF;\nTEXTEXPORT FILENAME \"$(.WorkingDir)/export.csv\";\n"
        "SELECT v FROM " +
        table + ";\nDROP TABLE " + table + ";\nEXIT SHUTDOWN;\n";
    const std::string redefineScript = "REDEFINE MAKRO .WorkingDir \"$(.ConfigDir)/sub\";\n"
                                       "OPEN FILE \"$(.WorkingDir)/r.txt\";\n"
                                       "WRITE FILE \"$(.WorkingDir)/r.txt\" \"da\";\n"
                                       "CLOSE FILE \"$(.WorkingDir)/r.txt\";\nEXIT SHUTDOWN;\n";
    const struct
    {
        std::string given;
        std::string wrong;
    } cases[] = {{"c$(.Year)x", "c" + year + "x"},
                 {"c$!(.Year)x", "c$(.Year)x"},
                 {"c{1}x", "c1x"},
                 {"b\\nx", "b\nx"},
                 {"t\\\"u", "t\"u"},
                 {"q\"d", "qd"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.given);
        fs::remove_all(root);
        const fs::path given = root / c.given;
        const fs::path wrong = root / c.wrong;
        for (const fs::path& folder : {given, wrong})
            fs::create_directories(folder / "sub");
        std::ofstream(given / "qvx.config")
            << "<qvx.config><plugins><plugin name=\"veldump\" file=\"" QVX_VELDUMP_PLUGIN
               "\" activated=\"1\"/></plugins></qvx.config>";
        for (const std::string& text : {defineScript, redefineScript})
        {
            const fs::path script = root / "defined.qsl";
            std::ofstream(script) << text;
            ProgramRun run;
            const pid_t pid = Start({"-noregistry", "-autostart", "-cd", given.c_str(), script.c_str()});
            ASSERT_NE(pid, 0);
            AwaitEnd(pid, 60s, run);
            ASSERT_TRUE(WIFEXITED(run.status)) << "ended by a signal or did not end by itself\n"
                                               << run.errors;
        }
        EXPECT_EQ(ReadText(given / "open.txt"), "da");
        EXPECT_EQ(ReadText(given / "defined.txt"), "da");
        EXPECT_EQ(ReadText(given / "export.csv"), (given / "defined.txt").string() + "\r\n")
            << "the text the database got";
        EXPECT_EQ(ReadText(given / "sub" / "r.txt"), "da");
        for (const char* name : {"open.txt", "defined.txt", "export.csv", "sub/r.txt"})
            EXPECT_FALSE(fs::exists(wrong / name)) << name;
    }
    fs::remove_all(root);
}

namespace
{
struct Placement
{
    int left;
    int top;
    int width;
    int height;
    bool operator==(const Placement&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Placement& place)
{
    return out << place.left << "," << place.top << " " << place.width << "x" << place.height;
}

// The profile with its "Workspace" section replaced by one that holds only the placement.
void WritePlacement(const fs::path& profile, const Placement& place)
{
    std::istringstream lines(ReadText(profile));
    std::string text;
    bool inWorkspace = false;
    for (std::string line; std::getline(lines, line);)
    {
        if (!line.empty() && line.front() == '[')
            inWorkspace = line == "[Workspace]";
        if (!inWorkspace)
            text += line + "\n";
    }
    fs::create_directories(profile.parent_path());
    text += "[Workspace]\nLeft=" + std::to_string(place.left) + "\nTop=" + std::to_string(place.top) +
            "\nWidth=" + std::to_string(place.width) + "\nHeight=" + std::to_string(place.height) +
            "\nMaximized=0\n";
    std::ofstream(profile, std::ios::binary) << text;
}

Placement ReadPlacement(const fs::path& profile)
{
    std::istringstream lines(ReadText(profile));
    std::map<std::string, int> values;
    bool inWorkspace = false;
    for (std::string line; std::getline(lines, line);)
    {
        if (!line.empty() && line.front() == '[')
            inWorkspace = line == "[Workspace]";
        else if (const size_t equals = line.find('='); inWorkspace && equals != std::string::npos)
            values[line.substr(0, equals)] = std::atoi(line.c_str() + equals + 1);
    }
    return {values["Left"], values["Top"], values["Width"], values["Height"]};
}
} // namespace

// Under a window manager, which places a window wherever the program leaves that to it, the main
// window opens where it was last closed: a start and an end keep the profile's place, the top-left
// corner of the screen included.
TEST(Program, OpensWhereItWasLastClosedUnderAWindowManager)
{
    const fs::path profile = qvxtest::GetSandbox().configHome / "qorvex" / "profile.ini";
    qvxtest::ManagedDisplay display;
    ASSERT_TRUE(display.IsManaged()) << "no window manager on a display of the test's own";
    for (const Placement& place : {Placement{0, 0, 900, 640}, Placement{130, 90, 760, 560}})
    {
        SCOPED_TRACE(testing::Message() << "placed at " << place);
        WritePlacement(profile, place);
        ProgramRun run;
        const pid_t pid = Start({});
        ASSERT_NE(pid, 0);
        for (auto waited = 0ms; waited < 30s && !run.shown; waited += 100ms)
        {
            std::this_thread::sleep_for(100ms);
            run.shown = MainWindowShown(pid);
        }
        // The window manager has its say once the window shows.
        std::this_thread::sleep_for(1s);
        kill(pid, SIGTERM);
        AwaitEnd(pid, 30s, run);
        ASSERT_TRUE(run.shown);
        ASSERT_TRUE(WIFEXITED(run.status)) << run.errors;
        EXPECT_EQ(ReadPlacement(profile), place);
    }
}

// How fast qvx is usable: starts the program ten times under the display in $DISPLAY on a prepared
// profile (saved connections, options, 50 user and 20 file data sources) and measures the time from
// the start to the first idle event after the main window shows, which the program reports through
// the pipe named in QVX_READY_PIPE. The same for a bare wxWidgets program showing one frame (the
// floor). Prints both medians and their ratio. One start of each, not timed, comes first: it warms
// the caches and lets qvx register its script types.
//
// Usage: qvx_startup_bench [path of qvx] [path of the floor program]

#include "shell/optionsmanager.h"

#include "datasources/vconnections.h"

#include "velkit/core/vmakros.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int RUNS = 10;
constexpr int USER_DSNS = 50;
constexpr int FILE_DSNS = 20;
constexpr int SAVED_CONNECTIONS = 20;

void Write(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A private world like a user's: XDG folders, ODBC ini files with the data sources, and a
// configuration file with options and saved connections written by the program's own classes.
fs::path PrepareProfile()
{
    char pattern[] = "/tmp/qvx-startup-bench-XXXXXX";
    const fs::path root = mkdtemp(pattern);
    const fs::path config = root / "config";
    setenv("HOME", (root / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
    setenv("ODBCSYSINI", (root / "odbc").c_str(), 1);
    setenv("ODBCINI", (root / "odbc" / "user.ini").c_str(), 1);
    fs::create_directories(root / "home");

    const std::string database = (root / "bench.sqlite").string();
    Write(root / "odbc" / "odbcinst.ini", "[ODBC]\nFileDSNPath=" + (root / "filedsn").string() +
                                              "\n\n[SQLite3]\nDriver=" QVX_SQLITE_ODBC_DRIVER "\n");
    Write(root / "odbc" / "odbc.ini", "");
    std::string users;
    for (int index = 1; index <= USER_DSNS; ++index)
        users += "[Bench" + std::to_string(index) + "]\nDriver=SQLite3\nDatabase=" + database + "\n\n";
    Write(root / "odbc" / "user.ini", users);
    for (int index = 1; index <= FILE_DSNS; ++index)
        Write(root / "filedsn" / ("BenchFile" + std::to_string(index) + ".dsn"),
              "[ODBC]\nDRIVER=SQLite3\nDatabase=" + database + "\n");

    const fs::path configDir = config / "QVX";
    fs::create_directories(configDir);
    KT::MAKROS::DeclareMakro(L".ConfigDir", wxString(configDir.string()));
    COptionsManager options;
    options.SaveAll();
    CVConnections connections;
    for (int index = 1; index <= SAVED_CONNECTIONS; ++index)
    {
        CVConnectionInfo info(CVDSN(wxString::Format(L"Bench%d", index), CVDSN::DSN_USER));
        info.m_strUID = L"bench";
        connections.SetConnectionInfo(info);
    }
    connections.SaveConnectionInfos();
    KT::MAKROS::DeleteMakro(L".ConfigDir");
    return root;
}

// Seconds from the start to the ready line; negative when the program did not report in time.
double TimeStart(const std::string& program, const fs::path& pipe)
{
    const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    std::vector<char*> argv{const_cast<char*>(program.c_str()), nullptr};
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    double seconds = -1;
    pollfd wait{reader, POLLIN, 0};
    while (poll(&wait, 1, 30000) > 0)
    {
        char line[16];
        if (read(reader, line, sizeof line) > 0)
        {
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
            break;
        }
        if (wait.revents & POLLHUP)
            usleep(1000); // no writer yet
    }
    close(reader);
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    return seconds;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.size() % 2 ? values[values.size() / 2]
                             : (values[values.size() / 2 - 1] + values[values.size() / 2]) / 2;
}

// The median of the timed starts; negative when any start failed.
double Measure(const char* name, const std::string& program, const fs::path& pipe)
{
    TimeStart(program, pipe);
    std::vector<double> times;
    for (int run = 0; run < RUNS; ++run)
    {
        const double seconds = TimeStart(program, pipe);
        if (seconds < 0)
        {
            std::fprintf(stderr, "%s did not report ready within 30 s\n", name);
            return -1;
        }
        times.push_back(seconds);
    }
    std::printf("%-6s median %.3f s  (min %.3f, max %.3f over %d starts)\n", name, Median(times),
                *std::min_element(times.begin(), times.end()), *std::max_element(times.begin(), times.end()),
                RUNS);
    return Median(times);
}
} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("DISPLAY"))
    {
        std::fprintf(stderr, "DISPLAY is not set (start Xvfb first, see the README)\n");
        return 2;
    }
    const fs::path here = fs::canonical("/proc/self/exe").parent_path();
    const std::string qvx = argc > 1 ? argv[1] : (here / "qvx").string();
    const std::string floor = argc > 2 ? argv[2] : (here / "qvx_startup_floor").string();

    const fs::path root = PrepareProfile();
    const fs::path pipe = root / "ready";
    mkfifo(pipe.c_str(), 0600);
    setenv("QVX_READY_PIPE", pipe.c_str(), 1);

    const double program = Measure("qvx", qvx, pipe);
    const double bare = Measure("floor", floor, pipe);
    fs::remove_all(root);
    if (program < 0 || bare < 0)
        return 1;
    std::printf("ratio  %.2f  (qvx / floor; target: qvx usable within 0.5 s)\n", program / bare);
    return 0;
}

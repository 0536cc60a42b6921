// How fast the text export writes a result set: the reader benchmark's 1,000,000-row x 8-column
// table (and its first 100,000 rows; SQLite, then PostgreSQL when a server is named) exported as
// ";"-separated text
//   (1) by the whole program: qvx -autostart on a script that connects, switches the text export
//       on and selects the table, ending the program; the SELECT timed by the script itself
//       ($(.RunningTime) written before and after it), the program as a process, with its peak
//       resident memory,
//   (1a) by veldump.so's observer behind CVRecordsetReader::Read in this process, loaded through
//       the plug-in kernel,
//   (2) by a bare ODBC loop over bound column arrays writing the same text by the same rules (every
//       file must equal this one),
//   (3) by unixODBC's isql in batch mode, when it is installed,
// and prints seconds (wall and processor), ratios and resident memory. The program needs a display: the one DISPLAY
// names, else a private Xvfb this benchmark starts.

#include "benchtable.h"
#include "platform/odbctext.h"
#include "veldump/textexportfile.h"
#include "velkit/core/vpluginkernel.h"
#include "velkit/core/vrecordsetreader.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace
{
using namespace bench;
constexpr const char* FOLDER = "/tmp/qvx-export-bench";
// The plug-in and the bound loop take the best of this many runs; isql runs once.
constexpr int REPEATS = 3;

// A file in the benchmark's folder (a path, not string concatenation: GCC 12 warns falsely there).
std::string InFolder(const char* name)
{
    return (std::filesystem::path(FOLDER) / name).string();
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Wall time and processor time (user and system) of one run. A loaded machine stretches the first;
// the second hardly moves, but leaves out what other processes (a database server) do for the run.
struct Time
{
    double wall = 1e30;
    double cpu = 1e30;
    void KeepBest(const Time& other)
    {
        wall = std::min(wall, other.wall);
        cpu = std::min(cpu, other.cpu);
    }
};

double CpuSeconds(const rusage& usage)
{
    const auto seconds = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double OwnCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return CpuSeconds(usage);
}

// Times a run in this process from its construction.
class Stopwatch
{
public:
    Time Stop() const { return {Seconds(m_wall), OwnCpuSeconds() - m_cpu}; }

private:
    std::chrono::steady_clock::time_point m_wall = std::chrono::steady_clock::now();
    double m_cpu = OwnCpuSeconds();
};

std::string FileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

wxString Query(int rows)
{
    return rows == ROWS ? wxString(QUERY) : wxString::Format(L"%s LIMIT %d", QUERY, rows);
}

// The environment of a child process: ours with some variables replaced or added.
class ChildEnvironment
{
public:
    explicit ChildEnvironment(const std::vector<std::pair<std::string, std::string>>& changes)
    {
        for (char** entry = environ; *entry; ++entry)
        {
            const std::string text = *entry;
            const std::string name = text.substr(0, text.find('='));
            if (std::none_of(changes.begin(), changes.end(),
                             [&](const auto& change) { return change.first == name; }))
                m_texts.push_back(text);
        }
        for (const auto& [name, value] : changes)
            m_texts.push_back(name + "=" + value);
        for (std::string& text : m_texts)
            m_pointers.push_back(text.data());
        m_pointers.push_back(nullptr);
    }
    char** get() { return m_pointers.data(); }

private:
    std::vector<std::string> m_texts;
    std::vector<char*> m_pointers;
};

// Starts a program with its output and errors in `log`; throws when it cannot start.
pid_t Spawn(std::vector<std::string> words, const std::string& log, char** environment)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environment);
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        throw std::runtime_error(words[0] + " does not start");
    return child;
}

// The display the program runs on: the one DISPLAY names, else a private Xvfb on a free display
// number, ended with this object.
class Display
{
public:
    Display()
    {
        if (const char* name = std::getenv("DISPLAY"); name && *name)
        {
            m_name = name;
            return;
        }
        int pipe[2];
        if (::pipe(pipe) != 0)
            throw std::runtime_error("no pipe for Xvfb");
        ChildEnvironment environment({});
        m_server = Spawn({"/usr/bin/Xvfb", "-displayfd", std::to_string(pipe[1]), "-screen", "0",
                          "1280x1024x24", "-nolisten", "tcp"},
                         InFolder("xvfb.log"), environment.get());
        close(pipe[1]);
        char number[16] = {};
        const ssize_t length = read(pipe[0], number, sizeof number - 1);
        close(pipe[0]);
        if (length <= 0)
            throw std::runtime_error("DISPLAY is not set and Xvfb did not start: the whole program needs a "
                                     "display (see " +
                                     InFolder("xvfb.log") + ")");
        m_name = ":" + std::to_string(std::atoi(number));
        setenv("DISPLAY", m_name.c_str(), 1);
    }
    ~Display()
    {
        if (m_server)
        {
            kill(m_server, SIGTERM);
            waitpid(m_server, nullptr, 0);
        }
    }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;
    const std::string& Name() const { return m_name; }
    bool Private() const { return m_server != 0; }

private:
    std::string m_name;
    pid_t m_server = 0;
};

struct ProgramRun
{
    double select = 0; // the SELECT alone, by the script's own "$(.RunningTime)" before and after it
    double script = 0; // the script's run from its start to the end of the SELECT (connect included)
    Time process;      // start to exit
    double peak = 0;   // the process's peak resident memory, MB
};

// (1) The whole program on a script; the data source is the private one isql uses too. Its HOME and
// folders are the benchmark's own, so a person's profile stays untouched.
ProgramRun WholeProgram(int rows, const std::string& file)
{
    const std::filesystem::path folder = InFolder("program");
    std::filesystem::create_directories(folder / "home");
    const std::string config = (folder / "qvx.config").string();
    const std::string script = (folder / "export.qsl").string();
    const std::string timeFile = (folder / "time.txt").string();
    const std::string log = (folder / "qvx.log").string();
    // Written anew each run: the program saves its state into it at the end.
    std::ofstream(config) << "<qvx.config><plugins><plugin name=\"veldump\" file=\"" QVX_VELDUMP_PLUGIN
                             "\" activated=\"1\"/></plugins></qvx.config>";
    std::ofstream(script) << "BATCHMODE ON;\nGRIDVIEW OFF;\nCONNECT USER_DSN QvxExportBench;\n"
                          << "TEXTEXPORT FILENAME \"" << file << "\";\nTEXTEXPORT ON;\n"
                          << "OPEN FILE \"" << timeFile << "\";\n"
                          << "WRITE FILE \"" << timeFile << "\" \"$(.RunningTime) \";\n"
                          << Query(rows).utf8_string() << ";\n"
                          << "WRITE FILE \"" << timeFile << "\" \"$(.RunningTime)\";\n"
                          << "CLOSE FILE \"" << timeFile << "\";\nEXIT SHUTDOWN;\n";
    std::filesystem::remove(timeFile);
    std::filesystem::remove(file);
    const std::string home = (folder / "home").string();
    ChildEnvironment environment({{"HOME", home},
                                  {"XDG_CONFIG_HOME", home + "/.config"},
                                  {"XDG_DATA_HOME", home + "/.local/share"},
                                  {"XDG_CACHE_HOME", home + "/.cache"},
                                  {"XDG_STATE_HOME", home + "/.local/state"},
                                  {"GDK_BACKEND", "x11"},
                                  {"NO_AT_BRIDGE", "1"}});
    const auto start = std::chrono::steady_clock::now();
    const pid_t child =
        Spawn({QVX_PROGRAM_FILE, "-autostart", "-cd", folder.string(), script}, log, environment.get());
    int status = 0;
    rusage usage{};
    // Polled, so that a program that never ends is ended after ten minutes.
    for (;;)
    {
        const pid_t ended = wait4(child, &status, WNOHANG, &usage);
        if (ended == child)
            break;
        if (ended < 0 || Seconds(start) > 600)
        {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            throw std::runtime_error("qvx did not end by itself; see " + log);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ProgramRun run;
    run.process = {Seconds(start), CpuSeconds(usage)};
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("qvx failed; see " + log);
    run.peak = double(usage.ru_maxrss) / 1024.0;
    // Milliseconds since the run began: at the end of OPEN FILE, then at the end of the SELECT.
    double before = -1, after = -1;
    std::istringstream(FileBytes(timeFile)) >> before >> after;
    if (before < 0 || after < before)
        throw std::runtime_error("the script wrote no running times; see " + log);
    run.select = (after - before) / 1000.0;
    run.script = after / 1000.0;
    return run;
}

// (1a) The plug-in's observer as a query window has it.
Time ThroughPlugin(platform::OdbcConnection& connection, int rows, const std::string& file, double& resident)
{
    CVPluginKernel kernel;
    if (!kernel.LoadPlugin(wxString::FromUTF8(QVX_VELDUMP_PLUGIN).wc_str(), true))
        throw std::runtime_error("veldump.so does not load");
    CVPlugin* plugin = nullptr;
    CString path;
    auto position = kernel.GetFirstPluginPosition();
    kernel.GetNextPlugin(position, path, plugin);
    CVRecordsetObserver* observer = plugin->CreateObserver();
    CVRecordsetReader reader;
    reader.AddObserver(observer);
    reader.Cmd(&connection, L"TEXTEXPORT ON", 0);
    reader.Cmd(&connection, (wxString(L"TEXTEXPORT FILENAME ") + wxString::FromUTF8(file)).wc_str(), 0);
    const Stopwatch stopwatch;
    int read = 0;
    if (!reader.Read(&connection, Query(rows).wc_str(), read) || read != rows)
        throw std::runtime_error("the reader failed: " + reader.GetLastReport().m_strText.utf8_string());
    const Time time = stopwatch.Stop();
    resident = ResidentMegabytes();
    reader.RemoveObserver(observer);
    observer->Delete();
    return time;
}

// UTF-16 from the driver into wchar_t, pairs joined.
void Widen(const SQLWCHAR* text, size_t length, std::wstring& out)
{
    out.clear();
    for (size_t i = 0; i < length; ++i)
    {
        char32_t code = text[i];
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < length && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000)
            code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
        out += wchar_t(code);
    }
}

// (2) Bound column arrays of wide text, written by the export's writer.
Time BoundLoop(platform::OdbcConnection& connection, int rows, const std::string& file)
{
    constexpr SQLULEN BATCH = 1024;
    constexpr SQLLEN WIDTH = 64; // characters per cell, terminator included
    const std::wstring separator = L";";
    const std::wstring triggers = L";\n\t ";
    const Stopwatch stopwatch;
    platform::OdbcStatement statement(connection);
    const SQLHSTMT handle = statement.get();
    SQLULEN fetched = 0;
    SQLSetStmtAttr(handle, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(BATCH), 0);
    SQLSetStmtAttr(handle, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
    std::vector<SQLWCHAR> cells(size_t(COLUMNS) * BATCH * WIDTH);
    std::vector<SQLLEN> indicators(size_t(COLUMNS) * BATCH);
    for (SQLUSMALLINT column = 0; column < COLUMNS; ++column)
        platform::Check(SQLBindCol(handle, SQLUSMALLINT(column + 1), SQL_C_WCHAR,
                                   &cells[column * BATCH * WIDTH], WIDTH * sizeof(SQLWCHAR),
                                   &indicators[column * BATCH]),
                        SQL_HANDLE_STMT, handle, "SQLBindCol");
    std::vector<SQLWCHAR> query = platform::ToSqlText(Query(rows));
    platform::Check(SQLExecDirectW(handle, query.data(), SQL_NTS), SQL_HANDLE_STMT, handle, "SQLExecDirect");

    CTextExportFile out;
    wxString reason;
    if (!out.Open(file, reason))
        throw std::runtime_error(reason.utf8_string());
    std::wstring text;
    for (SQLUSMALLINT column = 1; column <= COLUMNS; ++column)
    {
        SQLWCHAR name[256];
        SQLSMALLINT length = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        SQLDescribeColW(handle, column, name, 256, &length, &type, &size, &digits, &nullable);
        if (column > 1)
            out.AppendText(separator);
        Widen(name, size_t(length), text);
        out.AppendValue(text, triggers);
    }
    out.WriteLine(L"\n", reason);
    for (;;)
    {
        const SQLRETURN rc = SQLFetch(handle);
        if (rc == SQL_NO_DATA)
            break;
        platform::Check(rc, SQL_HANDLE_STMT, handle, "SQLFetch");
        for (SQLULEN row = 0; row < fetched; ++row)
        {
            for (SQLUSMALLINT column = 0; column < COLUMNS; ++column)
            {
                if (column > 0)
                    out.AppendText(separator);
                const SQLLEN indicator = indicators[column * BATCH + row];
                if (indicator == SQL_NULL_DATA)
                    continue;
                Widen(&cells[(column * BATCH + row) * WIDTH], size_t(indicator) / sizeof(SQLWCHAR), text);
                out.AppendValue(text, triggers);
            }
            if (!out.WriteLine(L"\n", reason))
                throw std::runtime_error(reason.utf8_string());
        }
    }
    if (!out.Close(reason))
        throw std::runtime_error(reason.utf8_string());
    return stopwatch.Stop();
}

// (3) isql reading the statement from its input and writing ';'-separated rows; answers its times
// and peak resident memory in megabytes, or a negative wall time without isql.
Time Isql(int rows, const std::string& file, double& peak)
{
    const char* program = "/usr/bin/isql";
    if (access(program, X_OK) != 0)
        return {-1, -1};
    const std::string input = InFolder("isql.sql");
    std::ofstream(input) << Query(rows).utf8_string() << "\n";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> words = {"isql", "QvxExportBench", "-b", "-d;", "-c"};
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, program, &actions, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("isql does not start");
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const double seconds = Seconds(start);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("isql failed");
    peak = double(usage.ru_maxrss) / 1024.0;
    return {seconds, CpuSeconds(usage)};
}

// A private data source for isql, which takes a name rather than a connection text; readable by
// the owner alone, as it may hold the server's password.
void PrivateDataSource(Backend backend)
{
    std::filesystem::create_directories(FOLDER);
    const std::string ini = InFolder("odbc.ini");
    std::ofstream{ini}.close(); // made empty first, so the password is never written to a readable file
    std::filesystem::permissions(ini,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::ofstream(ini) << "[QvxExportBench]\n" << DataSourceLines(backend);
    setenv("ODBCINI", ini.c_str(), 1);
}
void Measure(Backend backend)
{
    PrivateDataSource(backend);
    platform::OdbcEnvironment environment;
    platform::OdbcConnection connection(environment);
    ConnectToTable(backend, environment, connection);
    std::printf("export benchmark: %d columns, %s, work folder %s, best of %d\n", COLUMNS,
                Describe(backend).c_str(), FOLDER, REPEATS);
    for (const int rows : {ROWS / 10, ROWS})
    {
        const std::string programFile = InFolder("program.csv");
        const std::string pluginFile = InFolder("plugin.csv");
        const std::string boundFile = InFolder("bound.csv");
        const std::string isqlFile = InFolder("isql.txt");
        double resident = 0, isqlPeak = 0;
        Time plugin, bound;
        ProgramRun program{1e30, 1e30, {}, 0};
        for (int run = 0; run < REPEATS; ++run)
        {
            const ProgramRun whole = WholeProgram(rows, programFile);
            program.select = std::min(program.select, whole.select);
            program.script = std::min(program.script, whole.script);
            program.process.KeepBest(whole.process);
            program.peak = std::max(program.peak, whole.peak);
            plugin.KeepBest(ThroughPlugin(connection, rows, pluginFile, resident));
            bound.KeepBest(BoundLoop(connection, rows, boundFile));
        }
        const std::string expected = FileBytes(boundFile);
        const bool programEqual = FileBytes(programFile) == expected;
        const bool pluginEqual = FileBytes(pluginFile) == expected;
        const Time isql = Isql(rows, isqlFile, isqlPeak);
        std::printf("%8d rows (seconds: wall, and processor in this process or the child):\n", rows);
        std::printf("  bound column arrays         %7.3f  (processor %.3f)\n", bound.wall, bound.cpu);
        std::printf(
            "  qvx -autostart, the SELECT  %7.3f  (script run %.3f; process %.3f, processor %.3f; peak "
            "resident %.1f MB)  file %s\n",
            program.select, program.script, program.process.wall, program.process.cpu, program.peak,
            programEqual ? "equal" : "DIFFERS");
        std::printf("  veldump behind the reader   %7.3f  (processor %.3f; resident %.1f MB after the read)  "
                    "file %s\n",
                    plugin.wall, plugin.cpu, resident, pluginEqual ? "equal" : "DIFFERS");
        std::printf("  program / bound loop        %7.2f   (the SELECT; process %.2f; target at most 1.1)\n",
                    program.select / bound.wall, program.process.wall / bound.wall);
        std::printf("  plug-in / bound loop        %7.2f   (processor %.2f)\n", plugin.wall / bound.wall,
                    plugin.cpu / bound.cpu);
        if (isql.wall >= 0)
            std::printf(
                "  isql -b                     %7.3f  (processor %.3f; peak %.1f MB); isql / program %.2f "
                "(processes; processor %.2f; against the SELECT %.2f; target at least 2)\n",
                isql.wall, isql.cpu, isqlPeak, isql.wall / program.process.wall,
                isql.cpu / program.process.cpu, isql.wall / program.select);
        else
            std::printf("  isql: not installed\n");
        if (!programEqual || !pluginEqual)
            throw std::runtime_error("a file differs from the bound loop's (the files are kept)");
        // About 100 MB each at a million rows: the disk is shared.
        for (const std::string& file : {programFile, pluginFile, boundFile, isqlFile})
            std::filesystem::remove(file);
    }
}
} // namespace

int main()
{
    std::filesystem::create_directories(FOLDER);
    try
    {
        const Display display;
        std::printf("export benchmark: qvx runs on display %s%s\n", display.Name().c_str(),
                    display.Private() ? " (a private Xvfb)" : "");
        return RunOnEachBackend("export benchmark", Measure);
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "export benchmark failed: %s\n", error.what());
        return 1;
    }
}

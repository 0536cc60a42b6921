// How fast the text export writes a result set: the reader benchmark's 1,000,000-row x 8-column
// table (and its first 100,000 rows; SQLite, then PostgreSQL when a server is named) exported as
// ";"-separated text
//   (1) by the whole program: qvx -autostart on a script that connects, switches the text export
//       on and selects the table, ending the program; the SELECT timed by the script itself
//       ($(.RunningTime) written before and after it), the program as a process, with its peak
//       resident memory,
//   (1a) by veldump.so's observer behind CVRecordsetReader::Read in this process, loaded through
//       the plug-in kernel,
//   (2) by a lean ODBC loop as plain C would write it: bound column arrays of 1,000 rows per fetch,
//       UTF-16 turned into UTF-8 by the export's rules straight into one buffered stream (every file
//       must equal this one),
//   (3) by unixODBC's isql in batch mode, when it is installed,
// and prints seconds (wall and processor), ratios and resident memory. The program and the loop run
// alternately, so a load that comes and goes on the machine falls on both; the ratios are taken in
// this one run. The program needs a display: the one DISPLAY names, else a private Xvfb this
// benchmark starts.

#include "benchtable.h"
#include "platform/odbctext.h"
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
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace
{
using namespace bench;
constexpr const char* FOLDER = "/tmp/qvx-export-bench";
// The program, the plug-in and the lean loop take the best of this many runs; isql runs once.
constexpr int REPEATS = 3;
// The program's SELECT against the lean loop.
constexpr double TARGET_RATIO = 1.25;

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

// Starts a program with its output and errors in `output` and its input from `input` when given;
// throws when it cannot start.
pid_t Spawn(std::vector<std::string> words, const std::string& input, const std::string& output,
            char** environment)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!input.empty())
        posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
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

struct ChildRun
{
    Time time;
    double peak = 0; // MB
};

// Runs a program to its end through qvx_bench_spawn, which reads the program's own peak resident
// memory and processor time; input from `input` when given, output and errors into `output`. A
// program still running after ten minutes is ended. Throws when it fails.
ChildRun RunMeasured(std::vector<std::string> words, const std::string& input, const std::string& output,
                     char** environment)
{
    const std::string report = InFolder("spawn-report.txt");
    std::filesystem::remove(report);
    const std::string program = words[0];
    words.insert(words.begin(), {QVX_BENCH_SPAWN, report});
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = Spawn(std::move(words), input, output, environment);
    int status = 0;
    // Polled, so that a program that never ends is ended after ten minutes.
    for (;;)
    {
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child)
            break;
        if (ended < 0 || Seconds(start) > 600)
        {
            kill(child, SIGTERM);
            waitpid(child, nullptr, 0);
            throw std::runtime_error(program + " did not end by itself; see " + output);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ChildRun run;
    run.time.wall = Seconds(start);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(program + " failed; see " + output);
    long peakKilobytes = 0;
    double user = 0, system = 0;
    std::istringstream(FileBytes(report)) >> status >> peakKilobytes >> user >> system;
    run.time.cpu = user + system;
    run.peak = double(peakKilobytes) / 1024.0;
    return run;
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
                         {}, InFolder("xvfb.log"), environment.get());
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
    const ChildRun child = RunMeasured({QVX_PROGRAM_FILE, "-autostart", "-cd", folder.string(), script}, {},
                                       log, environment.get());
    ProgramRun run;
    run.process = child.time;
    run.peak = child.peak;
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

// The export file's rules, written as plain C would: UTF-16 from the driver straight into UTF-8 in
// one buffer that goes to the file in large writes. A value is enclosed in quotes when it holds the
// separator, a line feed, TAB, blank or carriage return, or starts with a quote; inside, quotes are
// doubled. Line breaks inside a value are written as they are, a lone surrogate as U+FFFD.
class LeanWriter
{
public:
    explicit LeanWriter(const std::string& path) : m_file(std::fopen(path.c_str(), "wb"))
    {
        if (!m_file)
            throw std::runtime_error("cannot write " + path);
        m_buffer.resize(FLUSH_BYTES * 2);
        m_end = m_buffer.data();
    }
    ~LeanWriter()
    {
        if (m_file)
            std::fclose(m_file);
    }
    LeanWriter(const LeanWriter&) = delete;
    LeanWriter& operator=(const LeanWriter&) = delete;

    void Value(const SQLWCHAR* text, size_t length)
    {
        bool enclose = length > 0 && text[0] == u'"';
        for (size_t i = 0; i < length && !enclose; ++i)
            enclose = text[i] == u';' || text[i] == u'\n' || text[i] == u'\t' || text[i] == u' ' ||
                      text[i] == u'\r';
        // At most three bytes a unit (a pair's four bytes take two units), quotes doubled.
        Room(length * 3 + 2);
        if (enclose)
            *m_end++ = '"';
        for (size_t i = 0; i < length; ++i)
        {
            char32_t code = text[i];
            if (code < 0x80)
            {
                if (code == u'"' && enclose)
                    *m_end++ = '"';
                *m_end++ = char(code);
                continue;
            }
            if (code >= 0xD800 && code < 0xDC00 && i + 1 < length && text[i + 1] >= 0xDC00 &&
                text[i + 1] < 0xE000)
                code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
            else if (code >= 0xD800 && code < 0xE000)
                code = 0xFFFD;
            if (code < 0x800)
                *m_end++ = char(0xC0 | (code >> 6));
            else if (code < 0x10000)
            {
                *m_end++ = char(0xE0 | (code >> 12));
                *m_end++ = char(0x80 | ((code >> 6) & 0x3F));
            }
            else
            {
                *m_end++ = char(0xF0 | (code >> 18));
                *m_end++ = char(0x80 | ((code >> 12) & 0x3F));
                *m_end++ = char(0x80 | ((code >> 6) & 0x3F));
            }
            *m_end++ = char(0x80 | (code & 0x3F));
        }
        if (enclose)
            *m_end++ = '"';
    }
    void Separator()
    {
        Room(1);
        *m_end++ = ';';
    }
    void EndLine()
    {
        Room(2);
        *m_end++ = '\r';
        *m_end++ = '\n';
        if (size_t(m_end - m_buffer.data()) >= FLUSH_BYTES)
            Flush();
    }
    void Close()
    {
        Flush();
        const bool closed = std::fclose(m_file) == 0;
        m_file = nullptr;
        if (!closed)
            throw std::runtime_error("the lean loop's file did not close");
    }

private:
    static constexpr size_t FLUSH_BYTES = 256 * 1024;

    void Room(size_t bytes)
    {
        const size_t used = size_t(m_end - m_buffer.data());
        if (used + bytes > m_buffer.size())
        {
            m_buffer.resize(std::max(m_buffer.size() * 2, used + bytes));
            m_end = m_buffer.data() + used;
        }
    }
    void Flush()
    {
        const size_t used = size_t(m_end - m_buffer.data());
        if (std::fwrite(m_buffer.data(), 1, used, m_file) != used)
            throw std::runtime_error("the lean loop's file cannot be written");
        m_end = m_buffer.data();
    }

    std::FILE* m_file;
    std::vector<char> m_buffer;
    char* m_end = nullptr;
};

// (2) Bound column arrays of wide text, 1,000 rows per fetch, written by the lean writer.
Time LeanLoop(platform::OdbcConnection& connection, int rows, const std::string& file)
{
    constexpr SQLULEN BATCH = 1000;
    constexpr SQLLEN WIDTH = 64; // units per cell, terminator included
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

    LeanWriter out(file);
    for (SQLUSMALLINT column = 1; column <= COLUMNS; ++column)
    {
        SQLWCHAR name[256];
        SQLSMALLINT length = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        SQLDescribeColW(handle, column, name, 256, &length, &type, &size, &digits, &nullable);
        if (column > 1)
            out.Separator();
        // The length may count UTF-8 bytes (a driver without wide calls); the name ends at its NUL.
        out.Value(name, size_t(std::find(name, name + 255, SQLWCHAR(0)) - name));
    }
    out.EndLine();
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
                    out.Separator();
                const SQLLEN indicator = indicators[column * BATCH + row];
                if (indicator == SQL_NULL_DATA)
                    continue;
                if (indicator < 0 || indicator >= SQLLEN(WIDTH * sizeof(SQLWCHAR)))
                    throw std::runtime_error("a value is wider than the lean loop's cells");
                out.Value(&cells[(column * BATCH + row) * WIDTH], size_t(indicator) / sizeof(SQLWCHAR));
            }
            out.EndLine();
        }
    }
    out.Close();
    return stopwatch.Stop();
}

// (3) isql reading the statement from its input and writing ';'-separated rows; answers its times
// and peak resident memory in megabytes, or a negative wall time without isql.
ChildRun Isql(int rows, const std::string& file)
{
    const char* program = "/usr/bin/isql";
    if (access(program, X_OK) != 0)
        return {{-1, -1}, 0};
    const std::string input = InFolder("isql.sql");
    std::ofstream(input) << Query(rows).utf8_string() << "\n";
    return RunMeasured({program, "QvxExportBench", "-b", "-d;", "-c"}, input, file, environ);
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
    // Wall times stretch with the machine's load, and a process of many threads (the program) fares
    // otherwise than one of a single thread (the loop): the load is part of the figures.
    double load[1] = {0};
    getloadavg(load, 1);
    std::printf("export benchmark: %d columns, %s, work folder %s, best of %d (program and loop alternately; "
                "load average %.1f on %ld processors)\n",
                COLUMNS, Describe(backend).c_str(), FOLDER, REPEATS, load[0], sysconf(_SC_NPROCESSORS_ONLN));
    // The processor time the program spends around the SELECT (start, connect, end): the same script
    // with an empty SELECT. Less this, the process's processor time is the SELECT's, which a load
    // on the machine stretches far less than its wall time.
    double aroundCpu = 1e30;
    for (int run = 0; run < REPEATS; ++run)
        aroundCpu = std::min(aroundCpu, WholeProgram(0, InFolder("program.csv")).process.cpu);
    for (const int rows : {ROWS / 10, ROWS})
    {
        const std::string programFile = InFolder("program.csv");
        const std::string pluginFile = InFolder("plugin.csv");
        const std::string leanFile = InFolder("lean.csv");
        const std::string isqlFile = InFolder("isql.txt");
        double resident = 0;
        Time plugin, lean;
        ProgramRun program{1e30, 1e30, {}, 0};
        // The SELECT against the loop run just before it.
        double fewestRatio = 1e30, mostRatio = 0;
        for (int run = 0; run < REPEATS; ++run)
        {
            const Time loop = LeanLoop(connection, rows, leanFile);
            lean.KeepBest(loop);
            const ProgramRun whole = WholeProgram(rows, programFile);
            program.select = std::min(program.select, whole.select);
            program.script = std::min(program.script, whole.script);
            program.process.KeepBest(whole.process);
            program.peak = std::max(program.peak, whole.peak);
            fewestRatio = std::min(fewestRatio, whole.select / loop.wall);
            mostRatio = std::max(mostRatio, whole.select / loop.wall);
            plugin.KeepBest(ThroughPlugin(connection, rows, pluginFile, resident));
        }
        const std::string expected = FileBytes(leanFile);
        const bool programEqual = FileBytes(programFile) == expected;
        const bool pluginEqual = FileBytes(pluginFile) == expected;
        const ChildRun isql = Isql(rows, isqlFile);
        const double ratio = program.select / lean.wall;
        std::printf("%8d rows (seconds: wall, and processor in this process or the child):\n", rows);
        std::printf("  lean loop                   %7.3f  (processor %.3f)\n", lean.wall, lean.cpu);
        std::printf(
            "  qvx -autostart, the SELECT  %7.3f  (script run %.3f; process %.3f, processor %.3f; peak "
            "resident %.1f MB)  file %s\n",
            program.select, program.script, program.process.wall, program.process.cpu, program.peak,
            programEqual ? "equal" : "DIFFERS");
        std::printf("  veldump behind the reader   %7.3f  (processor %.3f; resident %.1f MB after the read)  "
                    "file %s\n",
                    plugin.wall, plugin.cpu, resident, pluginEqual ? "equal" : "DIFFERS");
        std::printf(
            "  program / lean loop         %7.2f   (the SELECT, best against best; run by run %.2f-%.2f; "
            "process %.2f): target at most %.2f %s\n",
            ratio, fewestRatio, mostRatio, program.process.wall / lean.wall, TARGET_RATIO,
            ratio <= TARGET_RATIO ? "met" : "NOT MET");
        const double selectCpu = program.process.cpu - aroundCpu;
        std::printf(
            "  the SELECT's processor      %7.3f  (the process's less %.3f around the SELECT); %.2f the "
            "lean loop's\n",
            selectCpu, aroundCpu, selectCpu / lean.cpu);
        std::printf("  plug-in / lean loop         %7.2f   (processor %.2f)\n", plugin.wall / lean.wall,
                    plugin.cpu / lean.cpu);
        if (isql.time.wall >= 0)
            std::printf(
                "  isql -b                     %7.3f  (processor %.3f; peak %.1f MB); isql / program %.2f "
                "(processes; processor %.2f; against the SELECT %.2f)\n",
                isql.time.wall, isql.time.cpu, isql.peak, isql.time.wall / program.process.wall,
                isql.time.cpu / program.process.cpu, isql.time.wall / program.select);
        else
            std::printf("  isql: not installed\n");
        std::fflush(stdout);
        if (!programEqual || !pluginEqual)
            throw std::runtime_error("a file differs from the lean loop's (the files are kept)");
        // About 100 MB each at a million rows: the disk is shared.
        for (const std::string& file : {programFile, pluginFile, leanFile, isqlFile})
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

// The schema benchmark's whole-program part: qvx -autostart on a script that connects to a catalog
// of many tables and then runs a statement that is no SELECT (a DELETE that touches no row), each
// timed by the script itself ($(.RunningTime) written before and after it). The CONNECT stands
// against a bare loop of connect, SQLTables and one SQLColumns for all tables; the DELETE, with the
// catalog refresh it is followed by, against a bare refresh that changes nothing: SQLTables, one
// SQLColumns for all tables and SQLProcedures (the kinds the cache holds after the connect).
//
// In a second run of each round the program connects and stays: its main window is pinged through
// the X server (pingprobe.h) during the CONNECT, which gives the longest time it did not answer,
// and then it gets Ctrl+N twice (xdotool), each timed until the new query window is made and the
// main window answers promptly again, so its editor takes text.
//
// SQLite files of 1,000, 5,000 and 20,000 tables of 5 columns, 1 index and 1 foreign key each are
// built once under /tmp and reused; with the QVX_PG_* variables of tools/pg-cluster's env file the
// same runs for 5,000 such tables in two schemas of the server. Everything is timed by the wall
// clock, best of a few rounds in which the loops and the program take turns. The program needs a display (run
// it under Xvfb).

#include "schema_program.h"

#include "pingprobe.h"
#include "programrun.h"

#include "platform/odbc.h"
#include "platform/odbctext.h"
#include "platform/recordset.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int ROUNDS = 3;
const std::filesystem::path FOLDER = "/tmp/qvx-schema-program-bench." + std::to_string(getpid());

double WallNow()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// One catalog: how to reach it from this process and from the program's data source.
struct Catalog
{
    std::string label;
    std::string connectText;  // for this process
    std::string dataSource;   // odbc.ini lines of the program's data source
    std::string deleteTarget; // the table the DELETE names
};

void Execute(platform::OdbcConnection& connection, const std::string& sql)
{
    platform::OdbcStatement statement(connection);
    std::vector<SQLWCHAR> text = platform::ToSqlText(wxString::FromUTF8(sql));
    platform::Check(SQLExecDirectW(statement.get(), text.data(), SQL_NTS), SQL_HANDLE_STMT, statement.get(),
                    "SQLExecDirect");
}

// Tables <prefix>00000 … of 5 columns, an index and a foreign key to the table before (the first
// to itself), in one transaction.
void CreateTables(platform::OdbcConnection& connection, const std::string& prefix, int tables)
{
    Execute(connection, "BEGIN");
    for (int i = 0; i < tables; ++i)
    {
        char name[64], parent[64];
        std::snprintf(name, sizeof name, "%s%05d", prefix.c_str(), i);
        std::snprintf(parent, sizeof parent, "%s%05d", prefix.c_str(), i ? i - 1 : 0);
        Execute(connection, std::string("CREATE TABLE ") + name +
                                " (id INTEGER PRIMARY KEY, parent_id INTEGER REFERENCES " + parent +
                                "(id), name VARCHAR(40), amount NUMERIC(12,2), note VARCHAR(200))");
        // An index takes the schema of its table and a name without it.
        const char* bare = std::strrchr(name, '.');
        Execute(connection,
                std::string("CREATE INDEX ") + (bare ? bare + 1 : name) + "_name ON " + name + " (name)");
    }
    Execute(connection, "COMMIT");
}

std::string SqliteDriver()
{
    return QVX_SQLITE_ODBC_DRIVER;
}

Catalog SqliteCatalog(platform::OdbcEnvironment& environment, int tables)
{
    const std::string file = "/tmp/qvx-schema-bench-wide-" + std::to_string(tables) + ".sqlite";
    if (!std::filesystem::exists(file))
    {
        std::printf("building %s ...\n", file.c_str());
        const std::string building = file + "." + std::to_string(getpid()) + ".part";
        std::filesystem::remove(building);
        {
            platform::OdbcConnection connection(environment);
            connection.Connect("Driver=" + SqliteDriver() + ";Database=" + building + ";");
            CreateTables(connection, "bench_wide_", tables);
            connection.Disconnect();
        }
        std::filesystem::rename(building, file);
    }
    char label[64];
    std::snprintf(label, sizeof label, "SQLite %d tables", tables);
    return {label, "Driver=" + SqliteDriver() + ";Database=" + file + ";",
            "Driver=" + SqliteDriver() + "\nDatabase=" + file + "\n", "bench_wide_00000"};
}

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// 5,000 tables, half in each of two schemas, built once into the server's database.
Catalog PostgresCatalog(platform::OdbcEnvironment& environment, int tables)
{
    const std::string keys[][2] = {{"Servername", Env("QVX_PG_HOST")},   {"Port", Env("QVX_PG_PORT")},
                                   {"Database", Env("QVX_PG_DATABASE")}, {"Username", Env("QVX_PG_USER")},
                                   {"Password", Env("QVX_PG_PASSWORD")}, {"SSLmode", "disable"}};
    const std::string driver = QVX_POSTGRES_ODBC_DRIVER;
    std::string connectText = "Driver=" + driver + ";";
    std::string dataSource = "Driver=" + driver + "\n";
    for (const auto& key : keys)
    {
        connectText += key[0] + "=" + key[1] + ";";
        dataSource += key[0] + "=" + key[1] + "\n";
    }
    platform::OdbcConnection connection(environment);
    connection.Connect(connectText);
    bool built = false;
    try
    {
        platform::Recordset count(connection,
                                  L"SELECT count(*) FROM pg_tables WHERE schemaname LIKE 'bench_wide_%'");
        built = !count.IsEOF() && wxString(count.GetFieldText(0)) == wxString::Format(L"%d", tables);
    }
    catch (const platform::OdbcError&)
    {
    }
    if (!built)
    {
        std::printf("building %d tables on the server ...\n", tables);
        for (const char* schema : {"bench_wide_a", "bench_wide_b"})
        {
            Execute(connection, std::string("DROP SCHEMA IF EXISTS ") + schema + " CASCADE");
            Execute(connection, std::string("CREATE SCHEMA ") + schema);
            CreateTables(connection, std::string(schema) + ".t", tables / 2);
        }
    }
    connection.Disconnect();
    char label[64];
    std::snprintf(label, sizeof label, "PostgreSQL %d tables", tables);
    return {label, connectText, dataSource, "bench_wide_a.t00000"};
}

// Runs a catalog call and fetches every row with each column of the result bound as the cache binds
// its fields: whole numbers as integers, everything else as text. The cache keeps every column of a
// catalog row, so a loop that fetched fewer would leave out driver work the program cannot skip.
long FetchAll(platform::OdbcConnection& connection, const std::function<SQLRETURN(SQLHSTMT)>& call)
{
    platform::OdbcStatement statement(connection);
    platform::Check(call(statement.get()), SQL_HANDLE_STMT, statement.get(), "catalog call");
    SQLSMALLINT columns = 0;
    SQLNumResultCols(statement.get(), &columns);
    std::vector<std::array<SQLWCHAR, 256>> texts(static_cast<std::size_t>(columns));
    std::vector<SQLINTEGER> numbers(static_cast<std::size_t>(columns));
    std::vector<SQLLEN> cells(static_cast<std::size_t>(columns));
    for (SQLUSMALLINT column = 1; column <= columns; ++column)
    {
        SQLLEN type = 0;
        SQLColAttributeW(statement.get(), column, SQL_DESC_CONCISE_TYPE, nullptr, 0, nullptr, &type);
        const std::size_t at = column - 1u;
        if (type == SQL_SMALLINT || type == SQL_INTEGER)
            SQLBindCol(statement.get(), column, SQL_C_LONG, &numbers[at], 0, &cells[at]);
        else
            SQLBindCol(statement.get(), column, SQL_C_WCHAR, texts[at].data(), sizeof texts[at], &cells[at]);
    }
    long rows = 0;
    while (SQL_SUCCEEDED(SQLFetch(statement.get())))
        ++rows;
    return rows;
}

SQLRETURN AllTables(SQLHSTMT statement)
{
    return SQLTablesW(statement, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0);
}

SQLRETURN AllColumns(SQLHSTMT statement)
{
    return SQLColumnsW(statement, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0);
}

SQLRETURN AllProcedures(SQLHSTMT statement)
{
    return SQLProceduresW(statement, nullptr, 0, nullptr, 0, nullptr, 0);
}

// Times the work and keeps the shorter of that time and best.
void KeepBest(double& best, const std::function<void()>& work)
{
    const double start = WallNow();
    work();
    best = std::min(best, WallNow() - start);
}

struct ProgramTimes
{
    double connect = 0;
    double statement = 0;
};

const std::string LOG = bench::ProgramLog(FOLDER);

// Starts the whole program on the script's text with the catalog as its data source "SchemaBench".
pid_t StartProgram(const Catalog& catalog, const std::string& scriptText)
{
    return bench::StartProgram(FOLDER, "[SchemaBench]\n" + catalog.dataSource, scriptText);
}

// One run of the whole program on the catalog: CONNECT and a DELETE, each timed by the script.
ProgramTimes RunProgram(const Catalog& catalog)
{
    const std::string times = (FOLDER / "times.txt").string();
    const std::string stamp = "WRITE FILE \"" + times + "\" \"$(.RunningTime) \";\n";
    std::filesystem::remove(times);
    const pid_t child = StartProgram(catalog, "BATCHMODE ON;\nGRIDVIEW OFF;\nOPEN FILE \"" + times + "\";\n" +
                                                  stamp + "CONNECT USER_DSN SchemaBench;\n" + stamp +
                                                  "DELETE FROM " + catalog.deleteTarget + " WHERE 1=0;\n" +
                                                  stamp + "CLOSE FILE \"" + times + "\";\nEXIT SHUTDOWN;\n");
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("qvx failed; see " + LOG);
    std::ifstream file(times);
    double start = -1, connected = -1, deleted = -1;
    file >> start >> connected >> deleted;
    if (start < 0 || connected < start || deleted < connected)
        throw std::runtime_error("the script wrote no running times; see " + LOG);
    return {(connected - start) / 1000.0, (deleted - connected) / 1000.0};
}

// Runs a tool of the display (xdotool) to its end; throws when it fails.
void RunTool(std::vector<std::string> arguments)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t tool = 0;
    int status = 0;
    if (posix_spawnp(&tool, argv[0], nullptr, nullptr, argv.data(), environ) != 0 ||
        waitpid(tool, &status, 0) != tool || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("failed: " + arguments.front() + " " + arguments[1]);
}

// A ping answered later than this counts as a stretch in which the window did not answer.
constexpr double PROMPT = 0.02;
// A new window is done once every ping was answered promptly for this long.
constexpr double QUIET = 0.5;

// The end of what kept the window busy since the ping numbered first: the answer to the last ping
// it answered late, else its first answer; 0 while a ping is still waiting longer than PROMPT or
// none was answered yet.
double BusyUntil(const std::vector<PingProbe::Ping>& pings, std::size_t first)
{
    const double now = PingProbe::Now();
    double until = 0;
    for (std::size_t i = first; i < pings.size(); ++i)
    {
        const PingProbe::Ping& ping = pings[i];
        if (ping.answered == 0 && now - ping.sent > PROMPT)
            return 0;
        if (ping.answered != 0 && (until == 0 || ping.answered - ping.sent > PROMPT))
            until = std::max(until, ping.answered);
    }
    return until;
}

// Ctrl+N to the main window, as a person presses it; the time until the new query window is made
// and the main window answers promptly again, so its editor takes what is typed.
double NewWindowTime(PingProbe& probe)
{
    const std::size_t first = probe.Pings().size();
    const double start = PingProbe::Now();
    RunTool({"xdotool", "key", "--clearmodifiers", "ctrl+n"});
    const auto busy = [&]
    {
        const double until = BusyUntil(probe.Pings(), first);
        return until == 0 || PingProbe::Now() - until < QUIET;
    };
    if (!probe.PingWhile(busy, 0.005, 120))
        throw std::runtime_error("the main window stopped answering after Ctrl+N; see " + LOG);
    return BusyUntil(probe.Pings(), first) - start;
}

struct Responsiveness
{
    double connectStall = 0; // the longest time the main window did not answer during CONNECT
    double newWindow = 0;    // the longer of two new query windows after it
};

// The program connects from its script and stays; meanwhile its main window is pinged every 5 ms.
// The CONNECT spans the pings sent from the moment the script has made its marker file before the
// CONNECT to the moment it has made the one after it (the script runs on the UI thread, so what
// follows the progress dialog counts until the script is done). Then two new query windows.
Responsiveness MeasureResponsiveness(const Catalog& catalog)
{
    const std::string before = (FOLDER / "connecting").string(), after = (FOLDER / "connected").string();
    std::filesystem::remove(before);
    std::filesystem::remove(after);
    const auto marker = [](const std::string& file)
    { return "OPEN FILE \"" + file + "\";\nCLOSE FILE \"" + file + "\";\n"; };
    const pid_t child = StartProgram(catalog, "BATCHMODE ON;\nGRIDVIEW OFF;\n" + marker(before) +
                                                  "CONNECT USER_DSN SchemaBench;\n" + marker(after));
    Responsiveness r;
    try
    {
        PingProbe probe(child);
        if (!probe.FindMainWindow(60))
            throw std::runtime_error("no main window; see " + LOG);
        for (const double until = PingProbe::Now() + 60; !std::filesystem::exists(before);)
            if (PingProbe::Now() > until)
                throw std::runtime_error("the script did not start; see " + LOG);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const std::size_t first = probe.Pings().size();
        if (!probe.PingWhile([&] { return !std::filesystem::exists(after); }, 0.005, 120))
            throw std::runtime_error("the main window stopped answering during CONNECT; see " + LOG);
        for (std::size_t i = first; i < probe.Pings().size(); ++i)
            r.connectStall = std::max(r.connectStall, probe.Pings()[i].answered - probe.Pings()[i].sent);

        RunTool({"xdotool", "windowfocus", "--sync", std::to_string(probe.MainWindow())});
        for (int window = 0; window < 2; ++window)
            r.newWindow = std::max(r.newWindow, NewWindowTime(probe));
    }
    catch (...)
    {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        throw;
    }
    // Ended the usual way it would ask about the connection; it keeps nothing worth saving here.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return r;
}

struct Figures
{
    long tables = 0, columns = 0;
    double connectLoop = 0, refreshLoop = 0;
    ProgramTimes program;
    Responsiveness responsiveness;
};

Figures Measure(platform::OdbcEnvironment& environment, const Catalog& catalog)
{
    // The loops and the program take turns, so a load that comes and goes on the machine falls on
    // both; each figure is the best of its rounds.
    Figures f;
    f.connectLoop = f.refreshLoop = 1e30;
    f.program = {1e30, 1e30};
    f.responsiveness = {1e30, 1e30};
    for (int round = 0; round < ROUNDS; ++round)
    {
        platform::OdbcConnection connection(environment);
        KeepBest(f.connectLoop,
                 [&]
                 {
                     connection.Connect(catalog.connectText);
                     f.tables = FetchAll(connection, AllTables);
                     f.columns = FetchAll(connection, AllColumns);
                 });
        KeepBest(f.refreshLoop,
                 [&]
                 {
                     FetchAll(connection, AllTables);
                     FetchAll(connection, AllColumns);
                     FetchAll(connection, AllProcedures);
                 });
        connection.Disconnect();
        const ProgramTimes times = RunProgram(catalog);
        f.program.connect = std::min(f.program.connect, times.connect);
        f.program.statement = std::min(f.program.statement, times.statement);
        const Responsiveness r = MeasureResponsiveness(catalog);
        f.responsiveness.connectStall = std::min(f.responsiveness.connectStall, r.connectStall);
        f.responsiveness.newWindow = std::min(f.responsiveness.newWindow, r.newWindow);
    }
    std::printf("%-22s %6ld tables %7ld columns  CONNECT %8.3f s against the loop %7.3f s (%.2fx)  "
                "DELETE %8.3f s against a bare refresh %7.3f s (%.2fx)  longest stall during CONNECT "
                "%.3f s  new query window %.3f s\n",
                catalog.label.c_str(), f.tables, f.columns, f.program.connect, f.connectLoop,
                f.program.connect / f.connectLoop, f.program.statement, f.refreshLoop,
                f.program.statement / f.refreshLoop, f.responsiveness.connectStall,
                f.responsiveness.newWindow);
    std::fflush(stdout);
    return f;
}
} // namespace

int MeasureWholeProgram()
{
    if (!std::getenv("DISPLAY"))
    {
        std::printf("whole program: no display (run under Xvfb)\n");
        return 0;
    }
    platform::OdbcEnvironment environment;
    std::printf("whole program: qvx -autostart, CONNECT and a DELETE that touches no row, best of %d "
                "rounds, the loops and the program in turn (wall clock)\n",
                ROUNDS);
    std::vector<Figures> sqlite;
    for (const int tables : {1000, 5000, 20000})
        sqlite.push_back(Measure(environment, SqliteCatalog(environment, tables)));
    const Figures& small = sqlite.front();
    const Figures& large = sqlite.back();
    const double connectRatio = large.program.connect / large.connectLoop;
    std::printf("target CONNECT <= 2x the loop at 20,000 tables: %.2fx, %s\n", connectRatio,
                bench::Met(connectRatio <= 2));
    double worstStatement = 0;
    for (const Figures& f : sqlite)
        worstStatement = std::max(worstStatement, f.program.statement / f.refreshLoop);
    std::printf("target DELETE <= 2x a bare refresh: at most %.2fx, %s\n", worstStatement,
                bench::Met(worstStatement <= 2));
    std::printf("target new query window <= 0.5 s at 20,000 tables: %.3f s, %s\n",
                large.responsiveness.newWindow, bench::Met(large.responsiveness.newWindow <= 0.5));
    std::printf("target longest stall during CONNECT <= 1 s at 20,000 tables: %.3f s, %s\n",
                large.responsiveness.connectStall, bench::Met(large.responsiveness.connectStall <= 1));
    const double connectGrowth = large.program.connect / small.program.connect;
    const double statementGrowth = large.program.statement / small.program.statement;
    std::printf(
        "target 20,000 / 1,000 <= 25: CONNECT %.1f (loop %.1f), DELETE %.1f (bare refresh %.1f), %s\n",
        connectGrowth, large.connectLoop / small.connectLoop, statementGrowth,
        large.refreshLoop / small.refreshLoop, bench::Met(connectGrowth <= 25 && statementGrowth <= 25));

    if (std::getenv("QVX_PG_HOST"))
    {
        const Figures pg = Measure(environment, PostgresCatalog(environment, 5000));
        std::printf(
            "target PostgreSQL CONNECT <= 2x the loop: %.2fx, %s; DELETE <= 2x a bare refresh: %.2fx, %s\n",
            pg.program.connect / pg.connectLoop, bench::Met(pg.program.connect <= 2 * pg.connectLoop),
            pg.program.statement / pg.refreshLoop, bench::Met(pg.program.statement <= 2 * pg.refreshLoop));
    }
    else
        std::printf("whole program on PostgreSQL: no server (source the env file of tools/pg-cluster)\n");
    std::filesystem::remove_all(FOLDER);
    return 0;
}

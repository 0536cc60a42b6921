// How a schema-cache refresh scales: for SQLite files of 1,000 and 5,000 tables it times the first
// load of the tables (all added), a refresh without change and a refresh after every table was
// dropped (all removed), each announced to a counting observer, against the floor of a bare
// SQLTablesW loop over bound columns on the same connection. With a private PostgreSQL server
// (the QVX_PG_* variables of tools/pg-cluster's env file) it does the same for the server's stock
// procedures against a bare SQLProceduresW loop. It prints the best of several runs of each and the
// ratios: SQLite as CPU time of this thread, PostgreSQL as wall-clock time.
//
// With a display (run it under Xvfb) the SQLite figures are taken a second time with the schema
// browser pane listening, and the no-change refresh is compared with the run without it.
//
// Then the whole program's CONNECT and a statement's refresh on catalogs of up to 20,000 tables
// (schema_program.cpp).
//
// The table files are built once under /tmp and reused (each run drops tables in a copy of its
// own); remove them to build them anew.

#include "platform/odbctext.h"
#include "qvx/datasources/schemabrowserbar.h"
#include "qvx/datasources/vdatabase.h"
#include "qvx/datasources/vschema.h"
#include "qvx/shell/dsnmanager.h"
#include "schema_program.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <time.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/frame.h>

namespace
{
constexpr int REPEATS = 25;

class CountingObserver : public CDSNObserver
{
public:
    long added = 0, changed = 0, removed = 0;
    void OnTableAdded(CVDSN*, CVODBCObject*) override { ++added; }
    void OnTableChanged(CVDSN*, CVODBCObject*) override { ++changed; }
    void OnTableRemoved(CVDSN*, CVODBCObject*) override { ++removed; }
    void OnProcedureAdded(CVDSN*, CVODBCObject*) override { ++added; }
    void OnProcedureChanged(CVDSN*, CVODBCObject*) override { ++changed; }
    void OnProcedureRemoved(CVDSN*, CVODBCObject*) override { ++removed; }
    void Reset() { added = changed = removed = 0; }
};

// SQLite runs inside this thread, so its work is timed as the thread's CPU time, which other
// programs on a busy machine do not stretch; PostgreSQL's work happens in the server, so its runs
// are timed by the wall clock.
bool g_wallClock = false;

double Now()
{
    if (g_wallClock)
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The best of several runs; prepare runs untimed before each.
double Best(const std::function<void()>& prepare, const std::function<void()>& work)
{
    double best = 1e30;
    for (int run = 0; run < REPEATS; ++run)
    {
        prepare();
        const double start = Now();
        work();
        best = std::min(best, Now() - start);
    }
    return best;
}

void Execute(platform::OdbcConnection& connection, const wxString& sql)
{
    platform::OdbcStatement statement(connection);
    std::vector<SQLWCHAR> text = platform::ToSqlText(sql);
    platform::Check(SQLExecDirectW(statement.get(), text.data(), SQL_NTS), SQL_HANDLE_STMT, statement.get(),
                    "SQLExecDirect");
}

std::string SqliteText(const std::string& file)
{
    return "Driver=" QVX_SQLITE_ODBC_DRIVER ";Database=" + file + ";";
}

std::string TableFile(int tables)
{
    return "/tmp/qvx-schema-bench-" + std::to_string(tables) + ".sqlite";
}

// A working file of this process beside the table file: two runs at once (another user's, another
// build folder's) would otherwise write into one file and break each other's database.
std::string OwnFile(int tables, const char* suffix)
{
    return TableFile(tables) + "." + std::to_string(getpid()) + suffix;
}

// Creates or drops bench_table_00000 … in one transaction.
void CreateOrDrop(platform::OdbcConnection& connection, int tables, bool create)
{
    Execute(connection, L"BEGIN");
    for (int i = 0; i < tables; ++i)
        Execute(connection,
                create ? wxString::Format(L"CREATE TABLE bench_table_%05d (id INTEGER, name TEXT)", i)
                       : wxString::Format(L"DROP TABLE bench_table_%05d", i));
    Execute(connection, L"COMMIT");
}

void BuildTables(platform::OdbcEnvironment& environment, int tables)
{
    const std::string file = TableFile(tables);
    if (std::filesystem::exists(file))
        return;
    std::printf("building %s ...\n", file.c_str());
    const std::string building = OwnFile(tables, ".part");
    std::filesystem::remove(building);
    platform::OdbcConnection connection(environment);
    connection.Connect(SqliteText(building));
    CreateOrDrop(connection, tables, true);
    connection.Disconnect();
    std::filesystem::rename(building, file);
}

// The floor: the catalog call and a fetch loop over the same bound columns the row class binds,
// without any conversion, copy or announcement.
double Floor(platform::OdbcConnection& connection, bool procedures, long& rows)
{
    return Best(
        [] {},
        [&]
        {
            platform::OdbcStatement statement(connection);
            SQLWCHAR text[4][256];
            SQLINTEGER number = 0;
            SQLLEN cells[8] = {};
            const SQLUSMALLINT textColumns[4] = {1, 2, 3, SQLUSMALLINT(procedures ? 7 : 4)};
            for (int i = 0; i < 4; ++i)
                SQLBindCol(statement.get(), textColumns[i], SQL_C_WCHAR, text[i], sizeof text[i], &cells[i]);
            if (procedures)
                SQLBindCol(statement.get(), 8, SQL_C_LONG, &number, 0, &cells[4]);
            else
                SQLBindCol(statement.get(), 5, SQL_C_WCHAR, text[3], sizeof text[3], &cells[4]);
            const SQLRETURN rc =
                procedures ? SQLProceduresW(statement.get(), nullptr, 0, nullptr, 0, nullptr, 0)
                           : SQLTablesW(statement.get(), nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0);
            platform::Check(rc, SQL_HANDLE_STMT, statement.get(), "catalog call");
            rows = 0;
            while (SQL_SUCCEEDED(SQLFetch(statement.get())))
                ++rows;
        });
}

struct Figures
{
    double floor = 0, first = 0, unchanged = 0, dropped = 0;
    long rows = 0;
};

void Print(const char* what, const Figures& f)
{
    std::printf("%-22s rows %6ld  floor %8.2f ms  first load %8.2f ms (%.2fx)  no change %8.2f ms (%.2fx)",
                what, f.rows, f.floor * 1e3, f.first * 1e3, f.first / f.floor, f.unchanged * 1e3,
                f.unchanged / f.floor);
    if (f.dropped > 0)
        std::printf("  all dropped %8.2f ms", f.dropped * 1e3);
    std::printf("\n");
}

// pane: a schema browser that listens, or null.
Figures MeasureTables(platform::OdbcEnvironment& environment, int tables, CountingObserver& observer,
                      CSchemaBrowserBar* pane = nullptr)
{
    BuildTables(environment, tables);
    const std::string copy = OwnFile(tables, ".run");
    std::filesystem::copy_file(TableFile(tables), copy, std::filesystem::copy_options::overwrite_existing);
    CVDSN dsn(L"bench", CVDSN::DSN_USER);
    CVDatabase database(dsn);
    database.OpenEx(wxString::FromUTF8(SqliteText(copy)));
    CVSchema& schema = database.GetSchema();

    Figures f;
    f.floor = Floor(*database.GetConnection(), false, f.rows);
    // Emptying the cache announces nothing: the pane drops its items as at a disconnect.
    const auto clear = [&]
    {
        schema.Clear();
        if (pane)
            pane->OnDSNDisconnected(&dsn);
    };
    f.first = Best(clear, [&] { schema.RefreshTables(nullptr, nullptr); });
    observer.Reset();
    f.unchanged = Best([] {}, [&] { schema.RefreshTables(nullptr, nullptr); });
    if (observer.changed != long(tables) * REPEATS || observer.added || observer.removed)
        std::printf("unexpected announcements: %ld added, %ld changed, %ld removed\n", observer.added,
                    observer.changed, observer.removed);

    // Time the refresh that finds every cached table gone: before each run the tables are made
    // again beside the cache, loaded, and dropped.
    platform::OdbcConnection aside(environment);
    aside.Connect(SqliteText(copy));
    bool present = true;
    f.dropped = Best(
        [&]
        {
            if (!present)
                CreateOrDrop(aside, tables, true);
            schema.RefreshTables(nullptr, nullptr);
            CreateOrDrop(aside, tables, false);
            present = false;
            observer.Reset();
        },
        [&] { schema.RefreshTables(nullptr, nullptr); });
    if (observer.removed != long(tables))
        std::printf("unexpected removals: %ld\n", observer.removed);
    aside.Disconnect();
    clear();
    database.Close();
    std::filesystem::remove(copy);
    return f;
}

std::optional<std::string> PostgresText()
{
    const char* host = std::getenv("QVX_PG_HOST");
    if (!host)
        return std::nullopt;
    const auto value = [](const char* name)
    { return std::string(std::getenv(name) ? std::getenv(name) : ""); };
    return "Driver=" QVX_POSTGRES_ODBC_DRIVER ";Server=" + value("QVX_PG_HOST") +
           ";Port=" + value("QVX_PG_PORT") + ";Database=" + value("QVX_PG_DATABASE") +
           ";UID=" + value("QVX_PG_USER") + ";PWD=" + value("QVX_PG_PASSWORD") + ";";
}

Figures MeasureProcedures(const std::string& text)
{
    CVDatabase database(CVDSN(L"bench-pg", CVDSN::DSN_USER));
    database.OpenEx(wxString::FromUTF8(text));
    CVSchema& schema = database.GetSchema();
    Figures f;
    f.floor = Floor(*database.GetConnection(), true, f.rows);
    f.first = Best([&] { schema.Clear(); }, [&] { schema.RefreshProcedures(nullptr); });
    f.unchanged = Best([] {}, [&] { schema.RefreshProcedures(nullptr); });
    return f;
}

int MeasureCache()
{
    CountingObserver observer;
    platform::OdbcEnvironment environment;
    const Figures small = MeasureTables(environment, 1000, observer);
    const Figures large = MeasureTables(environment, 5000, observer);
    Print("SQLite 1,000 tables", small);
    Print("SQLite 5,000 tables", large);
    std::printf("5,000 / 1,000: floor %.2f  first load %.2f  no change %.2f  all dropped %.2f\n",
                large.floor / small.floor, large.first / small.first, large.unchanged / small.unchanged,
                large.dropped / small.dropped);
    // The same with the schema browser listening, when there is a display.
    int argc = 1;
    char name[] = "qvx_schema_bench";
    char* argv[] = {name, nullptr};
    wxApp::SetInstance(new wxApp);
    if (wxEntryStart(argc, argv))
    {
        auto* frame =
            new wxFrame(nullptr, wxID_ANY, L"qvx_schema_bench", wxDefaultPosition, wxSize(400, 700));
        auto* pane = new CSchemaBrowserBar(frame);
        frame->Show();
        pane->Fill();
        const Figures paneSmall = MeasureTables(environment, 1000, observer, pane);
        const Figures paneLarge = MeasureTables(environment, 5000, observer, pane);
        Print("pane 1,000 tables", paneSmall);
        Print("pane 5,000 tables", paneLarge);
        std::printf("pane 5,000 / 1,000: first load %.2f  no change %.2f  all dropped %.2f\n",
                    paneLarge.first / paneSmall.first, paneLarge.unchanged / paneSmall.unchanged,
                    paneLarge.dropped / paneSmall.dropped);
        // Each also against its own run's floor, which takes out a machine that got slower between
        // the runs.
        std::printf(
            "no change with / without the pane: 1,000 %.2f  5,000 %.2f  (each over its floor: %.2f  %.2f)\n",
            paneSmall.unchanged / small.unchanged, paneLarge.unchanged / large.unchanged,
            (paneSmall.unchanged / paneSmall.floor) / (small.unchanged / small.floor),
            (paneLarge.unchanged / paneLarge.floor) / (large.unchanged / large.floor));
        frame->Destroy();
        wxEntryCleanup();
    }
    else
        std::printf("with the pane: no display (run under Xvfb)\n");

    g_wallClock = true;
    if (const auto text = PostgresText())
        Print("PostgreSQL procedures", MeasureProcedures(*text));
    else
        std::printf("PostgreSQL procedures: no server (source the env file of tools/pg-cluster)\n");
    return 0;
}
} // namespace

// "cache" or "program" runs that part only; without an argument both run.
int main(int argc, char** argv)
{
    const std::string part = argc > 1 ? argv[1] : "";
    if (part.empty() || part == "cache")
        if (const int failed = MeasureCache())
            return failed;
    if (part.empty() || part == "program")
        return MeasureWholeProgram();
    return 0;
}

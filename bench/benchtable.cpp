/*
 * Supplies the export and reader benchmarks with one test table, reached over ODBC in SQLite or
 * PostgreSQL, and runs a benchmark once per backend. One key list per backend feeds both the
 * connection text and the odbc.ini lines, so every program measured reads the same source.
 * Connecting first counts the table's rows and rebuilds it on a mismatch, then opens the caller's
 * connection. Each backend runs in a forked child, one after the other, and only the child's exit
 * status comes back.
 */
#include "benchtable.h"

#include "platform/odbctext.h"
#include "platform/recordset.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace bench
{
namespace
{
// An unset variable reads as an empty one, so callers test with empty(); a std::string must not be
// built from the null that getenv returns.
std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

using Keys = std::vector<std::pair<std::string, std::string>>;

// StepAPI makes the SQLite driver step through the result instead of loading it whole;
// UseDeclareFetch makes the PostgreSQL driver read through a cursor, Fetch rows at a time. So memory
// stays flat in the drivers too.
Keys SqliteKeys(const std::string& file)
{
    return {{"Driver", QVX_SQLITE_ODBC_DRIVER}, {"Database", file}, {"StepAPI", "1"}};
}

Keys SourceKeys(Backend backend)
{
    if (backend == Backend::Sqlite)
        return SqliteKeys(DATABASE);
    return {{"Driver", QVX_POSTGRES_ODBC_DRIVER},
            {"Servername", Env("QVX_PG_HOST")},
            {"Port", Env("QVX_PG_PORT")},
            {"Database", Env("QVX_PG_DATABASE")},
            {"Username", Env("QVX_PG_USER")},
            {"Password", Env("QVX_PG_PASSWORD")},
            {"SSLmode", "disable"},
            {"UseDeclareFetch", "1"},
            {"Fetch", "10000"},
            // A scan of a large table may start where another one is; the benchmarks compare files.
            {"ConnSettings", "SET synchronize_seqscans = off"}};
}

// The separator follows each pair, the last included: Driver=a and Database=b with ';' give
// "Driver=a;Database=b;". Values are neither quoted nor escaped, so none may contain the
// separator.
std::string Join(const Keys& keys, char separator)
{
    std::string text;
    for (const auto& [key, value] : keys)
        text.append(key).append(1, '=').append(value).append(1, separator);
    return text;
}

std::string ConnectionText(const Keys& keys)
{
    return Join(keys, ';');
}

bool TableIsThere(Backend backend, platform::OdbcEnvironment& environment)
{
    // Connecting creates a missing SQLite file, as the build below relies on, so a mere check
    // would leave an empty database behind.
    if (backend == Backend::Sqlite && !std::filesystem::exists(DATABASE))
        return false;
    try
    {
        platform::OdbcConnection connection(environment);
        connection.Connect(ConnectionText(SourceKeys(backend)));
        // The count is compared as text with "1000000". A missing table or a failed connection
        // throws and also counts as not there; if the server is unreachable, the build's own
        // connect then reports the error.
        platform::Recordset count(connection, L"SELECT count(*) FROM bench");
        return !count.IsEOF() && wxString(count.GetFieldText(0)) == wxString::Format(L"%d", ROWS);
    }
    catch (const platform::OdbcError&)
    {
        return false;
    }
}

// Integers, doubles, 20-character texts and some NULLs; written to a side file and renamed, so an
// interrupted build is never taken for a finished one.
void BuildSqliteTable(platform::OdbcEnvironment& environment)
{
    std::printf("building %d rows into %s ...\n", ROWS, DATABASE);
    std::filesystem::path building = DATABASE;
    building += ".building";
    // A leftover from an interrupted build would make CREATE TABLE fail.
    std::filesystem::remove(building);
    {
        // The inner block ends this connection before the file is renamed.
        platform::OdbcConnection connection(environment);
        connection.Connect(ConnectionText(SqliteKeys(building.string())));
        Execute(connection,
                L"CREATE TABLE bench (id INTEGER, grp INTEGER, price REAL, ratio REAL, code TEXT, "
                L"label TEXT, note TEXT, maybe INTEGER)");
        // Doubled percent signs come out of Format as single ones. Row 70 gets grp 490, price
        // 17.5, a label starting at letter 5 ("e" to "x"), and NULL in both note and maybe. The
        // label starts at letter 1 to 6, so 20 letters always remain.
        Execute(connection,
                wxString::Format(L"INSERT INTO bench WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 "
                                 L"FROM c WHERE x < %d) "
                                 L"SELECT x, x * 7 %% 1000, x * 0.25, x / 3.0, printf('%%020d', x), "
                                 L"substr('abcdefghijklmnopqrstuvwxyz', 1 + x %% 6, 20), "
                                 L"CASE WHEN x %% 10 = 0 THEN NULL ELSE printf('note-%%015d', x) END, "
                                 L"CASE WHEN x %% 7 = 0 THEN NULL ELSE x END FROM c",
                                 ROWS));
    }
    std::filesystem::rename(building, DATABASE);
}

// The same values as in SQLite; one INSERT, so an interrupted build leaves no partial table.
void BuildPostgresTable(platform::OdbcEnvironment& environment)
{
    std::printf("building %d rows on the PostgreSQL server ...\n", ROWS);
    platform::OdbcConnection connection(environment);
    connection.Connect(ConnectionText(SourceKeys(Backend::Postgres)));
    Execute(connection, L"DROP TABLE IF EXISTS bench");
    Execute(connection,
            L"CREATE TABLE bench (id integer, grp integer, price double precision, ratio double precision, "
            L"code text, label text, note text, maybe integer)");
    // The cast keeps the division in double precision; a plain 3.0 is numeric in PostgreSQL. Keep
    // these expressions in step with the SQLite ones, or the backends no longer export the same
    // values.
    Execute(connection,
            wxString::Format(L"INSERT INTO bench SELECT x, x * 7 %% 1000, x * 0.25, x / 3.0::float8, "
                             L"lpad(x::text, 20, '0'), substr('abcdefghijklmnopqrstuvwxyz', 1 + x %% 6, 20), "
                             L"CASE WHEN x %% 10 = 0 THEN NULL ELSE 'note-' || lpad(x::text, 15, '0') END, "
                             L"CASE WHEN x %% 7 = 0 THEN NULL ELSE x END FROM generate_series(1, %d) AS c(x)",
                             ROWS));
}
} // namespace

int RunOnEachBackend(const char* benchmark, const std::function<void(Backend)>& run)
{
    std::vector<Backend> backends{Backend::Sqlite};
    if (!Env("QVX_PG_PORT").empty())
        backends.push_back(Backend::Postgres);
    int failed = 0;
    for (const Backend backend : backends)
    {
        // Text still buffered at the fork would be copied into the child and printed twice.
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0)
        {
            int result = 0;
            try
            {
                run(backend);
            }
            catch (const std::exception& error)
            {
                std::fprintf(stderr, "%s failed: %s\n", benchmark, error.what());
                result = 1;
            }
            std::fflush(stdout);
            // Leaves without unwinding into the caller, whose objects, such as the export
            // benchmark's display server, belong to the parent. _exit doesn't flush stdio either,
            // hence the flush before it.
            _exit(result);
        }
        int status = 0;
        // A failed fork must be caught first, since waitpid with -1 waits for any child. A child
        // ended by a signal counts as failed too, and the next backend still runs.
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0)
            failed = 1;
    }
    return failed;
}

std::string Describe(Backend backend)
{
    if (backend == Backend::Postgres)
        return "PostgreSQL ODBC (UseDeclareFetch=1, Fetch=10000), " + Env("QVX_PG_HOST") + ":" +
               Env("QVX_PG_PORT");
    return "SQLite ODBC (StepAPI=1), " + std::filesystem::path(DATABASE).string();
}

std::string DataSourceLines(Backend backend)
{
    return Join(SourceKeys(backend), '\n');
}

void ConnectToTable(Backend backend, platform::OdbcEnvironment& environment,
                    platform::OdbcConnection& connection)
{
    if (!TableIsThere(backend, environment))
    {
        if (backend == Backend::Postgres)
            BuildPostgresTable(environment);
        else
            BuildSqliteTable(environment);
    }
    connection.Connect(ConnectionText(SourceKeys(backend)));
}

void Execute(platform::OdbcConnection& connection, const wxString& sql)
{
    platform::OdbcStatement statement(connection);
    // SQL_NTS makes the driver read up to a terminating NUL, so the buffer has to end with one.
    std::vector<SQLWCHAR> text = platform::ToSqlText(sql);
    platform::Check(SQLExecDirectW(statement.get(), text.data(), SQL_NTS), SQL_HANDLE_STMT, statement.get(),
                    "SQLExecDirect");
}

// The first two fields of statm are total and resident size in pages; only the second is used.
// With 4096-byte pages, 25600 resident pages give 100. If the file can't be read, the result is 0.
double ResidentMegabytes()
{
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}
} // namespace bench

#pragma once
// The benchmarks' table: 1,000,000 rows x 8 columns in a SQLite file under /tmp, built once and
// reused (remove the file to build it anew), read through the SQLite ODBC driver in steps; and the
// same shape on a PostgreSQL server when the QVX_PG_* variables name one (a private server as
// `tools/pg-cluster start DIR && source DIR/env` leaves them), read through a cursor in blocks.

#include "platform/odbc.h"

#include <functional>
#include <string>

namespace bench
{
constexpr int ROWS = 1000000;
constexpr int COLUMNS = 8;
constexpr const char* DATABASE = "/tmp/qvx-reader-bench-1m.sqlite";
constexpr const wchar_t* QUERY = L"SELECT * FROM bench";

enum class Backend
{
    Sqlite,
    Postgres
};

// Runs `run` on SQLite and, when a server is named, on PostgreSQL, each in a process of its own so
// that memory one run freed does not hide the next one's growth; an exception is printed as the
// named benchmark's failure. 0 when every run succeeded.
int RunOnEachBackend(const char* benchmark, const std::function<void(Backend)>& run);
// The driver and where the table lives, for the benchmark's heading.
std::string Describe(Backend backend);
// The table's data source as odbc.ini lines, for programs that take a data-source name (isql).
std::string DataSourceLines(Backend backend);
// Connects to the table, building it first when it is not there whole.
void ConnectToTable(Backend backend, platform::OdbcEnvironment& environment,
                    platform::OdbcConnection& connection);
void Execute(platform::OdbcConnection& connection, const wxString& sql);
double ResidentMegabytes();
} // namespace bench

#pragma once
// The benchmarks' table: 1,000,000 rows x 8 columns in a SQLite file under /tmp, built once and
// reused (remove the file to build it anew), read through the SQLite ODBC driver in steps.

#include "platform/odbc.h"

#include <string>

namespace bench
{
constexpr int ROWS = 1000000;
constexpr int COLUMNS = 8;
constexpr const char* DATABASE = "/tmp/qvx-reader-bench-1m.sqlite";
constexpr const wchar_t* QUERY = L"SELECT * FROM bench";

// Connects to the table's file, building the table first when it is not there whole.
void ConnectToTable(platform::OdbcEnvironment& environment, platform::OdbcConnection& connection);
void Execute(platform::OdbcConnection& connection, const wxString& sql);
double ResidentMegabytes();
} // namespace bench

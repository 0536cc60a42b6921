#pragma once
// The benchmarks' shared table: 1,000,000 rows x 8 columns in a SQLite file under /tmp, built once
// and reused (remove the file to build it anew), read through the SQLite driver with StepAPI=1.

#include "platform/odbctext.h"
#include "platform/recordset.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace benchtable
{
inline constexpr int ROWS = 1000000;
inline constexpr int COLUMNS = 8;
inline constexpr const char* DATABASE = "/tmp/qvx-reader-bench-1m.sqlite";
inline constexpr const wchar_t* QUERY = L"SELECT * FROM bench";

// StepAPI makes the driver step through the result instead of loading it whole, so memory stays
// flat in the driver too.
inline std::string ConnectionText(const std::string& file)
{
    return "Driver=" QVX_SQLITE_ODBC_DRIVER ";Database=" + file + ";StepAPI=1;";
}

inline void Execute(platform::OdbcConnection& connection, const wxString& sql)
{
    platform::OdbcStatement statement(connection);
    std::vector<SQLWCHAR> text = platform::ToSqlText(sql);
    platform::Check(SQLExecDirectW(statement.get(), text.data(), SQL_NTS), SQL_HANDLE_STMT, statement.get(),
                    "SQLExecDirect");
}

inline bool TableIsThere(platform::OdbcEnvironment& environment)
{
    if (!std::filesystem::exists(DATABASE))
        return false;
    try
    {
        platform::OdbcConnection connection(environment);
        connection.Connect(ConnectionText(DATABASE));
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
inline void BuildTable(platform::OdbcEnvironment& environment)
{
    std::printf("building %d rows into %s ...\n", ROWS, DATABASE);
    const std::filesystem::path building = std::filesystem::path(DATABASE).concat(".building");
    std::filesystem::remove(building);
    {
        platform::OdbcConnection connection(environment);
        connection.Connect(ConnectionText(building.string()));
        Execute(connection,
                L"CREATE TABLE bench (id INTEGER, grp INTEGER, price REAL, ratio REAL, code TEXT, "
                L"label TEXT, note TEXT, maybe INTEGER)");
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
} // namespace benchtable

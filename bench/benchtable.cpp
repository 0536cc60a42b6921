#include "benchtable.h"

#include "platform/odbctext.h"
#include "platform/recordset.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace bench
{
namespace
{
// StepAPI makes the driver step through the result instead of loading it whole, so memory stays
// flat in the driver too.
std::string ConnectionText(const std::string& file)
{
    return "Driver=" QVX_SQLITE_ODBC_DRIVER ";Database=" + file + ";StepAPI=1;";
}

bool TableIsThere(platform::OdbcEnvironment& environment)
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
void BuildTable(platform::OdbcEnvironment& environment)
{
    std::printf("building %d rows into %s ...\n", ROWS, DATABASE);
    const std::string building = std::string(DATABASE) + ".building";
    std::filesystem::remove(building);
    {
        platform::OdbcConnection connection(environment);
        connection.Connect(ConnectionText(building));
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
} // namespace

void ConnectToTable(platform::OdbcEnvironment& environment, platform::OdbcConnection& connection)
{
    if (!TableIsThere(environment))
        BuildTable(environment);
    connection.Connect(ConnectionText(DATABASE));
}

void Execute(platform::OdbcConnection& connection, const wxString& sql)
{
    platform::OdbcStatement statement(connection);
    std::vector<SQLWCHAR> text = platform::ToSqlText(sql);
    platform::Check(SQLExecDirectW(statement.get(), text.data(), SQL_NTS), SQL_HANDLE_STMT, statement.get(),
                    "SQLExecDirect");
}

double ResidentMegabytes()
{
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}
} // namespace bench

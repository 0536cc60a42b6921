// How fast the text export writes a result set: the reader benchmark's 1,000,000-row x 8-column
// table (and its first 100,000 rows; SQLite, then PostgreSQL when a server is named) exported as
// ";"-separated text
//   (1) by veldump.so's observer behind CVRecordsetReader::Read, loaded through the plug-in kernel,
//   (2) by a bare ODBC loop over bound column arrays writing the same text by the same rules (both
//       files must be equal),
//   (3) by unixODBC's isql in batch mode, when it is installed,
// and prints seconds, ratios and resident memory. The whole program's run (qvx -autostart on a
// script) joins once the SQL window can run scripts.

#include "benchtable.h"
#include "platform/odbctext.h"
#include "veldump/textexportfile.h"
#include "velkit/core/vpluginkernel.h"
#include "velkit/core/vrecordsetreader.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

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

std::string FileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

wxString Query(int rows)
{
    return rows == ROWS ? wxString(QUERY) : wxString::Format(L"%s LIMIT %d", QUERY, rows);
}

// (1) The plug-in's observer as a query window has it.
double ThroughPlugin(platform::OdbcConnection& connection, int rows, const std::string& file,
                     double& resident)
{
    CVPluginKernel kernel;
    if (!kernel.LoadPlugin(QVX_VELDUMP_PLUGIN, true))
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
    const auto start = std::chrono::steady_clock::now();
    int read = 0;
    if (!reader.Read(&connection, Query(rows).wc_str(), read) || read != rows)
        throw std::runtime_error("the reader failed: " + reader.GetLastReport().m_strText.utf8_string());
    const double seconds = Seconds(start);
    resident = ResidentMegabytes();
    reader.RemoveObserver(observer);
    observer->Delete();
    return seconds;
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
double BoundLoop(platform::OdbcConnection& connection, int rows, const std::string& file)
{
    constexpr SQLULEN BATCH = 1024;
    constexpr SQLLEN WIDTH = 64; // characters per cell, terminator included
    const std::wstring separator = L";";
    const std::wstring triggers = L";\n\t ";
    const auto start = std::chrono::steady_clock::now();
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
    return Seconds(start);
}

// (3) isql reading the statement from its input and writing ';'-separated rows; answers the
// seconds and the child's peak resident memory in megabytes, or a negative time without isql.
double Isql(int rows, const std::string& file, double& peak)
{
    const char* program = "/usr/bin/isql";
    if (access(program, X_OK) != 0)
        return -1;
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
    return seconds;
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
} // namespace

int main()
{
    return RunOnEachBackend(
        "export benchmark",
        [](Backend backend)
        {
            PrivateDataSource(backend);
            platform::OdbcEnvironment environment;
            platform::OdbcConnection connection(environment);
            ConnectToTable(backend, environment, connection);
            std::printf("export benchmark: %d columns, %s, files in %s, best of %d\n", COLUMNS,
                        Describe(backend).c_str(), FOLDER, REPEATS);
            for (const int rows : {ROWS / 10, ROWS})
            {
                const std::string pluginFile = InFolder("plugin.csv");
                const std::string boundFile = InFolder("bound.csv");
                const std::string isqlFile = InFolder("isql.txt");
                double resident = 0, isqlPeak = 0, plugin = 1e30, bound = 1e30;
                for (int run = 0; run < REPEATS; ++run)
                {
                    plugin = std::min(plugin, ThroughPlugin(connection, rows, pluginFile, resident));
                    bound = std::min(bound, BoundLoop(connection, rows, boundFile));
                }
                const bool equal = FileBytes(pluginFile) == FileBytes(boundFile);
                const double isql = Isql(rows, isqlFile, isqlPeak);
                std::printf("%8d rows:\n", rows);
                std::printf("  veldump behind the reader   %7.3f s  (resident %.1f MB after the read)\n",
                            plugin, resident);
                std::printf("  bound column arrays         %7.3f s  files %s\n", bound,
                            equal ? "equal" : "DIFFER");
                std::printf("  plug-in / bound loop        %7.2f   (target at most 1.1)\n", plugin / bound);
                if (isql >= 0)
                    std::printf("  isql -b                     %7.3f s  (peak %.1f MB); isql / plug-in %.2f "
                                "(target at least 2)\n",
                                isql, isqlPeak, isql / plugin);
                else
                    std::printf("  isql: not installed\n");
                std::printf(
                    "  the whole program (qvx -autostart): not measured yet, it needs the SQL window\n");
                if (!equal)
                    throw std::runtime_error("the plug-in's file and the bound loop's differ");
            }
        });
}

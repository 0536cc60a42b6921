/*
 * Builds the folder tree, the environment and the ODBC ini files that one test process works in,
 * and removes the tree at the end. CreateSandbox fills g_sandbox, which GetSandbox and
 * RemoveSandbox read, so it has to run before them. A process that was handed a sandbox takes over
 * its paths and environment but writes no ini file and removes nothing.
 */
#include "sandbox.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace qvxtest
{
namespace
{
Sandbox g_sandbox;

// An empty variable counts as unset, so the fallback also replaces "".
std::string EnvOr(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

void SetEnv(const char* name, const std::filesystem::path& value)
{
    setenv(name, value.c_str(), 1);
}
} // namespace

const Sandbox& GetSandbox()
{
    return g_sandbox;
}

std::string SqliteConnectionText()
{
    return std::string("DSN=") + SQLITE_DSN + ";";
}

std::string PostgresConnectionText()
{
    return std::string("DSN=") + POSTGRES_DSN + ";UID=" + EnvOr("QVX_PG_USER", "") +
           ";PWD=" + EnvOr("QVX_PG_PASSWORD", "") + ";";
}

void CreateSandbox()
{
    Sandbox& s = g_sandbox;
    const char* handedOn = std::getenv(SHARED_SANDBOX_VARIABLE);
    s.shared = handedOn && *handedOn;
    // mkdtemp replaces the six X in place, so afterwards the pattern holds the name of the folder
    // it made.
    std::string pattern = (std::filesystem::temp_directory_path() / "qvx-test-XXXXXX").string();
    if (!s.shared && !mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create the test sandbox");
    s.root = s.shared ? std::string(handedOn) : pattern;
    s.home = s.root / "home";
    s.configHome = s.home / ".config";
    s.dataHome = s.home / ".local/share";
    s.odbcSysIniDir = s.root / "etc";
    s.userOdbcIni = s.home / ".odbc.ini";
    s.fileDsnDir = s.odbcSysIniDir / "ODBCDataSources";
    s.sqliteDatabase = s.root / "data" / "test.sqlite";
    // Runs for a handed-on sandbox too; create_directories accepts folders that are already there.
    for (const auto& dir : {s.configHome, s.dataHome, s.home / "Documents", s.home / ".cache", s.fileDsnDir,
                            s.sqliteDatabase.parent_path()})
        std::filesystem::create_directories(dir);

    SetEnv("HOME", s.home);
    SetEnv("XDG_CONFIG_HOME", s.configHome);
    SetEnv("XDG_DATA_HOME", s.dataHome);
    SetEnv("XDG_CACHE_HOME", s.home / ".cache");
    SetEnv("XDG_DOCUMENTS_DIR", s.home / "Documents");
    SetEnv("ODBCSYSINI", s.odbcSysIniDir);
    SetEnv("ODBCINI", s.userOdbcIni);
    // An inherited value could lead the driver manager away from the odbcinst.ini written below.
    unsetenv("ODBCINSTINI");
    const std::string pgPort = EnvOr("QVX_PG_PORT", "");
    s.hasPostgres = !pgPort.empty();
    // The ini files belong to the parent; writing them again would drop the sources it has added
    // since.
    if (s.shared)
        return;

    WriteFile(
        s.odbcSysIniDir / "odbcinst.ini",
        "[ODBC]\nFileDSNPath = " + s.fileDsnDir.string() +
            "\n\n"
            "[" +
            SQLITE_DRIVER +
            "]\nDescription = SQLite3 ODBC Driver\nDriver = " QVX_SQLITE_ODBC_DRIVER
            "\nSetup = " QVX_SQLITE_ODBC_DRIVER "\nUsageCount = 1\n\n"
            "[" +
            POSTGRES_DRIVER +
            "]\nDescription = PostgreSQL ODBC driver (Unicode version)\nDriver = " QVX_POSTGRES_ODBC_DRIVER
            "\nSetup = " QVX_POSTGRES_ODBC_SETUP "\nCommLog = 0\nDebug = 0\n"
            "UsageCount = 1\n");
    WriteFile(s.odbcSysIniDir / "odbc.ini", "");

    std::string userIni = "[" + std::string(SQLITE_DSN) +
                          "]\nDescription = Test database\nDriver = " + SQLITE_DRIVER +
                          "\nDatabase = " + s.sqliteDatabase.string() + "\nTimeout = 2000\nStepAPI = 1\n";
    // A non-empty QVX_PG_PORT alone decides this. User and password are left out of the ini file;
    // PostgresConnectionText supplies them.
    if (s.hasPostgres)
    {
        userIni += "\n[" + std::string(POSTGRES_DSN) +
                   "]\nDescription = Test server\nDriver = " + POSTGRES_DRIVER +
                   "\nServername = " + EnvOr("QVX_PG_HOST", "127.0.0.1") + "\nPort = " + pgPort +
                   "\nDatabase = " + EnvOr("QVX_PG_DATABASE", "qvxtest") +
                   "\nSSLmode = disable\nUseDeclareFetch = 1\nFetch = 10000\n";
    }
    WriteFile(s.userOdbcIni, userIni);
}

void RemoveSandbox()
{
    // An empty root means that CreateSandbox never got as far as naming one. QVX_KEEP_SANDBOX
    // keeps the tree with any value, even an empty one.
    if (g_sandbox.root.empty() || g_sandbox.shared || std::getenv("QVX_KEEP_SANDBOX"))
        return;
    // With an error code, remove_all reports a failure here instead of throwing after the tests
    // have run.
    std::error_code ignored;
    std::filesystem::remove_all(g_sandbox.root, ignored);
}
} // namespace qvxtest

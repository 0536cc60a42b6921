#pragma once
// The private world of one test process: its own HOME, XDG folders and ODBC ini files, a SQLite
// user data source over a fresh database file and, when the test command started a server, a
// PostgreSQL data source. Built by the test main before any test runs, removed after. A test that
// starts its own program again as a child process hands its sandbox on (SHARED_SANDBOX_VARIABLE):
// the child works in it as it is and leaves it to its maker.

#include <filesystem>
#include <string>

namespace qvxtest
{
constexpr const char* SQLITE_DSN = "QvxSQLite";
constexpr const char* POSTGRES_DSN = "QvxPostgres";
constexpr const char* SQLITE_DRIVER = "SQLite3";
constexpr const char* POSTGRES_DRIVER = "PostgreSQL Unicode";
// The environment variable that names the sandbox a parent test process hands on.
constexpr const char* SHARED_SANDBOX_VARIABLE = "QVX_TEST_SANDBOX";

struct Sandbox
{
    std::filesystem::path root;
    std::filesystem::path home;
    std::filesystem::path configHome;    // XDG_CONFIG_HOME
    std::filesystem::path dataHome;      // XDG_DATA_HOME
    std::filesystem::path odbcSysIniDir; // ODBCSYSINI: odbcinst.ini and the system odbc.ini
    std::filesystem::path userOdbcIni;   // ODBCINI
    std::filesystem::path fileDsnDir;    // FileDSNPath of odbcinst.ini
    std::filesystem::path sqliteDatabase;
    bool hasPostgres = false;
    bool shared = false; // handed on by the parent process, which removes it
};

const Sandbox& GetSandbox();

// "DSN=...;" connection texts of the sandbox's data sources.
std::string SqliteConnectionText();
std::string PostgresConnectionText();

// Builds the sandbox (or takes the one handed on) and points the environment at it; called once by
// the test main.
void CreateSandbox();
void RemoveSandbox();
} // namespace qvxtest

// Skips the current test when no PostgreSQL server was started for this run.
#define QVX_REQUIRE_POSTGRES()                                                                               \
    do                                                                                                       \
    {                                                                                                        \
        if (!qvxtest::GetSandbox().hasPostgres)                                                              \
            GTEST_SKIP() << "no PostgreSQL server for this run (the test command starts one)";               \
    } while (false)

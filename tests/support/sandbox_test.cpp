// Proves the sandbox's data sources: both connect through the driver manager and return a row.

#include "sandbox.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

namespace
{
// Answers the first column of the first row. A failed connection gives "connect failed" and a
// failed query an empty text, so the failing comparison tells which step broke.
std::string QueryOneText(const std::string& connectionText, const char* query)
{
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    std::string value;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    // The ODBC version has to be set before a connection handle can be allocated from the
    // environment.
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    SQLRETURN rc = SQLDriverConnectA(dbc, nullptr, (SQLCHAR*)connectionText.c_str(), SQL_NTS, nullptr, 0,
                                     nullptr, SQL_DRIVER_NOPROMPT);
    if (SQL_SUCCEEDED(rc))
    {
        SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
        // Holds 63 characters and the terminator; a longer value would arrive cut and still count
        // as success.
        char buffer[64] = {};
        SQLLEN length = 0;
        if (SQL_SUCCEEDED(SQLExecDirectA(stmt, (SQLCHAR*)query, SQL_NTS)) && SQL_SUCCEEDED(SQLFetch(stmt)) &&
            SQL_SUCCEEDED(SQLGetData(stmt, 1, SQL_C_CHAR, buffer, sizeof buffer, &length)))
            value = buffer;
        // Handles go in reverse order: the statement, then the connection once it is disconnected,
        // then the environment.
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        SQLDisconnect(dbc);
    }
    else
        value = "connect failed";
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return value;
}
} // namespace

TEST(SandboxOdbc, SqliteDataSourceReadsARow)
{
    EXPECT_EQ(QueryOneText(qvxtest::SqliteConnectionText(), "SELECT 'sqlite ok'"), "sqlite ok");
}

TEST(SandboxPostgres, PostgresDataSourceReadsARow)
{
    QVX_REQUIRE_POSTGRES();
    EXPECT_EQ(QueryOneText(qvxtest::PostgresConnectionText(), "SELECT 'pg ok'"), "pg ok");
}

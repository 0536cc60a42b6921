/*
 * Exercises the ODBC wrappers against the real driver manager and drivers. An environment must
 * exist before a connection and a connection before a statement, and leaving scope destroys them
 * in the reverse order. Failures arrive as OdbcError, which carries the return code and the
 * diagnostics read from the handle.
 */
#include "platform/odbc.h"

#include "support/sandbox.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Odbc, ConnectsAndAllocatesStatements)
{
    OdbcEnvironment environment;
    OdbcConnection connection(environment);
    const wxString completed = connection.Connect(qvxtest::SqliteConnectionText());
    EXPECT_TRUE(connection.IsConnected());
    // Connect returns the completed connection text; comparing in upper case keeps the check
    // independent of how the keyword is spelled.
    EXPECT_TRUE(completed.Upper().Contains(L"DSN=QVXSQLITE")) << completed;
    OdbcStatement statement(connection);
    EXPECT_NE(statement.get(), nullptr);
}

TEST(Odbc, FailedConnectCarriesTheDriverManagersDiagnostics)
{
    OdbcEnvironment environment;
    OdbcConnection connection(environment);
    try
    {
        connection.Connect(L"DSN=NoSuchSource");
        FAIL() << "connect to an unknown data source succeeded";
    }
    catch (const OdbcError& error)
    {
        EXPECT_EQ(error.ReturnCode(), SQL_ERROR);
        // IM002 comes from the driver manager itself, before any driver is loaded. Diagnostic
        // records count from 1.
        EXPECT_EQ(error.State(), L"IM002");
        ASSERT_FALSE(error.Diagnostics().empty());
        EXPECT_EQ(error.Diagnostics().front().record, 1);
        EXPECT_TRUE(error.Text().Contains(L"Data source name not found")) << error.Text();
    }
    EXPECT_FALSE(connection.IsConnected());
}

TEST(Odbc, InvalidHandleIsAFailure)
{
    EXPECT_FALSE(OdbcSucceeded(SQL_INVALID_HANDLE));
    EXPECT_FALSE(OdbcSucceeded(SQL_ERROR));
    // Reaching the end of the data is no failure, so a fetch loop can end without an exception.
    EXPECT_TRUE(OdbcSucceeded(SQL_NO_DATA));
    EXPECT_THROW(Check(SQL_INVALID_HANDLE, SQL_HANDLE_STMT, SQL_NULL_HANDLE, "SQLFetch"), OdbcError);
    EXPECT_TRUE(ReadDiagnostics(SQL_HANDLE_STMT, SQL_NULL_HANDLE).empty());
}

TEST(Odbc, InfoTextIsReadWhole)
{
    OdbcEnvironment environment;
    OdbcConnection connection(environment);
    // The login timeout applies to connecting, so it is set before Connect.
    connection.SetAttribute(SQL_ATTR_LOGIN_TIMEOUT, 5);
    connection.Connect(qvxtest::SqliteConnectionText());
    EXPECT_EQ(connection.GetInfoText(SQL_DBMS_NAME), wxString(L"SQLite"));
    // Longer than any fixed buffer a caller would pick for a name.
    SQLSMALLINT bytes = 0;
    // A null buffer asks for the length alone. It comes in bytes without the terminator, so with
    // two-byte characters 200 bytes mean a text of 100.
    ASSERT_TRUE(SQL_SUCCEEDED(SQLGetInfoW(connection.get(), SQL_KEYWORDS, nullptr, 0, &bytes)));
    const std::optional<wxString> keywords = connection.GetInfoText(SQL_KEYWORDS);
    ASSERT_TRUE(keywords.has_value());
    EXPECT_EQ(keywords->length(), size_t(bytes) / sizeof(SQLWCHAR));
    EXPECT_FALSE(connection.GetInfoText(SQLUSMALLINT(60000)).has_value()); // no such information
}

TEST(Odbc, RefusedAttributeIsAnOdbcError)
{
    OdbcEnvironment environment;
    OdbcConnection connection(environment);
    EXPECT_THROW(connection.SetAttribute(SQL_ATTR_ODBC_CURSORS, 77), OdbcError);
}

// A completion longer than 4,095 characters: PostgreSQL's driver gives none at all for it, so the
// text that connected comes back whole rather than an empty or cut one.
TEST(Odbc, PostgresLongConnectionTextComesBackWhole)
{
    QVX_REQUIRE_POSTGRES();
    // The setting is an SQL comment, which makes the text long without changing the session.
    const wxString settings = L"ConnSettings={/* " + wxString(L'x', 5000) + L" */}";
    OdbcEnvironment environment;
    OdbcConnection connection(environment);
    const wxString completed =
        connection.Connect(wxString::FromUTF8(qvxtest::PostgresConnectionText()) + settings + L";");
    EXPECT_TRUE(completed.Contains(settings)) << completed.length();
    EXPECT_TRUE(completed.StartsWith(L"DSN=" + wxString(qvxtest::POSTGRES_DSN) + L";"));
}

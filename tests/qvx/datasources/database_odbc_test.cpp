/*
 * Runs CVDatabase against real ODBC drivers and checks what it reports after opening, executing,
 * failing and closing. The parameterized tests run once for SQLite and once for PostgreSQL; each
 * opens its own database in SetUp and makes a table named after the test. The tests at the end
 * need no open connection and cover sources that are missing, never opened or not connected. Error
 * texts and codes also go into macros, which outlive a single database and are therefore reset for
 * each test.
 */
#include "qvx/datasources/vconnections.h"
#include "qvx/datasources/vdatabase.h"
#include "velkit/core/vmakros.h"
#include "velkit/core/vregistry.h"

#include "platform/recordset.h"

#include "support/report_sink.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

namespace
{
// The same cases against the SQLite and the PostgreSQL driver.
class DatabaseTest : public testing::TestWithParam<bool>
{
protected:
    // The PostgreSQL check comes first, because opening would fail where that server is not
    // available.
    void SetUp() override
    {
        if (GetParam())
            QVX_REQUIRE_POSTGRES();
        Open(m_database, 0);
        // These macros are shared by the whole process; without the reset, a test could read the
        // error of an earlier one.
        KT::MAKROS::DeclareMakro(L".ErrorText", L"");
        KT::MAKROS::DeclareMakro(L".ErrorCode", L"0");
    }

    CVDSN Dsn() const
    {
        return USER_DSN(wxString::FromUTF8(GetParam() ? qvxtest::POSTGRES_DSN : qvxtest::SQLITE_DSN));
    }
    wxString ConnectText() const
    {
        return wxString::FromUTF8(GetParam() ? qvxtest::PostgresConnectionText()
                                             : qvxtest::SqliteConnectionText());
    }
    void Open(CVDatabase& database, DWORD options) { ASSERT_TRUE(database.OpenEx(ConnectText(), options)); }
    // A table of this test's own, created fresh.
    wxString Table()
    {
        // The test name carries the parameter, as in "ExecuteDirectCountsRows/SQLite". The part
        // from the slash on is cut off, since a slash cannot stand in an unquoted table name: this
        // gives "t_ExecuteDirectCountsRows".
        const wxString test =
            wxString::FromUTF8(testing::UnitTest::GetInstance()->current_test_info()->name());
        const wxString name = L"t_" + test.BeforeFirst(L'/');
        int rows = 0;
        // Only drops what an earlier run left behind; the test creates the table itself, with the
        // columns it needs.
        m_database.ExecuteDirect(L"DROP TABLE IF EXISTS " + name, rows);
        return name;
    }
    static CString Macro(const wchar_t* name)
    {
        CString value;
        KT::MAKROS::GetMakroValue(name, value);
        return value;
    }

    CVDatabase m_database{Dsn()};
};

// Becomes the part of the test name after the slash, where googletest accepts only letters, digits
// and underscores.
std::string ParamName(const testing::TestParamInfo<bool>& param)
{
    return param.param ? "Postgres" : "SQLite";
}
} // namespace

TEST_P(DatabaseTest, OpenReadsTheDriverFacts)
{
    EXPECT_TRUE(m_database.IsOpen());
    ASSERT_NE(m_database.GetConnection(), nullptr);
    // The raw handle belongs to the same connection, so ODBC functions can be called on it
    // directly, as is done below.
    EXPECT_EQ(m_database.m_hdbc, m_database.GetConnection()->get());
    EXPECT_EQ(m_database.m_strDBMS, GetParam() ? L"PostgreSQL" : L"SQLite");
    EXPECT_FALSE(m_database.m_strDBMSVersion.empty());
    EXPECT_TRUE(m_database.m_strODBCVersion.StartsWith(L"03.")) << m_database.m_strODBCVersion;
    EXPECT_EQ(m_database.m_strQuoteChar, L"\"");

    // The keyword list whole, as long as the driver says it is, commas turned into blanks.
    SQLSMALLINT bytes = 0;
    // Without a buffer the driver only returns the length of the list. It counts bytes, not
    // characters: with a two-byte SQLWCHAR, 200 bytes are 100 characters.
    ASSERT_TRUE(SQL_SUCCEEDED(SQLGetInfoW(m_database.m_hdbc, SQL_KEYWORDS, nullptr, 0, &bytes)));
    EXPECT_EQ(m_database.m_strKeywords.length(), size_t(bytes) / sizeof(SQLWCHAR));
    EXPECT_EQ(m_database.m_strKeywords.find(L','), wxString::npos);
    EXPECT_EQ(m_database.m_strKeywords, m_database.m_strKeywords.Lower());

    m_database.Close();
    EXPECT_FALSE(m_database.IsOpen());
    EXPECT_EQ(m_database.GetConnection(), nullptr);
    EXPECT_EQ(m_database.m_strDBMS, GetParam() ? L"PostgreSQL" : L"SQLite"); // Close keeps the facts
}

TEST_P(DatabaseTest, ExecuteDirectCountsRows)
{
    const wxString table = Table();
    // A count that none of these statements can give, so a value left untouched would be noticed.
    int rows = 99;
    ASSERT_TRUE(
        m_database.ExecuteDirect(L"CREATE TABLE " + table + L" (id INTEGER, name VARCHAR(20))", rows));
    EXPECT_EQ(m_database.m_Report.m_strText, L"Ok.");
    ASSERT_TRUE(m_database.ExecuteDirect(L"INSERT INTO " + table + L" VALUES (1, 'a')", rows));
    EXPECT_EQ(rows, 1);
    // An update touching no rows ran: ODBC 3 answers it with SQL_NO_DATA.
    rows = 99;
    EXPECT_TRUE(m_database.ExecuteDirect(L"UPDATE " + table + L" SET name = 'b' WHERE id = 2", rows));
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(m_database.m_Report.m_nType, REPORT_INFO);
    EXPECT_EQ(m_database.m_Report.m_strText, L"Ok.");
    // The update matched no row, so the single inserted one is still there to be deleted.
    EXPECT_TRUE(m_database.ExecuteDirect(L"DELETE FROM " + table, rows));
    EXPECT_EQ(rows, 1);
    // The statement handle is let go after each call and does not stay behind in the object.
    EXPECT_EQ(m_database.m_hstmt, nullptr);
}

TEST_P(DatabaseTest, FailingStatementLeavesItsDiagnostics)
{
    int rows = 99;
    EXPECT_FALSE(m_database.ExecuteDirect(L"SELEC nothing", rows));
    // A failure sets the count to -1, which keeps it apart from a statement that ran and touched 0
    // rows.
    EXPECT_EQ(rows, -1);
    EXPECT_EQ(m_database.m_hstmt, nullptr);
    EXPECT_EQ(m_database.m_nLastResult, SQL_ERROR);
    EXPECT_EQ(m_database.m_Report.m_nType, REPORT_ERROR);
    EXPECT_TRUE(m_database.m_Report.m_strText.StartsWith(L"SQL-State ")) << m_database.m_Report.m_strText;
    EXPECT_TRUE(m_database.m_Report.m_strText.EndsWith(L" (Database)"));
    EXPECT_EQ(Macro(L".ErrorText"), m_database.m_Report.m_strText);
    // The code differs from driver to driver, so only its form is checked.
    EXPECT_TRUE(IsNumber(Macro(L".ErrorCode"))) << Macro(L".ErrorCode");

    // After a failure every further check fails at once and leaves the report at "Ok.".
    EXPECT_FALSE(m_database.CheckStmt(SQL_SUCCESS));
    // The earlier failure decides the answer here, not the code passed in: the call with
    // SQL_SUCCESS returned false as well.
    EXPECT_FALSE(m_database.CheckStmt(SQL_ERROR));
    EXPECT_EQ(m_database.m_Report.m_strText, L"Ok.");

    // The next statement starts afresh.
    EXPECT_TRUE(m_database.ExecuteDirect(L"SELECT 1", rows));
}

// HY009 is the ODBC state for an invalid null pointer: the empty text reaches the driver manager
// as null and not as a statement of length 0.
TEST_P(DatabaseTest, EmptyStatementIsANullText)
{
    int rows = 0;
    EXPECT_FALSE(m_database.ExecuteDirect(L"", rows));
    EXPECT_NE(m_database.m_Report.m_strText.find(L"HY009"), wxString::npos) << m_database.m_Report.m_strText;
}

TEST_P(DatabaseTest, CursorLibraryFlagReadsTheSameRows)
{
    const wxString table = Table();
    int rows = 0;
    ASSERT_TRUE(m_database.ExecuteDirect(L"CREATE TABLE " + table + L" (id INTEGER)", rows));
    ASSERT_TRUE(m_database.ExecuteDirect(L"INSERT INTO " + table + L" VALUES (1)", rows));
    ASSERT_TRUE(m_database.ExecuteDirect(L"INSERT INTO " + table + L" VALUES (2)", rows));
    for (DWORD options : {DWORD(0), CVDatabase::useCursorLib})
    {
        SCOPED_TRACE(options);
        // The cursor library is chosen when opening, so each pass needs a database of its own. The
        // table made through m_database is visible to it.
        CVDatabase database(Dsn());
        Open(database, options);
        EXPECT_EQ(database.m_dwOptions, options);
        // Without ORDER BY the rows could come in any order, and the comparison with "1;2;" would
        // not be dependable.
        platform::Recordset recordset(*database.GetConnection(),
                                      L"SELECT id FROM " + table + L" ORDER BY id");
        wxString read;
        for (; !recordset.IsEOF(); recordset.MoveNext())
            read += wxString(recordset.GetFieldText(0)) + L";";
        EXPECT_EQ(read, L"1;2;");
    }
}

// Keys are read by position as well, so their order counts and not just their presence.
TEST_P(DatabaseTest, WriteInfoNamesTheDriver)
{
    CVRegistry info;
    m_database.WriteInfo(info);
    EXPECT_EQ(info.GetKeyAt(0), L"DBMS");
    EXPECT_EQ(info.GetKeyAt(1), L"DBMS Version");
    EXPECT_EQ(info.GetKeyAt(2), L"ODBC Treiber");
    EXPECT_EQ(info.GetKeyAt(3), L"ODBC Version");
    CString driver;
    ASSERT_TRUE(info.GetValue(L"ODBC Treiber", driver));
    EXPECT_EQ(driver, wxString::FromUTF8(GetParam() ? qvxtest::POSTGRES_DRIVER : qvxtest::SQLITE_DRIVER));
}

// The empty prefix leaves names such as "DatabaseTest.WriteInfoNamesTheDriver/SQLite"; false
// stands for SQLite and true for PostgreSQL.
INSTANTIATE_TEST_SUITE_P(, DatabaseTest, testing::Values(false, true), ParamName);

TEST(Database, FailedOpenThrowsAndStaysClosed)
{
    CVDatabase database(USER_DSN(L"NoSuchSource"));
    // Opening reports failure by an exception, while ExecuteDirect on the closed database below
    // just returns false.
    EXPECT_THROW(database.OpenEx(L"DSN=NoSuchSource"), platform::OdbcError);
    EXPECT_FALSE(database.IsOpen());
    EXPECT_TRUE(database.m_strDBMS.empty());
    int rows = 0;
    EXPECT_FALSE(database.ExecuteDirect(L"SELECT 1", rows));
}

// The database is not opened here: the driver entry of a file DSN is filled with "N/A" instead of
// being left out.
TEST(Database, WriteInfoOfAFileSourceHasNoDriver)
{
    CVDatabase database(CVDSN(L"/tmp/x.dsn", CVDSN::DSN_FILE));
    CVRegistry info;
    database.WriteInfo(info);
    CString driver;
    ASSERT_TRUE(info.GetValue(L"ODBC Treiber", driver));
    EXPECT_EQ(driver, L"N/A");
}

TEST(Database, DisconnectOfAnUnconnectedSourceSaysNothing)
{
    qvxtest::ReportSink mainWindow;
    platform::SetMainWindow(&mainWindow);
    CVConnections connections;
    // The source itself exists; what is missing is a connection to it in this new registry.
    CVDSN dsn = USER_DSN(wxString::FromUTF8(qvxtest::SQLITE_DSN));
    EXPECT_FALSE(connections.Disconnect(dsn));
    EXPECT_TRUE(mainWindow.received.empty());
    // The sink is a local variable, so it has to be unhooked before the test returns.
    platform::SetMainWindow({});
}

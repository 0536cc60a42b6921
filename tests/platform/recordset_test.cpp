/*
 * Checks how a Recordset runs a statement, describes its columns and walks its rows forward as
 * text. The constructor executes the SQL, so a temporary Recordset serves for statements without
 * rows. The larger test fills one table of many column types and reads it twice, through bound
 * buffers and field by field, and both readings must give the same texts on each backend.
 */
#include "platform/recordset.h"

#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace platform;

namespace
{
class RecordsetTest : public testing::Test
{
protected:
    void SetUp() override { m_connection.Connect(qvxtest::SqliteConnectionText()); }
    // Declared before the connection because the connection is built from it; members are
    // destroyed in reverse order, so the environment also outlives the connection.
    OdbcEnvironment m_environment;
    OdbcConnection m_connection{m_environment};
};
} // namespace

TEST_F(RecordsetTest, DescribesColumnsAndReadsForwardOnly)
{
    const wxString longName = L"c" + wxString(L'x', 199); // longer than the first name buffer
    // The unnamed object runs the statement and is destroyed at the semicolon, before the next
    // statement starts. The table is temporary and belongs to this test's connection.
    Recordset(m_connection, L"CREATE TEMPORARY TABLE f (id INTEGER NOT NULL, " + longName + L" VARCHAR(30))");
    Recordset(m_connection, L"INSERT INTO f VALUES (7, 'x')");
    Recordset recordset(m_connection, L"SELECT * FROM f");
    ASSERT_EQ(recordset.GetODBCFieldCount(), 2);
    EXPECT_EQ(recordset.GetODBCFieldInfo(0).name, L"id");
    EXPECT_EQ(recordset.GetODBCFieldInfo(1).name.length(), longName.length());
    EXPECT_EQ(recordset.GetODBCFieldInfo(1).name, longName);
    EXPECT_EQ(recordset.GetODBCFieldInfo(1).sqlType, SQL_VARCHAR);
    // Two columns make 0 and 1 the valid indexes; both 2 and -1 must throw rather than read past
    // the columns.
    EXPECT_THROW(recordset.GetODBCFieldInfo(2), std::out_of_range);
    EXPECT_THROW(recordset.GetFieldText(-1), std::out_of_range);

    EXPECT_TRUE(recordset.IsBound()) << "the driver reads bound columns again, so fields come with the row";
    ASSERT_FALSE(recordset.IsEOF());
    EXPECT_STREQ(recordset.GetFieldText(0), L"7");
    EXPECT_STREQ(recordset.GetFieldText(1), L"x");
    recordset.MoveNext();
    EXPECT_TRUE(recordset.IsEOF());
    // Moving on from the end is allowed and stays at the end.
    recordset.MoveNext();
    EXPECT_TRUE(recordset.IsEOF());
}

TEST_F(RecordsetTest, StatementWithoutResultSetOpensAtItsEnd)
{
    Recordset recordset(m_connection, L"CREATE TEMPORARY TABLE g (id INTEGER)");
    // No columns means no rows to fetch, so a reading loop on such a recordset does not run at
    // all.
    EXPECT_EQ(recordset.GetODBCFieldCount(), 0);
    EXPECT_TRUE(recordset.IsEOF());
}

TEST_F(RecordsetTest, DriverFailureIsAnOdbcError)
{
    try
    {
        Recordset recordset(m_connection, L"SELEC 1");
        FAIL() << "a statement with a syntax error opened";
    }
    catch (const OdbcError& error)
    {
        EXPECT_EQ(error.ReturnCode(), SQL_ERROR);
        EXPECT_FALSE(error.Text().empty());
    }
}

namespace
{
enum class Backend
{
    Sqlite,
    Postgres
};

// Bound reading against field-by-field reading of one table of column types; long texts and
// binaries, longer than any bound buffer, sit in neighbouring rows and alone, so their values are
// read again.
class BoundReadingTest : public testing::TestWithParam<Backend>
{
protected:
    void SetUp() override
    {
        // SQLite connects and returns first, so its runs do not depend on a PostgreSQL server.
        if (GetParam() != Backend::Postgres)
        {
            m_connection.Connect(qvxtest::SqliteConnectionText());
            return;
        }
        QVX_REQUIRE_POSTGRES();
        m_connection.Connect(wxString::FromUTF8(qvxtest::PostgresConnectionText()));
    }

    void Execute(const wxString& sql) { Recordset(m_connection, sql); }

    // Every field of every row, "\x01" for NULL, one line per row.
    std::vector<std::wstring> ReadAll(const wxString& sql, Recordset::Reading reading, bool& bound)
    {
        Recordset recordset(m_connection, sql, reading);
        bound = recordset.IsBound();
        std::vector<std::wstring> rows;
        for (; !recordset.IsEOF(); recordset.MoveNext())
        {
            std::wstring row;
            for (int column = 0; column < recordset.GetODBCFieldCount(); ++column)
            {
                // The pointer is null for NULL, which must not be appended to a string. The marker
                // keeps NULL apart from an empty text, and the bar keeps the texts of neighbouring
                // fields apart.
                const wchar_t* text = recordset.GetFieldText(column);
                row += text ? text : L"\x01";
                row += L'|';
            }
            rows.push_back(row);
        }
        return rows;
    }

    OdbcEnvironment m_environment;
    OdbcConnection m_connection{m_environment};
};

// Enough for the long-value pattern to come round more than twice: it picks ten rows, among them
// 517 alone and 999 to 1001 in a run.
constexpr int TYPE_ROWS = 2600;

// Test names may hold only letters, digits and underscores, so the names are plain words.
std::string DriverName(const testing::TestParamInfo<Backend>& info)
{
    return info.param == Backend::Postgres ? "Postgres" : "Sqlite";
}
} // namespace

TEST_P(BoundReadingTest, GivesTheTextsOfFieldByFieldReading)
{
    const bool postgres = GetParam() == Backend::Postgres;
    // Texts with characters beyond the BMP and binaries, longer than any bound buffer, in some rows;
    // NULLs in others.
    const wxString longText = postgres ? L"repeat('Grüße ' || chr(128512) || ' ', 100 + x)"
                                       : L"replace(printf('%.*c', 300 + x, 'x'), 'x', char(228, 128512))";
    // The lengths grow with x, so no two long rows have values of the same size. In row 999
    // PostgreSQL gets 2 * (200 + 999) = 2398 bytes and SQLite 300 + 999 = 1299.
    const wxString longBinary =
        postgres ? L"decode(repeat('00ff', 200 + x), 'hex')" : L"CAST(printf('%.*c', 300 + x, 'b') AS BLOB)";
    const wxString longCase = L"x % 1000 IN (0, 1, 517, 999)";
    // Row 1001 is both a multiple of 7 and a long row. The CASE for l and y tests the long case
    // first, so those two are long there while s is NULL.
    const wxString nullCase = L"x % 7 = 0";
    if (postgres)
    {
        Execute(L"CREATE TEMPORARY TABLE kinds (i integer, b bigint, n numeric(18,4), f double precision, "
                L"r real, d date, t time, ts timestamp, s varchar(40), l text, y bytea)");
        // The arguments fill the placeholders in order: one condition for s, three pieces each for
        // l and y, and the row count last.
        Execute(wxString::Format(
            L"INSERT INTO kinds SELECT x, x::bigint * 1234567891, x / 7.0, x / 3.0, x * 0.1, date "
            L"'2020-01-01' + x, "
            L"time '00:00:01' + x * interval '17 seconds', timestamp '1999-12-31 23:59:59.123' + x * "
            L"interval '1 hour', "
            L"CASE WHEN %s THEN NULL ELSE 'Zeile ' || x || ' Straße ✓' END, "
            L"CASE WHEN %s THEN %s WHEN %s THEN NULL ELSE 'kurz ' || x END, "
            L"CASE WHEN %s THEN %s WHEN %s THEN NULL ELSE decode(lpad(to_hex(x), 8, '0'), 'hex') END "
            L"FROM generate_series(1, %d) AS c(x)",
            nullCase, longCase, longText, nullCase, longCase, longBinary, nullCase, TYPE_ROWS));
    }
    else
    {
        Execute(
            L"CREATE TEMPORARY TABLE kinds (i INTEGER, b BIGINT, n DECIMAL(18,4), f DOUBLE, r REAL, d DATE, "
            L"t TIME, ts TIMESTAMP, s VARCHAR(40), l TEXT, y BLOB)");
        // Here the row count comes first, because the recursive query stands ahead of the columns.
        // The percent signs inside longText and longBinary reach SQLite unchanged, since they
        // arrive as arguments and not as part of the format.
        Execute(wxString::Format(
            L"INSERT INTO kinds WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %d) "
            L"SELECT x, x * 1234567891, x / 7.0, x / 3.0, x * 0.1, date('2020-01-01', '+' || x || ' days'), "
            L"time('00:00:01', '+' || (x * 17) || ' seconds'), "
            L"datetime('1999-12-31 23:59:59', '+' || x || ' hours'), "
            L"CASE WHEN %s THEN NULL ELSE 'Zeile ' || x || ' Straße ✓' END, "
            L"CASE WHEN %s THEN %s WHEN %s THEN NULL ELSE 'kurz ' || x END, "
            L"CASE WHEN %s THEN %s WHEN %s THEN NULL ELSE x'00ff10' END FROM c",
            TYPE_ROWS, nullCase, longCase, longText, nullCase, longCase, longBinary, nullCase));
    }
    // Without the order the two readings could return rows in different sequences; with it, index
    // n holds the row whose i is n + 1.
    const wxString query = L"SELECT * FROM kinds ORDER BY i";
    // Both flags start opposite to what is expected, so the checks pass only if ReadAll has set
    // them.
    bool boundBuffers = false, plainBuffers = true;
    const std::vector<std::wstring> bound = ReadAll(query, Recordset::Reading::Bound, boundBuffers);
    const std::vector<std::wstring> plain = ReadAll(query, Recordset::Reading::FieldByField, plainBuffers);
    EXPECT_TRUE(boundBuffers);
    EXPECT_FALSE(plainBuffers);
    ASSERT_EQ(bound.size(), size_t(TYPE_ROWS));
    // Equal sizes are required before the loop, which uses one index for both lists.
    ASSERT_EQ(plain.size(), bound.size());
    // Compared without printing them: a row with its long values runs to kilobytes.
    for (size_t row = 0; row < bound.size(); ++row)
        ASSERT_TRUE(bound[row] == plain[row]) << "row " << row + 1 << " differs";
    // The long values came back whole.
    EXPECT_GT(bound[998].size(), 1000u);
    // Index 999 is the row with i = 1000. The emoji occurs only in the long text, so finding it
    // shows that a character needing two UTF-16 units survived the second reading.
    EXPECT_NE(bound[999].find(L"😀"), std::wstring::npos) << "row 1000";
}

// Runs the comparison once for each backend, with the backend's name at the end of the test name.
INSTANTIATE_TEST_SUITE_P(Drivers, BoundReadingTest, testing::Values(Backend::Sqlite, Backend::Postgres),
                         DriverName);

#include "platform/recordset.h"

#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace platform;

namespace
{
class RecordsetTest : public testing::Test
{
protected:
    void SetUp() override { m_connection.Connect(qvxtest::SqliteConnectionText()); }
    OdbcEnvironment m_environment;
    OdbcConnection m_connection{m_environment};
};
} // namespace

TEST_F(RecordsetTest, DescribesColumnsAndReadsForwardOnly)
{
    const wxString longName = L"c" + wxString(L'x', 199); // longer than the first name buffer
    Recordset(m_connection, L"CREATE TEMPORARY TABLE f (id INTEGER NOT NULL, " + longName + L" VARCHAR(30))");
    Recordset(m_connection, L"INSERT INTO f VALUES (7, 'x')");
    Recordset recordset(m_connection, L"SELECT * FROM f");
    ASSERT_EQ(recordset.GetODBCFieldCount(), 2);
    EXPECT_EQ(recordset.GetODBCFieldInfo(0).name, L"id");
    EXPECT_EQ(recordset.GetODBCFieldInfo(1).name.length(), longName.length());
    EXPECT_EQ(recordset.GetODBCFieldInfo(1).name, longName);
    EXPECT_EQ(recordset.GetODBCFieldInfo(1).sqlType, SQL_VARCHAR);
    EXPECT_THROW(recordset.GetODBCFieldInfo(2), std::out_of_range);
    EXPECT_THROW(recordset.GetFieldText(-1), std::out_of_range);

    EXPECT_TRUE(recordset.IsBound()) << "the driver reads bound columns again, so fields come with the row";
    ASSERT_FALSE(recordset.IsEOF());
    EXPECT_STREQ(recordset.GetFieldText(0), L"7");
    EXPECT_STREQ(recordset.GetFieldText(1), L"x");
    recordset.MoveNext();
    EXPECT_TRUE(recordset.IsEOF());
    recordset.MoveNext();
    EXPECT_TRUE(recordset.IsEOF());
}

TEST_F(RecordsetTest, StatementWithoutResultSetOpensAtItsEnd)
{
    Recordset recordset(m_connection, L"CREATE TEMPORARY TABLE g (id INTEGER)");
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

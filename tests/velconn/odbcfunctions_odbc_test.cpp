/*
 * Asks live SQLite and PostgreSQL connections which ODBC functions they support and checks that
 * the ways of asking agree: one id at a time, the ODBC 3 bitmap and the ODBC 2 array. SetUp opens
 * a connection for each test, and the ids to compare come from the function table. Null and closed
 * handles must give plain failures.
 */
#include "velconn/odbcfunctions.h"

#include "platform/odbc.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>
#include <sqlext.h>

using namespace VELM::ODBC::Functions;

namespace
{
// The same questions to a real SQLite and a real PostgreSQL driver.
class DriverFunctions : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        if (GetParam())
            QVX_REQUIRE_POSTGRES();
        m_connection.Connect(GetParam() ? qvxtest::PostgresConnectionText()
                                        : qvxtest::SqliteConnectionText());
    }

    // Declared before the connection that is built from it, so it is also destroyed after that
    // connection.
    platform::OdbcEnvironment m_environment;
    platform::OdbcConnection m_connection{m_environment};
};
} // namespace

TEST_P(DriverFunctions, BitmapAgreesWithSingleQuestions)
{
    // The three stale entries must vanish: the size check below fails if the bitmap is appended to
    // them.
    std::vector<unsigned> bitmap = {1, 2, 3};
    ASSERT_TRUE(GetODBC3Functions(m_connection.get(), bitmap));
    ASSERT_EQ(bitmap.size(), size_t(SQL_API_ODBC3_ALL_FUNCTIONS_SIZE));
    // SQL_FUNC_EXISTS expects 16-bit words and picks one bit by id; id 1001 is bit 9 of word 62,
    // as 62 * 16 + 9 = 1001.
    std::vector<SQLUSMALLINT> words(bitmap.begin(), bitmap.end());

    std::vector<unsigned> odbc2;
    ASSERT_TRUE(GetODBC2Functions(m_connection.get(), odbc2));
    ASSERT_EQ(odbc2.size(), 100u);

    std::vector<unsigned> ids;
    GetODBCFunctionIDs(ids);
    int supported = 0;
    for (const unsigned id : ids)
    {
        SCOPED_TRACE(id);
        const bool single = IsSupported(m_connection.get(), int(id));
        EXPECT_EQ(single, SQL_FUNC_EXISTS(words.data(), id) == SQL_TRUE);
        // The ODBC 2 array has one element per id and ends at 99, so an id such as 1001 can be
        // compared with the bitmap only.
        if (id < 100)
        {
            EXPECT_EQ(single, odbc2[id] == SQL_TRUE);
        }
        supported += single;
    }
    // Without a lower bound, three ways of asking that all answer "no" would also agree.
    EXPECT_GT(supported, 40);
    EXPECT_TRUE(IsSupported(m_connection.get(), SQL_API_SQLEXECDIRECT));
    EXPECT_TRUE(IsSupported(m_connection.get(), SQL_API_SQLTABLES));
}

// The driver answers these ids with a whole array; a one-word answer would be written past.
TEST_P(DriverFunctions, AllFunctionsIdsAreNoSingleFunction)
{
    for (int repeat = 0; repeat < 100; ++repeat)
    {
        EXPECT_FALSE(IsSupported(m_connection.get(), SQL_API_ALL_FUNCTIONS));
        EXPECT_FALSE(IsSupported(m_connection.get(), SQL_API_ODBC3_ALL_FUNCTIONS));
    }
    EXPECT_TRUE(IsSupported(m_connection.get(), SQL_API_SQLEXECDIRECT));
}

TEST_P(DriverFunctions, NullOrClosedConnectionSupportsNothing)
{
    EXPECT_FALSE(IsSupported(SQL_NULL_HDBC, SQL_API_SQLEXECDIRECT));
    m_connection.Disconnect();
    EXPECT_FALSE(IsSupported(m_connection.get(), SQL_API_SQLEXECDIRECT));
    // A failed call must leave the caller's vector as it was, neither cleared nor resized.
    std::vector<unsigned> kept = {7};
    EXPECT_FALSE(GetODBC3Functions(m_connection.get(), kept));
    EXPECT_FALSE(GetODBC2Functions(m_connection.get(), kept));
    EXPECT_EQ(kept, std::vector<unsigned>{7});
}

INSTANTIATE_TEST_SUITE_P(, DriverFunctions, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& param)
                         { return param.param ? "Postgres" : "SQLite"; });

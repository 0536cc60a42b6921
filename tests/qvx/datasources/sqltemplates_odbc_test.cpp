// The statement templates over a real table: layouts blank for blank, quoting of every table and
// column name (but not of the alias or the names inside the value placeholders), and the
// placeholders read from the driver's type information.

#include "catalogtesting.h"

#include "qvx/datasources/sqltemplates.h"
#include "qvx/shell/appservices.h"
#include "qvx/shell/optionsmanager.h"

#include <gtest/gtest.h>

using namespace catalogtest;

namespace
{
class Templates : public CatalogTest
{
protected:
    void SetUp() override
    {
        CatalogTest::SetUp();
        AppServices::SetOptions(&m_options);
        m_options.SQL.Quotes = 0;
        Execute(L"CREATE TABLE T (ID INTEGER, NAME VARCHAR(20))");
        m_database->RefreshSchema();
        // As the column picker does: the whole table's columns in the cache.
        std::vector<CVODBCObject*> columns;
        m_database->GetColumns(columns, Own(L"T"));
    }
    void TearDown() override
    {
        AppServices::SetOptions(nullptr);
        CatalogTest::TearDown();
    }
    static CStringArray Names(std::initializer_list<const wchar_t*> names)
    {
        CStringArray array;
        for (const wchar_t* name : names)
            array.Add(name);
        return array;
    }
    CString Placeholder(const wchar_t* table, const wchar_t* column)
    {
        CString info;
        EXPECT_TRUE(m_database->GetColumnTypeInfo(Own(table), column, info));
        return FormatValuePlaceholder(info, column);
    }

    COptionsManager m_options;
};

TEST_P(Templates, LayoutsOfTheTwoColumnTable)
{
    const CString id = Placeholder(L"T", L"ID");
    const CString name = Placeholder(L"T", L"NAME");
    EXPECT_TRUE(id.StartsWith(L"<ID, integer, ") && id.EndsWith(L">")) << id << ": no quotes around a number";
    EXPECT_TRUE(name.StartsWith(L"'<NAME, ") && name.EndsWith(L">'")) << name;

    const CStringArray both = Names({L"ID", L"NAME"});
    EXPECT_EQ(ComposeSelectStatement(*m_database, Own(L"T"), {both, L""}),
              L"SELECT ID,\n       NAME\n  FROM T");
    EXPECT_EQ(ComposeInsertStatement(*m_database, Own(L"T"), both),
              L"INSERT INTO T\n           ( ID\n           , NAME)\n     VALUES\n           ( " + id +
                  L"\n           , " + name + L")");
    EXPECT_EQ(ComposeUpdateStatement(*m_database, Own(L"T"), both),
              L"UPDATE T\n   SET ID = " + id + L"\n      ,NAME = " + name +
                  L"\n WHERE (1=0) -- Filterbedingung angeben");
    EXPECT_EQ(ComposeDeleteStatement(*m_database, Own(L"T")), L"DELETE FROM T");

    // Alias before each column and after the table, as typed; none chosen gives "*".
    EXPECT_EQ(ComposeSelectStatement(*m_database, Own(L"T"), {both, L"t1"}),
              L"SELECT t1.ID,\n       t1.NAME\n  FROM T AS t1");
    EXPECT_EQ(ComposeSelectStatement(*m_database, Own(L"T"), {}), L"SELECT *\n  FROM T");

    // INSERT and UPDATE without a column generate nothing.
    EXPECT_EQ(ComposeInsertStatement(*m_database, Own(L"T"), {}), L"");
    EXPECT_EQ(ComposeUpdateStatement(*m_database, Own(L"T"), {}), L"");

    // A column the catalog does not know has no type information.
    EXPECT_EQ(ComposeUpdateStatement(*m_database, Own(L"T"), Names({L"GONE"})),
              L"UPDATE T\n   SET GONE = ???\n WHERE (1=0) -- Filterbedingung angeben");
}

TEST_P(Templates, QuotingOfTableAndColumnNames)
{
    ASSERT_EQ(m_database->m_strQuoteChar, L"\"");
    m_options.SQL.Quotes = 1;
    const CStringArray both = Names({L"ID", L"NAME"});
    EXPECT_EQ(ComposeSelectStatement(*m_database, Own(L"T"), {both, L"t1"}),
              L"SELECT t1.\"ID\",\n       t1.\"NAME\"\n  FROM \"T\" AS t1");
    const CString id = Placeholder(L"T", L"ID");
    EXPECT_EQ(ComposeInsertStatement(*m_database, Own(L"T"), Names({L"ID"})),
              L"INSERT INTO \"T\"\n           ( \"ID\")\n     VALUES\n           ( " + id + L")");
    EXPECT_EQ(ComposeUpdateStatement(*m_database, Own(L"T"), Names({L"ID"})),
              L"UPDATE \"T\"\n   SET \"ID\" = " + id + L"\n WHERE (1=0) -- Filterbedingung angeben");

    // With the option off, only names that are not plain identifiers are quoted, so no name can
    // end the statement and start another one.
    m_options.SQL.Quotes = 0;
    const std::pair<const wchar_t*, const wchar_t*> names[] = {
        {L"with blank", L"\"with blank\""}, {L"with-dash", L"\"with-dash\""},
        {L"a\"b", L"\"a\"\"b\""},           {L"t;DELETE/**/FROM/**/x", L"\"t;DELETE/**/FROM/**/x\""},
        {L"_plain1", L"_plain1"},
    };
    for (const auto& [table, quoted] : names)
    {
        EXPECT_EQ(ComposeDeleteStatement(*m_database, QualifiedName{{}, {}, table}),
                  L"DELETE FROM " + CString(quoted));
        EXPECT_EQ(ComposeSelectStatement(*m_database, QualifiedName{{}, {}, table}, {Names({table}), L""}),
                  L"SELECT " + CString(quoted) + L"\n  FROM " + quoted);
    }
}

// The table stands with its schema where the catalog row has one, each part quoted by the same rule;
// a "$(" in any name is written as the runner's literal "$!(" (the alias is the person's own text).
TEST_P(Templates, SchemaAndMacroTextInNames)
{
    const std::pair<QualifiedName, const wchar_t*> tables[] = {
        {{{}, L"", L"T"}, L"T"},
        {{{}, L"hr", L"T"}, L"hr.T"},
        {{{}, L"Sales Dept", L"Order Items"}, L"\"Sales Dept\".\"Order Items\""},
        {{{}, L"", L"orders_$(.Year)"}, L"\"orders_$!(.Year)\""},
        {{{}, L"s$(X)", L"t"}, L"\"s$!(X)\".t"},
    };
    for (const auto& [table, named] : tables)
    {
        SCOPED_TRACE(named);
        EXPECT_EQ(ComposeDeleteStatement(*m_database, table), L"DELETE FROM " + CString(named));
        EXPECT_EQ(ComposeSelectStatement(*m_database, table, {Names({L"a$(b)"}), L"$(A)"}),
                  L"SELECT $(A).\"a$!(b)\"\n  FROM " + CString(named) + L" AS $(A)");
        EXPECT_TRUE(ComposeInsertStatement(*m_database, table, Names({L"ID"}))
                        .StartsWith(L"INSERT INTO " + CString(named) + L"\n"));
        EXPECT_TRUE(ComposeUpdateStatement(*m_database, table, Names({L"ID"}))
                        .StartsWith(L"UPDATE " + CString(named) + L"\n"));
    }
    EXPECT_EQ(FormatValuePlaceholder(L"TypeName=int", L"n$(.Year)"), L"<n$!(.Year), int, >");
}

INSTANTIATE_TEST_SUITE_P(Drivers, Templates, testing::Values(Backend::Sqlite), BackendName);
} // namespace

#include "qvx/datasources/vdatabase.h"
#include "qvx/shell/appservices.h"
#include "qvx/shell/optionsmanager.h"

#include <gtest/gtest.h>

TEST(Database, QuoteIdentifierTable)
{
    COptionsManager options;
    AppServices::SetOptions(&options);
    struct Case
    {
        const wchar_t* quote;
        int quotesOption;
        const wchar_t* name;
        const wchar_t* expected;
    } cases[] = {
        {L"", 1, L"a b", L"a b"},
        {L"\"", 0, L"plain", L"plain"},
        {L"\"", 0, L"with blank", L"\"with blank\""},
        {L"\"", 0, L"with-dash", L"\"with-dash\""},
        {L"\"", 1, L"plain", L"\"plain\""},
        // With the option off, whatever is not a regular identifier is quoted, so a name cannot
        // end the statement and start another.
        {L"\"", 0, L"_Plain_2", L"_Plain_2"},
        {L"\"", 0, L"t;DELETE/**/FROM/**/x", L"\"t;DELETE/**/FROM/**/x\""},
        {L"\"", 0, L"2abc", L"\"2abc\""},
        {L"\"", 0, L"K\u00e4se", L"\"K\u00e4se\""},
        {L"\"", 0, L"a.b", L"\"a.b\""},
        {L"", 0, L"t;x", L"t;x"},
        // A quote inside the name is doubled, and the name is quoted for it even with the option off.
        {L"\"", 0, L"a\"b", L"\"a\"\"b\""},
        {L"\"", 1, L"a\"b", L"\"a\"\"b\""},
        {L"`", 0, L"a`b", L"`a``b`"},
        // A blank quote string surrounds the name with blanks and doubles nothing.
        {L" ", 1, L"a b", L" a b "},
        // Macro text in a name reaches the database as it is: the runner turns "$!(" into "$(".
        {L"\"", 0, L"orders_$(.Year)", L"\"orders_$!(.Year)\""},
        {L"\"", 1, L"$(a)$(b)", L"\"$!(a)$!(b)\""},
        {L"", 0, L"a$(.QVX)b", L"a$!(.QVX)b"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(wxString(c.name) + L" " + c.quote);
        options.SQL.Quotes = c.quotesOption;
        CVDatabase database(USER_DSN(L"x"));
        database.m_strQuoteChar = c.quote;
        EXPECT_EQ(database.QuoteIdentifier(c.name), c.expected);
    }
    AppServices::SetOptions(nullptr);
}

TEST(Database, QuoteTableNameQualifiesWithTheSchema)
{
    COptionsManager options;
    AppServices::SetOptions(&options);
    options.SQL.Quotes = 0;
    CVDatabase database(USER_DSN(L"x"));
    database.m_strQuoteChar = L"\"";
    const struct
    {
        const wchar_t* schema;
        const wchar_t* table;
        const wchar_t* expected;
    } cases[] = {
        {L"", L"t", L"t"},
        {L"", L"my t", L"\"my t\""},
        {L"hr", L"employee", L"hr.employee"},
        {L"Sales Dept", L"Order\"Items", L"\"Sales Dept\".\"Order\"\"Items\""},
        {L"s$(X)", L"t", L"\"s$!(X)\".t"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(wxString(c.schema) + L"." + c.table);
        EXPECT_EQ(database.QuoteTableName(c.schema, c.table), CString(c.expected));
    }
    AppServices::SetOptions(nullptr);
}

TEST(Database, NewObjectIsClosedAndFresh)
{
    CVDatabase database(SYSTEM_DSN(L"x"));
    EXPECT_FALSE(database.IsOpen());
    EXPECT_EQ(database.GetConnection(), nullptr);
    EXPECT_EQ(database.GetDSN(), SYSTEM_DSN(L"x"));
    EXPECT_EQ(database.m_nLastResult, SQL_SUCCESS);
    EXPECT_EQ(database.m_Report.m_nType, REPORT_INFO);
    // No own statement: a failure code reads no diagnostics.
    EXPECT_FALSE(database.CheckStmt(SQL_ERROR));
    EXPECT_EQ(database.m_Report.m_strText, L"Ok.");
}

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

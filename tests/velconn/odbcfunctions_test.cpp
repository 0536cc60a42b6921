/*
 * Checks the built-in table of ODBC function ids, which needs no connection. One test walks the
 * whole id list and looks up each id's standard, name and conformance level, so a row added, lost
 * or reclassified changes the totals. The other covers a single hit and a miss.
 */
#include "velconn/odbcfunctions.h"

#include <gtest/gtest.h>

#include <map>

using namespace VELM::ODBC::Functions;

TEST(OdbcFunctionTable, CountsByStandardAndLevel)
{
    std::vector<unsigned> ids = {7777};
    ASSERT_TRUE(GetODBCFunctionIDs(ids));
    // 60 table rows plus the 7777 that was there before.
    ASSERT_EQ(ids.size(), 61u);
    EXPECT_EQ(ids.front(), 7777u); // appended, not replaced
    EXPECT_EQ(ids[1], 1001u);      // SQL_API_SQLALLOCHANDLE opens the table
    EXPECT_EQ(ids.back(), 70u);    // SQL_API_SQLTABLEPRIVILEGES closes it

    std::map<wxString, int> byStandard;
    std::map<wxString, int> byLevel;
    // Starts at 1 to skip the 7777. Both tallies below must add up to the 60 rows: 41 + 4 + 15 and
    // 38 + 8 + 3 + 6 + 1 + 4.
    for (size_t i = 1; i < ids.size(); ++i)
    {
        wxString standard, name, level;
        ASSERT_TRUE(GetODBCFunctionName(int(ids[i]), standard, name, level)) << ids[i];
        EXPECT_TRUE(name.StartsWith(L"SQL_API_SQL")) << name;
        ++byStandard[standard];
        ++byLevel[level];
    }
    EXPECT_EQ(byStandard, (std::map<wxString, int>{{L"ISO92", 41}, {L"OG", 4}, {L"ODBC", 15}}));
    EXPECT_EQ(byLevel, (std::map<wxString, int>{{L"Core", 38},
                                                {L"Core[1]", 8},
                                                {L"Core[2]", 3},
                                                {L"Level 1", 6},
                                                {L"Level 1[1]", 1},
                                                {L"Level 2", 4}}));
}

TEST(OdbcFunctionTable, LooksUpOneId)
{
    wxString standard = L"s", name = L"n", level = L"l";
    ASSERT_TRUE(GetODBCFunctionName(24, standard, name, level));
    EXPECT_EQ(standard, L"ODBC");
    EXPECT_EQ(name, L"SQL_API_SQLBULKOPERATIONS");
    EXPECT_EQ(level, L"Level 1");

    standard = L"s", name = L"n", level = L"l";
    EXPECT_FALSE(GetODBCFunctionName(2, standard, name, level));
    // A miss leaves all three output strings untouched, so their old values still join to "snl".
    EXPECT_EQ(standard + name + level, L"snl");
}

/*
 * Checks how query texts are kept per database, looked up, and carried to and from the
 * configuration file. The first test drives a lone CQuery; the others go through CQueryManager2,
 * with the fixture's folder deciding which file Load and Save reach. Contents are mostly compared
 * as the flat rows built by Rows, and round trips use a second manager so that its rows can come
 * only from the file. The failure test replaces the file and then the folder, so its steps depend
 * on their order.
 */
#include "qvx/query/stored/querymanager2.h"

#include "storedtesting.h"

#include <gtest/gtest.h>

namespace
{
using Variants = std::map<CString, CString>;

// name|dbms|sql per non-empty query text, in the order GetQueries lists them.
std::vector<wxString> Rows(const CQueryManager2& manager)
{
    // The pointers are only read here, and each row is a new string, so the result does not refer
    // back to the manager.
    std::vector<CQuery*> queries;
    manager.GetQueries(queries);
    std::vector<wxString> rows;
    for (const CQuery* query : queries)
    {
        // An empty default gives no row, so a query with only an Oracle text appears as
        // "v|Oracle|only" alone. A query with neither default nor variants leaves no trace in the
        // result.
        if (!query->m_strSQL.empty())
            rows.push_back(query->m_strName + L"||" + query->m_strSQL);
        for (const auto& [dbms, sql] : query->m_Variants)
            rows.push_back(query->m_strName + L"|" + dbms + L"|" + sql);
    }
    return rows;
}

// The folder is a fixture member, so it is set up before a test body runs and outlives the
// managers declared in that body.
class QueryManager : public testing::Test
{
protected:
    qvxtest::ConfigFolder m_config;
};
} // namespace

// Each case applies one SetSQL call to a fresh query and compares the default and the whole
// variant map, so an unwanted extra or lost entry shows too. The rule behind the cases: a variant
// equal to the default is not kept. With A="a" and B="b", setting the default to "a" drops A and
// leaves B.
TEST(Query, SetSQLKeepsVariantsApartFromTheDefault)
{
    struct Case
    {
        const char* what;
        const wchar_t* sql;
        // Null, the empty string and ALL_DBMS_LABEL address the default text; other values are
        // variant keys, compared exactly and with case.
        const wchar_t* dbms;
        CString expectedDefault;
        Variants expectedVariants;
    };
    // Every case starts from default "D" with the variants A="a" and B="b".
    const Case cases[] = {
        {"default by null", L"X", nullptr, L"X", {{L"A", L"a"}, {L"B", L"b"}}},
        {"default by label", L"X", ALL_DBMS_LABEL, L"X", {{L"A", L"a"}, {L"B", L"b"}}},
        {"default equal to a variant removes it", L"a", L"", L"a", {{L"B", L"b"}}},
        {"label compared exactly",
         L"X",
         L"< default >",
         L"D",
         {{L"A", L"a"}, {L"B", L"b"}, {L"< default >", L"X"}}},
        {"variant equal to the default goes", L"D", L"A", L"D", {{L"B", L"b"}}},
        {"new variant", L"c", L"C", L"D", {{L"A", L"a"}, {L"B", L"b"}, {L"C", L"c"}}},
        {"keys with case", L"c", L"a", L"D", {{L"A", L"a"}, {L"B", L"b"}, {L"a", L"c"}}},
        {"null text changes no variant", nullptr, L"A", L"D", {{L"A", L"a"}, {L"B", L"b"}}},
        {"null default empties it", nullptr, nullptr, L"", {{L"A", L"a"}, {L"B", L"b"}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CQuery query(L"q", L"D", nullptr);
        // Both texts differ from "D", so they stay as variants; a text "D" would have been dropped
        // before the case began.
        query.SetSQL(L"a", L"A");
        query.SetSQL(L"b", L"B");
        query.SetSQL(c.sql, c.dbms);
        EXPECT_EQ(query.m_strSQL, c.expectedDefault);
        EXPECT_EQ(query.m_Variants, c.expectedVariants);
    }
    EXPECT_TRUE(CQuery().IsEmpty());
    // The cast passes the null as a string pointer.
    EXPECT_TRUE(IsDefaultDBMS(static_cast<const wchar_t*>(nullptr)));
    EXPECT_TRUE(IsDefaultDBMS(L""));
    EXPECT_FALSE(IsDefaultDBMS(L"<Default>"));
}

// Covers the lookup rule and then the removal of texts one by one. The later steps build on what
// the earlier ones left in the manager, so their order matters.
TEST_F(QueryManager, SetRemoveAndFind)
{
    CQueryManager2 manager;
    EXPECT_FALSE(manager.Set(L"empty", L"", nullptr)) << "an empty new query is not stored";
    EXPECT_FALSE(manager.Set(nullptr, L"x", nullptr));
    EXPECT_FALSE(manager.Set(L"n", nullptr, L"A"));
    // These three texts are the data for the table below: q has a default and an Oracle text, v
    // has an Oracle text only. ASSERT stops the test here because the lookups mean nothing without
    // them.
    ASSERT_TRUE(manager.Set(L"q", L"default", nullptr));
    ASSERT_TRUE(manager.Set(L"q", L"oracle", L"Oracle"));
    ASSERT_TRUE(manager.Set(L"v", L"only", L"Oracle"));

    struct Case
    {
        const wchar_t* name;
        const wchar_t* dbms;
        bool found;
        CString sql;
        bool isDefault;
    };
    // Find takes an exactly matching variant first, then the default, and tells through isDefault
    // which one it used. "ORACLE" matches no key of q, so it gets "default" with isDefault true; v
    // has no default to fall back on, so "Other" finds nothing.
    const Case cases[] = {
        {L"q", L"Oracle", true, L"oracle", false},
        {L"q", L"ORACLE", true, L"default", true},
        {L"q", L"Other", true, L"default", true},
        {L"q", nullptr, true, L"default", true},
        {L"q", ALL_DBMS_LABEL, true, L"default", true},
        {L"v", L"Oracle", true, L"only", false},
        {L"v", L"Other", false, L"", false},
        {L"v", nullptr, false, L"", true},
        {L"Q", nullptr, false, L"", false},
        {L"empty", nullptr, false, L"", false},
    };
    for (const Case& c : cases)
    {
        // The word "null" stands in for a null dbms, since %s needs a real string.
        SCOPED_TRACE(wxString::Format(L"%s/%s", c.name, c.dbms ? c.dbms : L"null"));
        CString sql;
        bool isDefault = false;
        EXPECT_EQ(manager.Find(c.name, c.dbms, sql, isDefault), c.found);
        // The outputs are compared only after a hit; for a miss the table's sql and isDefault
        // values are not looked at.
        if (c.found)
        {
            EXPECT_EQ(sql, c.sql);
            EXPECT_EQ(isDefault, c.isDefault);
        }
    }

    // Unlike Find, Remove does not fall back to the default: an unknown variant removes nothing.
    EXPECT_FALSE(manager.Remove(L"q", L"Other")) << "no such variant";
    EXPECT_FALSE(manager.Remove(L"none", nullptr));
    EXPECT_TRUE(manager.Remove(L"q", ALL_DBMS_LABEL)) << "the default row of a query with variants";
    EXPECT_EQ(Rows(manager), (std::vector<wxString>{L"q|Oracle|oracle", L"v|Oracle|only"}));
    EXPECT_TRUE(manager.Remove(L"q", L"Oracle"));
    EXPECT_EQ(Rows(manager), (std::vector<wxString>{L"v|Oracle|only"})) << "an emptied query is not listed";
    CString sql;
    bool isDefault = false;
    // With both texts gone, the name q is no longer found, yet it can be set again below.
    EXPECT_FALSE(manager.Find(L"q", L"Oracle", sql, isDefault));
    EXPECT_TRUE(manager.Set(L"q", L"again", L"")) << "the emptied query takes a text again";
}

TEST_F(QueryManager, SaveAndLoadKeepTextsAsTheyWere)
{
    // The text mixes line breaks, leading blanks, XML special characters, quotes, a macro and a
    // character outside the 16-bit range, each of which a careless write or read could alter.
    const CString multiLine = L"SELECT *\n  FROM $(.TableName)\n WHERE a < 1 && b = '\U0001F600'\n";
    CQueryManager2 manager;
    manager.Set(L"Zeilen", multiLine.wc_str(), nullptr);
    manager.Set(L"Zeilen", L"SELECT 1 FROM dual", L"Oracle");
    // The name and the dbms are stored as XML attributes, so the umlaut, the markup characters and
    // the double quotes test attribute escaping as well.
    manager.Set(L"Ärger <&>", L"x", L"DB \"2\"");
    ASSERT_EQ(manager.Save(), 1);

    CQueryManager2 loaded;
    ASSERT_EQ(loaded.Load(), 1);
    EXPECT_EQ(Rows(loaded), Rows(manager));
    CString sql;
    bool isDefault = false;
    ASSERT_TRUE(loaded.Find(L"Zeilen", nullptr, sql, isDefault));
    EXPECT_EQ(sql, multiLine);
    // The raw bytes are searched because a macro expanded while saving should be noticed in the
    // file itself.
    EXPECT_NE(m_config.Bytes().find("$(.TableName)"), std::string::npos) << "macros stay unexpanded";
}

// Of the four elements two survive. The one without a name and the empty b are skipped, while
// "other" is accepted with its dbms: the element's own name is not checked.
TEST_F(QueryManager, LoadSkipsElementsWithoutNameOrText)
{
    m_config.WriteSections("<queries>"
                           "<query name=\"a\">SELECT 1</query>"
                           "<query>SELECT 2</query>"
                           "<query name=\"b\"></query>"
                           "<other name=\"c\" dbms=\"Oracle\">SELECT 3</other>"
                           "</queries>");
    CQueryManager2 manager;
    manager.Load();
    EXPECT_EQ(Rows(manager), (std::vector<wxString>{L"a||SELECT 1", L"c|Oracle|SELECT 3"}));
}

// The fixture's folder starts empty, so Load finds no configuration file and fills the manager
// with the built-in queries.
TEST_F(QueryManager, FreshFileGetsTheBuiltInQueries)
{
    CQueryManager2 manager;
    manager.Load();
    const std::vector<wxString> builtIn = {
        L"Oberste 10 Zeilen|ACCESS|SELECT TOP 10 * FROM $(.TableName)",
        L"Oberste 10 Zeilen|Microsoft SQL Server|SELECT TOP 10 * FROM $(.TableName)",
        L"Oberste 10 Zeilen|Oracle|SELECT * FROM $(.TableName) WHERE ROWNUM <= 10",
        L"Zeitvergleich|ACCESS|SELECT Date() AS SRVDATE, Time() AS SRVTIME",
        L"Zeitvergleich|Microsoft SQL Server|SELECT GETDATE() AS SRVDATE, GETDATE() AS SRVTIME",
        L"Zeitvergleich|Oracle|SELECT SYSDATE FROM dual",
        L"Zählen||SELECT count(*) FROM $(.TableName)",
        L"Zählen|EXCEL|SELECT count(*) FROM [$(.TableName)]",
    };
    EXPECT_EQ(Rows(manager), builtIn);
    // No Save is called in this test, so a second manager can see the queries only if the first
    // Load wrote them.
    CQueryManager2 reread;
    reread.Load();
    EXPECT_EQ(Rows(reread), builtIn) << "the file holds them";
    EXPECT_TRUE(m_config.m_reports.received.empty());
}

// The stored text differs from the built-in one for the same name and dbms (rowcount instead of
// ROWNUM) and must come back unchanged. The single expected row also shows that existing queries
// keep the other built-ins from being added. The file's &lt;= is the XML form of <=.
TEST_F(QueryManager, AnOldBuiltInTextInTheFileIsLeftAlone)
{
    m_config.WriteSections("<queries><query name=\"Oberste 10 Zeilen\" dbms=\"Oracle\">"
                           "SELECT * FROM $(.TableName) WHERE rowcount &lt;= 10</query></queries>");
    CQueryManager2 manager;
    manager.Load();
    EXPECT_EQ(Rows(manager),
              (std::vector<wxString>{
                  L"Oberste 10 Zeilen|Oracle|SELECT * FROM $(.TableName) WHERE rowcount <= 10"}));
}

TEST_F(QueryManager, FailingSavesAreReportedAndChangeNoFile)
{
    // A file that does not parse is never written over.
    const std::string corrupt = "<qvx.config><queries>";
    // Neither element is closed, so the text is not well-formed XML.
    m_config.Write(corrupt);
    CQueryManager2 manager;
    manager.Load();
    EXPECT_EQ(m_config.Bytes(), corrupt);
    ASSERT_FALSE(m_config.m_reports.received.empty());
    // Only Load has been called, but the last report is about saving: Load tries to write as well,
    // and that attempt must leave the damaged bytes as they are.
    EXPECT_EQ(m_config.m_reports.received.back().m_strText,
              wxString::Format(L"Die gespeicherten Abfragen konnten nicht in '%s' gespeichert werden.",
                               CQueryManager2::GetConfigPath()));
    EXPECT_EQ(manager.Save(), 0);
    EXPECT_EQ(m_config.Bytes(), corrupt);

    // A folder below a regular file cannot be created, whoever runs the test.
    qvxtest::ConfigFolder::WriteBytes(m_config.Folder() / "plain", "x");
    // This moves only the macro that GetConfigPath follows; m_config.Folder() still names the
    // first folder.
    qvxtest::ConfigFolder::SetFolder(m_config.Folder() / "plain" / "sub");
    // Without clearing, the reports of the damaged file would be counted in the check for exactly
    // one.
    m_config.m_reports.received.clear();
    manager.Load();
    ASSERT_EQ(m_config.m_reports.received.size(), 1u);
    EXPECT_NE(m_config.m_reports.received[0].m_strText.Find(L"plain/sub/qvx.config"), wxNOT_FOUND);
    EXPECT_EQ(manager.Save(), 0);
}

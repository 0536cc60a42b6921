/*
 * Checks that CSQL splits a SELECT text into fields, tables, condition and sort order, and can
 * write the text again from those parts. Parsing leaves the given text as it is; a build replaces
 * it. Setting fields, the table or the condition builds at once, while SetOrderBy and ClearOrderBy
 * change the parts alone. The tests therefore compare both parts and text, as the two may differ
 * until the next build.
 */
#include "velkit/core/sql.h"

#include <gtest/gtest.h>

namespace
{
CString Joined(const CStringArray& items)
{
    return wxJoin(items, L'|', 0);
}

// On failure the parts read before the error are expected to remain: "GROUP BY" fails, but field A
// and table T are still there.
struct ParseCase
{
    const wchar_t* text;
    bool ok;
    // In these rows the first field and the first table come back in upper case, later ones as
    // typed: "a,b,c" gives A|b|c.
    const wchar_t* fields; // joined by '|'
    bool selectAll;
    const wchar_t* tables;
    // Each string is replaced by a numbered placeholder and equal strings share one, so two "x"
    // both become [#0#]. Every word has one blank before it, hence the leading blank.
    const wchar_t* where;
    const wchar_t* orderBy; // joined by ','
};

const ParseCase PARSE_CASES[] = {
    {L"select a, b from t where x = \"A B\" order by a desc", true, L"A|b", false, L"T", L" x = [#0#]",
     L"a desc"},
    {L"SELECT * FROM t", true, L"", true, L"T", L"", L""},
    {L"SELECT a,b,c FROM t1, t2 WHERE a = 1 AND b = 2 OR c = 3 ORDER BY a, b DESC, c asc", true, L"A|b|c",
     false, L"T1|t2", L" a = 1 AND b = 2 OR c = 3", L"a,b DESC,c asc"},
    {L"select\ta\r\nfrom\tt", true, L"A", false, L"T", L"", L""},
    {L"SELECT a FROM t WHERE b = \"\" AND c = \"d, e\"", true, L"A", false, L"T", L" b = [#0#] AND c = [#1#]",
     L""},
    {L"SELECT a FROM t WHERE b = \"x\" OR c = \"x\"", true, L"A", false, L"T", L" b = [#0#] OR c = [#0#]",
     L""},
    {L"SELECT a FROM t ORDER BY a HAVING anything", true, L"A", false, L"T", L"", L"a"},
    {L"SELECT a FROM t ORDER BY DESC b", true, L"A", false, L"T", L"", L"b"},
    // Failures: an open string, a keyword where a part is due, and statements that end too early.
    {L"SELECT a FROM t WHERE x = \"A", false, L"", false, L"", L"", L""},
    {L"SELECT a FROM t GROUP BY a", false, L"A", false, L"T", L"", L""},
    {L"SELECT a FROM", false, L"A", false, L"", L"", L""},
    {L"SELECT a FROM t WHERE", false, L"A", false, L"T", L"", L""},
    {L"SELECT a FROM t WHERE a = 1 AND", false, L"A", false, L"T", L" a = 1 AND", L""},
    {L"SELECT a FROM t ORDER BY", false, L"A", false, L"T", L"", L""},
    {L"SELECT a FROM t ORDER a", false, L"A", false, L"T", L"", L""},
    {L"SELECT FROM t", false, L"", false, L"", L"", L""},
    {L"SELECT a", false, L"A", false, L"", L"", L""},
    {L"SELECT", false, L"", false, L"", L"", L""},
    {L"", false, L"", false, L"", L"", L""},
    {L"UPDATE t SET a = 1", false, L"", false, L"", L"", L""},
};
} // namespace

TEST(CSQL, ParseTable)
{
    for (const ParseCase& c : PARSE_CASES)
    {
        SCOPED_TRACE(wxString(c.text).ToUTF8().data());
        CSQL sql;
        EXPECT_EQ(sql.SetSQL(c.text), c.ok);
        EXPECT_EQ(sql.GetSQL(), c.text) << "the text keeps its strings";
        CStringArray fields;
        sql.GetFields(fields, true);
        EXPECT_EQ(Joined(fields), c.fields);
        EXPECT_EQ(sql.SelectAllFields(), c.selectAll);
        CStringArray tables;
        // GetTable gives an empty name past the last index, which ends the loop without a count.
        for (size_t i = 0; !sql.GetTable(i).empty(); ++i)
            tables.Add(sql.GetTable(i));
        EXPECT_EQ(Joined(tables), c.tables);
        EXPECT_EQ(sql.GetWhere(), c.where);
        EXPECT_EQ(sql.GetOrderBy(), c.orderBy);
    }
}

TEST(CSQL, BuildWritesThePartsWithTheirStrings)
{
    CSQL sql(L"select a, b from t where x = \"A B\" order by a desc");
    ASSERT_TRUE(sql.Build());
    // Two blanks follow WHERE because the parsed condition brings its own leading blank.
    EXPECT_EQ(sql.GetSQL(), L"SELECT A,b FROM T WHERE  x = \"A B\" ORDER BY a desc");

    ASSERT_TRUE(sql.SetSQL(L"SELECT * FROM t"));
    EXPECT_TRUE(sql.Build());
    EXPECT_EQ(sql.GetSQL(), L"SELECT * FROM T");
    EXPECT_TRUE(sql.AppendField(L"n"));
    EXPECT_EQ(sql.GetSQL(), L"SELECT *,n FROM T");

    // The string takes up a field as a placeholder, so the count is 2 although only one plain name
    // is listed, and the build puts the string back.
    CSQL withString(L"SELECT \"lit\", a FROM t");
    CStringArray plain;
    EXPECT_EQ(withString.GetFields(plain, false), 1u);
    EXPECT_EQ(Joined(plain), L"a") << "string placeholders are left out unless asked for";
    EXPECT_EQ(withString.GetFieldCount(), 2u);
    ASSERT_TRUE(withString.Build());
    EXPECT_EQ(withString.GetSQL(), L"SELECT \"lit\",a FROM T");
}

TEST(CSQL, BuildNeedsOneTableAndAField)
{
    // Two tables parse, but a build refuses them and leaves the text untouched, even the
    // lower-case t.
    CSQL twoTables(L"SELECT a FROM t, u");
    EXPECT_FALSE(twoTables.Build());
    EXPECT_EQ(twoTables.GetSQL(), L"SELECT a FROM t, u");

    CSQL empty;
    // The table is kept although the build fails, so the first field added below completes the
    // statement. A table name given to the setter keeps its case, unlike a parsed one.
    EXPECT_FALSE(empty.SetTable(L"t")) << "no field yet";
    EXPECT_EQ(empty.GetSQL(), L"");
    EXPECT_TRUE(empty.AppendField(L"id"));
    EXPECT_EQ(empty.GetSQL(), L"SELECT id FROM t");
}

TEST(CSQL, ChangingParts)
{
    CSQL sql(L"SELECT a, b FROM t");
    EXPECT_FALSE(sql.AppendField(L"a")) << "A is there, compared without case";
    EXPECT_EQ(sql.FindField(L"B"), 1);
    EXPECT_EQ(sql.FindField(L"c"), -1);
    EXPECT_FALSE(sql.RemoveField(2));
    EXPECT_THROW(sql.GetFieldAt(2), std::out_of_range);
    EXPECT_TRUE(sql.RemoveField(0));
    EXPECT_EQ(sql.GetSQL(), L"SELECT b FROM T");

    CStringArray fields;
    fields.Add(L"x");
    fields.Add(L"y");
    EXPECT_TRUE(sql.SetFields(fields));
    EXPECT_TRUE(sql.SetTable(L"other"));
    EXPECT_TRUE(sql.SetWhere(L"x > 1"));
    // Without a direction, ASC is stored and written out.
    EXPECT_TRUE(sql.AddOrderBy(L"x"));
    EXPECT_TRUE(sql.AddOrderBy(L"y", L"DESC"));
    EXPECT_EQ(sql.GetSQL(), L"SELECT x,y FROM other WHERE x > 1 ORDER BY x ASC,y DESC");
    EXPECT_EQ(sql.GetTable(1), L"");

    CString name, direction;
    EXPECT_TRUE(sql.GetOrderBy(1, name, direction));
    EXPECT_EQ(name + L"/" + direction, L"y/DESC");
    EXPECT_FALSE(sql.GetOrderBy(2, name, direction));
    sql.ClearOrderBy();
    EXPECT_EQ(sql.GetOrderByCount(), 0u);
    EXPECT_EQ(sql.GetSQL(), L"SELECT x,y FROM other WHERE x > 1 ORDER BY x ASC,y DESC")
        << "clearing does not build";
}

TEST(CSQL, SetOrderByChangesOnlyTheDirection)
{
    struct Case
    {
        const wchar_t* item;
        const wchar_t* name;
        const wchar_t* direction;
        bool changed;
        const wchar_t* after;
    };
    // A missing direction counts as ASC, so setting ASC on "a" changes nothing. Names and
    // directions compare without case, and the stored spelling of the name stays. The names basc
    // and DESCr contain a direction word, so a plain text replacement could damage them.
    const Case cases[] = {
        {L"a ASC", L"a", L"DESC", true, L"a DESC"},
        {L"a ASC", L"A", L"asc", false, L"a ASC"},
        {L"a", L"a", L"ASC", false, L"a"},
        {L"a", L"a", L"DESC", true, L"a DESC"},
        {L"basc ASC", L"basc", L"DESC", true, L"basc DESC"},
        {L"DESCr desc", L"descr", L"ASC", true, L"DESCr ASC"},
        {L"a ASC", L"b", L"DESC", false, L"a ASC"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(wxString(c.item).ToUTF8().data());
        CSQL sql(wxString(L"SELECT x FROM t ORDER BY ") + c.item);
        const CString before = sql.GetSQL();
        EXPECT_EQ(sql.SetOrderBy(c.name, c.direction), c.changed);
        EXPECT_EQ(sql.GetOrderBy(), c.after);
        EXPECT_EQ(sql.GetSQL(), before) << "does not build";
    }

    CSQL sql(L"SELECT x FROM t ORDER BY a, b desc");
    CString direction;
    // The result is the zero-based position, and the direction comes back as spelt in the
    // statement, or as ASC if it has none.
    EXPECT_EQ(sql.FindOrderBy(L"B", direction), 1);
    EXPECT_EQ(direction, L"desc");
    EXPECT_EQ(sql.FindOrderBy(L"a", direction), 0);
    EXPECT_EQ(direction, L"ASC");
    EXPECT_EQ(sql.FindOrderBy(L"c", direction), -1);
}

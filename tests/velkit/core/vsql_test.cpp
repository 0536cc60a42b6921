/*
 * Fixes how CVSQL cuts a script into statements and what it tells about each one: the lines it
 * covers, whether it is a select or a command for the reader, and whether it only reads. One table
 * drives the splitter, each row as a test of its own; other tests give one object several texts,
 * because a delimiter set in one text stays in force for the next. The read-only tests call a
 * static function that needs no object. It leans to one side: where words, quotes or comments
 * leave a doubt, the answer is false.
 */
#include "velkit/core/vsql.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace
{
struct SplitCase
{
    const char* name;
    const wchar_t* text;
    // Runs parallel to endLines. The test walks both by the index of this list, so a row must give
    // as many end lines as statements. Lines count from 1.
    std::vector<const wchar_t*> statements;
    std::vector<int> endLines;
};

const SplitCase SPLIT_CASES[] = {
    {"two on one line", L"SELECT 1; SELECT 2", {L"SELECT 1", L"SELECT 2"}, {1, 1}},
    {"delimiter in quotes",
     L"SELECT 'a;b' FROM t; SELECT \"c;d\"",
     {L"SELECT 'a;b' FROM t", L"SELECT \"c;d\""},
     {1, 1}},
    {"delimiter in parentheses", L"INSERT INTO t VALUES (1;2)", {L"INSERT INTO t VALUES (1;2)"}, {1}},
    {"closing parenthesis in a literal in parentheses",
     L"INSERT INTO t VALUES ('a);b'); SELECT 1",
     {L"INSERT INTO t VALUES ('a);b')", L"SELECT 1"},
     {1, 1}},
    {"double-quoted name with ) and ; in parentheses",
     L"SELECT f(\"x);y\") FROM t; SELECT 2",
     {L"SELECT f(\"x);y\") FROM t", L"SELECT 2"},
     {1, 1}},
    {"doubled apostrophe", L"SELECT 'it''s;' ; SELECT 2", {L"SELECT 'it''s;'", L"SELECT 2"}, {1, 1}},
    {"apostrophe in double quotes",
     L"SELECT \"O'Brien;\" FROM t; SELECT 2",
     {L"SELECT \"O'Brien;\" FROM t", L"SELECT 2"},
     {1, 1}},
    {"line comment hides a delimiter", L"SELECT 1 -- one; two\nFROM t", {L"SELECT 1  FROM t"}, {2}},
    {"block comment over three lines: one blank for it and one per line feed",
     L"SELECT /* a\nb;\nc */ 1",
     {L"SELECT     1"},
     {3}},
    {"empty block comment separates words", L"SELECT/**/1", {L"SELECT 1"}, {1}},
    {"block comment between two names", L"SELECT a/* x */FROM t", {L"SELECT a FROM t"}, {1}},
    {"comment marks inside quotes stay",
     L"SELECT '--x', '/*y*/' FROM t",
     {L"SELECT '--x', '/*y*/' FROM t"},
     {1}},
    {"slash-star-slash opens a comment", L"/*/ SELECT 0; */ SELECT 1", {L"SELECT 1"}, {1}},
    {"a lone dash and slash stay", L"SELECT 4-1, 4/2", {L"SELECT 4-1, 4/2"}, {1}},
    {"only a comment is run whole", L"-- nothing here\n", {L"-- nothing here\n"}, {2}},
    {"empty text", L"", {}, {}},
    {"blanks only", L"  \n\t ", {}, {}},
    {"empty statements dropped", L";;SELECT 1;;", {L"SELECT 1"}, {1}},
    {"CRLF text", L"SELECT a\r\nFROM t;\r\nSELECT 2\r\n", {L"SELECT a\r FROM t", L"SELECT 2"}, {2, 4}},
    {"line feed in a single-quoted literal stays",
     L"INSERT INTO notes VALUES ('first line\nsecond line');\nSELECT 1",
     {L"INSERT INTO notes VALUES ('first line\nsecond line')", L"SELECT 1"},
     {2, 3}},
    {"CR LF in a single-quoted literal stays",
     L"INSERT INTO notes VALUES ('first\r\nsecond');\r\nSELECT 1",
     {L"INSERT INTO notes VALUES ('first\r\nsecond')", L"SELECT 1"},
     {2, 3}},
    {"line feed and CR LF in a double-quoted name stay",
     L"SELECT \"a\nb\", \"c\r\nd\" FROM t",
     {L"SELECT \"a\nb\", \"c\r\nd\" FROM t"},
     {3}},
    {"line feed outside quotes is a blank", L"SELECT a,\nb\nFROM t", {L"SELECT a, b FROM t"}, {3}},
    {"comment marks and the delimiter inside a multi-line literal stay",
     L"SELECT 'one -- not a comment;\n/* nor this */ two' FROM t; SELECT 2",
     {L"SELECT 'one -- not a comment;\n/* nor this */ two' FROM t", L"SELECT 2"},
     {2, 2}},
    {"multi-line literal inside parentheses",
     L"INSERT INTO t VALUES (1, 'a\n)b');\nSELECT 2",
     {L"INSERT INTO t VALUES (1, 'a\n)b')", L"SELECT 2"},
     {2, 3}},
    {"unbalanced parenthesis swallows the rest", L"SELECT (1; SELECT 2", {L"SELECT (1; SELECT 2"}, {1}},
    {"unclosed quote swallows the rest", L"SELECT 'x; SELECT 2", {L"SELECT 'x; SELECT 2"}, {1}},
    {"DELIMITER $ keeps a procedure body whole",
     L"DELIMITER $;\nCREATE PROCEDURE p() BEGIN SELECT 1; SELECT 2; END$\nSELECT 3$",
     {L"CREATE PROCEDURE p() BEGIN SELECT 1; SELECT 2; END", L"SELECT 3"},
     {2, 3}},
    {"DELIMITER $$ takes the first character",
     L"delimiter $$;SELECT 1$SELECT 2",
     {L"SELECT 1", L"SELECT 2"},
     {1, 1}},
    {"DELIMITER / never ends a statement", L"DELIMITER /;SELECT 1/SELECT 2", {L"SELECT 1/SELECT 2"}, {1}},
    {"DELIMITER with an empty word is kept for the reader to refuse",
     L"DELIMITER \"\";SELECT 1",
     {L"DELIMITER \"\"", L"SELECT 1"},
     {1, 1}},
    {"DELIMITER with three words is no DELIMITER statement",
     L"DELIMITER $ x;SELECT 1",
     {L"DELIMITER $ x", L"SELECT 1"},
     {1, 1}},
    {"a text of only a DELIMITER statement gives none", L"DELIMITER $", {}, {}},
    {"DELIMITER after a comment and over a CR LF",
     L"/* set */ DELIMITER\r\n$;\r\nSELECT 1$SELECT 2",
     {L"SELECT 1", L"SELECT 2"},
     {3, 3}},
    {"DELIMITER must be a word of its own", L"DELIMITERS $;SELECT 1", {L"DELIMITERS $", L"SELECT 1"}, {1, 1}},
};

class SplitTable : public testing::TestWithParam<SplitCase>
{
};
} // namespace

TEST_P(SplitTable, SplitsIntoStatementsAndEndLines)
{
    const SplitCase& c = GetParam();
    CVSQL sql(c.text);
    ASSERT_EQ(sql.GetSize(), std::int64_t(c.statements.size()));
    for (size_t i = 0; i < c.statements.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(sql.GetAt(std::int64_t(i)), c.statements[i]);
        EXPECT_EQ(sql.GetLineTo(std::int64_t(i)), c.endLines[i]);
    }
    // The text is kept as it was given, with the comments and DELIMITER statements that the list
    // leaves out.
    EXPECT_EQ(sql.GetSQL(), c.text);
    // Unclosed quotes and parentheses are no error for the splitter either: the rest of the text
    // simply becomes one statement.
    EXPECT_TRUE(sql.GetErr().empty());
}

INSTANTIATE_TEST_SUITE_P(Splitter, SplitTable, testing::ValuesIn(SPLIT_CASES),
                         [](const testing::TestParamInfo<SplitCase>& param)
                         {
                             std::string name = param.param.name;
                             // GoogleTest takes only letters, digits and underscores in a test
                             // name, so "two on one line" becomes two_on_one_line. Names must
                             // still differ afterwards: two rows that differ only in punctuation
                             // would clash. The cast is needed because isalnum is undefined for
                             // negative char values.
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

TEST(Splitter, DelimiterLastsAcrossTexts)
{
    CVSQL sql(L"SELECT 1; DELIMITER $");
    ASSERT_EQ(sql.GetSize(), 1);
    EXPECT_EQ(sql.GetAt(0), L"SELECT 1");
    // The "$" from the first text is still in force, so the ";" here is ordinary text and two
    // statements result, not three.
    sql.SetSQL(L"SELECT 1; SELECT 2$ SELECT 3");
    ASSERT_EQ(sql.GetSize(), 2);
    EXPECT_EQ(sql.GetAt(0), L"SELECT 1; SELECT 2");
    EXPECT_EQ(sql.GetAt(1), L"SELECT 3");
    // The switch back must itself be ended by the delimiter in force, "$". From there on ";"
    // separates again, which gives SELECT 4 and SELECT 5.
    sql.SetSQL(L"DELIMITER ;$ SELECT 4; SELECT 5");
    EXPECT_EQ(sql.GetSize(), 2);
}

TEST(Splitter, LineReferences)
{
    CVSQL sql(L"\n\nSELECT 1;\n-- note\nSELECT 2;\nSELECT 3");
    ASSERT_EQ(sql.GetSize(), 3);
    EXPECT_EQ(sql.GetLinesAt(0), L"Zeilen 1-3");
    EXPECT_EQ(sql.GetLinesAt(1), L"Zeilen 4-5");
    EXPECT_EQ(sql.GetLinesAt(2), L"Zeile 6");
    EXPECT_EQ(sql.GetLineFrom(7), 6) << "beyond the list: the last end line";
    EXPECT_EQ(sql.GetLineTo(7), 6);
    EXPECT_EQ(sql.GetLineTo(-1), 0);
    EXPECT_THROW(sql.GetLineFrom(-1), std::out_of_range);
    EXPECT_THROW(sql.GetAt(3), std::out_of_range);

    // The result is an index, and 0 means both the first statement and no match. A caller that
    // needs to tell them apart must check the line itself.
    EXPECT_EQ(sql.FindLine(1), 0u);
    EXPECT_EQ(sql.FindLine(4), 1u);
    EXPECT_EQ(sql.FindLine(5), 1u);
    EXPECT_EQ(sql.FindLine(6), 2u);
    EXPECT_EQ(sql.FindLine(7), 0u) << "a line in no statement gives 0, which a jump refuses";
    EXPECT_EQ(sql.FindLine(0), 0u);

    CVSQL oneLine(L"SELECT 1; SELECT 2");
    EXPECT_EQ(oneLine.GetLinesAt(1), L"Zeilen 2-1");

    CVSQL none(L"");
    EXPECT_EQ(none.GetLineTo(0), 0);
    EXPECT_EQ(none.FindLine(1), 0u);
}

TEST(Splitter, SelectAndScriptTests)
{
    // Only the leading letters are compared, in any case, so SELECTED passes as a select here,
    // unlike in IsReadOnlyStmt. A WITH or an opening parenthesis in front does not pass.
    CVSQL sql(L"  select * from t; WITH x AS (SELECT 1) SELECT * FROM x; (SELECT 1); SELECTED; #label");
    ASSERT_EQ(sql.GetSize(), 5);
    EXPECT_TRUE(sql.IsSingleSelectStmt(0));
    EXPECT_FALSE(sql.IsSingleSelectStmt(1));
    EXPECT_FALSE(sql.IsSingleSelectStmt(2));
    EXPECT_TRUE(sql.IsSingleSelectStmt(3));
    EXPECT_TRUE(sql.IsSingleSelectStmt(-1)) << "-1 stands for the first statement";
    EXPECT_TRUE(sql.IsSingleSelectStmt(6)) << "beyond the count stands for the first statement";
    // With five statements, -1 and 6 fall back to the first one but 5 does not. A loop that runs
    // one index too far therefore gets false, not the first statement's answer.
    EXPECT_FALSE(sql.IsSingleSelectStmt(5)) << "the count itself is no statement";
    EXPECT_TRUE(sql.IsQvxCmd(4));
    EXPECT_FALSE(sql.IsQvxCmd(0));
    EXPECT_FALSE(sql.IsQvxCmd(9));
    EXPECT_FALSE(sql.IsSingleStmt());
    EXPECT_FALSE(sql.IsScript());
    // The fallback to the first statement needs one to exist; an empty text has none and gives
    // false.
    EXPECT_FALSE(CVSQL(L"").IsSingleSelectStmt(-1));
    EXPECT_TRUE(CVSQL(L"SELECT 1;").IsSingleStmt());
}

// A statement that only reads leaves data and catalog alone. Its words count whole and in any case,
// wherever they stand: a word in a literal costs a refresh, never a change taken for a read.
TEST(Splitter, ReadOnlyStatements)
{
    // The first word decides what is looked for. SELECT is refused over INTO, WITH over any word
    // that changes something, EXPLAIN only over ANALYZE or ANALYSE, since without them the
    // statement is planned but not run; hence EXPLAIN DELETE is true. Any other start but VALUES
    // and SHOW is false. An underscore belongs to a word, so a_delete is harmless, while a digit
    // or "$" does not hide one: 1INTO and a$delete are found. For the first word it is the other
    // way round: SELECT$x is not taken as SELECT.
    const struct
    {
        const wchar_t* statement;
        bool readOnly;
    } cases[] = {
        {L"SELECT 1", true},
        {L"  select * from t", true},
        {L"SELECT * INTO t2 FROM t", false},
        {L"(SELECT 1) UNION (SELECT 2)", false},
        {L"WITH t AS (SELECT 1) SELECT * FROM t", true},
        {L"with t as (select 1) select * from t", true},
        {L"WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < 3) SELECT n FROM r",
         true},
        {L"WITH d AS (DELETE FROM t RETURNING a) SELECT a FROM d", false},
        {L"WITH d AS(delete FROM t RETURNING *)SELECT * FROM d", false},
        {L"WITH t AS (SELECT 1)INSERT INTO x SELECT * FROM t", false},
        {L"with t as (select 1) update x set a = 1", false},
        {L"WITH s AS (SELECT 1) MERGE INTO x USING s ON true WHEN MATCHED THEN DO NOTHING", false},
        {L"WITH t AS (SELECT 1) SELECT * FROM t FOR UPDATE", false},
        {L"WITH t AS (SELECT 'INSERT' AS s) SELECT s FROM t", false},
        {L"WITH t AS (SELECT 'it''s DROP' AS s) SELECT s FROM t", false},
        {L"WITH t AS (SELECT 1 AS \"DROP\") SELECT \"DROP\" FROM t", false},
        {L"WITH t AS (SELECT 1 AS \"x\"\"truncate\") SELECT * FROM t", false},
        {L"WITH t AS (SELECT inserted_at, created, updated_by, dropped, callback, a_delete FROM x) "
         L"SELECT * FROM t",
         true},
        {L"WITH t AS (SELECT a$delete FROM x) SELECT * FROM t", false},
        {L"WITH t AS (SELECT 1) /* DELETE later */ SELECT * FROM t", false},
        {L"WITH t AS (SELECT 1) -- DROP it\nSELECT * FROM t", false},
        {L"WITH t AS (SELECT a-1, a/2 FROM x) SELECT * FROM t", true},
        {L"WITH t AS (SELECT '--' AS s) DELETE FROM x", false},
        {L"WITH t AS (SELECT '/*' AS s) DELETE FROM x", false},
        {L"WITH t AS (SELECT \"it's\" FROM x) DELETE FROM y", false},
        {L"WITH t AS (SELECT 1) -- it's\nDELETE FROM x", false},
        {L"WITHOUT t", false},
        {L"VALUES (1, 2), (3, 4)", true},
        {L"values(1)", true},
        {L"SHOW server_encoding", true},
        {L"SHOWING x", false},
        {L"EXPLAIN SELECT 1", true},
        {L"explain query plan select 1", true},
        {L"EXPLAIN DELETE FROM t", true},
        {L"EXPLAIN VERBOSE SELECT analyzed, analyser FROM t", true},
        {L"EXPLAIN VERBOSE SELECT 'ANALYZE' FROM t", false},
        {L"EXPLAIN SELECT \"analyze\" FROM t", false},
        {L"EXPLAIN SELECT 1 -- analyze", false},
        {L"EXPLAIN ANALYZE SELECT 1", false},
        {L"explain analyse select 1", false},
        {L"EXPLAIN (ANALYZE) SELECT 1", false},
        {L"EXPLAIN (FORMAT JSON, analyze true) SELECT 1", false},
        {L"EXPLAIN ANALYZE VERBOSE DELETE FROM t", false},
        {L"/* first */ -- a note\n  WITH t AS (SELECT 1) SELECT * FROM t", true},
        {L"/* WITH t AS (SELECT 1) SELECT */ DELETE FROM t", false},
        {L"-- SELECT\nDROP TABLE t", false},
        {L"INSERT INTO t VALUES (1)", false},
        {L"UPDATE t SET a = 1", false},
        {L"PRAGMA table_info(t)", false},
        {L"CALL p()", false},
        {L"{ CALL p() }", false},
        {L"", false},
        {L"-- only a comment", false},
        // Where the first word or the end of the statement is in doubt, it is not read-only: the
        // dialects end comments in different places, and a ";" may let a second statement run.
        {L"/* /* */ SELECT */ DELETE FROM t", false},
        {L"/* /* */ DELETE FROM t -- */ SELECT 1", false},
        {L"/* /* */ */ SELECT 1", false},
        {L"-- x\rCREATE TABLE t AS\nSELECT 1", false},
        {L"-- x\r\nSELECT 1", true},
        {L"-- x\r \nSELECT 1", true},
        {L"-- x\nSELECT 1", true},
        {L"/*/ x */ SELECT 1", true},
        {L"/* SELECT 1", false},
        {L"SELECT 1; DROP TABLE t", false},
        {L"SELECT ';' || x FROM t", false},
        {L"VALUES (1);CREATE TABLE t (a int)", false},
        {L"SHOW x; DROP TABLE t", false},
        {L"EXPLAIN SELECT 1;\nDELETE FROM t", false},
        {L"SELECT 1;", true},
        {L"SELECT 1 ; \n", true},
        {L"SELECT(1)", true},
        {L"SELECT'x'", true},
        {L"SELECT$x", false},
        {L"SELECTED", false},
        {L"SELECT 1INTO t", false},
        {L"select x into t from s", false},
        {L"/* c */ SELECT x INTO t FROM s", false},
        {L"SELECT f()", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(wxString(c.statement).utf8_string());
        EXPECT_EQ(CVSQL::IsReadOnlyStmt(c.statement), c.readOnly);
    }
}

// Every word that may change something is found in every quoting form of both dialects, also where
// one dialect's quote would hide it from a reader that knows only the other's, and after leading
// comments; the same statements with a harmless word in its place stay read-only.
TEST(Splitter, ReadOnlyOnlyWhenNoChangingWordStandsAnywhere)
{
    const struct
    {
        const wchar_t* before;
        const wchar_t* after;
        // The words that must turn this head into false. They differ by head: INSERT counts after
        // WITH but is not tried after EXPLAIN, where only running the statement matters. A new
        // changing word belongs in the list of its head.
        std::vector<const wchar_t*> changing;
    } heads[] = {
        {L"WITH t AS (SELECT ",
         L" AS s) SELECT s FROM t",
         {L"INSERT", L"UPDATE", L"DELETE", L"MERGE", L"REPLACE", L"INTO", L"CREATE", L"DROP", L"ALTER",
          L"TRUNCATE", L"call"}},
        {L"EXPLAIN SELECT ", L" FROM t", {L"ANALYZE", L"analyse"}},
        {L"SELECT ", L" FROM t", {L"INTO", L"Into"}},
    };
    // "W" stands for the word.
    const wchar_t* const forms[] = {
        L"W",          L"'W'",        L"'it''s W'",     L"E'\\'W'",         L"E'\\'' W",
        L"E'x'W",      L"$q$W$q$",    L"$$W$$",         L"$q$it's$q$ W",    L"$q$W",
        L"\"W\"",      L"\"it's\" W", L"[W]",           L"[it's] W",        L"`W`",
        L"`it's` W",   L"/* W */",    L"/* /* */ W */", L"/* /* */ ' */ W", L"-- W\n",
        L"-- it's\nW", L"1W",         L"x$W",
    };
    // Blanks and comments before the statement must be passed over to find its first word. With 23
    // forms and 4 beginnings, each word is tried in 92 statements.
    const wchar_t* const leading[] = {L"", L"/* c */ ", L"-- c\n", L" \t\n"};
    for (const auto& head : heads)
    {
        // The forms with an apostrophe, such as [it's] W or `it's` W, are the hard ones: taken for
        // the start of a literal, it would swallow the word behind it. The forms with the word
        // inside quotes or a comment must be refused as well, because another dialect may read it
        // as code.
        for (const wchar_t* form : forms)
        {
            for (const wchar_t* comment : leading)
            {
                auto statement = [&](const wchar_t* word)
                {
                    wxString piece(form);
                    // Replaces every W, so it has to work on the form alone. Done after joining,
                    // it would also hit the W in the WITH of the head.
                    piece.Replace(L"W", word);
                    return wxString(comment) + head.before + piece + head.after;
                };
                for (const wchar_t* word : head.changing)
                {
                    SCOPED_TRACE(statement(word).utf8_string());
                    EXPECT_FALSE(CVSQL::IsReadOnlyStmt(statement(word)));
                }
                SCOPED_TRACE(statement(L"inserted_into").utf8_string());
                // The counterpart: the same form, head and beginning with a harmless word must
                // give true. Otherwise a function that refused everything would pass the checks
                // above. The word contains both INSERT and INTO as letters but is a single word
                // through its underscore.
                EXPECT_TRUE(CVSQL::IsReadOnlyStmt(statement(L"inserted_into")));
            }
        }
    }
}

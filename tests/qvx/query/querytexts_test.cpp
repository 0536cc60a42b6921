// Window-free parts of the query windows: search matching, the ODBC literals and the output pane's
// statement.

#include "qvx/query/odbcliteral.h"
#include "qvx/query/outputbar.h"
#include "qvx/query/searchspace.h"

#include "velkit/core/vreport.h"

#include "support/programctype.h"

#include <gtest/gtest.h>

// Without whole word the search may lie anywhere in the text, so "d2" is found in "ID2"; with it
// the search must be the entire text, so "id" fails there.
TEST(SearchParams, Match)
{
    // Case folding follows the character type of the locale, as the program's does; a German
    // user's locale folds umlauts.
    const qvxtest::ProgramCharacterType locale;
    struct Case
    {
        const wchar_t* search;
        int wholeWord;
        int matchCase;
        const wchar_t* text;
        bool match;
    };
    // The last three rows pin the text "###DUMMY###" as one that no search finds, neither a part
    // of it, nor the same text, nor the empty search. An empty search does match an empty text.
    const Case cases[] = {
        {L"id", 1, 0, L"ID", true},
        {L"id", 1, 0, L"ID2", false},
        {L"id", 1, 1, L"ID", false},
        {L"ID", 1, 1, L"ID", true},
        {L"id", 0, 0, L"ID2", true},
        {L"id", 0, 1, L"ID2", false},
        {L"d2", 0, 0, L"ID2", true},
        {L"äpfel", 0, 0, L"ÄPFEL UND BIRNEN", true},
        {L"ÖL", 1, 0, L"öl", true},
        {L"Straße", 0, 1, L"straße", false},
        {L"", 0, 0, L"", true},
        {L"x", 0, 0, L"", false},
        {L"", 1, 0, L"", true},
        {L"DUMMY", 0, 0, L"###DUMMY###", false},
        {L"###DUMMY###", 1, 1, L"###DUMMY###", false},
        {L"", 0, 0, L"###DUMMY###", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(wxString::Format(L"'%s' in '%s', whole word %d, case %d", c.search, c.text, c.wholeWord,
                                      c.matchCase)
                         .utf8_string());
        CSearchParams params;
        params.m_strText = c.search;
        params.m_bWholeWord = c.wholeWord;
        params.m_bMatchCase = c.matchCase;
        EXPECT_EQ(params.Match(c.text), c.match);
    }
    // A null text is no match, although the default search is used.
    EXPECT_FALSE(CSearchParams().Match(nullptr));
}

// The date part comes from the third argument and the time part from the fourth. Both values carry
// a full date and time that differ in every field, so a part taken from the wrong one shows in the
// literal.
TEST(ODBCLiteral, Forms)
{
    platform::LocalTime date{2024, 2, 29, 23, 59, 58, 0};
    platform::LocalTime time{1999, 12, 31, 7, 5, 3, 0};
    // Year 1 must be padded to four digits.
    platform::LocalTime early{1, 1, 1, 0, 0, 0, 0};
    struct Case
    {
        bool withDate;
        bool withTime;
        // Refers to the locals above, which outlive the table.
        const platform::LocalTime& date;
        const wchar_t* literal;
    };
    const Case cases[] = {
        {true, false, date, L"{d '2024-02-29'}"},          {false, true, date, L"{t '07:05:03'}"},
        {true, true, date, L"{ts '2024-02-29 07:05:03'}"}, {false, false, date, L""},
        {true, false, early, L"{d '0001-01-01'}"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(wxString(c.literal).utf8_string());
        EXPECT_EQ(ODBCLiteral(c.withDate, c.withTime, c.date, time), c.literal);
    }
    EXPECT_EQ(ODBCDateLiteral(time), L"{d '1999-12-31'}");
    EXPECT_EQ(ODBCTimeLiteral(date), L"{t '23:59:58'}");
    // The first argument gives the date, the second the time.
    EXPECT_EQ(ODBCTimestampLiteral(time, date), L"{ts '1999-12-31 23:59:58'}");
}

TEST(OutputBar, ConsoleClearStatement)
{
    struct Case
    {
        const wchar_t* line;
        bool taken;
    };
    // Case and the number of spaces do not matter, and a quoted word counts like a plain one, but
    // there must be exactly these two tokens in this order.
    const Case cases[] = {
        {L"CONSOLE CLEAR", true},        {L"console clear", true},     {L"Console   Clear", true},
        {L"CONSOLE CLEAR EXTRA", false}, {L"CONSOLE", false},          {L"CONSOLE WIPE", false},
        {L"CLEAR CONSOLE", false},       {L"\"CONSOLE\" CLEAR", true}, {L"", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(wxString(c.line).utf8_string());
        CStringArray tokens;
        // The empty line splits without an error too.
        ASSERT_EQ(SplitArguments(c.line, tokens), 0);
        EXPECT_EQ(COutputBar::IsConsoleClear(tokens), c.taken);
    }
}

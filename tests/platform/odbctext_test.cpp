/*
 * Checks the conversions between wxString and the text forms ODBC uses: UTF-16 with a closing
 * null, narrow bytes, null-separated lists and connection strings. Most checks go both ways, so a
 * change to one direction needs the matching change in the other.
 */
#include "platform/odbctext.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(OdbcText, RoundTripsEveryPlane)
{
    const wxString texts[] = {L"", L"ascii", L"Grüße ß €",
                              wxString::FromUTF8("\xF0\x9F\x98\x80 emoji \xF0\x90\x8D\x88")};
    for (const wxString& text : texts)
    {
        const std::vector<SQLWCHAR> utf16 = ToSqlText(text);
        // The closing null is part of the vector, so the text can be read up to the null or by a
        // length of size() - 1.
        ASSERT_EQ(utf16.back(), 0);
        EXPECT_EQ(FromSqlText(utf16.data()), text);
        EXPECT_EQ(FromSqlText(utf16.data(), utf16.size() - 1), text);
    }
    EXPECT_EQ(ToSqlText(wxString::FromUTF8("\xF0\x9F\x98\x80")).size(), 3u)
        << "a surrogate pair and the null";
}

TEST(OdbcText, BrokenSurrogatesBecomeReplacementCharacters)
{
    // These arrays have no closing null, so the given length must stop the reading. A lone half of
    // a pair becomes one U+FFFD and its neighbours stay.
    const SQLWCHAR loneHigh[] = {u'a', 0xD83D, u'b'};
    const SQLWCHAR loneLow[] = {0xDE00, u'c'};
    const SQLWCHAR highAtEnd[] = {u'd', 0xD83D};
    EXPECT_EQ(FromSqlText(loneHigh, 3), wxString(L"a\uFFFDb"));
    EXPECT_EQ(FromSqlText(loneLow, 2), wxString(L"\uFFFDc"));
    EXPECT_EQ(FromSqlText(highAtEnd, 2), wxString(L"d\uFFFD"));
}

TEST(OdbcText, NarrowTextsAreUtf8ElseLatin1)
{
    const struct
    {
        const char* bytes;
        const wchar_t* text;
    } cases[] = {
        {"", L""},
        {"D\xC3\xBCsseldorf", L"D\u00FCsseldorf"},
        {"D\xFCsseldorf", L"D\u00FCsseldorf"},   // not UTF-8: Latin-1
        {"\xC3\x9C\xFF", L"\u00C3\u009C\u00FF"}, // one bad byte makes the whole text Latin-1
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(FromNarrowText(c.bytes), wxString(c.text));
    }
    EXPECT_EQ(ToNarrowText(L"K\u00F6ln"), "K\xC3\xB6ln");
}

TEST(OdbcText, SplitsNullSeparatedLists)
{
    // The empty entry after the second text ends the list, so the x behind it is not read although
    // sizeof covers it.
    const char list[] = "a=1\0\xC3\x9C\0\0x";
    const auto texts = SplitNullSeparated(list, sizeof(list));
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], L"a=1");
    EXPECT_EQ(texts[1], L"\u00DC");
    // Without a null, the end of the buffer closes the last entry.
    const char unterminated[] = {'z', 'z'};
    EXPECT_EQ(SplitNullSeparated(unterminated, 2).front(), L"zz");
}

TEST(OdbcText, ConnectionValuesAreQuotedOnlyWhenTheyMustBe)
{
    EXPECT_EQ(QuoteConnectionValue(L"Sales DB"), L"Sales DB");
    EXPECT_EQ(QuoteConnectionValue(L"a;b"), L"{a;b}");
    // Inside braces a closing brace is doubled, while an opening one stays single, as the next
    // line shows.
    EXPECT_EQ(QuoteConnectionValue(L"a}b"), L"{a}}b}");
    EXPECT_EQ(QuoteConnectionValue(L"{x"), L"{{x}");

    // The doubled brace reads as one and the semicolons inside the braces do not split. Spaces
    // around a value stay, and "bare" is dropped because it has no equals sign.
    const auto entries = SplitConnectionText(L"DSN={a;b}};c};UID= anna ;bare;PWD={x=y};Last=z");
    const std::vector<std::pair<wxString, wxString>> expected = {
        {L"DSN", L"a;b};c"}, {L"UID", L" anna "}, {L"PWD", L"x=y"}, {L"Last", L"z"}};
    EXPECT_EQ(entries, expected);
    for (const wxString value : {L"a;b", L"}{", L"plain", L""})
    {
        const auto back = SplitConnectionText(L"K=" + QuoteConnectionValue(value) + L";N=1");
        ASSERT_EQ(back.size(), 2u);
        EXPECT_EQ(back[0].second, value);
    }
    // A brace left open takes the rest of the text as the value.
    EXPECT_EQ(SplitConnectionText(L"DSN={open").front().second, L"open");
}

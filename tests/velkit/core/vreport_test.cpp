/*
 * Covers the text helpers (splitting a line into arguments, the number test, wide formatting) and
 * the path a report takes to a window. The helpers are mostly checked from tables, where the words
 * found are compared even if the result is -1. In the report tests sinks play the windows: a
 * report goes to the one given, or to the main window if none is. The main window is shared state,
 * so each test that sets it clears it at the end.
 */
#include "velkit/core/vreport.h"

#include "support/report_sink.h"

#include <gtest/gtest.h>

namespace
{
struct SplitCase
{
    const wchar_t* line;
    int result;
    std::vector<std::wstring> words;
};

// Some rows belong together. A quote after one backslash is text (x\"y gives x"y), but after two
// it opens a quoted part, so a\\"b ends with -1 for the missing partner. A line feed inside
// parentheses is dropped and the word goes on, giving f(ab), while inside quotes it ends the split
// with -1. Braces vanish from {two}, yet a line that is one braced group between blanks comes back
// whole, blanks included.
const SplitCase SPLIT_CASES[] = {
    {L"DEFINE MAKRO Name \"a b\"", 0, {L"DEFINE", L"MAKRO", L"Name", L"a b"}},
    {L"word (1, 2) more", 0, {L"word", L"(1, 2)", L"more"}},
    {L"\"\" word", 0, {L"", L"word"}},
    {L"word \"second", -1, {L"word", L"second"}},
    {L"  {a b}  ", 0, {L"  {a b}  "}},
    {L"one {two} three", 0, {L"one", L"two", L"three"}},
    {L"say \"x\\\"y\"", 0, {L"say", L"x\"y"}},
    {L"a\\\\b", 0, {L"a\\\\b"}},
    {L"a\\\\\"b", -1, {L"a\\\\b"}},
    {L"w (x y", -1, {L"w", L"(x y"}},
    {L"say \"line\nend\"", -1, {L"say", L"line"}},
    {L"tab\tsep\r\nnext", 0, {L"tab", L"sep", L"next"}},
    {L"f(a\nb) c", 0, {L"f(ab)", L"c"}},
    {L"p(\"x y\")", 0, {L"p(\"x y\")"}},
    {L"pre\"in side\"post", 0, {L"prein side", L"post"}},
    {L"esc\\n\\t\\r\\q", 0, {L"esc\n\t\r\\q"}},
    {L"\"{braces} dropped\"", 0, {L"braces dropped"}},
    {L"a) b", -1, {L"a) b"}},
    {L"", 0, {}},
};
} // namespace

TEST(SplitArguments, Table)
{
    for (const SplitCase& c : SPLIT_CASES)
    {
        SCOPED_TRACE(wxString(c.line).ToUTF8().data());
        CStringArray words;
        EXPECT_EQ(SplitArguments(c.line, words), c.result);
        std::vector<std::wstring> got;
        for (const wxString& w : words)
            got.push_back(w.ToStdWstring());
        EXPECT_EQ(got, c.words);
    }
}

TEST(SplitArguments, AppendsToWhatIsThere)
{
    CStringArray words;
    words.Add(L"kept");
    EXPECT_EQ(SplitArguments(L"x y", words), 0);
    // One word was there and two are added. A caller that reuses an array has to empty it first.
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[0], L"kept");
}

TEST(IsNumber, Table)
{
    // A lone minus sign counts as a number, so a true result does not promise digits. A plus sign,
    // a fraction, an exponent and a digit outside ASCII are refused.
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"", false},    {L"-", true},    {L"-12", true},  {L"007", true},  {L"12a", false}, {L"+1", false},
        {L"1.5", false}, {L"1 2", false}, {L"1e5", false}, {L"--1", false}, {L"1-", false},  {L"٣", false},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(IsNumber(text), expected) << wxString(text).ToUTF8().data();
}

TEST(FormatString, FormatsWideTextAndNumbers)
{
    // 5000000000 does not fit into 32 bits, so a value cut to an int on the way would show.
    EXPECT_EQ(FormatString(L"%s: %d/%lld", wxString(L"Zeilen ä"), 3, 5000000000LL),
              L"Zeilen ä: 3/5000000000");
}

using qvxtest::ReportSink;

TEST(Reports, GoToTheTargetElseTheMainWindow)
{
    ReportSink main;
    ReportSink window;
    platform::SetMainWindow(&main);

    ReportError(L"to window", &window);
    ReportWarning(L"to main");
    ReportMessage(L"plain");
    // The two empty texts stop in their functions while the empty report below goes through. That
    // leaves two for the window (error, empty) and two for the main window (warning, plain).
    ReportError(L"");
    ReportMessage(L"", &window);
    CVReport empty(REPORT_INFO);
    SendReport(empty, &window);

    ASSERT_EQ(window.received.size(), 2u);
    EXPECT_EQ(window.received[0].m_nType, REPORT_ERROR);
    EXPECT_EQ(window.received[0].m_strText, L"to window");
    EXPECT_EQ(window.received[1].m_strText, L"") << "SendReport does not test the text";
    ASSERT_EQ(main.received.size(), 2u);
    EXPECT_EQ(main.received[0].m_nType, REPORT_WARNING);
    EXPECT_EQ(main.received[1].m_nType, REPORT_PLAIN);

    platform::SetMainWindow({});
    ReportError(L"nowhere"); // no main window: nothing is sent, nothing fails
    EXPECT_EQ(main.received.size(), 2u);
}

TEST(Reports, ClosedTargetReceivesNothing)
{
    ReportSink main;
    platform::SetMainWindow(&main);
    platform::WindowHandle closed;
    {
        ReportSink window;
        // The handle outlives the sink. A window that was given and is gone must stay distinct
        // from no window given, which would lead to the main window.
        closed = &window;
    }
    ReportError(L"late", closed);
    EXPECT_TRUE(main.received.empty()) << "a dead target is not replaced by the main window";
    platform::SetMainWindow({});
}

TEST(Reports, SettersKeepDetailUnlessGiven)
{
    CVReport report(REPORT_NONE);
    report.m_strSource = L"src";
    report.SetError(L"e", L"d1");
    // Without a detail argument the earlier "d1" stays, so a report that is used again carries its
    // old detail along. Type and text are replaced by each setter, the source by none.
    report.SetWarning(L"w");
    EXPECT_EQ(report.m_nType, REPORT_WARNING);
    EXPECT_EQ(report.m_strText, L"w");
    EXPECT_EQ(report.m_strDetail, L"d1");
    report.SetInfo(L"i", L"d2");
    EXPECT_EQ(report.m_nType, REPORT_INFO);
    EXPECT_EQ(report.m_strDetail, L"d2");
    EXPECT_EQ(report.m_strSource, L"src");
    EXPECT_FALSE(report.m_bShowDialog);
}

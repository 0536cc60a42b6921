/*
 * Exercises the reader without a database. Recording observers write into one shared log, so the
 * order of calls across several observers can be compared as a single list. The fan-out tests call
 * the reader's steps directly and look at who was reached, and the report tests catch messages in
 * sinks that stand for the target and for the main window. The main window is state that outlives
 * a test, so a test that sets it clears it again at its end. The last tests cover splitting a line
 * into tokens and the data list the reader keeps.
 */
#include "readertesting.h"

#include <gtest/gtest.h>

using namespace readertest;
using Events = std::vector<std::string>;

TEST(ReaderFanOut, ActiveObserversInListOrder)
{
    Events log;
    RecordingObserver first("A", &log), inactive("I", &log), second("B", &log);
    inactive.active = 0;
    TestReader reader;
    reader.AddObserver(&first);
    // A null observer is accepted and leaves nothing in the log; the steps below run as if it had
    // not been added.
    reader.AddObserver(nullptr);
    reader.AddObserver(&inactive);
    reader.AddObserver(&second);
    EXPECT_EQ(log, (Events{"A:Add", "I:Add", "B:Add"})) << "adding reaches inactive observers too";

    log.clear();
    EXPECT_EQ(reader.RSRInit(), 1);
    // The numbers are column, then row, and a null text is logged as "NULL", not as an empty cell.
    EXPECT_EQ(reader.RSRNewCellData(2, 5, nullptr), 1);
    CVReport report;
    report.m_strText = L"note";
    EXPECT_EQ(reader.RSRMessage(report), 1);
    EXPECT_EQ(reader.RSRExit(), 1);
    EXPECT_EQ(log, (Events{"A:Init", "B:Init", "A:Cell:2:5=NULL", "B:Cell:2:5=NULL", "A:Message:note",
                           "B:Message:note", "A:Exit", "B:Exit"}));

    log.clear();
    CVStringArray keywords;
    first.keywords = {L"FIRSTWORD"};
    inactive.keywords = {L"HIDDEN"};
    reader.GetKeywords(keywords);
    // The reader's own words come first and those of active observers follow. HIDDEN is left out
    // because its observer is inactive. The '\0' switches off wxSplit's escape character.
    const CStringArray expected =
        wxSplit(L"DELIMITER DEFINE REDEFINE RESET UNDEFINE MAKRO PROGRAM EXECUTE ON OFF MAXROWS FIRSTWORD",
                L' ', L'\0');
    EXPECT_EQ(keywords, expected);

    RecordingObserver stranger("S", &log);
    reader.RemoveObserver(&stranger);
    reader.RemoveObserver(nullptr);
    reader.RemoveObserver(&inactive);
    EXPECT_EQ(log, (Events{"I:Remove"})) << "removing a stranger or null calls nothing";
    log.clear();
    reader.RSRInit();
    EXPECT_EQ(log, (Events{"A:Init", "B:Init"}));
}

TEST(ReaderFanOut, ObserverAddedDuringAStepIsReachedInThatStep)
{
    Events log;
    RecordingObserver frame("Frame", &log), late("Late", &log);
    TestReader reader;
    reader.AddObserver(&frame);
    // The list grows while Begin is being handed round. The walk must therefore notice new
    // entries: one over a copy of the list, or up to a count taken beforehand, would end before
    // reaching the late observer.
    frame.onBegin = [&](CVRecordsetReader* r) { r->AddObserver(&late); };
    reader.RSRBegin(nullptr);
    EXPECT_EQ(log, (Events{"Frame:Add", "Frame:Begin", "Late:Add", "Late:Begin"}));
}

TEST(ReaderFanOut, CommandLinesGoToTheFirstActiveClaimerOnly)
{
    Events log;
    RecordingObserver inactive("I", &log), passer("P", &log), claimer("C", &log), later("L", &log);
    inactive.active = 0;
    // Would claim the line if it were asked, so its absence from the log shows that activity is
    // tested before the question is put.
    inactive.commandAnswer = RSRCMD_DONE;
    // A failure is a claim too: the walk stops here, and the DONE the later observer would give is
    // never fetched.
    claimer.commandAnswer = RSRCMD_FAILED;
    later.commandAnswer = RSRCMD_DONE;
    TestReader reader;
    EXPECT_EQ(reader.Cmd(nullptr, L"TEXTEXPORT ON", 0), RSRCMD_NOT_MINE) << "no observers: not mine";
    for (RecordingObserver* o : {&inactive, &passer, &claimer, &later})
        reader.AddObserver(o);
    log.clear();

    EXPECT_EQ(reader.Cmd(nullptr, L"TEXTEXPORT  ON", 1), RSRCMD_FAILED);
    EXPECT_EQ(log, (Events{"P:Cmd:TEXTEXPORT  ON", "C:Cmd:TEXTEXPORT  ON"}))
        << "the line as the reader got it";
    // The two blanks reach the observers unchanged but separate just two tokens, with no empty one
    // between them.
    const CStringArray tokens = wxSplit(L"TEXTEXPORT ON", L' ', L'\0');
    EXPECT_EQ(reader.GetTokens(), tokens);
}

TEST(ReaderReports, GoToTheTargetAndToTheMainWindowWhenAskedOrPlain)
{
    ReportSink target, main;
    platform::SetMainWindow(&main);
    TestReader withTarget(&target), withoutTarget;

    CVReport info(REPORT_INFO), plain(REPORT_PLAIN);
    info.m_strText = L"info";
    plain.m_strText = L"plain";
    // All three sends reach the target. The main window gets a plain report even with 0, and the
    // information report only with 1, which makes two.
    withTarget.SendReport(info, 0);
    withTarget.SendReport(plain, 0);
    withTarget.SendReport(info, 1);
    ASSERT_EQ(target.reports.size(), 3u);
    ASSERT_EQ(main.reports.size(), 2u);
    EXPECT_EQ(main.reports[0].m_strText, L"plain");
    EXPECT_EQ(main.reports[1].m_strText, L"info");

    withoutTarget.SendReport(info, 0);
    EXPECT_EQ(main.reports.size(), 2u) << "no target: an information report without toMain goes nowhere";
    withoutTarget.SendReport(plain, 0);
    EXPECT_EQ(main.reports.size(), 3u);
    // The sink is a local of this test, so later tests must not find it set as the main window.
    platform::SetMainWindow({});
}

TEST(ReaderReports, ErrorSetsTheErrorTextAndDetailIsKeptOrCleared)
{
    ErrorMakros makros;
    ReportSink target;
    TestReader reader(&target);
    reader.GetReport().m_strDetail = L"Zeile 3";

    // The second argument decides about the detail: 1 keeps "Zeile 3" for the warning, 0 clears it
    // for the error, and 1 on the last call finds nothing left to keep.
    reader.Warn(L"careful", 1);
    reader.Error(L"broken", 0);
    reader.Info(L"after", 1);
    ASSERT_EQ(target.reports.size(), 3u);
    EXPECT_EQ(target.reports[0].m_nType, REPORT_WARNING);
    EXPECT_EQ(target.reports[0].m_strDetail, L"Zeile 3");
    EXPECT_EQ(target.reports[1].m_nType, REPORT_ERROR);
    EXPECT_EQ(target.reports[1].m_strDetail, L"");
    EXPECT_EQ(target.reports[2].m_strDetail, L"") << "the cleared detail stays cleared";
    EXPECT_EQ(reader.GetLastReport().m_strText, L"after");
    EXPECT_EQ(ErrorMakros::Value(L".ErrorText"), L"broken") << "only Error touches the macro";

    // The text (a driver's message naming a table, a word of the line) is kept as it is: used as a
    // macro, it is neither unescaped nor expanded again.
    KT::MAKROS::DeclareMakro(L"RT", L"x");
    // Expanded a second time, a$(RT)b would become axb, and the backslash with its n would turn
    // into a line feed if unescaped.
    const wchar_t* named = L"no such table: a$(RT)b\\n";
    reader.Error(named, 1);
    EXPECT_EQ(KT::MAKROS::Makro(L"$(.ErrorText)").utf8_string(), wxString(named).utf8_string());
    KT::MAKROS::DeleteMakro(L"RT");
}

TEST(ReaderReports, ObserverMessagesGoThroughTheReader)
{
    struct Talker : CVRecordsetObserver
    {
        int OnRSRInit(CVRecordsetReader* reader) override
        {
            Warn(reader, L"from observer", 1);
            // An observer has no route of its own: its messages travel through the reader it
            // passes, and with a null reader the text is dropped, so one report arrives and not
            // two.
            Info(nullptr, L"nowhere", 1);
            return 1;
        }
    } talker;
    ReportSink target;
    TestReader reader(&target);
    reader.AddObserver(&talker);
    reader.RSRInit();
    ASSERT_EQ(target.reports.size(), 1u);
    EXPECT_EQ(target.reports[0].m_strText, L"from observer");
}

TEST(ReaderParse, SplitsIntoTokens)
{
    TestReader reader;
    EXPECT_EQ(reader.Parse(L"OPEN  \"a b\" (x y)"), 0);
    // Quotes are taken off while parentheses stay with their content. The expected words are split
    // at "|" because two of them contain blanks.
    EXPECT_EQ(reader.GetTokens(), wxSplit(L"OPEN|a b|(x y)", L'|', L'\0'));
    EXPECT_EQ(reader.Parse(nullptr), 0);
    EXPECT_EQ(reader.GetTokens().size(), 3u) << "a null line keeps the tokens";
    EXPECT_EQ(reader.Parse(L"OPEN \"a"), -1);
}

TEST(ReaderData, OneListKeptByTheReader)
{
    TestReader reader;
    CVRegistry* data = reader.GetData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->IsEmpty());
    data->SetValue(L"Key", L"value");
    // Each call hands out the same list, so what one caller stores is there for the next.
    EXPECT_EQ(reader.GetData(), data);
    CString value;
    // The value was stored under "Key"; names are matched without regard to case.
    EXPECT_TRUE(reader.GetData()->GetValue(L"key", value));
    EXPECT_EQ(value, L"value");
}

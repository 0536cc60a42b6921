/*
 * Sends command lines to the reader through Cmd and checks what each leaves behind: the returned
 * result, the report sent to a message target, and the macros or program starts it caused. A table
 * of steps runs on one reader, so a macro declared by an early step decides how later steps end.
 * Program starts are checked once against a launcher that only logs and once with a real process.
 * The last test takes its lines from CVSQL, so splitter and reader are checked together. Macros
 * and the launcher outlive a reader, so the tests delete or reset what they set.
 */
#include "readertesting.h"

#include "platform/launcher.h"
#include "velkit/core/vsql.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace readertest;

namespace
{
// Passed to Cmd as testMode. The check pass holds back some effects only: EXECUTE starts nothing
// and DEFINE declares nothing, but REDEFINE already writes the new value.
constexpr int CHECK = 1;
constexpr int RUN = 0;

// One line and what must come of it. The order of steps matters: `define MAKRO RX 1` passes under
// CHECK and again under RUN, which declares RX; the same line then fails silently because the
// value is equal, while the value 2 fails with a warning that names the old value 1.
struct CommandStep
{
    // The messages repeat the command word as it is typed here, so `define` yields `define: ...`
    // and `DEFINE` yields `DEFINE: ...`.
    const wchar_t* line;
    int testMode;
    RSRCmdResult result;
    int reportType; // REPORT_NONE: nothing reported
    // The exact report text, compared only when reportType is not REPORT_NONE.
    const wchar_t* text;
};

// Run in order, as the passes of scripts would run them: later steps see what earlier ones did.
const CommandStep STEPS[] = {
    {L"define MAKRO RX 1", CHECK, RSRCMD_DONE, REPORT_NONE, L""},
    {L"define MAKRO RX 1", RUN, RSRCMD_DONE, REPORT_NONE, L""},
    {L"define MAKRO RX 1", CHECK, RSRCMD_FAILED, REPORT_NONE, L""},
    {L"define MAKRO RX 1", RUN, RSRCMD_FAILED, REPORT_NONE, L""},
    {L"define MAKRO RX 2", RUN, RSRCMD_FAILED, REPORT_WARNING,
     L"define: Makro 'RX' existiert schon, Wert ist '1'."},
    {L"DEFINE makro RY", RUN, RSRCMD_DONE, REPORT_NONE, L""},
    {L"DEFINE MAKRO RY", RUN, RSRCMD_FAILED, REPORT_WARNING,
     L"DEFINE: Makro 'RY' existiert schon, Wert ist '(EMPTY)'."},
    {L"DEFINE MAKRO .RZ 1", RUN, RSRCMD_FAILED, REPORT_WARNING,
     L"DEFINE: Eigene Makros dürfen nicht mit einem '.'-Zeichen beginnen ('.RZ')."},
    {L"DEFINE MAKRO $(.RZ) 1", RUN, RSRCMD_FAILED, REPORT_WARNING,
     L"DEFINE: Eigene Makros dürfen nicht mit einem '.'-Zeichen beginnen ('$(.RZ)')."},
    {L"DEFINE MAKRO", CHECK, RSRCMD_ERROR, REPORT_ERROR, L"DEFINE: Zu wenige Parameter."},
    {L"DEFINE MAKRO a b c", RUN, RSRCMD_ERROR, REPORT_ERROR, L"DEFINE: Zu viele Parameter."},
    {L"Define MAKROS a b", CHECK, RSRCMD_ERROR, REPORT_ERROR, L"Define: Unbekannter Parameter 'MAKROS'."},

    {L"REDEFINE MAKRO RNONE 1", RUN, RSRCMD_FAILED, REPORT_WARNING,
     L"REDEFINE: Makro 'RNONE' existiert nicht."},
    {L"REDEFINE MAKRO RX 5", CHECK, RSRCMD_DONE, REPORT_NONE, L""},
    {L"REDEFINE MAKRO .ErrorCode 7", RUN, RSRCMD_DONE, REPORT_NONE, L""},
    {L"REDEFINE MAKRO", RUN, RSRCMD_ERROR, REPORT_ERROR, L"REDEFINE: Zu wenige Parameter."},
    {L"REDEFINE MAKRO a b c", RUN, RSRCMD_ERROR, REPORT_ERROR, L"REDEFINE: Zu viele Parameter."},
    {L"REDEFINE X a b", RUN, RSRCMD_ERROR, REPORT_ERROR, L"REDEFINE: Unbekannter Parameter 'X'."},

    {L"UNDEFINE MAKRO RNONE", CHECK, RSRCMD_DONE, REPORT_NONE, L""},
    {L"UNDEFINE MAKRO RNONE", RUN, RSRCMD_FAILED, REPORT_WARNING,
     L"UNDEFINE: Das Makro 'RNONE' existiert nicht."},
    {L"UNDEFINE MAKRO RY", CHECK, RSRCMD_DONE, REPORT_NONE, L""},
    {L"UNDEFINE MAKRO RY", RUN, RSRCMD_DONE, REPORT_NONE, L""},
    {L"UNDEFINE MAKRO .ErrorCode", RUN, RSRCMD_FAILED, REPORT_WARNING,
     L"UNDEFINE: System-Makros können nicht gelöscht werden ('.ErrorCode')."},
    {L"UNDEFINE MAKRO $(.ErrorCode)", RUN, RSRCMD_FAILED, REPORT_WARNING,
     L"UNDEFINE: System-Makros können nicht gelöscht werden ('$(.ErrorCode)')."},
    {L"UNDEFINE MAKRO", RUN, RSRCMD_ERROR, REPORT_ERROR, L"UNDEFINE: Zu wenige Parameter."},
    {L"UNDEFINE MAKRO a b", CHECK, RSRCMD_ERROR, REPORT_ERROR, L"UNDEFINE: Zu viele Parameter."},
    {L"UNDEFINE X a", RUN, RSRCMD_ERROR, REPORT_ERROR, L"UNDEFINE: Unbekannter Parameter 'X'."},

    {L"execute PROGRAM", RUN, RSRCMD_ERROR, REPORT_ERROR, L"execute: Zu wenige Parameter."},
    {L"EXECUTE PROGRAM a b c", CHECK, RSRCMD_ERROR, REPORT_ERROR, L"EXECUTE: Zu viele Parameter."},
    {L"EXECUTE PROGRAMM a", RUN, RSRCMD_ERROR, REPORT_ERROR, L"EXECUTE: Unbekannter Parameter 'PROGRAMM'."},
    {L"EXECUTE PROGRAM /no/such/program", CHECK, RSRCMD_DONE, REPORT_NONE, L""},
    {L"EXECUTE PROGRAM /no/such/program", RUN, RSRCMD_FAILED, REPORT_WARNING,
     L"EXECUTE: Das Programm '/no/such/program' konnte nicht gestartet werden."},
    {L"EXECUTE PROGRAM no-such-program-anywhere \"a b\"", RUN, RSRCMD_FAILED, REPORT_WARNING,
     L"EXECUTE: Das Programm 'no-such-program-anywhere' konnte nicht gestartet werden."},

    // Lines the tokeniser cannot split.
    {L"DEFINE MAKRO RQ \"abc", CHECK, RSRCMD_ERROR, REPORT_ERROR,
     L"DEFINE: Ein Anführungszeichen ist nicht geschlossen."},
    {L"EXECUTE PROGRAM (x", RUN, RSRCMD_ERROR, REPORT_ERROR,
     L"EXECUTE: Die Klammern sind nicht ausgeglichen."},
    {L"DEFINE MAKRO RQ \"a\rb\"", RUN, RSRCMD_ERROR, REPORT_ERROR,
     L"DEFINE: Zeilenumbruch innerhalb von Anführungszeichen."},
    {L"SELECT 'O\"Brien' FROM t", RUN, RSRCMD_NOT_MINE, REPORT_NONE, L""},
    {L"UPDATE t SET a = ')'", CHECK, RSRCMD_NOT_MINE, REPORT_NONE, L""},

    {L"DELIMITER \"\"", CHECK, RSRCMD_ERROR, REPORT_ERROR, L"DELIMITER: Das Trennzeichen fehlt."},
    {L"", RUN, RSRCMD_ERROR, REPORT_NONE, L""},
    {L"  \t ", RUN, RSRCMD_ERROR, REPORT_NONE, L""},
    {L"SELECT 1", RUN, RSRCMD_NOT_MINE, REPORT_NONE, L""},
};

// A launcher that only writes down what it would start.
class LauncherLog : public platform::Launcher
{
public:
    // Takes the launcher's place for the lifetime of the object. The destructor sets null, not the
    // launcher that was there before, so two of these must not overlap.
    LauncherLog() { platform::SetLauncher(this); }
    ~LauncherLog() override { platform::SetLauncher(nullptr); }
    // Answering true makes the reader see a successful start, so RSRCMD_DONE can be expected
    // although nothing runs.
    bool Execute(const std::vector<wxString>& argv, const wxString&) override
    {
        executed.push_back(argv);
        return true;
    }
    bool OpenDocument(const wxString& target) override
    {
        opened.push_back(target);
        return true;
    }
    // Documents and web addresses share one list, so a test can check the order of both kinds
    // together.
    bool OpenUrl(const wxString& target) override { return OpenDocument(target); }
    std::vector<std::vector<wxString>> executed;
    std::vector<wxString> opened;
};
} // namespace

TEST(ReaderCommands, StatementsInBothPasses)
{
    // Declares the error macros before the first step: `REDEFINE MAKRO .ErrorCode 7` needs an
    // existing macro, as the step with RNONE shows.
    ErrorMakros makros;
    ReportSink target;
    TestReader reader(&target);
    // Set once, outside the loop, and expected in each report, so a command may fill in type and
    // text but must leave the detail alone.
    reader.GetReport().m_strDetail = L"Zeile 7";

    for (const CommandStep& step : STEPS)
    {
        SCOPED_TRACE(wxString(step.line).utf8_string() + (step.testMode ? " (check)" : " (run)"));
        target.reports.clear();
        // A fresh mark for each step tells a write from no write: an error puts its text into the
        // macro, a warning leaves the mark standing.
        KT::MAKROS::SetMakroValue(L".ErrorText", L"untouched");
        EXPECT_EQ(reader.Cmd(nullptr, step.line, step.testMode), step.result);
        if (step.reportType == REPORT_NONE)
        {
            // The streamed front() is evaluated only if the expectation fails, that is, only when
            // there is a report to show; on an empty list the call would be undefined.
            EXPECT_TRUE(target.reports.empty()) << target.reports.front().m_strText;
            continue;
        }
        // An ASSERT, because the lines below index the first report; a second report for the same
        // line would be wrong too.
        ASSERT_EQ(target.reports.size(), 1u);
        EXPECT_EQ(target.reports[0].m_nType, step.reportType);
        EXPECT_EQ(target.reports[0].m_strText, step.text);
        EXPECT_EQ(target.reports[0].m_strDetail, L"Zeile 7") << "messages keep the line reference";
        EXPECT_EQ(ErrorMakros::Value(L".ErrorText"),
                  step.reportType == REPORT_ERROR ? wxString(step.text) : wxString(L"untouched"));
    }

    // The 5 comes from a step under CHECK alone; no RUN step repeats it.
    EXPECT_EQ(ErrorMakros::Value(L"RX"), L"5") << "REDEFINE changes the macro in the check pass already";
    // The step under CHECK left RY in place, or the RUN step after it would have failed with the
    // warning that RNONE gets.
    EXPECT_EQ(ErrorMakros::Value(L"RY"), L"<undeclared>");
    EXPECT_EQ(ErrorMakros::Value(L".RZ"), L"<undeclared>");
    EXPECT_EQ(ErrorMakros::Value(L".ErrorCode"), L"7") << "a system macro can be redefined but not deleted";
    // RX does not belong to the reader and would still be declared in the next test.
    KT::MAKROS::DeleteMakro(L"RX");
}

TEST(ReaderCommands, ProgramGetsItsParameterWordsAsArgvAndDocumentsOpen)
{
    LauncherLog launcher;
    TestReader reader;
    const std::filesystem::path document = std::filesystem::temp_directory_path() / "qvx-reader-note.txt";
    // The temporary stream is destroyed at the end of this statement, so the text is on disk
    // before a command names the file.
    std::ofstream(document) << "note";

    // The parameter is split twice. The outer quotes make `"two words" --flag` one token of the
    // command; that token is then cut into argv words, where the escaped inner quotes hold `two
    // words` together and `--flag` stands alone.
    EXPECT_EQ(reader.Cmd(nullptr, L"EXECUTE PROGRAM editor \"\\\"two words\\\" --flag\"", CHECK),
              RSRCMD_DONE);
    EXPECT_TRUE(launcher.executed.empty()) << "the check pass starts nothing";

    EXPECT_EQ(reader.Cmd(nullptr, L"EXECUTE PROGRAM editor \"\\\"two words\\\" --flag\"", RUN), RSRCMD_DONE);
    EXPECT_EQ(reader.Cmd(nullptr, L"EXECUTE PROGRAM \"prog; rm -rf x\"", RUN), RSRCMD_DONE);
    // Two starts, since the call under CHECK adds none; the ASSERT guards the index accesses
    // below.
    ASSERT_EQ(launcher.executed.size(), 2u);
    EXPECT_EQ(launcher.executed[0], (std::vector<wxString>{L"editor", L"two words", L"--flag"}));
    EXPECT_EQ(launcher.executed[1], (std::vector<wxString>{L"prog; rm -rf x"}))
        << "one program name, no shell";

    // Same command, other route: the path of an existing text file and a web address reach
    // OpenDocument or OpenUrl instead of Execute, in the order they were sent.
    EXPECT_EQ(reader.Cmd(nullptr, wxString(L"EXECUTE PROGRAM " + document.wstring()).wc_str(), RUN),
              RSRCMD_DONE);
    EXPECT_EQ(reader.Cmd(nullptr, L"EXECUTE PROGRAM https://example.org/help", RUN), RSRCMD_DONE);
    EXPECT_EQ(launcher.opened, (std::vector<wxString>{document.wstring(), L"https://example.org/help"}));
    std::filesystem::remove(document);
}

// No logging launcher is set here, so a real process starts. The file name holds blanks and a
// semicolon; a shell would cut it into several words and a second command, and the expected file
// would be missing.
TEST(ReaderCommands, ProgramReallyStartsWithoutAShell)
{
    TestReader reader;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "qvx-reader-exec";
    // A folder left by an aborted run would let the wait below end at once and would spoil the
    // count of entries.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path made = folder / "made by touch; not a shell";

    // The path goes inside inner quotes because the parameter is split into words again; without
    // them the last part of the path alone would arrive as six words.
    const wxString line = wxString::Format(L"EXECUTE PROGRAM touch \"\\\"%s\\\"\"", made.wstring());
    ASSERT_EQ(reader.Cmd(nullptr, line.wc_str(), RUN), RSRCMD_DONE);
    // RSRCMD_DONE says only that the process was started, so the file is polled for every 20 ms,
    // for 10 seconds at most. The steady clock is not moved by a change of the system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(made) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(std::filesystem::exists(made));
    // Exactly one entry, so no stray file came from a name that was cut apart.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
    std::filesystem::remove_all(folder);
}

// The splitter keeps line breaks inside quotes for the database; commands read each line feed as a
// blank, as they always did, so a quoted argument over two lines is one word (a CR before it still
// stops the line, as it did).
TEST(ReaderCommands, QuotedArgumentOverTwoLinesIsOneWord)
{
    ErrorMakros makros;
    ReportSink target;
    TestReader reader(&target);
    RecordingObserver observer;
    reader.AddObserver(&observer);
    // A semicolon ends each of the first two statements and the end of the text ends the third.
    // The line feeds after the semicolons make no statements of their own, so the size is 3.
    const CVSQL script(L"DEFINE MAKRO RML \"first\nsecond\";\n"
                       L"DEFINE MAKRO RMC \"first\r\nsecond\";\n"
                       L"MESSAGE \"one\ntwo\" x");
    ASSERT_EQ(script.GetSize(), 3);
    // Shows that the blank expected below is made by the reader and not by the splitter.
    ASSERT_TRUE(script.GetAt(0).Contains(L"first\nsecond"));

    EXPECT_EQ(reader.Cmd(nullptr, script.GetAt(0).wc_str(), RUN), RSRCMD_DONE);
    EXPECT_EQ(ErrorMakros::Value(L"RML"), L"first second");

    // The line ends in an error, so only RML has to be deleted at the end.
    EXPECT_EQ(reader.Cmd(nullptr, script.GetAt(1).wc_str(), RUN), RSRCMD_ERROR);
    // One report in all, so the line with the bare line feed has reported nothing.
    ASSERT_EQ(target.reports.size(), 1u);
    EXPECT_EQ(target.reports[0].m_strText, L"DEFINE: Zeilenumbruch innerhalb von Anführungszeichen.");

    // Not the reader's: the observers and then the script interpreter read the same line.
    observer.events.clear();
    // The observer answers RSRCMD_NOT_MINE by default, and that is what Cmd returns. The event
    // shows the line with a blank for the line feed but with its quotes, while the tokens below
    // have lost the quotes.
    EXPECT_EQ(reader.Cmd(nullptr, script.GetAt(2).wc_str(), CHECK), RSRCMD_NOT_MINE);
    EXPECT_EQ(observer.events, std::vector<std::string>{"Cmd:MESSAGE \"one two\" x"});
    const CStringArray& words = reader.GetTokens();
    EXPECT_EQ(std::vector<wxString>(words.begin(), words.end()),
              (std::vector<wxString>{L"MESSAGE", L"one two", L"x"}));
    KT::MAKROS::DeleteMakro(L"RML");
}

/*
 * Exercises the script executer's operations without a window: its open files, checks, information
 * mode, run macros, sleep and shutdown request. Operations report through a return code and
 * through GetLastMsg, and most tests check the two together after each call. Each test gets a new
 * executer and a temporary folder of its own. Key presses, message box answers and the program's
 * shutdown are replaced by test doubles, so no person is needed and the process keeps running.
 */
#include "qvx/query/script/qvxslexecuter.h"
#include "support/person.h"

#include "platform/keypoller.h"
#include "velkit/core/vmakros.h"
#include "velkit/core/vrecordsetobserver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
// The executer's own operations, with nothing of the window.
class Executer : public CQVXSLExecuter
{
public:
    int shutdowns = 0;
    void AskForShutdown() { RequestShutdown(); }

protected:
    // Only counts, so the test process survives and can tell how often the shutdown was handed on.
    void ShutdownProgram() override { ++shutdowns; }
};

// Stands in for the keyboard while it lives and reports Escape as held down at every poll.
// Destroying it removes the poller again, so later tests are not interrupted.
class EscapeKey : public platform::KeyPoller
{
public:
    EscapeKey() { platform::SetKeyPoller(this); }
    ~EscapeKey() override { platform::SetKeyPoller(nullptr); }
    bool IsEscapeDown() override
    {
        ++polls;
        return true;
    }
    int polls = 0;
};

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, the same as an
// empty file.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

class QvxslExecuterTest : public testing::Test
{
protected:
    // The process id and the test name keep test processes running at the same time out of each
    // other's folders.
    void SetUp() override
    {
        m_folder =
            fs::temp_directory_path() / ("qvx-executer-" + std::to_string(::getpid()) + "-" +
                                         testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // Joins without normalising: "./out.txt" keeps its dot, and an empty name gives the folder
    // itself with a trailing slash.
    wxString PathOf(const char* name) const { return wxString::FromUTF8((m_folder / name).string()); }

    fs::path m_folder;
    Executer m_executer;
};

TEST_F(QvxslExecuterTest, FilesAreKeyedByTheExactPathAndWrittenAsUtf8)
{
    const wxString path = PathOf("out.txt");
    // OpenFile gives 1 for a newly opened file, -1 if that path is already open and 0 if the
    // system refuses it.
    EXPECT_EQ(m_executer.OpenFile(path, false), 1);
    EXPECT_EQ(m_executer.GetLastMsg(), L"");
    EXPECT_EQ(m_executer.OpenFile(path, false), -1);
    EXPECT_EQ(m_executer.GetLastMsg(), L"OPEN FILE: Datei '" + path + L"' bereits geöffnet.");
    EXPECT_NE(m_executer.FindFile(path), nullptr);

    EXPECT_EQ(m_executer.WriteFile(path, L"Grüße\n"), 1);
    EXPECT_EQ(m_executer.WriteFile(path, L"zwei"), 1);
    // Another spelling of the same file is no open file.
    const wxString other = PathOf("./out.txt");
    // Writing to a path that is not open is an error with a message; closing one gives -1 and
    // leaves the message empty.
    EXPECT_EQ(m_executer.WriteFile(other, L"x"), 0);
    EXPECT_EQ(m_executer.GetLastMsg(), L"WRITE FILE: Errorcode 1 (0).");
    EXPECT_EQ(m_executer.CloseFile(other), -1);
    EXPECT_EQ(m_executer.GetLastMsg(), L"");

    EXPECT_EQ(m_executer.CloseFile(path), 1);
    EXPECT_EQ(m_executer.FindFile(path), nullptr);
    // Nothing is added between the two writes; the line break comes from the first text. The
    // literal is split because the e would extend the hex escape.
    EXPECT_EQ(ReadFile(m_folder / "out.txt"), "Gr\xc3\xbc\xc3\x9f"
                                              "e\nzwei");
}

TEST_F(QvxslExecuterTest, AppendKeepsTheContentAndWritesBehindIt)
{
    // The temporary stream closes at the end of the statement, so the content is on disk before
    // the executer opens the file.
    std::ofstream(m_folder / "log.txt") << "alt\n";
    const wxString path = PathOf("log.txt");
    ASSERT_EQ(m_executer.OpenFile(path, true), 1);
    m_executer.WriteFile(path, L"neu\n");
    m_executer.CloseFile(path);
    EXPECT_EQ(ReadFile(m_folder / "log.txt"), "alt\nneu\n");

    // Opening without append empties the file even if nothing is written afterwards.
    ASSERT_EQ(m_executer.OpenFile(path, false), 1);
    m_executer.CloseFile(path);
    EXPECT_EQ(ReadFile(m_folder / "log.txt"), "");
}

TEST_F(QvxslExecuterTest, FileErrorsGiveTheCauseAndTheSystemErrorNumber)
{
    std::ofstream(m_folder / "plain") << "x";
    // The number in parentheses is Linux's errno: 2 for a missing folder, 20 because "plain" is a
    // file and not a folder, 21 because the empty name leads to the folder itself.
    const struct
    {
        wxString path;
        const wchar_t* message;
    } cases[] = {
        {PathOf("missing/out.txt"), L"OPEN FILE: Errorcode 2 (2)."},
        {PathOf("plain/out.txt"), L"OPEN FILE: Errorcode 3 (20)."},
        {PathOf(""), L"OPEN FILE: Errorcode 5 (21)."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path.utf8_string());
        EXPECT_EQ(m_executer.OpenFile(c.path, false), 0);
        EXPECT_EQ(m_executer.GetLastMsg(), c.message);
        // A failed open must not leave an entry behind.
        EXPECT_EQ(m_executer.FindFile(c.path), nullptr);
    }
}

// Linux's /dev/full can be opened but refuses written data with errno 28, no space left, which
// makes a full disk repeatable.
TEST_F(QvxslExecuterTest, DataThatCannotBeStoredIsReportedOnWriteOrClose)
{
    // A small text waits in the buffer and fails when the file is closed; a large one at once.
    ASSERT_EQ(m_executer.OpenFile(L"/dev/full", false), 1);
    EXPECT_EQ(m_executer.WriteFile(L"/dev/full", L"small"), 1);
    EXPECT_EQ(m_executer.CloseFile(L"/dev/full"), 0);
    EXPECT_EQ(m_executer.GetLastMsg(), L"CLOSE FILE: Errorcode 13 (28).");
    // The file is dropped even though closing failed, so the same path can be opened again below.
    EXPECT_EQ(m_executer.FindFile(L"/dev/full"), nullptr);

    ASSERT_EQ(m_executer.OpenFile(L"/dev/full", false), 1);
    // 200000 characters are meant to outgrow the stream's buffer, so the error already appears
    // here.
    EXPECT_EQ(m_executer.WriteFile(L"/dev/full", wxString(L'x', 200000).wc_str()), 0);
    EXPECT_EQ(m_executer.GetLastMsg(), L"WRITE FILE: Errorcode 13 (28).");
    m_executer.CloseAll();
}

TEST_F(QvxslExecuterTest, CloseAllClosesEveryFileAndNamesThoseThatFail)
{
    // Switched on beforehand so that CloseAll can be seen to switch it off.
    qvxtest::MakroScope makros{{L".AutoStart", L"On"}};
    const wxString path = PathOf("a.txt");
    m_executer.OpenFile(path, false);
    m_executer.WriteFile(path, L"kept");
    m_executer.OpenFile(L"/dev/full", false);
    // This short text stays in the buffer, so its loss is only noticed by CloseAll.
    m_executer.WriteFile(L"/dev/full", L"lost");
    m_executer.SetLabel(L"top", 3);

    // One failing file makes the result 0, but the other file is still written out and closed.
    // Labels are forgotten as well.
    EXPECT_EQ(m_executer.CloseAll(), 0);
    EXPECT_EQ(m_executer.GetLastMsg(), L"CLOSE FILE: Errorcode 13 (28).");
    EXPECT_EQ(m_executer.FindFile(path), nullptr);
    EXPECT_EQ(ReadFile(m_folder / "a.txt"), "kept");
    int index = 0;
    EXPECT_FALSE(m_executer.FindLabel(L"top", index));
    EXPECT_FALSE(KT::MAKROS::IsMakroSwitchOn(L".AutoStart"));

    // With nothing left open the call succeeds and clears the old message.
    EXPECT_EQ(m_executer.CloseAll(), 1);
    EXPECT_EQ(m_executer.GetLastMsg(), L"");
}

TEST_F(QvxslExecuterTest, CheckComparesNumbersAsNumbersAndElseAsTextWithoutCase)
{
    // "10" LT "9" is false as numbers, while "a10" LT "a9" is true as text because 1 sorts before
    // 9. 3000000000 needs more than 32 bits. A number beyond the 64-bit range counts as the
    // largest value, so twenty nines equal 9223372036854775807. Operators come as words in either
    // case or as signs.
    const struct
    {
        const wchar_t* a;
        const wchar_t* op;
        const wchar_t* b;
        bool outcome;
    } cases[] = {
        {L"10", L"LT", L"9", false},
        {L"a10", L"LT", L"a9", true},
        {L"3000000000", L"GT", L"2147483647", true},
        {L"-5", L"<", L"3", true},
        {L"99999999999999999999", L"=", L"9223372036854775807", true},
        {L"abc", L"eq", L"ABC", true},
        {L"abc", L"=", L"abd", false},
        {L"1", L"NE", L"2", true},
        {L"1", L"<>", L"1", false},
        {L"2", L"LE", L"2", true},
        {L"2", L"<=", L"1", false},
        {L"b", L"GT", L"A", true},
        {L"1", L">", L"1", false},
        {L"1", L"ge", L"1", true},
        {L"1", L">=", L"2", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << wxString(c.a) << " " << wxString(c.op) << " " << wxString(c.b));
        // A check that does not hold gives RSRCMD_EXIT, a different result from the 0 of an
        // unknown operator.
        EXPECT_EQ(m_executer.CheckCompare(c.a, c.op, c.b), c.outcome ? RSRCMD_DONE : RSRCMD_EXIT);
        EXPECT_EQ(m_executer.GetLastCheckOutcome(), c.outcome);
        EXPECT_EQ(m_executer.GetLastMsg(), c.outcome ? L"" : L"CHECK-Anweisung war nicht erfolgreich.");
    }

    EXPECT_EQ(m_executer.CheckCompare(L"1", L"=>", L"1"), 0);
    EXPECT_EQ(m_executer.GetLastMsg(), L"Fehler in CHECK-Anweisung: '=>' ist ein unbekannter Operator.");
    // The last case of the table ended false, so the unknown operator has set the outcome back to
    // true.
    EXPECT_TRUE(m_executer.GetLastCheckOutcome());
}

TEST_F(QvxslExecuterTest, CheckValueIsFalseForEmptyOrZeroOnly)
{
    // The value is judged as text: only the empty text and exactly "0" are false, so "00" and "-0"
    // are true in spite of their numeric value.
    const struct
    {
        const wchar_t* value;
        int result;
    } cases[] = {{L"", 0}, {L"0", 0}, {L"00", 1}, {L"1", 1}, {L"nein", 1}, {L"-0", 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(wxString(c.value).utf8_string());
        EXPECT_EQ(m_executer.CheckValue(c.value), c.result);
        EXPECT_EQ(m_executer.GetLastCheckOutcome(), c.result == 1);
    }
    // The message comes from the false values at the start of the table; the successful checks
    // after them did not clear it, unlike CheckCompare.
    EXPECT_EQ(m_executer.GetLastMsg(), L"CHECK-Anweisung war nicht erfolgreich.");
}

TEST_F(QvxslExecuterTest, InformationModeDecidesWhatEachPassShows)
{
    const struct
    {
        const wchar_t* word;
        int result;
        int mode;
        bool checkPass;
        bool runPass;
    } cases[] = {
        {L"OFF", 1, CQVXSLExecuter::INFO_OFF, false, false},
        {L"on_check", 1, CQVXSLExecuter::INFO_ON_CHECK, true, false},
        {L"ON_EXECUTION", 1, CQVXSLExecuter::INFO_ON_EXECUTION, false, true},
        {L"On", 1, CQVXSLExecuter::INFO_ON, true, true},
        {L"LOUD", 0, CQVXSLExecuter::INFO_ON, true, true},
    };
    // Both passes show information until a script says otherwise.
    EXPECT_EQ(m_executer.GetInformationMode(), CQVXSLExecuter::INFO_ON);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(wxString(c.word).utf8_string());
        // Puts the mode on the opposite side first, so each case has to change it. For "LOUD" it
        // starts at off, which shows that an unknown word gives 0 and still switches information
        // on.
        m_executer.ExtendedInformation(CQVXSLExecuter::INFO_OFF == c.mode ? L"on" : L"off");
        EXPECT_EQ(m_executer.ExtendedInformation(c.word), c.result);
        EXPECT_EQ(m_executer.GetLastMsg(), L"");
        EXPECT_EQ(m_executer.GetInformationMode(), c.mode);
        // Test mode 1 is the checking pass, 0 the real run.
        m_executer.SetTestMode(1);
        EXPECT_EQ(m_executer.IsInfoVisible(), c.checkPass);
        m_executer.SetTestMode(0);
        EXPECT_EQ(m_executer.IsInfoVisible(), c.runPass);
    }
}

TEST_F(QvxslExecuterTest, ResetZeroesTheRunMacros)
{
    // Every macro starts with a value that differs from the one expected after Reset.
    qvxtest::MakroScope makros{{L".AffectedRows", L"5"},
                               {L".AffectedRowsTotal", L"9"},
                               {L".ErrorCode", L"1808"},
                               {L".ErrorText", L"x"},
                               {L".LastMessage", L"y"}};
    EXPECT_EQ(m_executer.Reset(), 1);
    // The counters and the error code go to "0", the two texts to the word "(EMPTY)" and not to an
    // empty text.
    for (const auto& [name, value] : {std::pair{L".AffectedRows", L"0"},
                                      {L".AffectedRowsTotal", L"0"},
                                      {L".ErrorCode", L"0"},
                                      {L".ErrorText", L"(EMPTY)"},
                                      {L".LastMessage", L"(EMPTY)"}})
    {
        CString current;
        KT::MAKROS::GetMakroValue(name, current);
        EXPECT_EQ(current, value) << wxString(name);
    }
}

TEST_F(QvxslExecuterTest, SleepWaitsAndCanBeStoppedWithEscape)
{
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(m_executer.Sleep(120), 1);
    // The tick clock counts whole milliseconds, so the wait may end up to one short of it.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(119));
    start = std::chrono::steady_clock::now();
    // A negative time is no error and does not wait.
    EXPECT_EQ(m_executer.Sleep(-1000), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));

    EscapeKey escape;
    // Escape is down at every poll: the first question is answered with no and the wait goes on,
    // the second with yes and Sleep returns 0 long before its 60 seconds are over.
    qvxtest::MessageBoxAnswers person({wxNO, wxYES});
    start = std::chrono::steady_clock::now();
    EXPECT_EQ(m_executer.Sleep(60000), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(m_executer.GetLastMsg(), L"Die Skript-Ausführung wurde vom Benutzer abgebrochen.");
    ASSERT_EQ(person.texts.size(), 2u);
    EXPECT_EQ(person.texts[0], L"Möchten Sie die laufende Skript-Ausführung abbrechen?");
    // One poll for each question, and none after the yes.
    EXPECT_EQ(escape.polls, 2);
}

TEST_F(QvxslExecuterTest, ShutdownIsHandedOnOnlyWhenRequestedAndTheRequestStays)
{
    // Having no request is a success too, and nothing is shut down.
    EXPECT_EQ(m_executer.ShutdownIfRequested(), 1);
    EXPECT_EQ(m_executer.shutdowns, 0);
    m_executer.AskForShutdown();
    m_executer.ShutdownIfRequested();
    m_executer.ShutdownIfRequested();
    // Handing the request on does not clear it, so each of the two calls shuts down once.
    EXPECT_EQ(m_executer.shutdowns, 2);
    EXPECT_TRUE(m_executer.IsShutdownRequested());
}
} // namespace

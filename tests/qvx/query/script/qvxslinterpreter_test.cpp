/*
 * Feeds single script statements to the interpreter and compares the result, the message and the
 * operations that reached the executer. A line goes through Interpret, which splits it into words,
 * runs one interpreter over them and takes the calls the executer wrote down. The result is 1 for
 * success, 0 for an error and 2 for a line that is no script statement. The executer outlives the
 * interpreter: tests that need the memory of an earlier statement reuse one, while the table test
 * makes a new one per row. Messages also land in macros, which the fixture sets beforehand.
 */
#include "qvx/query/script/qvxslinterpreter.h"
#include "recordingexecuter.h"
#include "support/person.h"

#include "velkit/core/vmakros.h"
#include "velkit/core/vrecordsetobserver.h"
#include "velkit/core/vreport.h"

#include <gtest/gtest.h>

using scripttest::RecordingExecuter;

namespace
{
// The two passes as the interpreter receives them in its testMode argument. The table test also
// compares the executer's own test mode with these numbers, so they must stay 1 and 0 and not
// merely differ.
constexpr int CHECK = 1;
constexpr int RUN = 0;

// One row of input and expectation. The result is not limited to 0, 1 and 2: a comparison that
// comes out false gives 10, as in "CHECK 10 LT 9".
struct Case
{
    const wchar_t* line;
    int testMode;
    int result;
    const wchar_t* message;
    const wchar_t* calls; // the executer's operations, blank-separated
};

// One statement, its words split as the runner splits them, on a fresh executer.
struct Outcome
{
    int result;
    wxString message;
    wxString calls;
};

// The executer comes from the caller and keeps its state between calls, among it the last CHECK
// outcome, the chosen answer and the reply. TakeCalls empties its list at the end, so the calls in
// the returned Outcome belong to this one line even when the executer is used again.
Outcome Interpret(RecordingExecuter& executer, const wchar_t* line, int testMode)
{
    CStringArray words;
    // A failed split is noted with the line and the test goes on, so a table line with an unclosed
    // quote would show up here first and then as a wrong result.
    EXPECT_EQ(SplitArguments(line, words), 0) << line;
    CQVXSLInterpreter interpreter(words, &executer, testMode, 0);
    const int result = interpreter.Execute();
    EXPECT_EQ(result, interpreter.GetResult());
    return {result, interpreter.GetLastMsg(), executer.TakeCalls()};
}

class QvxslInterpreterTest : public testing::Test
{
protected:
    // The interpreter writes the first three macros, so they start from known values: no text and
    // the code "0". QvxDir has a value on purpose: if the interpreter expanded words itself, "OPEN
    // FILE $(QvxDir)/o.txt" would reach the executer as "/tmp/q/o.txt" and the row would fail.
    qvxtest::MakroScope m_makros{
        {L".LastMessage", L""}, {L".ErrorText", L""}, {L".ErrorCode", L"0"}, {L"QvxDir", L"/tmp/q"}};

    // Reads a macro back after a statement. One that was set to nothing comes back as the text
    // "(EMPTY)", so tests compare with that and not with an empty string.
    static wxString MakroValue(const wchar_t* name)
    {
        CString value;
        KT::MAKROS::GetMakroValue(name, value);
        return value;
    }
};

const Case CASES[] = {
    // EXIT
    {L"EXIT", CHECK, 1, L"", L"Exit(0)"},
    {L"exit shutdown", RUN, 1, L"", L"Exit(1)"},
    {L"Exit Now", RUN, 0, L"Exit: Unzulässiger Parameter ('Now').", L""},
    {L"EXIT SHUTDOWN x", CHECK, 0, L"EXIT: Unzulässige Parameterliste.", L""},
    {L"EXITS", RUN, 2, L"", L""},
    // GOTO
    {L"GOTO end", CHECK, 1, L"", L"GotoLabel(end)"},
    {L"goto 12", RUN, 1, L"", L"GotoLine(12)"},
    {L"GOTO -3", RUN, 1, L"", L"GotoLine(0)"},
    {L"GOTO", RUN, 0, L"GOTO: Unzulässige Parameterliste.", L""},
    {L"GOTO a b", CHECK, 0, L"GOTO: Unzulässige Parameterliste.", L""},
    // MESSAGE: the check pass examines the words only; a message from MessageInfo is not passed on
    {L"MESSAGE", RUN, 1, L"", L"MessageInfo()"},
    {L"MESSAGE \"a b\"", RUN, 1, L"", L"MessageInfo(a b)"},
    {L"MESSAGE hi", CHECK, 1, L"", L""},
    {L"MESSAGE hi TYPE w", RUN, 1, L"", L"Message(hi,w)"},
    {L"MESSAGE hi TYPE nonsense", CHECK, 1, L"", L""},
    {L"MESSAGE a b", CHECK, 0, L"MESSAGE: Unzulässige Parameterliste.", L""},
    {L"MESSAGE a KIND W", RUN, 0, L"MESSAGE: Unzulässiger Parameter ('KIND').", L""},
    {L"MESSAGE a TYPE W x", RUN, 0, L"MESSAGE: Unzulässige Parameterliste.", L""},
    // CONNECT, DISCONNECT
    {L"CONNECT USER_DSN Demo", RUN, 1, L"", L"Connect(Demo,0)"},
    {L"connect system_dsn \"My DS\"", CHECK, 1, L"", L"Connect(My DS,1)"},
    {L"CONNECT FILE_DSN /x/a.dsn", RUN, 1, L"", L"Connect(/x/a.dsn,2)"},
    {L"CONNECT USER Demo", RUN, 0, L"CONNECT: Unzulässiger Parameter ('USER').", L""},
    {L"CONNECT USER_DSN", CHECK, 0, L"CONNECT: Unzulässige Parameterliste.", L""},
    {L"DISCONNECT", RUN, 1, L"", L"DisconnectCurrent()"},
    {L"DISCONNECT SYSTEM_DSN X", CHECK, 1, L"", L"Disconnect(X,1)"},
    {L"DISCONNECT USER_DSN", RUN, 0, L"DISCONNECT: Unzulässige Parameterliste.", L""},
    {L"DISCONNECT ALL X", RUN, 0, L"DISCONNECT: Unzulässiger Parameter ('ALL').", L""},
    {L"DISCONNECT USER_DSN a b", RUN, 0, L"DISCONNECT: Unzulässige Parameterliste.", L""},
    // GRIDVIEW
    {L"GRIDVIEW ON", RUN, 1, L"", L"GridView(ON)"},
    {L"GRIDVIEW sideways", CHECK, 1, L"", L"GridView(sideways)"},
    {L"GRIDVIEW maxrows 50", RUN, 1, L"", L"GridViewMaxRows(50)"},
    {L"GRIDVIEW MAXROWS 99999999999", RUN, 1, L"", L"GridViewMaxRows(2147483647)"},
    {L"GRIDVIEW MAXROWS many", RUN, 0, L"GRIDVIEW: Unzulässiger Parametertyp ('many').", L""},
    {L"GRIDVIEW ROWS 5", CHECK, 0, L"GRIDVIEW: Unzulässiger Parameter ('ROWS').", L""},
    {L"GRIDVIEW MAXROWS 5 x", RUN, 0, L"GRIDVIEW: Unzulässige Parameterliste.", L""},
    {L"GRIDVIEW", RUN, 0, L"GRIDVIEW: Unzulässige Parameterliste.", L""},
    // BATCHMODE
    {L"BATCHMODE ON", RUN, 1, L"", L"BatchModeOn(1,1)"},
    {L"BATCHMODE off", CHECK, 1, L"", L"BatchModeOff()"},
    {L"BATCHMODE TIMER 5", RUN, 1, L"", L"BatchModeOn(5,-1)"},
    {L"BATCHMODE timer 5 limit 2", RUN, 1, L"", L"BatchModeOn(5,2)"},
    {L"BATCHMODE START", RUN, 0, L"BATCHMODE: Unzulässiger Parameter ('START').", L""},
    {L"BATCHMODE TIMER x", RUN, 0, L"BATCHMODE: Unzulässiger Parametertyp ('x').", L""},
    {L"BATCHMODE CLOCK 5", CHECK, 0, L"BATCHMODE: Unzulässiger Parameter ('CLOCK').", L""},
    {L"BATCHMODE TIMER 5 UNTIL 2", RUN, 0, L"BATCHMODE: Unzulässiger Parameter ('UNTIL').", L""},
    {L"BATCHMODE TIMER 5 LIMIT x", RUN, 0, L"BATCHMODE: Unzulässiger Parametertyp ('x').", L""},
    {L"BATCHMODE TIMER 5 LIMIT", RUN, 0, L"BATCHMODE: Unzulässige Parameterliste.", L""},
    {L"BATCHMODE", CHECK, 0, L"BATCHMODE: Unzulässige Parameterliste.", L""},
    // OPEN, WRITE, CLOSE FILE: run pass only; paths and text as the runner expanded the line
    {L"OPEN FILE $(QvxDir)/o.txt", RUN, 1, L"", L"OpenFile($(QvxDir)/o.txt,0)"},
    {L"open file a append", RUN, 1, L"", L"OpenFile(a,1)"},
    {L"OPEN FILE a", CHECK, 1, L"", L""},
    {L"OPEN FILE", RUN, 0, L"OPEN: Unzulässige Parameterliste.", L""},
    {L"OPEN DATEI a", CHECK, 0, L"OPEN: Unzulässiger Parameter ('DATEI').", L""},
    {L"OPEN FILE a ADD", RUN, 0, L"OPEN: Unzulässiger Parameter ('ADD').", L""},
    {L"WRITE FILE a \"x $(QvxDir)\"", RUN, 1, L"", L"WriteFile(a,x $(QvxDir))"},
    {L"WRITE FILE a b", CHECK, 1, L"", L""},
    {L"WRITE FILE a", RUN, 0, L"WRITE: Unzulässige Parameterliste.", L""},
    {L"WRITE DATEI a b", RUN, 0, L"WRITE: Unzulässiger Parameter ('DATEI').", L""},
    {L"CLOSE FILE $(QvxDir)", RUN, 1, L"", L"CloseFile($(QvxDir))"},
    {L"CLOSE FILE a", CHECK, 1, L"", L""},
    {L"CLOSE FILE", RUN, 0, L"CLOSE: Unzulässige Parameterliste.", L""},
    {L"CLOSE X a", CHECK, 0, L"CLOSE: Unzulässiger Parameter ('X').", L""},
    // EXTENDED
    {L"EXTENDED CHECK ON", CHECK, 1, L"", L"ExtendedCheck(ON)"},
    {L"extended information off", RUN, 1, L"", L"ExtendedInformation(off)"},
    {L"EXTENDED INFORMATION LOUD", CHECK, 0, L"", L"ExtendedInformation(LOUD)"},
    {L"EXTENDED CHECK", RUN, 0, L"EXTENDED: Unzulässige Parameterliste.", L""},
    {L"EXTENDED LOOK ON", RUN, 0, L"EXTENDED: Unzulässiger Parameter ('LOOK').", L""},
    // CHECK: the check pass compares nothing
    {L"CHECK 1", RUN, 1, L"", L"CheckValue(1)"},
    {L"CHECK 0", RUN, 0, L"CHECK-Anweisung war nicht erfolgreich.", L"CheckValue(0)"},
    {L"CHECK 0", CHECK, 1, L"", L""},
    {L"CHECK 3000000000 GT 2147483647", RUN, 1, L"", L"CheckCompare(3000000000,GT,2147483647)"},
    {L"CHECK 10 LT 9", RUN, 10, L"CHECK-Anweisung war nicht erfolgreich.", L"CheckCompare(10,LT,9)"},
    {L"CHECK a10 lt a9", RUN, 1, L"", L"CheckCompare(a10,lt,a9)"},
    {L"CHECK a LIKE b", CHECK, 0, L"CHECK: Unzulässiger Parameter ('LIKE').", L""},
    {L"CHECK a LIKE b", RUN, 0, L"Fehler in CHECK-Anweisung: 'LIKE' ist ein unbekannter Operator.",
     L"CheckCompare(a,LIKE,b)"},
    {L"CHECK a <> b", CHECK, 1, L"", L""},
    {L"CHECK a = b c", RUN, 0, L"CHECK: Unzulässige Parameterliste.", L""},
    {L"CHECK", CHECK, 0, L"CHECK: Unzulässige Parameterliste.", L""},
    {L"CHECK 1 = 2 GOTO end", RUN, 1, L"", L"CheckCompare(1,=,2) GotoLabel(end)"},
    {L"CHECK 1 = 2 goto 7", RUN, 1, L"", L"CheckCompare(1,=,2) GotoLine(7)"},
    {L"CHECK 1 = 1 JUMP end", RUN, 1, L"", L"CheckCompare(1,=,1)"},
    {L"CHECK 1 = 2 JUMP end", RUN, 0, L"CHECK: Unzulässiger Parameter ('JUMP').", L"CheckCompare(1,=,2)"},
    {L"CHECK 1 = 2 JUMP end", CHECK, 1, L"", L""},
    // LABEL, RESET, SLEEP
    {L"LABEL top", CHECK, 1, L"", L"Label(top)"},
    {L"LABEL", RUN, 0, L"LABEL: Unzulässige Parameterliste.", L""},
    {L"RESET", RUN, 1, L"", L"Reset()"},
    {L"RESET", CHECK, 1, L"", L""},
    {L"reset all", RUN, 0, L"reset: Unzulässige Parameterliste.", L""},
    {L"SLEEP 20", RUN, 1, L"", L"Sleep(20)"},
    {L"SLEEP -5", RUN, 1, L"", L"Sleep(-5)"},
    {L"SLEEP 20", CHECK, 1, L"", L""},
    {L"Sleep x", CHECK, 0, L"SLEEP: Numerischer Parameter erwartet (x).", L""},
    {L"SLEEP", RUN, 0, L"SLEEP: Unzulässige Parameterliste.", L""},
    // not QVX-SL: SQL
    {L"SELECT * FROM t", RUN, 2, L"", L""},
    {L"Labels x", CHECK, 2, L"", L""},
};

TEST_F(QvxslInterpreterTest, EveryStatementChecksItsWordsAndCallsItsOperation)
{
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(testing::Message() << (c.testMode ? "check pass: " : "run pass: ") << wxString(c.line));
        // A new executer per row keeps the CHECK outcome of one row from the next. The run-pass
        // row "CHECK 1 = 2 JUMP end" leaves a false outcome; its check-pass twin right after it
        // expects 1, which holds only while no comparison has been made, since otherwise JUMP
        // would be examined and refused.
        RecordingExecuter executer;
        const Outcome outcome = Interpret(executer, c.line, c.testMode);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_EQ(outcome.calls, c.calls);
        // The interpreter has to hand the pass on to the executer for each line, also for one that
        // it refuses or leaves to SQL.
        EXPECT_EQ(executer.IsTestMode(), c.testMode);
    }
}

TEST_F(QvxslInterpreterTest, ResultAndMessageComeFromTheExecuter)
{
    RecordingExecuter executer;
    // -1 is none of the usual results, so finding it again shows that the interpreter returns the
    // executer's number unchanged. Its message counts as an ordinary one and goes to .LastMessage.
    executer.answer = -1;
    executer.reply = L"schon verbunden";
    Outcome outcome = Interpret(executer, L"CONNECT USER_DSN Demo", RUN);
    EXPECT_EQ(outcome.result, -1);
    EXPECT_EQ(outcome.message, L"schon verbunden");
    EXPECT_EQ(MakroValue(L".LastMessage"), L"schon verbunden");

    // With 0 the same kind of message becomes an error: it goes to .ErrorText with the code 1808,
    // and .LastMessage keeps the text of the statement before.
    executer.answer = 0;
    executer.reply = L"kaputt";
    outcome = Interpret(executer, L"GOTO nowhere", RUN);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(MakroValue(L".ErrorText"), L"kaputt");
    EXPECT_EQ(MakroValue(L".ErrorCode"), L"1808");
    EXPECT_EQ(MakroValue(L".LastMessage"), L"schon verbunden");
}

TEST_F(QvxslInterpreterTest, LastMessageFollowsEveryStatementButReset)
{
    RecordingExecuter executer;
    // The executer gives this reply to each operation it merely notes, so GOTO, MESSAGE and RESET
    // all leave the same text behind. What differs below is what the interpreter does with it.
    executer.reply = L"Springe zu Zeile 4.";
    Interpret(executer, L"GOTO 4", RUN);
    EXPECT_EQ(MakroValue(L".LastMessage"), L"Springe zu Zeile 4.");

    // MESSAGE text passes no message on; SQL (result 2) empties it too (the table shows an empty
    // value as "(EMPTY)").
    Interpret(executer, L"GOTO 4", RUN);
    // The GOTO before filled the macro, and the executer replies to MESSAGE as well. The macro can
    // therefore only be empty because the interpreter drops that reply.
    Interpret(executer, L"MESSAGE hello", RUN);
    EXPECT_EQ(MakroValue(L".LastMessage"), L"(EMPTY)");
    Interpret(executer, L"GOTO 4", RUN);
    // No operation is called for SQL, so there is no reply to pass on, yet the text of the GOTO
    // must not stay behind.
    Interpret(executer, L"UPDATE t SET a = 1", RUN);
    EXPECT_EQ(MakroValue(L".LastMessage"), L"(EMPTY)");

    Interpret(executer, L"GOTO 4", RUN);
    Interpret(executer, L"RESET", RUN);
    EXPECT_EQ(MakroValue(L".LastMessage"), L"Springe zu Zeile 4.");

    // An error without a message leaves the error macros alone.
    Interpret(executer, L"EXTENDED INFORMATION LOUD", RUN);
    // The executer's real EXTENDED INFORMATION refuses LOUD with result 0 and no text. The code is
    // still the "0" from the fixture, so the two SLEEP expectations after it show the first error
    // written in this test.
    EXPECT_EQ(MakroValue(L".ErrorCode"), L"0");
    Interpret(executer, L"SLEEP x", RUN);
    EXPECT_EQ(MakroValue(L".ErrorText"), L"SLEEP: Numerischer Parameter erwartet (x).");
    EXPECT_EQ(MakroValue(L".ErrorCode"), L"1808");
}

TEST_F(QvxslInterpreterTest, CheckGotoInTheCheckPassLooksAtTheOutcomeOfAnEarlierRun)
{
    RecordingExecuter executer;
    // A window that never compared: the outcome is true, so the GOTO part is not examined.
    EXPECT_EQ(Interpret(executer, L"CHECK a = b JUMP x", CHECK).result, 1);

    Interpret(executer, L"CHECK 1 = 2", RUN);
    // The rest depends on this false outcome. The check pass compares nothing itself, so "a = b"
    // is judged by the 1 = 2 of the run before: JUMP is now examined and refused, and GOTO x
    // reaches GotoLabel although this is the check pass.
    ASSERT_FALSE(executer.GetLastCheckOutcome());
    Outcome outcome = Interpret(executer, L"CHECK a = b JUMP x", CHECK);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.message, L"CHECK: Unzulässiger Parameter ('JUMP').");
    outcome = Interpret(executer, L"CHECK a = b GOTO x", CHECK);
    EXPECT_EQ(outcome.result, 1);
    EXPECT_EQ(outcome.calls, L"GotoLabel(x)");

    // An unknown operator counts as true.
    Interpret(executer, L"CHECK a ~ b", RUN);
    EXPECT_TRUE(executer.GetLastCheckOutcome());
}

TEST_F(QvxslInterpreterTest, AddSumsIntoADeclaredNumericMacro)
{
    // BIG lies 7 below the largest 64-bit value and LOW 8 above the smallest, so adding 100 or
    // -100 passes either end and must stop there instead of wrapping round. E is declared but
    // holds nothing, which ADD does not accept as a number.
    qvxtest::MakroScope makros{
        {L"N", L"10"}, {L"E", L""}, {L"BIG", L"9223372036854775800"}, {L"LOW", L"-9223372036854775800"}};
    RecordingExecuter executer;
    // The rows share these macros and run in order. The calls column is not compared here. An
    // unknown macro passes the check pass and fails in the run, and the error for E quotes the
    // number to add and not the macro's content.
    const Case cases[] = {
        {L"ADD -2 TO N", CHECK, 1, L"", L""},
        {L"ADD -2 TO N", RUN, 1, L"", L""},
        {L"ADD 5 TO NOPE", CHECK, 1, L"", L""},
        {L"ADD 5 TO NOPE", RUN, 0, L"ADD: Makrovariable 'NOPE' unbekannt.", L""},
        {L"ADD 1 TO E", CHECK, 0, L"ADD: Numerischer Parameter erwartet (1).", L""},
        {L"ADD x TO N", RUN, 0, L"ADD: Numerischer Parameter erwartet (x).", L""},
        {L"ADD 100 TO BIG", RUN, 1, L"", L""},
        {L"ADD -100 TO LOW", RUN, 1, L"", L""},
        {L"ADD 1 INTO N", RUN, 0, L"ADD: Unzulässiger Parameter ('INTO').", L""},
        {L"ADD 1 TO", RUN, 0, L"ADD: Unzulässige Parameterliste.", L""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << wxString(c.line));
        const Outcome outcome = Interpret(executer, c.line, c.testMode);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.message, c.message);
    }
    // 10 - 2 = 8: the check pass must not add, and the refused rows must leave N as it was. Had
    // both passes added, 6 would stand here.
    EXPECT_EQ(MakroValue(L"N"), L"8");
    EXPECT_EQ(MakroValue(L"BIG"), L"9223372036854775807");
    EXPECT_EQ(MakroValue(L"LOW"), L"-9223372036854775808");
}

TEST_F(QvxslInterpreterTest, WithoutAnExecuterAStatementCannotBeCarriedOut)
{
    CStringArray words;
    SplitArguments(L"EXIT", words);
    // Interpret needs an executer to take the calls from, so the interpreter is built by hand
    // here. With a null pointer it must give result 0 and a message that names the statement.
    CQVXSLInterpreter interpreter(words, nullptr, RUN, 0);
    EXPECT_EQ(interpreter.Execute(), 0);
    EXPECT_EQ(interpreter.GetLastMsg(), L"Fehler: Die EXIT-Anweisung konnte nicht ausgeführt werden.");
}
} // namespace

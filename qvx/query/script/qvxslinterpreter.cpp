/*
 * Tries the words of one line against a table of statement parsers until one claims word 0, then
 * files the outcome in the message and error macros. A parser rules out wrong word counts and
 * wrong words first, and only then goes to the executer through Call, which brings result and
 * message back. In a check pass file statements, MESSAGE, RESET and SLEEP stop at Done, while
 * jumps, connections, labels and switches reach the executer in both passes, so those operations
 * must look at the test mode themselves. The last step to write m_nResult and m_strLastMsg decides
 * what Execute answers.
 */
#include "qvxslinterpreter.h"

#include "qvxslexecuter.h"

#include "velkit/core/vmakros.h"
#include "velkit/core/vrecordsetobserver.h"
#include "velkit/core/vreport.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace
{
// Used by the check pass alone; the run pass leaves the operator to CheckCompare. An operator
// added there has to be added here too, or the check pass refuses it.
const wchar_t* const CHECK_OPERATORS[] = {L"LT", L"<",  L"LE", L"<=", L"EQ", L"=",
                                          L"NE", L"<>", L"GE", L">=", L"GT", L">"};

// Adds without wrapping. Two numbers overflow only when they have the same sign, so the sign of b
// tells which limit was passed: the maximum plus 1 stays the maximum, the minimum plus -1 stays
// the minimum.
std::int64_t SaturatingSum(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}
} // namespace

CQVXSLInterpreter::CQVXSLInterpreter(const CStringArray& tokens, CQVXSLExecuter* executer, int testMode,
                                     int option)
    : CVScriptInterpreter(tokens, executer, testMode, option)
{
}

CQVXSLExecuter* CQVXSLInterpreter::Executer() const
{
    // The constructor accepts only this type.
    return static_cast<CQVXSLExecuter*>(m_pExecuter);
}

// False for an index past the last word, so a keyword may be asked for before the count is known.
// Word() has no such guard.
bool CQVXSLInterpreter::WordIs(size_t index, const wchar_t* keyword) const
{
    return index < Count() && platform::EqualsNoCase(Word(index), keyword);
}

// The operation runs before Call returns, which is why the callers' lambdas may capture locals by
// reference. The executer's message replaces the one held here even when it is empty.
template <typename Operation> void CQVXSLInterpreter::Call(Operation&& operation)
{
    CQVXSLExecuter* executer = Executer();
    if (!executer)
    {
        AnweisungNichtAusfuerhbar();
        return;
    }
    m_nResult = operation(*executer);
    m_strLastMsg = executer->GetLastMsg();
}

void CQVXSLInterpreter::Done()
{
    m_nResult = RSRCMD_DONE;
    m_strLastMsg.clear();
}

// Callers take a negative answer as an unknown word, so the CVDSN constants returned here must not
// be negative.
int CQVXSLInterpreter::DsnType(const CString& kind)
{
    if (platform::EqualsNoCase(kind, L"SYSTEM_DSN"))
        return CVDSN::DSN_SYSTEM;
    if (platform::EqualsNoCase(kind, L"USER_DSN"))
        return CVDSN::DSN_USER;
    if (platform::EqualsNoCase(kind, L"FILE_DSN"))
        return CVDSN::DSN_FILE;
    return -1;
}

// A line without words returns before any macro is touched. A line that no parser claims keeps
// RSRCMD_NOT_MINE and an empty message, and so still empties "$(.LastMessage)" below.
int CQVXSLInterpreter::Execute()
{
    m_nResult = RSRCMD_NOT_MINE;
    m_strLastMsg.clear();
    if (Count() == 0)
        return m_nResult;

    using Parser = int (CQVXSLInterpreter::*)();
    // The keywords differ, so the order of the entries does not change the outcome. A new
    // statement is reached only once its parser stands here.
    static const Parser PARSERS[] = {
        &CQVXSLInterpreter::ParseExit,       &CQVXSLInterpreter::ParseGoto,
        &CQVXSLInterpreter::ParseMessage,    &CQVXSLInterpreter::ParseConnect,
        &CQVXSLInterpreter::ParseDisconnect, &CQVXSLInterpreter::ParseGridView,
        &CQVXSLInterpreter::ParseBatchMode,  &CQVXSLInterpreter::ParseOpen,
        &CQVXSLInterpreter::ParseWrite,      &CQVXSLInterpreter::ParseClose,
        &CQVXSLInterpreter::ParseExtended,   &CQVXSLInterpreter::ParseCheck,
        &CQVXSLInterpreter::ParseLabel,      &CQVXSLInterpreter::ParseReset,
        &CQVXSLInterpreter::ParseSleep,      &CQVXSLInterpreter::ParseAdd,
    };
    for (const Parser parser : PARSERS)
    {
        if ((this->*parser)() == 0)
            continue;
        // RESET has emptied the macros itself.
        if (parser == &CQVXSLInterpreter::ParseReset)
            return m_nResult;
        break;
    }

    // RSRCMD_FAILED counts as a message here, not as an error: a duplicate LABEL fills
    // "$(.LastMessage)" and leaves "$(.ErrorCode)" alone. An error without text changes none of
    // the three macros.
    if (m_nResult != RSRCMD_ERROR)
    {
        KT::MAKROS::SetMakroText(L".LastMessage", m_strLastMsg);
    }
    else if (!m_strLastMsg.empty())
    {
        KT::MAKROS::SetMakroText(L".ErrorText", m_strLastMsg);
        KT::MAKROS::SetMakroValue(L".ErrorCode", L"1808");
    }
    return m_nResult;
}

void CQVXSLInterpreter::DoGoto(const CString& target)
{
    // Digits are taken as a line before labels are considered, so a label named 10 cannot be
    // reached by GOTO 10.
    if (IsNumber(target))
    {
        const std::int64_t line = CQVXSLExecuter::ToNumber(target);
        // A line outside the text is no statement's; the executer refuses line 0 as it does any line
        // at or before the current statement.
        const unsigned onto = line < 0 || line > std::numeric_limits<unsigned>::max() ? 0u : unsigned(line);
        Call([&](CQVXSLExecuter& e) { return e.GotoLine(onto); });
    }
    else
    {
        Call([&](CQVXSLExecuter& e) { return e.GotoLabel(target); });
    }
}

// EXIT alone passes false, EXIT SHUTDOWN passes true. A wrong second word is reported as parameter
// 1, a third word as a wrong list.
int CQVXSLInterpreter::ParseExit()
{
    if (!WordIs(0, L"EXIT"))
        return 0;
    if (Count() == 2 && !WordIs(1, L"SHUTDOWN"))
        UnzulaessigerParameter(1);
    else if (Count() > 2)
        UnzulaessigeParameterListe();
    else
        Call([&](CQVXSLExecuter& e) { return e.Exit(Count() == 2); });
    return 1;
}

int CQVXSLInterpreter::ParseGoto()
{
    if (!WordIs(0, L"GOTO"))
        return 0;
    m_strLastMsg.clear();
    if (Count() != 2)
        UnzulaessigeParameterListe();
    else
        DoGoto(Word(1));
    return 1;
}

// In a check pass only the word count and the word TYPE are tested. The type letter itself is
// judged by the executer, in the run pass.
int CQVXSLInterpreter::ParseMessage()
{
    if (!WordIs(0, L"MESSAGE"))
        return 0;
    m_nResult = RSRCMD_DONE;
    if (Count() == 4 && !WordIs(2, L"TYPE"))
        UnzulaessigerParameter(2);
    else if (Count() == 3 || Count() > 4)
        UnzulaessigeParameterListe();
    else if (IsCheckPass())
        Done();
    else if (Count() == 4)
        Call([&](CQVXSLExecuter& e) { return e.Message(Word(1), Word(3)); });
    else
    {
        // MESSAGE alone is allowed and sends an empty text; word 1 must not be read then, because
        // it does not exist.
        const CString text = Count() == 2 ? Word(1) : CString();
        Call([&](CQVXSLExecuter& e) { return e.MessageInfo(text); });
        // Drops what the executer left as its message, so this form empties "$(.LastMessage)",
        // whereas the TYPE form stores the executer's message there.
        m_strLastMsg.clear();
    }
    return 1;
}

int CQVXSLInterpreter::ParseConnect()
{
    if (!WordIs(0, L"CONNECT"))
        return 0;
    if (Count() != 3)
        UnzulaessigeParameterListe();
    else if (DsnType(Word(1)) < 0)
        UnzulaessigerParameter(1);
    else
        Call([&](CQVXSLExecuter& e) { return e.Connect(CVDSN(Word(2), DsnType(Word(1)))); });
    return 1;
}

// One word ends the current document's connection, three words a named one. Two words are refused,
// since a kind without a name picks no data source.
int CQVXSLInterpreter::ParseDisconnect()
{
    if (!WordIs(0, L"DISCONNECT"))
        return 0;
    if (Count() == 3 && DsnType(Word(1)) < 0)
        UnzulaessigerParameter(1);
    else if (Count() == 2 || Count() > 3)
        UnzulaessigeParameterListe();
    else if (Count() == 1)
        Call([&](CQVXSLExecuter& e) { return e.DisconnectCurrent(); });
    else
        Call([&](CQVXSLExecuter& e) { return e.Disconnect(CVDSN(Word(2), DsnType(Word(1)))); });
    return 1;
}

// The word after GRIDVIEW is left to the executer, which refuses anything but ON and OFF in both
// passes. A row count beyond the int range is limited: 9999999999 arrives as 2147483647.
int CQVXSLInterpreter::ParseGridView()
{
    if (!WordIs(0, L"GRIDVIEW"))
        return 0;
    if (Count() == 3 && !WordIs(1, L"MAXROWS"))
        UnzulaessigerParameter(1);
    else if (Count() == 3 && !IsNumber(Word(2)))
        UnzulaessigerParameterTyp(2);
    else if (Count() == 2)
        Call([&](CQVXSLExecuter& e) { return e.GridView(Word(1)); });
    else if (Count() == 3)
        Call([&](CQVXSLExecuter& e) { return e.GridViewMaxRows(CQVXSLExecuter::ToInt(Word(2))); });
    else
        UnzulaessigeParameterListe();
    return 1;
}

// The tests go from left to right, so the first wrong word is the one reported. ON equals TIMER 1
// LIMIT 1; TIMER 5 LIMIT 3 gives 5 minutes and 3 runs, TIMER 5 alone gives -1 runs. One, four or
// more than five words fall through to the list error.
int CQVXSLInterpreter::ParseBatchMode()
{
    if (!WordIs(0, L"BATCHMODE"))
        return 0;
    const size_t n = Count();
    const bool timer = n == 3 || n == 5;
    if (n == 2 && !WordIs(1, L"ON") && !WordIs(1, L"OFF"))
        UnzulaessigerParameter(1);
    else if (timer && !WordIs(1, L"TIMER"))
        UnzulaessigerParameter(1);
    else if (timer && !IsNumber(Word(2)))
        UnzulaessigerParameterTyp(2);
    else if (n == 5 && !WordIs(3, L"LIMIT"))
        UnzulaessigerParameter(3);
    else if (n == 5 && !IsNumber(Word(4)))
        UnzulaessigerParameterTyp(4);
    else if (n == 2 && WordIs(1, L"ON"))
        Call([&](CQVXSLExecuter& e) { return e.BatchModeOn(1, 1); });
    else if (n == 2)
        Call([&](CQVXSLExecuter& e) { return e.BatchModeOff(); });
    else if (timer)
    {
        const int minutes = CQVXSLExecuter::ToInt(Word(2));
        const int runs = n == 5 ? CQVXSLExecuter::ToInt(Word(4)) : -1;
        Call([&](CQVXSLExecuter& e) { return e.BatchModeOn(minutes, runs); });
    }
    else
        UnzulaessigeParameterListe();
    return 1;
}

// Zero can mean "no wrong word" because word 0 is the statement's keyword, which the caller has
// matched already. On false, result and message are set and the caller has nothing left to do. The
// check pass ends here, so a path that cannot be opened shows up only in the run.
bool CQVXSLInterpreter::FileStatementReady(bool countFits, size_t wrongWord)
{
    if (!countFits)
        UnzulaessigeParameterListe();
    else if (!WordIs(1, L"FILE"))
        UnzulaessigerParameter(1);
    else if (wrongWord)
        UnzulaessigerParameter(int(wrongWord));
    else if (IsCheckPass())
        Done();
    else
        return true;
    return false;
}

int CQVXSLInterpreter::ParseOpen()
{
    if (!WordIs(0, L"OPEN"))
        return 0;
    // The fourth word alone makes it an append, and it must then be APPEND: OPEN FILE a.txt NEW is
    // refused at word 3.
    const bool append = Count() == 4;
    if (FileStatementReady(Count() == 3 || append, append && !WordIs(3, L"APPEND") ? 3 : 0))
        Call([&](CQVXSLExecuter& e) { return e.OpenFile(Word(2).wc_str(), append); });
    return 1;
}

int CQVXSLInterpreter::ParseWrite()
{
    if (!WordIs(0, L"WRITE"))
        return 0;
    if (FileStatementReady(Count() == 4))
        Call([&](CQVXSLExecuter& e) { return e.WriteFile(Word(2).wc_str(), Word(3).wc_str()); });
    return 1;
}

int CQVXSLInterpreter::ParseClose()
{
    if (!WordIs(0, L"CLOSE"))
        return 0;
    if (FileStatementReady(Count() == 3))
        Call([&](CQVXSLExecuter& e) { return e.CloseFile(Word(2).wc_str()); });
    return 1;
}

int CQVXSLInterpreter::ParseExtended()
{
    if (!WordIs(0, L"EXTENDED"))
        return 0;
    if (Count() != 3)
        UnzulaessigeParameterListe();
    else if (WordIs(1, L"CHECK"))
        Call([&](CQVXSLExecuter& e) { return e.ExtendedCheck(Word(2)); });
    else if (WordIs(1, L"INFORMATION"))
        Call([&](CQVXSLExecuter& e) { return e.ExtendedInformation(Word(2)); });
    else
        UnzulaessigerParameter(1);
    return 1;
}

// Takes a single value, a comparison, or a comparison followed by GOTO and a target, hence two,
// four or six words.
int CQVXSLInterpreter::ParseCheck()
{
    if (!WordIs(0, L"CHECK"))
        return 0;
    const size_t n = Count();
    if (n != 2 && n != 4 && n != 6)
    {
        UnzulaessigeParameterListe();
        return 1;
    }
    if (IsCheckPass())
    {
        // The form with two words has no operator, so it passes without a look at word 2, which
        // does not exist there.
        const bool known = n == 2 || std::any_of(std::begin(CHECK_OPERATORS), std::end(CHECK_OPERATORS),
                                                 [&](const wchar_t* op) { return WordIs(2, op); });
        if (!known)
        {
            UnzulaessigerParameter(2);
            return 1;
        }
        Done();
    }
    else if (n == 2)
        Call([&](CQVXSLExecuter& e) { return e.CheckValue(Word(1)); });
    else
        Call([&](CQVXSLExecuter& e) { return e.CheckCompare(Word(1), Word(2), Word(3)); });

    // The jump of a false comparison. The check pass makes no comparison: it looks at the outcome an
    // earlier run left, so a jump it would take is tested there too.
    if (n == 6 && Executer() && !Executer()->GetLastCheckOutcome())
    {
        if (!WordIs(4, L"GOTO"))
            UnzulaessigerParameter(4);
        else
            DoGoto(Word(5));
    }
    return 1;
}

// Has no exit for the check pass, because the executer has to register the label in that pass as
// well.
int CQVXSLInterpreter::ParseLabel()
{
    if (!WordIs(0, L"LABEL"))
        return 0;
    if (Count() != 2)
        UnzulaessigeParameterListe();
    else
        Call([&](CQVXSLExecuter& e) { return e.Label(Word(1)); });
    return 1;
}

int CQVXSLInterpreter::ParseReset()
{
    if (!WordIs(0, L"RESET"))
        return 0;
    if (Count() != 1)
        UnzulaessigeParameterListe();
    else if (IsCheckPass())
        Done();
    else
        Call([&](CQVXSLExecuter& e) { return e.Reset(); });
    return 1;
}

// The number is tested in both passes. A time beyond the int range is limited, so SLEEP 3000000000
// waits 2147483647 ms.
int CQVXSLInterpreter::ParseSleep()
{
    if (!WordIs(0, L"SLEEP"))
        return 0;
    if (Count() != 2)
        UnzulaessigeParameterListe();
    else if (!IsNumber(Word(1)))
    {
        m_nResult = RSRCMD_ERROR;
        m_strLastMsg = FormatString(L"SLEEP: Numerischer Parameter erwartet (%s).", Word(1));
    }
    else if (IsCheckPass())
        Done();
    else
        Call([&](CQVXSLExecuter& e) { return e.Sleep(CQVXSLExecuter::ToInt(Word(1))); });
    return 1;
}

// Needs no executer, since ToNumber is static; ADD therefore works even where other statements
// fail for lack of one.
int CQVXSLInterpreter::ParseAdd()
{
    if (!WordIs(0, L"ADD"))
        return 0;
    if (Count() != 4)
    {
        UnzulaessigeParameterListe();
        return 1;
    }
    if (!WordIs(2, L"TO"))
    {
        UnzulaessigerParameter(2);
        return 1;
    }
    const CString key = FormatString(L"$(%s)", Word(3));
    CString value;
    if (!KT::MAKROS::GetMakroValue(key, value))
    {
        // An unknown macro is an error only in the run pass; the check pass accepts the statement.
        if (IsCheckPass())
            Done();
        else
        {
            m_nResult = RSRCMD_ERROR;
            m_strLastMsg = FormatString(L"ADD: Makrovariable '%s' unbekannt.", Word(3));
        }
        return 1;
    }
    if (!IsNumber(value) || !IsNumber(Word(1)))
    {
        m_nResult = RSRCMD_ERROR;
        m_strLastMsg = FormatString(L"ADD: Numerischer Parameter erwartet (%s).", Word(1));
        return 1;
    }
    // With the macro at 5, ADD 3 TO it stores 8. Both operands and the sum stop at the 64-bit
    // limits instead of wrapping. The check pass gets this far but stores nothing.
    if (!IsCheckPass())
        KT::MAKROS::SetMakroValueByInt(
            key, SaturatingSum(CQVXSLExecuter::ToNumber(value), CQVXSLExecuter::ToNumber(Word(1))));
    Done();
    return 1;
}

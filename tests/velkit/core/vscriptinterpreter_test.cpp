/*
 * Checks the messages an interpreter leaves when it refuses a statement, and how building one
 * passes the test mode on to its executer. Each table row gets a fresh interpreter over its own
 * words, calls one error method, then compares message and result. The executer tests need no
 * statement, since the constructor alone does the work.
 */
#include "velkit/core/vrecordsetobserver.h"
#include "velkit/core/vscriptexecuter.h"
#include "velkit/core/vscriptinterpreter.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
struct ErrorCase
{
    const char* name;
    const wchar_t* words; // blank-separated; empty for none
    // Picks the method and the word index, so one loop can serve methods with different
    // parameters.
    std::function<void(CVScriptInterpreter&)> call;
    const wchar_t* message;
};

// Word 0 is the command and becomes the prefix; without words the prefix is missing. Indexes count
// from it: in "OPEN x", 1 names 'x', while 3 lies beyond the words and gives the message without a
// quoted value.
const ErrorCase ERROR_CASES[] = {
    {"list, no words", L"", [](CVScriptInterpreter& i) { i.UnzulaessigeParameterListe(); },
     L"Unzulässige Parameterliste."},
    {"list", L"OPEN x", [](CVScriptInterpreter& i) { i.UnzulaessigeParameterListe(); },
     L"OPEN: Unzulässige Parameterliste."},
    {"parameter, no words", L"", [](CVScriptInterpreter& i) { i.UnzulaessigerParameter(1); },
     L"Unzulässige Parameter."},
    {"parameter inside", L"OPEN x", [](CVScriptInterpreter& i) { i.UnzulaessigerParameter(1); },
     L"OPEN: Unzulässiger Parameter ('x')."},
    {"parameter beyond", L"OPEN x", [](CVScriptInterpreter& i) { i.UnzulaessigerParameter(3); },
     L"OPEN: Unzulässiger Parameter."},
    {"type, no words", L"", [](CVScriptInterpreter& i) { i.UnzulaessigerParameterTyp(0); },
     L"Unzulässige Parametertyp."},
    {"type inside", L"SLEEP abc", [](CVScriptInterpreter& i) { i.UnzulaessigerParameterTyp(1); },
     L"SLEEP: Unzulässiger Parametertyp ('abc')."},
    {"type beyond", L"SLEEP", [](CVScriptInterpreter& i) { i.UnzulaessigerParameterTyp(1); },
     L"SLEEP: Unzulässiger Parametertyp."},
    {"not executable, no words", L"", [](CVScriptInterpreter& i) { i.AnweisungNichtAusfuerhbar(); },
     L"Fehler: Die Anweisung konnte nicht ausgeführt werden."},
    {"not executable", L"CONNECT a", [](CVScriptInterpreter& i) { i.AnweisungNichtAusfuerhbar(); },
     L"Fehler: Die CONNECT-Anweisung konnte nicht ausgeführt werden."},
};
} // namespace

TEST(ScriptInterpreter, ErrorTexts)
{
    for (const ErrorCase& c : ERROR_CASES)
    {
        SCOPED_TRACE(c.name);
        const CStringArray words = wxString(c.words).empty() ? CStringArray() : wxSplit(c.words, L' ', L'\0');
        CVScriptInterpreter interpreter(words, nullptr, 0, 0);
        EXPECT_TRUE(interpreter.GetLastMsg().empty());
        c.call(interpreter);
        EXPECT_EQ(interpreter.GetLastMsg(), c.message);
        EXPECT_EQ(interpreter.GetResult(), RSRCMD_ERROR);
    }
}

TEST(ScriptInterpreter, SetsTheExecutersTestModeWhenBuilt)
{
    CVScriptExecuter executer;
    executer.SetTestMode(0);
    const CStringArray words;
    {
        // The mode is still 1 after this interpreter is destroyed: the constructor sets it and
        // nothing puts the old value back. Whoever builds the next interpreter decides the mode
        // anew, as the 0 below shows.
        CVScriptInterpreter interpreter(words, &executer, 1, 0);
    }
    EXPECT_EQ(executer.IsTestMode(), 1);
    CVScriptInterpreter running(words, &executer, 0, 1);
    EXPECT_EQ(executer.IsTestMode(), 0);

    CVScriptExecuter copy(executer);
    EXPECT_EQ(copy.IsTestMode(), 0);
    EXPECT_TRUE(copy.GetLastMsg().empty());
}

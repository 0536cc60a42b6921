/*
 * Gives a statement's words and test mode a common base and words its German error messages. The
 * error methods differ only in the three texts and the index they pass to SetError, which picks
 * one text and sets the result. The executer receives just the test mode here; the error stays in
 * the interpreter.
 */
#include "vscriptinterpreter.h"

#include "vrecordsetobserver.h"
#include "vscriptexecuter.h"

CVScriptInterpreter::CVScriptInterpreter(const CStringArray& tokens, CVScriptExecuter* executer, int testMode,
                                         int option)
    : m_pTokens(&tokens), m_pExecuter(executer), m_nTestMode(testMode), m_nOption(option)
{
    if (m_pExecuter)
        m_pExecuter->SetTestMode(testMode);
}

void CVScriptInterpreter::SetError(const wchar_t* none, const wchar_t* beyond, const wchar_t* within,
                                   int index)
{
    m_nResult = RSRCMD_ERROR;
    const CStringArray& words = *m_pTokens;
    if (words.empty())
        m_strLastMsg = none;
    else if (index >= 0 && size_t(index) < words.size())
        m_strLastMsg = wxString::Format(within, words[0], words[size_t(index)]);
    else
        m_strLastMsg = wxString::Format(beyond, words[0]);
}

void CVScriptInterpreter::UnzulaessigeParameterListe()
{
    // Index -1 never selects the third text, whose single %s would not fit the two words passed
    // with it.
    SetError(L"Unzulässige Parameterliste.", L"%s: Unzulässige Parameterliste.",
             L"%s: Unzulässige Parameterliste.", -1);
}

void CVScriptInterpreter::UnzulaessigerParameter(int index)
{
    // With the words "LOAD" and "x", index 1 gives "LOAD: Unzulässiger Parameter ('x')."; index 2
    // gives "LOAD: Unzulässiger Parameter."
    SetError(L"Unzulässige Parameter.", L"%s: Unzulässiger Parameter.", L"%s: Unzulässiger Parameter ('%s').",
             index);
}

void CVScriptInterpreter::UnzulaessigerParameterTyp(int index)
{
    SetError(L"Unzulässige Parametertyp.", L"%s: Unzulässiger Parametertyp.",
             L"%s: Unzulässiger Parametertyp ('%s').", index);
}

void CVScriptInterpreter::AnweisungNichtAusfuerhbar()
{
    SetError(L"Fehler: Die Anweisung konnte nicht ausgeführt werden.",
             L"Fehler: Die %s-Anweisung konnte nicht ausgeführt werden.",
             L"Fehler: Die %s-Anweisung konnte nicht ausgeführt werden.", -1);
}

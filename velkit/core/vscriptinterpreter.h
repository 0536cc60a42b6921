#pragma once
// The base of the script interpreters: looks at the words of one statement (word 0 is the statement
// word), decides what is meant and hands it to an executer. It lives for one statement, built on
// the stack over the query reader's tokens; its result is an RSRCmdResult and its message says why.

#include "platform/text.h"

class CVScriptExecuter;

class CVScriptInterpreter
{
public:
    // Neither the words nor the executer (may be null) are owned; both must outlive the
    // interpreter. Sets the executer's test mode to testMode. option is for derived interpreters.
    CVScriptInterpreter(const CStringArray& tokens, CVScriptExecuter* executer, int testMode, int option);
    CVScriptInterpreter(const CVScriptInterpreter&) = default;
    CVScriptInterpreter& operator=(const CVScriptInterpreter&) = delete;
    virtual ~CVScriptInterpreter() = default;

    virtual void GetKeywords(const CStringArray&) const {}
    virtual const CString& GetLastMsg() const { return m_strLastMsg; }

    // The standard errors: each sets the result to RSRCMD_ERROR and the message to its text.
    virtual void UnzulaessigeParameterListe();
    virtual void UnzulaessigerParameter(int index);
    virtual void UnzulaessigerParameterTyp(int index);
    virtual void AnweisungNichtAusfuerhbar();

    int GetResult() const { return m_nResult; }

protected:
    const CStringArray* m_pTokens;
    CVScriptExecuter* m_pExecuter;
    int m_nTestMode;
    int m_nOption;
    int m_nResult = 0;
    CString m_strLastMsg;

private:
    // "<none>" without words, "<word 0>" with an index beyond the words, "<word 0 and the word>"
    // with one inside them.
    void SetError(const wchar_t* none, const wchar_t* beyond, const wchar_t* within, int index);
};

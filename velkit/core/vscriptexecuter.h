#pragma once
// The base of the objects that carry out script statements (the SQL window is one): it knows
// whether the current pass only checks, and keeps the message of its last operation. It lives as
// long as its owner and carries state from statement to statement.

#include "platform/text.h"

class CVScriptExecuter
{
public:
    CVScriptExecuter() = default;
    CVScriptExecuter(const CVScriptExecuter&) = default;
    CVScriptExecuter& operator=(const CVScriptExecuter&) = default;
    virtual ~CVScriptExecuter() = default;

    // Non-zero during a check pass. Every interpreter built on this executer sets it.
    int IsTestMode() const { return m_nTestMode; }
    void SetTestMode(int testMode) { m_nTestMode = testMode; }
    const CString& GetLastMsg() const { return m_strLastMsg; }

protected:
    // Empties the message; answers 1.
    int Init();

    int m_nTestMode = 0;
    CString m_strLastMsg;
};

#pragma once
// The interpreter of the script language QVX-SL: recognises its sixteen statements among the words
// of one line, checks the words and calls the matching operation of the executer. It decides
// nothing about running; its result tells the runner how the statement went (RSRCmdResult; 2: no
// QVX-SL statement, so SQL) and its message is the text to report.
//
// Built on the stack for one line, over the query reader's tokens, with the window's executer, the
// pass's test mode (1 check, 0 run) and, as option, whether batch mode is on. The runner has
// expanded the line's macros already. UI thread only.

#include "velkit/core/vscriptinterpreter.h"

class CQVXSLExecuter;

class CQVXSLInterpreter : public CVScriptInterpreter
{
public:
    // Neither the words nor the executer (may be null: the statements that need it then fail) are
    // owned. Sets the executer's test mode.
    CQVXSLInterpreter(const CStringArray& tokens, CQVXSLExecuter* executer, int testMode, int option);

    // Interprets the statement and answers its result. Every statement but RESET leaves its message
    // in "$(.LastMessage)" unless it failed; a failure with a message sets "$(.ErrorText)" to it and
    // "$(.ErrorCode)" to 1808.
    virtual int Execute();

    // Each answers 0 when word 0 is not its statement (nothing changed), 1 when it is (result and
    // message set).
    int ParseExit();
    int ParseGoto();
    int ParseMessage();
    int ParseConnect();
    int ParseDisconnect();
    int ParseGridView();
    int ParseBatchMode();
    int ParseOpen();
    int ParseWrite();
    int ParseClose();
    int ParseExtended();
    int ParseCheck();
    int ParseLabel();
    int ParseReset();
    int ParseSleep();
    int ParseAdd();

    // A numeric target jumps to that line, any other to the label; result and message from the
    // executer.
    void DoGoto(const CString& target);

private:
    size_t Count() const { return m_pTokens->size(); }
    const CString& Word(size_t index) const { return (*m_pTokens)[index]; }
    bool WordIs(size_t index, const wchar_t* keyword) const;
    bool IsCheckPass() const { return m_nTestMode != 0; }
    CQVXSLExecuter* Executer() const;
    // Runs an executer operation and takes over its result and message; AnweisungNichtAusfuerhbar
    // without an executer.
    template <typename Operation> void Call(Operation&& operation);
    // Result 1, message empty.
    void Done();
    // The checks OPEN, WRITE and CLOSE FILE share (the word count, FILE, then the word at wrongWord
    // when that is not 0); true when the run pass is to call the executer.
    bool FileStatementReady(bool countFits, size_t wrongWord = 0);
    // The data-source type of a CONNECT or DISCONNECT kind word; -1 for another word.
    static int DsnType(const CString& kind);
};

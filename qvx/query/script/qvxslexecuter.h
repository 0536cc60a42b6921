#pragma once
// The command interface of the script language QVX-SL: one operation per thing a statement can do.
// The interpreter calls it; the SQL window's runner derives from it and carries out what needs the
// window (jumps, connections, messages, grids, batch mode, the extended check, labels). This class
// carries out what needs none: the script output files, both CHECK forms, the information mode,
// RESET, SLEEP and the clean-up at the end of a run, and keeps the state that lives from statement
// to statement and from run to run.
//
// Every operation answers an RSRCmdResult and leaves its text in GetLastMsg(). UI thread only.

#include "velconn/vdsn.h"
#include "velkit/core/vscriptexecuter.h"

#include <cstdint>
#include <map>
#include <memory>

class CQVXSLExecuter : public CVScriptExecuter
{
public:
    enum ExtendedInformationMode : int
    {
        INFO_OFF = 0,
        INFO_ON = 1,
        INFO_ON_CHECK = 2,
        INFO_ON_EXECUTION = 3,
    };

    // A script output file, open for writing.
    class ScriptFile;

    CQVXSLExecuter();
    // Open files are closed only by CloseAll; whatever is still open here is closed unreported.
    ~CQVXSLExecuter() override;
    CQVXSLExecuter(const CQVXSLExecuter&) = delete;
    CQVXSLExecuter& operator=(const CQVXSLExecuter&) = delete;

    // The window's operations: each answers 1 here (Connect and Disconnect after dropping their
    // argument); the SQL window overrides them.
    virtual int Exit(bool shutdown);
    virtual int GotoLabel(const CString& label);
    virtual int GotoLine(unsigned line);
    virtual int ConnectString(const CString& connectionString);
    virtual int Connect(CVDSN dsn);
    virtual int Disconnect(CVDSN dsn);
    virtual int DisconnectCurrent();
    virtual int Message(const CString& text, const CString& type);
    virtual int MessageInfo(const CString& text);
    virtual int GridView(const CString& onOff);
    virtual int GridViewMaxRows(int rows);
    virtual int BatchModeOff();
    virtual int BatchModeOn(int minutes, int runs);
    virtual int ExtendedCheck(const CString& value);
    virtual int Label(const CString& name);

    // Script output files, keyed by the path exactly as given (after macro expansion): another
    // spelling of the same file is another key. Text is written as UTF-8, nothing added.
    virtual int OpenFile(const wchar_t* path, bool append);
    virtual int WriteFile(const wchar_t* path, const wchar_t* text);
    // -1 without a message when no file is open under the path.
    virtual int CloseFile(const wchar_t* path);
    ScriptFile* FindFile(const wchar_t* path) const;

    // "ON", "OFF", "ON_CHECK", "ON_EXECUTION" (any case); any other word sets INFO_ON and answers 0
    // without a message.
    virtual int ExtendedInformation(const CString& mode);
    // Called by both CHECK forms with their outcome; does nothing here.
    virtual void OnCheckResult(bool outcome);
    // Numbers (64 bits) compare as numbers, anything else as text without case. False: 10 with
    // "CHECK-Anweisung war nicht erfolgreich."; an unknown operator: 0.
    virtual int CheckCompare(const CString& a, const CString& op, const CString& b);
    // False for an empty value or "0": 0 with "CHECK-Anweisung war nicht erfolgreich.".
    virtual int CheckValue(const CString& value);
    // Zeroes "$(.AffectedRows)", "$(.AffectedRowsTotal)" and "$(.ErrorCode)", empties
    // "$(.ErrorText)" and "$(.LastMessage)".
    virtual int Reset();
    // Blocks the thread (no events) for the time, asking the key poller every 50 ms at most; when
    // the person stops the script there, 0 with the stop text. A negative time waits nothing.
    virtual int Sleep(int milliseconds);
    virtual int BeginScript();
    // The end of every run: labels forgotten, every file closed (a file that fails to close is
    // named in the message and the answer is 0; the rest are closed all the same), ".AutoStart" off.
    virtual int CloseAll();
    // After EXIT SHUTDOWN: hands the end of the program to ShutdownProgram. The request stays set.
    virtual int ShutdownIfRequested();

    // Whether the runner shows its information about SQL statements, and keeps the line reference
    // in the information of QVX-SL statements: INFO_ON, INFO_ON_CHECK in a check pass,
    // INFO_ON_EXECUTION in a run pass.
    bool IsInfoVisible() const;
    int GetInformationMode() const { return m_nInformationMode; }
    bool GetLastCheckOutcome() const { return m_bLastCheckOutcome; }
    bool IsShutdownRequested() const { return m_bShutdownRequested; }

    // The labels of this run: name (case matters) to statement index.
    bool FindLabel(const CString& name, int& index) const;
    void SetLabel(const CString& name, int index) { m_labels[name] = index; }

    // The number a numeric word stands for; beyond 64 bits it saturates. "-" alone is 0.
    static std::int64_t ToNumber(const CString& word);
    // The same, limited to the int range.
    static int ToInt(const CString& word);

    // Asks the key poller; when Escape is down, asks the person whether to stop the script. True
    // when they said yes; the last message then holds "Die Skript-Ausführung wurde vom Benutzer
    // abgebrochen.".
    bool UserStopsScript();

protected:
    void RequestShutdown() { m_bShutdownRequested = true; }
    // Ends the program after a script's EXIT SHUTDOWN, without the usual questions. The window side
    // knows the application.
    virtual void ShutdownProgram() = 0;

private:
    int FileError(const wchar_t* format, int error);

    bool m_bShutdownRequested = false;
    std::map<CString, std::unique_ptr<ScriptFile>> m_files;
    int m_nInformationMode = INFO_ON;
    bool m_bLastCheckOutcome = true;
    std::map<CString, int> m_labels;
};

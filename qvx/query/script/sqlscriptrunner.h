#pragma once
// The script runner of a SQL window: splits a text into statements and runs them one by one against
// the window's data source, first in a check pass that sends nothing to the database and reports
// every error, then, when that passed, in a run pass that stops at the first error. Each statement
// goes to the reader's own statements and its observers, then to the QVX-SL interpreter, and what
// none of them takes is SQL: a statement that returns rows is read and handed to the observers,
// anything else is executed directly and the schema refreshed. Every step reports into the window.
//
// The runner is the window's query reader and its QVX-SL executer; the SQL child frame derives from
// it and supplies the window side through the pure virtual operations below, so the runner itself
// needs no window (tests derive from it and record them). Connections go through the application
// (CQorvexApp) and its registry. UI thread only. Runs never nest: a run asked for while one is
// under way (a batch tick during a modal loop inside a run) starts nothing.

#include "qvxslexecuter.h"

#include "velkit/core/vrecordsetreader.h"
#include "velkit/core/vsql.h"

#include <cstdint>
#include <exception>

class CVClock;
class CVDatabase;

class CSQLScriptRunner : public CVRecordsetReader, public CQVXSLExecuter
{
public:
    // The window timer that runs the last script again in batch mode.
    static constexpr int TIMER_BATCHMODE = 805;
    // Icons of status pane 4.
    static constexpr int ICON_WAIT = 4;
    static constexpr int ICON_DONE = 5;
    static constexpr int ICON_FAILED = 6;

    // Reports go to the target (the window) and, where a report asks for it, to the main window.
    explicit CSQLScriptRunner(platform::WindowHandle target = {});
    ~CSQLScriptRunner() override;

    // One run of the text (null or empty: only the reset and the clean-up): check pass, then,
    // unless checkOnly and only when the check passed, run pass. 1 when it succeeded; 0 when it
    // failed or was not started because a run is under way.
    int Execute(const wchar_t* text, bool checkOnly) { return ExecuteScript(text, checkOnly); }
    int ExecuteScript(const wchar_t* text, bool checkOnly);
    bool IsRunning() const { return m_bRunning; }
    // Batch mode off, its timer stopped, "Batch-Modus beendet."; 1.
    int EndBatchMode();
    // TIMER_BATCHMODE runs the last script text again; other ids and ticks during a run do nothing.
    void OnTimer(int id);
    // The data source's display text becomes the source of the window's reports.
    void SetDSNText(const CVDSN& dsn);

    // The reader's and observers' words, then the QVX-SL words (the editor highlights them, and a
    // line starting with one that cannot be split fails with the reader's reason).
    void GetKeywords(CVStringArray& keywords) const override;
    using CVRecordsetReader::SendReport;
    // With the window's output setting off, only what is meant for the main window goes there.
    // "$(.LastMessage)" holds the text afterwards either way.
    void SendReport(const CVReport& report, int toMain) override;

    // The executer operations that need the window.
    int Exit(bool shutdown) override;
    int GotoLabel(const CString& label) override;
    int GotoLine(unsigned line) override;
    int Label(const CString& name) override;
    int ConnectString(const CString& connectionString) override;
    int Connect(CVDSN dsn) override;
    int Disconnect(CVDSN dsn) override;
    int DisconnectCurrent() override;
    // Types E, I, W, L (any case): into the window without the line reference and, but for L, to
    // the main window (with a dialog unless batch mode is on); answers 0, 1, -1, 1. Any other type
    // is a warning.
    int Message(const CString& text, const CString& type) override;
    int MessageInfo(const CString& text) override;
    int GridView(const CString& onOff) override;
    int GridViewMaxRows(int rows) override;
    int BatchModeOff() override;
    int BatchModeOn(int minutes, int runs) override;
    int ExtendedCheck(const CString& value) override;

    // The run state.
    const CVSQL& GetSQL() const { return m_SQL; }
    std::int64_t GetProgramCounter() const { return m_nProgramCounter; }
    std::uint32_t GetLastRunTime() const { return m_nLastRunTime; }
    bool IsTabularView() const { return m_bTabularView; }
    int GetGridRowLimit() const { return m_nGridRowLimit; }
    bool IsExtendedCheck() const { return m_bExtendedCheck; }
    int GetBatchCounter() const { return m_nBatchCounter; }
    static bool IsBatchMode();

protected:
    RSRCmdResult RSRCmd(platform::OdbcConnection* database, const wchar_t* line, int testMode) override;
    // Sets the application's script-exit flag and queues the main window's close, so the run and
    // the window's handlers return before any window goes.
    void ShutdownProgram() override;

    // ---- the window side ----
    // The output pane emptied and repainted; shown.
    virtual void ClearOutput() = 0;
    virtual void ShowOutput() = 0;
    // Closes the result grids of the previous run.
    virtual void CloseResultGrids() = 0;
    // Status pane 4.
    virtual void SetStatusText(const wxString& text, int icon) = 0;
    virtual void Repaint() = 0;
    virtual void SetWaitCursor(bool on) = 0;
    // The window's document: whether there is one, its path and its data source; SetDocumentDSN
    // changes the data source and tells the document's views.
    virtual bool HasActiveDocument() const = 0;
    virtual CString GetDocumentPath() const = 0;
    virtual CVDSN GetDocumentDSN() const = 0;
    virtual void SetDocumentDSN(const CVDSN& dsn) = 0;
    // The window's run settings: tabular view for SELECT, the grids' row limit (0: none), the
    // output pane for messages.
    virtual bool IsTabularViewSetting() const = 0;
    virtual int GetRowLimitSetting() const = 0;
    virtual bool IsOutputWindowSetting() const = 0;
    // The batch timer (TIMER_BATCHMODE), repeating every interval until stopped.
    virtual void StartBatchTimer(int milliseconds) = 0;
    virtual void StopBatchTimer() = 0;

private:
    enum class Step
    {
        Next,    // go on with the next statement
        EndPass, // the pass ends here
    };

    // The reset at the start of every run and the clean-up at its end, also for an empty text.
    void BeginRun();
    void EndRun();
    bool RunPasses(const wchar_t* text, bool checkOnly);
    // One pass; ok is the run's flag, passed in and updated.
    void RunPass(int pass, CVClock& clock, bool& ok);
    Step RunStatement(int pass, bool& ok);
    Step RunSql(int pass, const CString& statement, bool& ok);
    // Runs the current statement (expanded: sql) once and reads its rows or counts its affected
    // rows; false when it failed (reported).
    bool ExecuteSql(CVDatabase& database, const CString& sql, int& rows);
    // The extended check of a statement's first word: RSRCMD_DONE to go on, RSRCMD_ERROR to stop.
    int ExtendedCheckStatement(const CString& statement);
    void CloseReport(int pass, const CVClock& clock, bool ok);
    // The end of a run that an exception broke off: reported (a lack of memory in its message box),
    // pane 4 "Fehler".
    void ReportException(std::exception_ptr exception) noexcept;
    CVDatabase* FindDocumentDatabase() const;
    // The connection handed to reader statements and observers with each line: that of the data
    // source of the run's most recent SQL statement while it is open, else null. Looked up afresh
    // for each line, since a statement (DISCONNECT) may have closed and deleted the one it used.
    platform::OdbcConnection* GetLastConnection() const;

    CVSQL m_SQL;
    std::int64_t m_nProgramCounter = 0;
    std::uint32_t m_nLastRunTime = 0;
    bool m_bTabularView = true;
    int m_nGridRowLimit = 0;
    bool m_bExtendedCheck = false;
    int m_nBatchCounter = 0;
    bool m_bRunning = false;
    // The data source of the run's most recent SQL statement; invalid before the first.
    CVDSN m_LastDSN;
};

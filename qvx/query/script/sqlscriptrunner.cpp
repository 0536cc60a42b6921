/*
 * Runs a script text in one or two passes over the same list of statements. ExecuteScript refuses
 * nesting and brackets RunPasses with BeginRun and EndRun; RunPass then moves m_nProgramCounter
 * along m_SQL, with pass 0 checking and pass 1 executing. RunStatement offers a statement to the
 * reader's commands first, and RunSql gets it only when the answer is RSRCMD_NOT_MINE. One ok flag
 * travels by reference through these methods and decides whether the next pass or statement is
 * reached. Times and row counts are published as macros, so later statements can use them.
 */
#include "sqlscriptrunner.h"

#include "qvxslinterpreter.h"

#include "qvx/datasources/vconnections.h"
#include "qvx/shell/appservices.h"
#include "qvx/shell/optionsmanager.h"

#include "velkit/core/vclock.h"
#include "velkit/core/vmakros.h"

#include "platform/clock.h"
#include "platform/messagebox.h"

#include <wx/defs.h>

#include <algorithm>
#include <chrono>
#include <new>
#include <optional>
#include <thread>
#include <utility>

namespace
{
// Macros in which a run leaves its results; BeginRun resets them, so a script does not see values
// from the run before.
constexpr const wchar_t* RUNNING_TIME = L".RunningTime";
constexpr const wchar_t* AFFECTED_ROWS = L".AffectedRows";
constexpr const wchar_t* AFFECTED_ROWS_TOTAL = L".AffectedRowsTotal";
constexpr const wchar_t* ERROR_CODE = L".ErrorCode";
constexpr const wchar_t* ERROR_TEXT = L".ErrorText";

// Held for the length of a run, released on every path out of it.
class RunGuard
{
public:
    // Sets the flag without looking at its old value, so the caller has to test it first. A second
    // guard on the same flag would clear it while the outer run is still going.
    explicit RunGuard(bool& running) : m_running(running) { m_running = true; }
    ~RunGuard() { m_running = false; }
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;

private:
    bool& m_running;
};

CString LocalTimeText()
{
    const platform::LocalTime now = platform::GetClock().Now();
    // A value out of range becomes -1, which still prints in two characters: hour 24 gives "-1".
    // Seconds may reach 61, which leaves room for leap seconds.
    auto part = [](int value, int limit) { return value >= 0 && value < limit ? value : -1; };
    return FormatString(L"%02d:%02d:%02d", part(now.hour, 24), part(now.minute, 60), part(now.second, 62));
}
} // namespace

CSQLScriptRunner::CSQLScriptRunner(platform::WindowHandle target) : CVRecordsetReader(target) {}

CSQLScriptRunner::~CSQLScriptRunner() = default;

// The mode is kept in a macro and not in a member, so each call sees the current state of the
// switch, even in the middle of a run.
bool CSQLScriptRunner::IsBatchMode()
{
    return KT::MAKROS::IsMakroSwitchOn(L".BatchMode");
}

void CSQLScriptRunner::SetDSNText(const CVDSN& dsn)
{
    GetReport().m_strSource = dsn.GetAsString();
}

platform::OdbcConnection* CSQLScriptRunner::GetLastConnection() const
{
    const CVConnections* connections = AppServices::GetConnections();
    const CVDatabase* database = connections ? connections->FindDatabase(m_LastDSN) : nullptr;
    return database ? database->GetConnection() : nullptr;
}

// Goes by the document's present data source, where GetLastConnection goes by the last one used.
// Null covers no registry, no document, an unknown data source and a closed database alike, so
// callers need a single test.
CVDatabase* CSQLScriptRunner::FindDocumentDatabase() const
{
    CVConnections* connections = AppServices::GetConnections();
    if (!connections || !HasActiveDocument())
        return nullptr;
    CVDatabase* database = connections->FindDatabase(GetDocumentDSN());
    return database && database->IsOpen() ? database : nullptr;
}

// ---- a run ------------------------------------------------------------------------------------

int CSQLScriptRunner::ExecuteScript(const wchar_t* text, bool checkOnly)
{
    // Must come before the guard is built: the guard's destructor would otherwise clear the flag
    // of the run already under way.
    if (m_bRunning)
        return 0;
    RunGuard guard(m_bRunning);

    // Nothing a statement, an observer, a plug-in or the window throws may reach the event loop.
    bool ok = true;
    bool waiting = false;
    try
    {
        // Done before the text is looked at, so an empty text also resets the macros and closes
        // the old grids. ok then stays true and the result is 1.
        BeginRun();
        if (text && *text)
        {
            SetWaitCursor(true);
            waiting = true;
            ok = RunPasses(text, checkOnly);
        }
    }
    catch (...)
    {
        ok = false;
        ReportException(std::current_exception());
    }
    // A try block of its own, so that the wait cursor and EndRun get their turn after an exception
    // in the run. A failure here turns a successful run into 0. The guard is still alive, so a
    // timer tick during the clean-up starts nothing.
    try
    {
        if (waiting)
            SetWaitCursor(false);
        EndRun();
    }
    catch (...)
    {
        ok = false;
        ReportException(std::current_exception());
    }
    return ok ? 1 : 0;
}

void CSQLScriptRunner::BeginRun()
{
    m_nLastRunTime = 0;
    KT::MAKROS::SetMakroValue(RUNNING_TIME, L"0");
    for (const wchar_t* name : {AFFECTED_ROWS, AFFECTED_ROWS_TOTAL, ERROR_CODE})
        KT::MAKROS::SetMakroValueByInt(name, 0);
    KT::MAKROS::SetMakroText(ERROR_TEXT, L"");
    BeginScript();
    ClearOutput();
    if (IsOutputWindowSetting())
        ShowOutput();
    CloseResultGrids();
}

void CSQLScriptRunner::EndRun()
{
    if (!IsShutdownRequested())
        Repaint();
    // Forgets the data source, so the first lines of the next run are not handed the connection
    // this run used last.
    m_LastDSN = CVDSN();
    if (CloseAll() == RSRCMD_ERROR)
        Error(GetLastMsg().wc_str(), 0);
    // A requested shutdown is left alone while batch mode is on. After the last batch run, RunPass
    // has already called EndBatchMode by the time this is tested.
    if (!IsBatchMode())
        ShutdownIfRequested();
}

// The inner try sorts the exception by type; the outer one swallows whatever the reporting itself
// throws, since an exception leaving a noexcept function would end the program. bad_alloc has to
// be caught before std::exception, its base class, or it would never reach its message box.
void CSQLScriptRunner::ReportException(std::exception_ptr exception) noexcept
{
    try
    {
        try
        {
            std::rethrow_exception(exception);
        }
        catch (const platform::OdbcError& error)
        {
            wxString message = error.Text();
            message.Replace(L"\n", L" ");
            Error(message.wc_str(), 0);
        }
        catch (const std::bad_alloc&)
        {
            platform::GetMessageBox().Show(L"Nicht genügend Arbeitsspeicher.", wxOK | wxICON_ERROR);
        }
        catch (const std::exception& error)
        {
            Error(FormatString(L"Interner Fehler: %s", wxString::FromUTF8(error.what())).wc_str(), 0);
        }
        catch (...)
        {
            Error(L"Interner Fehler: unbekannte Ausnahme", 0);
        }
        SetStatusText(L"Fehler", ICON_FAILED);
    }
    catch (...)
    {
        // Reporting failed as well (no memory left): the run has ended, which is what matters.
    }
}

bool CSQLScriptRunner::RunPasses(const wchar_t* text, bool checkOnly)
{
    GetReport().m_strDetail.clear();
    // Before the first line: every line of the run names its document, the first run's too.
    GetReport().m_strContext = HasActiveDocument() ? GetDocumentPath() : CString();
    Info(L"Qorvex - Scripting Language (QVX-SL) Interpreter", 1);
    Info(wxString(L'-', 64).wc_str(), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    GetReport().SetOk();
    if (HasActiveDocument())
        Info(FormatString(L"Zeit: %s, Datei: %s", LocalTimeText(), GetDocumentPath()).wc_str(), 1);

    SetStatusText(L"Bitte warten...", ICON_WAIT);
    if (HasActiveDocument())
        SetDSNText(GetDocumentDSN());
    // Splits the text once for both passes. It stays here after the run, and OnTimer takes it from
    // here for the next batch run.
    m_SQL.SetSQL(text);
    CVClock clock;
    // Read once ahead of both passes, so values left over from an earlier script do not carry into
    // this run.
    m_bTabularView = IsTabularViewSetting();
    m_nGridRowLimit = GetRowLimitSetting();
    m_bExtendedCheck = false;
    Info(L"", 1);

    bool ok = true;
    const int passes = checkOnly ? 1 : 2;
    for (int pass = 0; pass < passes && ok; ++pass)
        RunPass(pass, clock, ok);

    if (ok)
    {
        if (!checkOnly)
        {
            // The clock was last started and stopped by the execution pass, so the check is not
            // included. With checkOnly the time stays at the 0 set by BeginRun.
            m_nLastRunTime = clock.GetElapsedTime();
            KT::MAKROS::SetMakroValueByInt(RUNNING_TIME, m_nLastRunTime);
            Info(FormatString(L"Die Anweisung(en) wurde(n) in %d msecs. erfolgreich ausgeführt.",
                              int(m_nLastRunTime))
                     .wc_str(),
                 0);
        }
        SetStatusText(clock.GetAsString(), ICON_DONE);
    }
    else
    {
        SetStatusText(L"Fehler", ICON_FAILED);
    }
    return ok;
}

void CSQLScriptRunner::RunPass(int pass, CVClock& clock, bool& ok)
{
    const bool checkPass = pass == 0;
    RSRInit();
    GetReport().SetOk();
    clock.StartTime();
    Info(checkPass ? L"Starte Prüfung des Skripts..." : L"Starte Ausführung des Skripts...", 1);

    // The check pass goes on after an error so that one run reports the errors of the whole
    // script; the execution pass stops as soon as ok is false. The counter is a member because
    // RunStatement and ExecuteSql look up the current statement through it.
    for (m_nProgramCounter = 0; m_nProgramCounter < m_SQL.GetSize() && (checkPass || ok); ++m_nProgramCounter)
    {
        if (RunStatement(pass, ok) == Step::EndPass)
            break;
        if (checkPass)
            continue;
        // Updated after each statement, so the next one can expand the time used so far.
        KT::MAKROS::SetMakroValueByInt(RUNNING_TIME, clock.GetCurrElapsedTime());
        // A script can loop for ever (a GOTO back); the person may stop it between statements.
        if (ok && UserStopsScript())
        {
            Error(GetLastMsg().wc_str(), 1);
            ok = false;
        }
    }

    clock.StopTime();
    // Counts execution passes, failed ones included; a run that fails its check does not get here.
    // Starting from 3, the counter goes to 2, 1 and 0, and the third run ends batch mode. The mode
    // is tested after the statements, so what the script itself switched on or off already counts.
    if (!checkPass && IsBatchMode())
    {
        if (m_nBatchCounter > 0)
            --m_nBatchCounter;
        if (m_nBatchCounter == 0)
            EndBatchMode();
    }
    CloseReport(pass, clock, ok);
    RSRExit();
}

CSQLScriptRunner::Step CSQLScriptRunner::RunStatement(int pass, bool& ok)
{
    // This expansion is for the reader's commands only; RunSql gets the raw statement and expands
    // it itself.
    const CVMakros::ExpandedParts statement =
        KT::MAKROS::ExpandStatementParts(m_SQL.GetAt(m_nProgramCounter));
    GetReport().m_strDetail = m_SQL.GetLinesAt(m_nProgramCounter);
    m_strLastMsg.clear();

    const int testMode = pass == 0 ? 1 : 0;
    // RSRCMD_ERROR still answers Next: RunPass decides from ok whether to go on. RSRCMD_EXIT
    // leaves ok untouched, so a script that ends itself without an earlier error counts as
    // successful. Other answers, RSRCMD_FAILED among them, do not fail the run.
    switch (CmdParts(GetLastConnection(), statement, testMode))
    {
    case RSRCMD_ERROR:
        ok = false;
        return Step::Next;
    case RSRCMD_EXIT:
        return Step::EndPass;
    case RSRCMD_NOT_MINE:
        return RunSql(pass, m_SQL.GetAt(m_nProgramCounter), ok);
    default:
        return Step::Next;
    }
}

CSQLScriptRunner::Step CSQLScriptRunner::RunSql(int pass, const CString& statement, bool& ok)
{
    if (pass == 0)
    {
        if (IsInfoVisible())
            Info(L"Prüfung wird übersprungen. In der Ausführung wird die Anweisung direkt an die Datenbank "
                 L"übergeben.",
                 1);
        return Step::Next;
    }
    // Expanded afresh; a literal "$(" (a name in a generated statement, a catalog name in a macro)
    // reaches the database as "$(".
    const CString sql = KT::MAKROS::ExpandStatement(statement);
    if (m_bExtendedCheck && ExtendedCheckStatement(sql) == RSRCMD_ERROR)
    {
        ok = false;
        return Step::Next;
    }

    // Looked up for each statement, because a line before it may have connected or disconnected
    // the data source.
    CVDatabase* database = FindDocumentDatabase();
    if (!database)
    {
        Error(FormatString(L"Es besteht keine Verbindung zur Datenquelle '%s'.", GetLastReport().m_strSource)
                  .wc_str(),
              1);
        ok = false;
        return Step::EndPass;
    }

    // -1 stands for a count that was not determined.
    int rows = -1;
    m_LastDSN = database->GetDSN();
    // Plain assignment loses no earlier error, since the execution pass gets here only while ok is
    // true.
    ok = ExecuteSql(*database, sql, rows);
    if (!ok)
        return Step::Next;

    KT::MAKROS::SetMakroValueByInt(AFFECTED_ROWS, rows);
    std::int64_t total = 0;
    // Unknown counts are left out of the sum: statements with 5, -1 and 3 rows give a total of 8,
    // while the macro for the single statement shows 5, -1 and 3 in turn.
    if (rows >= 0 && KT::MAKROS::GetMakroValue(AFFECTED_ROWS_TOTAL, total))
        KT::MAKROS::SetMakroValueByInt(AFFECTED_ROWS_TOTAL, total + rows);
    if (IsInfoVisible())
    {
        if (rows < 0)
            Info(L"Die Datenbank-Operation wurde erfolgreich ausgeführt. Die Anzahl der betroffenen Zeilen "
                 L"wurde "
                 L"nicht ermittelt.",
                 1);
        else
            Info(FormatString(L"Es waren %d Zeilen von der Datenbank-Operation betroffen.", rows).wc_str(),
                 1);
    }
    return Step::Next;
}

// Every statement runs once. Whether it returns rows shows only once it has run (WITH, VALUES,
// PRAGMA, EXPLAIN, SHOW, CALL, ... RETURNING); a SELECT is known to, so the observers begin before
// it runs and a SELECT that fails begins and ends for them as well. Rows are read and counted as a
// SELECT's; a statement without rows reports its affected rows. A statement that only reads for
// certain is cancelled as a SELECT is and leaves the catalog alone; any other may have changed the
// catalog (a SELECT … INTO, a procedure that creates a table), so the catalog is refreshed after it.
// What is judged is the text that runs, macros expanded.
bool CSQLScriptRunner::ExecuteSql(CVDatabase& database, const CString& sql, int& rows)
{
    const bool readOnly = CVSQL::IsReadOnlyStmt(sql);
    if (m_SQL.IsSingleSelectStmt(m_nProgramCounter))
    {
        const bool ok = ReadQuery(database.GetConnection(), sql.wc_str(), rows, readOnly) != 0;
        // A failed read does not tell whether the statement ran before it failed.
        if (!readOnly)
            database.RefreshSchema();
        return ok;
    }
    std::optional<platform::OdbcStatement> resultSet;
    if (!database.ExecuteDirect(sql, rows, &resultSet))
    {
        // The database's report replaces the window's as a whole, which would lose the document
        // path and the statement's lines. Both are saved first and put back, so the error still
        // says where in the script it arose.
        CVReport& report = GetReport();
        const CString context = report.m_strContext;
        const CString detail = report.m_strDetail;
        report = database.m_Report;
        report.m_strContext = context;
        report.m_strDetail = detail;
        SendReport(0);
        return false;
    }
    bool ok = true;
    if (resultSet)
    {
        // ReadResultSet overwrites rows with the number it read. If a change reported 500 rows and
        // the person cancels after 20, rows goes back from 20 to 500.
        const int changedRows = rows;
        ok = ReadResultSet(database.GetConnection(), std::move(*resultSet), rows, readOnly) != 0;
        // The rows read before the cancel are not what a change did.
        if (ok && WasReadCancelled() && !readOnly)
            rows = changedRows;
    }
    // Also done when reading the rows failed, because the statement itself had already run by
    // then.
    if (!readOnly)
        database.RefreshSchema();
    return ok;
}

// Looks at the first word only, first in the keyword list from the options, then in the list of
// the connected database. A word starting with "{" passes as an ODBC escape sequence such as {call
// ...}. Without an active document the second list is not consulted, and an unlisted word is an
// error.
int CSQLScriptRunner::ExtendedCheckStatement(const CString& statement)
{
    // The statement's words as the commands got them, a literal value whole.
    const CStringArray& words = GetTokens();
    const CString word = words.empty() ? statement : words[0];
    const CVStringArray& known = AppServices::GetOptions().Editor.ODBCKeywords;
    if (word.StartsWith(L"{") || known.Find(word, false) >= 0)
        return RSRCMD_DONE;
    if (HasActiveDocument())
    {
        const CVDatabase* database = FindDocumentDatabase();
        if (!database)
        {
            // Only a warning, as RunSql looks for the connection next and reports its absence as
            // the error.
            Warn(FormatString(L"Warnung! Anweisung \"%s\" kann nicht geprüft werden: Keine Verbindung zur "
                              L"Datenbank.",
                              word)
                     .wc_str(),
                 1);
            return RSRCMD_DONE;
        }
        CStringArray keywords;
        SplitArguments(database->m_strKeywords, keywords);
        if (std::any_of(keywords.begin(), keywords.end(),
                        [&](const wxString& keyword) { return platform::EqualsNoCase(keyword, word); }))
            return RSRCMD_DONE;
    }
    Error(FormatString(L"%s: Unbekannte Anweisung.", word).wc_str(), 1);
    return RSRCMD_ERROR;
}

void CSQLScriptRunner::CloseReport(int pass, const CVClock& clock, bool ok)
{
    if (!ok)
    {
        Info(pass == 0 ? L"Prüfung abgebrochen." : L"Ausführung abgebrochen.", 0);
        return;
    }
    const wchar_t* format =
        pass == 0 ? L"Prüfung erfolgreich beendet (%s)." : L"Ausführung erfolgreich beendet (%s).";
    Info(FormatString(format, clock.GetAsString()).wc_str(), 0);
    std::int64_t total = 0;
    // The sum is shown only after a successful execution pass and only above 0. The cast makes the
    // argument fit %lld where int64_t is a plain long.
    if (pass == 1 && KT::MAKROS::GetMakroValue(AFFECTED_ROWS_TOTAL, total) && total > 0)
        Info(FormatString(L"Es waren %lld Zeilen von den Datenbank-Operationen betroffen.", (long long)total)
                 .wc_str(),
             1);
}

// ---- the reader's side ------------------------------------------------------------------------

RSRCmdResult CSQLScriptRunner::RSRCmd(platform::OdbcConnection* database, const wchar_t* line, int testMode)
{
    const RSRCmdResult taken = CVRecordsetReader::RSRCmd(database, line, testMode);
    // A line the tokeniser cannot split is SQL unless the reader refused it already.
    if (taken != RSRCMD_NOT_MINE || Parse(line) != 0)
        return taken;

    // Works on the words Parse has just split, so it cannot be built before that call. Passing
    // this as the executer brings the commands back to this object's own methods.
    CQVXSLInterpreter interpreter(GetTokens(), this, testMode, IsBatchMode() ? 1 : 0);
    const int result = interpreter.Execute();
    const CString message = interpreter.GetLastMsg();
    // A line the interpreter does not take is returned without a report, so that it can still be
    // run as SQL.
    if (result == RSRCMD_NOT_MINE || message.empty())
        return result;
    if (result == RSRCMD_ERROR)
        Error(message.wc_str(), 1);
    else if (result == RSRCMD_FAILED)
        Warn(message.wc_str(), 1);
    else
        Info(message.wc_str(), IsInfoVisible() ? 1 : 0);
    return result;
}

void CSQLScriptRunner::GetKeywords(CVStringArray& keywords) const
{
    CVRecordsetReader::GetKeywords(keywords);
    for (const wchar_t* word :
         {L"EXIT",        L"MESSAGE",      L"TYPE",      L"GRIDVIEW", L"ON",         L"OFF",
          L"MAXROWS",     L"CONNECT",      L"GOTO",      L"LABEL",    L"SLEEP",      L"EXTENDED",
          L"INFORMATION", L"ON_EXECUTION", L"ON_CHECK",  L"CHECK",    L"EQ",         L"LE",
          L"LT",          L"GT",           L"GE",        L"NE",       L"DISCONNECT", L"SYSTEM_DSN",
          L"USER_DSN",    L"FILE_DSN",     L"BATCHMODE", L"TIMER",    L"LIMIT",      L"SHUTDOWN",
          L"OPEN",        L"CLOSE",        L"FILE",      L"WRITE",    L"FINALLY",    L"APPEND",
          L"CLOSE",       L"ADD",          L"TO"})
        keywords.Add(word);
}

void CSQLScriptRunner::SendReport(const CVReport& report, int toMain)
{
    // The scope operator is needed because the member overloads hide the global function; the
    // empty handle names no window.
    if (IsOutputWindowSetting())
        CVRecordsetReader::SendReport(report, toMain);
    else if (toMain)
        ::SendReport(report, platform::WindowHandle());
    KT::MAKROS::SetMakroText(L".LastMessage", report.m_strText);
}

void CSQLScriptRunner::OnTimer(int id)
{
    // A tick during a run is dropped, not queued, so the script waits for the next interval.
    if (id == TIMER_BATCHMODE && !m_bRunning)
        ExecuteScript(m_SQL.GetSQL().wc_str(), false);
}

// The script runner against the sandbox's SQLite and PostgreSQL data sources, connected the
// program's way through the application; the window side is recorded.

#include "recordingrunner.h"

#include "apptesting.h"

#include "qvx/datasources/schemabrowserbar.h"
#include "qvx/datasources/vdatabase.h"
#include "qvx/shell/appservices.h"
#include "qvx/shell/dsnmanager.h"
#include "qvx/shell/mainframe.h"
#include "qvx/shell/optionsmanager.h"

#include "velkit/core/vmakros.h"
#include "velkit/core/vpluginkernel.h"
#include "velkit/ui/vtreectrl.h"

#include "platform/keypoller.h"
#include "platform/odbc.h"
#include "platform/recordset.h"

#include "support/person.h"
#include "support/pluginat.h"
#include "support/report_sink.h"
#include "support/sandbox.h"

#include "probe.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include <unistd.h>

using scripttest::RecordingRunner;

namespace
{
// Chooses the data source name, the connection text and the test's name. The helpers compare with
// Postgres and treat the other value as SQLite, so a third value would need each of them changed.
enum class Backend
{
    Sqlite,
    Postgres,
};

// getenv gives a null pointer for a variable that is not set; that becomes an empty string here,
// so ConnectTo can pass the result on without asking.
wxString Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? wxString::FromUTF8(value) : wxString();
}

// The tables of a test carry the process number: test processes run side by side on one server.
wxString OwnTables(wxString sql)
{
    // Replaces plain text wherever it occurs: with process 123, "qvx_run" becomes "qvx_run_123".
    // Using it twice on one text would add the suffix twice, so callers pass names without it. Run
    // and BareConnection both apply it, which is why a test can write the same short name for the
    // script and for the look into the database. Names that are not listed, such as qvx_missing,
    // stay as they are.
    const wxString suffix = wxString::Format(L"_%d", int(::getpid()));
    for (const wchar_t* table : {L"qvx_run", L"qvx_where", L"qvx_gone"})
        sql.Replace(table, table + suffix);
    return sql;
}

// Reads a macro after a run; the scripts' counts, times and errors are checked through it. As in
// the interpreter's tests, a macro that holds nothing reads as "(EMPTY)".
CString Makro(const wchar_t* name)
{
    CString value;
    KT::MAKROS::GetMakroValue(name, value);
    return value;
}

// Escape as the person presses it: after the given number of polls, and from then on.
class EscapeAfter : public platform::KeyPoller
{
public:
    // Registers itself as the key poller, so the newest object decides about Escape. The default
    // of -1 means the key is never down.
    explicit EscapeAfter(int polls = -1) : m_polls(polls) { platform::SetKeyPoller(this); }
    // Leaves no poller registered, not the one that was there before: once a test's own object is
    // gone, the fixture's m_keys does not answer polls again. Tests that loop make a new object on
    // each turn.
    ~EscapeAfter() override { platform::SetKeyPoller(nullptr); }
    // With 0 the first poll already reports Escape, with 50 the 51st does, and the key stays down
    // from there on. A negative number ends the test before the counter is touched.
    bool IsEscapeDown() override { return m_polls >= 0 && ++m_count > m_polls; }

private:
    int m_polls;
    int m_count = 0;
};

// A message box whose answer comes while something else happens during its modal loop.
class BusyMessageBox : public qvxtest::MessageBoxAnswers
{
public:
    // The answers are handed to the base class, which gives them out; this class adds only what
    // happens meanwhile.
    BusyMessageBox(std::function<void()> during, std::deque<int> answers)
        : MessageBoxAnswers(std::move(answers)), m_during(std::move(during))
    {
    }
    int Show(const wxString& text, long style) override
    {
        // Runs before the answer is given, on each question, so the runner is still in the middle
        // of its run when the callback calls into it.
        m_during();
        return MessageBoxAnswers::Show(text, style);
    }

private:
    std::function<void()> m_during;
};

// An independent connection, for looking at what a script left in the database.
class BareConnection
{
public:
    // Its own environment and connection, apart from the application's. It sees what the script's
    // connection has made visible to others, and it can go on when the script's connection is
    // closed or killed.
    explicit BareConnection(Backend backend) : m_connection(m_environment)
    {
        m_connection.Connect(backend == Backend::Postgres ? qvxtest::PostgresConnectionText()
                                                          : qvxtest::SqliteConnectionText());
    }
    // The temporary recordset runs the statement as it is built and is gone at the end of the
    // line, so no open result is left to get in the way of the next statement.
    void Execute(const wxString& sql) { platform::Recordset(m_connection, OwnTables(sql)); }
    // The first column of the first row; empty for none or NULL.
    wxString Value(const wxString& sql)
    {
        // The end is tested first, because without a row there is no field to read. No row and
        // NULL both come back as an empty string, so a test that must tell them apart has to ask
        // for a COUNT.
        platform::Recordset recordset(m_connection, OwnTables(sql));
        const wchar_t* value = recordset.IsEOF() ? nullptr : recordset.GetFieldText(0);
        return value ? wxString(value) : wxString();
    }

private:
    // Must stand before the connection: members are built in this order and destroyed in reverse,
    // so the environment exists before the connection needs it and outlasts it.
    platform::OdbcEnvironment m_environment;
    platform::OdbcConnection m_connection;
};

// The shared ground of the runner's tests: the started application, a sink in place of the main
// window, and the recorded runner. Derived fixtures call this SetUp first and then connect; SQL
// goes to the data source in m_runner.documentDsn, which each of them or the test sets itself.
class ScriptRunBase : public testing::Test
{
protected:
    void SetUp() override
    {
        m_app = &qvxtest::StartQorvexApp();
        // Kept so that TearDown can put the real window back and tests can still reach its schema
        // browser while the sink takes its place.
        m_mainWindow = m_app->GetTopWindow();
        // What a script sends to the main window, such as MESSAGE with a type, now lands in
        // m_main, where a test can count and read it.
        platform::SetMainWindow(&m_main);
        m_app->m_Options.LogInOut.OpenDB = 2;
        // EXIT SHUTDOWN sets this flag, and a script's batch mode is kept in a macro outside the
        // runner. Both are put back so that a test does not start in the state another one left.
        m_app->m_bScriptExit = false;
        KT::MAKROS::SetMakroValue(L".BatchMode", L"Off");
    }
    void TearDown() override
    {
        // TearDown also runs when a derived SetUp skipped the test before it called this class;
        // m_app is still null then and there is nothing to undo.
        if (!m_app)
            return; // skipped before the set-up ran
        // The program's way, so the schema browser lets go of the closed catalogs' rows.
        for (const Backend backend : {Backend::Sqlite, Backend::Postgres})
            m_app->Disconnect(Dsn(backend), false);
        // m_main dies with the fixture, so the pointer to it must not stay registered. This comes
        // after the disconnecting, so whatever that sends to the main window still finds the sink.
        platform::SetMainWindow(dynamic_cast<platform::MessageTarget*>(m_mainWindow));
        KT::MAKROS::SetMakroValue(L".BatchMode", L"Off");
    }

    static CVDSN Dsn(Backend backend)
    {
        return CVDSN(backend == Backend::Postgres ? qvxtest::POSTGRES_DSN : qvxtest::SQLITE_DSN,
                     CVDSN::DSN_USER);
    }
    // Connects through the application with saved parameters, as CONNECT does.
    void ConnectTo(Backend backend)
    {
        // PostgreSQL gets its user and password from the environment, while SQLite needs only the
        // data source name. The information has to be stored before ConnectDSN, which is told to
        // work with the saved parameters.
        CVConnectionInfo info(Dsn(backend));
        if (backend == Backend::Postgres)
        {
            info.m_strUID = Env("QVX_PG_USER");
            info.SetPassword(Env("QVX_PG_PASSWORD"));
        }
        m_app->m_Connections.SetConnectionInfo(info);
        // A failure here leaves only this helper; the calling SetUp or test goes on and fails
        // later for lack of a connection.
        ASSERT_TRUE(m_app->ConnectDSN(Dsn(backend), true));
    }
    // The report texts of a run of the text, "type text" each.
    std::vector<wxString> Run(const wxString& text, bool checkOnly = false)
    {
        // Reports left from before, for example from a timer tick, are thrown away, so the result
        // holds this run alone.
        m_runner.TakeReports();
        // The rewritten text is a temporary string that lives until Execute returns, so the
        // pointer stays good for the whole run. Table names inside macros are not rewritten here,
        // because macros are expanded later, within the run.
        m_result = m_runner.Execute(OwnTables(text).wc_str(), checkOnly);
        // Copied before TakeReports empties the sink. The copy has the same order as the returned
        // lines, so lines[6] and m_reports[6] are the same report, once as text and once with its
        // detail, context and source.
        m_reports = m_runner.sink.received;
        return m_runner.TakeReports();
    }
    // Compares the whole line with the leading type number. That number is 16 for an error, 48 for
    // a warning and 64 for information, so a text reported with the wrong type is not found.
    static bool Has(const std::vector<wxString>& lines, const wxString& line)
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // For lines whose end differs from run to run, such as a running time or a driver's own words.
    static bool HasStart(const std::vector<wxString>& lines, const wxString& start)
    {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const wxString& line) { return line.StartsWith(start); });
    }

    CQorvexApp* m_app = nullptr;
    wxWindow* m_mainWindow = nullptr;
    qvxtest::ReportSink m_main;
    // Built with the default, so an ordinary run is never told that Escape is down.
    EscapeAfter m_keys;
    RecordingRunner m_runner;
    int m_result = -1;
    // The reports of the last Run, whole.
    std::vector<CVReport> m_reports;
};

// Runs on SQLite; the window-side behaviour needs no second database.
class ScriptRun : public ScriptRunBase
{
protected:
    void SetUp() override
    {
        ScriptRunBase::SetUp();
        ConnectTo(Backend::Sqlite);
        // The window's document names the source that a script without CONNECT works on. Without
        // this line the connection would be open but SQL would not be sent to it.
        m_runner.documentDsn = Dsn(Backend::Sqlite);
    }
};

// Runs on both data sources: what reaches the database.
class ScriptSql : public ScriptRunBase, public testing::WithParamInterface<Backend>
{
protected:
    void SetUp() override
    {
        // Comes before the base class starts anything, so a machine without the server skips the
        // test with m_app and m_bare still null. Both TearDown methods rely on that.
        if (GetParam() == Backend::Postgres)
            QVX_REQUIRE_POSTGRES();
        ScriptRunBase::SetUp();
        ConnectTo(GetParam());
        m_runner.documentDsn = Dsn(GetParam());
        m_bare = std::make_unique<BareConnection>(GetParam());
        // Each test of this class uses the same table name within one process, so a table that an
        // earlier test left behind has to go before CREATE TABLE can work.
        m_bare->Execute(L"DROP TABLE IF EXISTS qvx_run");
        m_bare->Execute(L"CREATE TABLE qvx_run (a INTEGER, s VARCHAR(40))");
    }
    void TearDown() override
    {
        // Null after a skipped SetUp. Otherwise the table is dropped and this connection closed
        // before the base class disconnects the application's sources.
        if (m_bare)
            m_bare->Execute(L"DROP TABLE IF EXISTS qvx_run");
        m_bare.reset();
        ScriptRunBase::TearDown();
    }

    std::unique_ptr<BareConnection> m_bare;
};

// The two numbers have nothing to do with each other: the text "64 " is the report type, the other
// 64 is the number of dashes.
const wxString HEADER_LINE = L"64 " + wxString(L'-', 64);

// An ordinary run, not one that only checks: the check pass comes first, goes on after an error,
// and keeps the run pass from starting.
TEST_P(ScriptSql, CheckPassReportsEveryErrorAndSendsNothing)
{
    const std::vector<wxString> lines = Run(L"INSERT INTO qvx_run (a) VALUES (1);\n"
                                            L"GRIDVIEW sideways;\n"
                                            L"INSERT INTO qvx_run (a) VALUES (2);\n"
                                            L"CHECK a LIKE b");
    const wxString skipped =
        L"64 Prüfung wird übersprungen. In der Ausführung wird die Anweisung direkt an die "
        L"Datenbank übergeben.";
    // Four header lines, the start line, one report for each of the four statements and the
    // closing line make ten. The indexes below need exactly this number, so a different one ends
    // the test here.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], L"64 Qorvex - Scripting Language (QVX-SL) Interpreter");
    EXPECT_EQ(lines[1], HEADER_LINE);
    EXPECT_TRUE(lines[2].StartsWith(L"64 Zeit: ") && lines[2].EndsWith(L", Datei: /tmp/skript.qsl"))
        << lines[2];
    EXPECT_EQ(lines[3], L"64 ");
    EXPECT_EQ(lines[4], L"64 Starte Prüfung des Skripts...");
    EXPECT_EQ(lines[5], skipped);
    EXPECT_EQ(lines[6], L"16 GRIDVIEW: Unbekannter Parameter 'sideways'.");
    EXPECT_EQ(lines[7], skipped);
    EXPECT_EQ(lines[8], L"16 CHECK: Unzulässiger Parameter ('LIKE').");
    EXPECT_EQ(lines[9], L"64 Prüfung abgebrochen.");
    EXPECT_EQ(m_reports[6].m_strDetail, L"Zeile 2");
    EXPECT_EQ(m_reports[8].m_strDetail, L"Zeile 4");
    EXPECT_EQ(m_reports[9].m_strDetail, L"");
    EXPECT_EQ(m_result, 0);
    EXPECT_EQ(m_runner.Status(), L"Fehler (6)");
    // Both INSERT statements are valid and the table exists, so a count of 0 shows that the check
    // pass sent nothing.
    EXPECT_EQ(m_bare->Value(L"SELECT COUNT(*) FROM qvx_run"), L"0");
}

TEST_P(ScriptSql, RunStopsAtTheFailingStatement)
{
    const std::vector<wxString> lines = Run(L"INSERT INTO qvx_run (a) VALUES (1);\n"
                                            L"INSERT INTO qvx_missing (a) VALUES (2);\n"
                                            L"INSERT INTO qvx_run (a) VALUES (3)");
    // The first row stays although the run failed, and the third statement is never reached. A
    // count of 2 would mean the run went on, 0 that it was rolled back.
    EXPECT_EQ(m_bare->Value(L"SELECT COUNT(*) FROM qvx_run"), L"1");
    EXPECT_EQ(lines.back(), L"64 Ausführung abgebrochen.");
    const auto error = std::find_if(m_reports.begin(), m_reports.end(),
                                    [](const CVReport& r) { return r.m_nType == REPORT_ERROR; });
    ASSERT_NE(error, m_reports.end());
    EXPECT_EQ(error->m_strDetail, L"Zeile 2");
    EXPECT_EQ(error->m_strContext, L"/tmp/skript.qsl");
    // The rest of the text comes from the driver and differs between the two databases, so only
    // the table name is looked for. It carries no process number, as OwnTables does not know it.
    EXPECT_NE(error->m_strText.Find(L"qvx_missing"), wxNOT_FOUND) << error->m_strText;
    EXPECT_FALSE(Makro(L".ErrorText").empty());
    EXPECT_EQ(m_runner.Status(), L"Fehler (6)");
    EXPECT_EQ(m_result, 0);
}

TEST_P(ScriptSql, AffectedRowsAreCountedAndZeroRowsIsSuccess)
{
    // The rows come in over the separate connection and not through the script, so they cannot add
    // to the script's own counts.
    m_bare->Execute(L"INSERT INTO qvx_run (a) VALUES (1)");
    m_bare->Execute(L"INSERT INTO qvx_run (a) VALUES (2)");
    m_bare->Execute(L"INSERT INTO qvx_run (a) VALUES (3)");
    // The first two statements match nothing and must still count as success. The third changes 1,
    // 2, 3 into 2, 3, 4, so the SELECT finds one row with a = 2.
    const std::vector<wxString> lines = Run(L"UPDATE qvx_run SET a = 5 WHERE a > 100;\n"
                                            L"DELETE FROM qvx_run WHERE a > 100;\n"
                                            L"UPDATE qvx_run SET a = a + 1;\n"
                                            L"SELECT a FROM qvx_run WHERE a = 2");
    EXPECT_EQ(m_result, 1);
    const std::vector<wxString> expected = {
        L"64 Es waren 0 Zeilen von der Datenbank-Operation betroffen.",
        L"64 Es waren 0 Zeilen von der Datenbank-Operation betroffen.",
        L"64 Es waren 3 Zeilen von der Datenbank-Operation betroffen.",
        L"64 Es waren 1 Zeilen von der Datenbank-Operation betroffen.",
    };
    std::vector<wxString> counts;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(counts),
                 [](const wxString& line) { return line.StartsWith(L"64 Es waren"); });
    // Four statements and the closing total. The total is 0 + 0 + 3 + 1 = 4, so the rows a SELECT
    // reads are part of it, and its sentence uses the plural where the others have the singular.
    ASSERT_EQ(counts.size(), 5u);
    EXPECT_EQ(std::vector<wxString>(counts.begin(), counts.begin() + 4), expected);
    EXPECT_EQ(counts[4], L"64 Es waren 4 Zeilen von den Datenbank-Operationen betroffen.");
    // The first macro holds the last statement's count, here the SELECT's, and the other one the
    // sum over the run.
    EXPECT_EQ(Makro(L".AffectedRows"), L"1");
    EXPECT_EQ(Makro(L".AffectedRowsTotal"), L"4");
}

// "$!(" is a literal "$(" for commands and SQL alike, also beside a macro that is expanded ("$!!(" a
// literal "$!("), and line breaks inside quotes stay for the database while a command reads a
// quoted word over two lines as one.
TEST_P(ScriptSql, LiteralTextReachesTheDatabaseAsTyped)
{
    KT::MAKROS::DeclareMakro(L"X", L"x");
    const std::vector<wxString> lines = Run(L"MESSAGE \"Wert $!(X)\";\n"
                                            L"INSERT INTO qvx_run (a, s) VALUES (1, '$!(X) $(X) $!!(X)');\n"
                                            L"MESSAGE \"eins\nzwei\";\n"
                                            L"INSERT INTO qvx_run (a, s) VALUES (2, 'erste\nzweite');\n"
                                            L"INSERT INTO qvx_run (a, s) VALUES (3, 'a\r\nb')");
    EXPECT_EQ(m_result, 1);
    // Macros are not bound to the run, so the name is removed by hand before another script can
    // meet it.
    KT::MAKROS::DeleteMakro(L"X");
    EXPECT_TRUE(Has(lines, L"64 Wert $(X)"));
    EXPECT_TRUE(Has(lines, L"64 eins zwei"));
    // Traced: "$!(X)" loses its mark and becomes "$(X)", "$(X)" becomes "x", and "$!!(X)" loses
    // one of two marks. Expanding the text twice would turn the first of them into "x" as well.
    EXPECT_EQ(m_bare->Value(L"SELECT s FROM qvx_run WHERE a = 1"), L"$(X) x $!(X)");
    EXPECT_EQ(m_bare->Value(L"SELECT s FROM qvx_run WHERE a = 2"), L"erste\nzweite");
    EXPECT_EQ(m_bare->Value(L"SELECT s FROM qvx_run WHERE a = 3"), L"a\r\nb");
}

TEST_P(ScriptSql, UnsplittableLineIsSqlUnlessAScriptWordStartsIt)
{
    // The double quote inside the SQL text is never closed, so the line cannot be split into
    // words. INSERT is no script word, and the line goes to the database untouched.
    Run(L"INSERT INTO qvx_run (a, s) VALUES (1, 'O\"Brien')");
    EXPECT_EQ(m_result, 1);
    EXPECT_EQ(m_bare->Value(L"SELECT s FROM qvx_run"), L"O\"Brien");

    // The open quote swallows the semicolon and the next line, so all of it is one statement. It
    // starts with a script word, so it is an error and not SQL, and the INSERT inside it never
    // runs: the count stays at 1.
    const std::vector<wxString> lines = Run(L"MESSAGE \"offen;\nINSERT INTO qvx_run (a) VALUES (2)");
    EXPECT_EQ(m_result, 0);
    EXPECT_TRUE(Has(lines, L"16 MESSAGE: Ein Anführungszeichen ist nicht geschlossen."));
    EXPECT_EQ(m_bare->Value(L"SELECT COUNT(*) FROM qvx_run"), L"1");
}

// What the reader hands its observers, one line per result set: "columns x rows: first cell, end".
struct ResultSets : CVRecordsetObserver
{
    std::vector<wxString> read;
    int OnRSRBegin(CVRecordsetReader*, platform::OdbcConnection*) override
    {
        // Begins anew for each result set, so a script with two of them yields two independent
        // lines. The "-" stays when no cell arrives, as for a SELECT INTO, which is noted as "0 x
        // 0: -, 1".
        m_columns = m_rows = 0;
        m_first = L"-";
        return 1;
    }
    int OnRSRColumnCount(CVRecordsetReader*, int count) override
    {
        m_columns = count;
        return 1;
    }
    int OnRSRNewRow(CVRecordsetReader*, int, const wchar_t*) override
    {
        ++m_rows;
        return 1;
    }
    int OnRSRNewCellData(CVRecordsetReader*, int column, int row, const wchar_t* text) override
    {
        // Only the top left cell is kept. A null pointer here is a database NULL and gets a word
        // of its own, so it cannot be taken for an empty text.
        if (column == 0 && row == 0)
            m_first = text ? text : L"NULL";
        return 1;
    }
    int OnRSREnd(CVRecordsetReader*, int result) override
    {
        // Written when the reader ends, with its result as the last number: VALUES (1, 2), (3, 4)
        // gives "2 x 2: 1, 1", two columns, two rows, first cell 1, result 1. A statement without
        // a result set adds no line.
        read.push_back(wxString::Format(L"%d x %d: %s, %d", m_columns, m_rows, m_first, result));
        return 1;
    }

private:
    int m_columns = 0;
    int m_rows = 0;
    wxString m_first;
};

// Counts the table announcements of one data source: a refresh of its catalog announces every
// table it finds.
struct CatalogRefreshes : CDSNObserver
{
    // Keeps its own copy of the data source to compare with, so the caller may pass a temporary.
    explicit CatalogRefreshes(const CVDSN& source) : dsn(source) {}
    void OnTableAdded(CVDSN* source, CVODBCObject*) override { Count(source); }
    void OnTableChanged(CVDSN* source, CVODBCObject*) override { Count(source); }
    void OnTableRemoved(CVDSN* source, CVODBCObject*) override { Count(source); }
    // Added, changed and removed tables count alike, so 0 means that nothing at all was announced
    // for this source. Other sources and a null pointer are not counted.
    void Count(const CVDSN* source) { tables += source && *source == dsn ? 1 : 0; }

    CVDSN dsn;
    int tables = 0;
};

// A statement that returns rows is read as a SELECT is, whatever its first word; one without rows
// reports its affected rows. A statement that only reads leaves the catalog alone; any other
// refreshes it.
TEST_P(ScriptSql, StatementsAreReadWhenTheyReturnRowsAndCountedWhenNot)
{
    const bool postgres = GetParam() == Backend::Postgres;
    // Some cases create this table, so one left over from an earlier test has to be removed first.
    m_bare->Execute(L"DROP TABLE IF EXISTS qvx_gone");
    m_bare->Execute(L"INSERT INTO qvx_run (a, s) VALUES (1, 'x')");
    m_bare->Execute(L"INSERT INTO qvx_run (a, s) VALUES (2, 'y')");
    // The two flags say which databases run the row. The rows build on each other: the table
    // starts with 1 and 2, UPDATE makes 11 and 12, INSERT adds 7, and the later SELECT on
    // PostgreSQL therefore finds three rows with 7 first. A row that is moved or added in between
    // changes such expectations, and each table made by one row is dropped by a following one.
    const struct
    {
        const wchar_t* sql;
        bool sqlite;
        bool postgres;
        // The result set as ResultSets writes it, its start where the rest is the driver's; empty:
        // no result set.
        const wchar_t* result;
        // The count reported: read or affected rows; -2 when it is the driver's own.
        int rows;
        bool refreshes;
    } cases[] = {
        {L"SELECT a FROM qvx_run ORDER BY a", true, true, L"1 x 2: 1, 1", 2, false},
        {L"WITH t AS (SELECT 6 AS n) SELECT * FROM t", true, true, L"1 x 1: 6, 1", 1, false},
        {L"  with t AS (SELECT a FROM qvx_run) SELECT a FROM t ORDER BY a", true, true, L"1 x 2: 1, 1", 2,
         false},
        // A word that may change something counts wherever it stands: in a literal it costs a refresh.
        {L"WITH t AS (SELECT 'DELETE' AS s) SELECT s FROM t", true, true, L"1 x 1: DELETE, 1", 1, true},
        // The SQLite driver runs VALUES as a statement without a result set.
        {L"VALUES (1, 2), (3, 4)", false, true, L"2 x 2: 1, 1", 2, false},
        {L"PRAGMA table_info(qvx_run)", true, false, L"6 x 2: 0, 1", 2, true},
        {L"EXPLAIN SELECT a FROM qvx_run", true, true, postgres ? L"1 x 1: " : L"8 x ", -2, false},
        {L"EXPLAIN ANALYZE SELECT a FROM qvx_run", false, true, L"1 x ", -2, true},
        {L"SHOW server_encoding", false, true, L"1 x 1: UTF8, 1", 1, false},
        {L"UPDATE qvx_run SET a = a + 10", true, true, L"", 2, true},
        {L"INSERT INTO qvx_run (a) VALUES (7)", true, true, L"", 1, true},
        // The PostgreSQL source streams through a cursor, on which the driver refuses a changing WITH.
        {L"WITH t AS (SELECT 8 AS n) INSERT INTO qvx_run (a) SELECT n FROM t", true, false, L"", -2, true},
        // Judged as it runs, its macros expanded.
        {L"WITH t AS (SELECT 9 AS n) $(qvx_verb) INTO qvx_run (a) SELECT n FROM t", true, false, L"", -2,
         true},
        // Quotes of one dialect do not hide a change from a reader that knows only the other's.
        {L"WITH t AS (SELECT 8 AS [it's]) INSERT INTO qvx_run (a) SELECT [it's] FROM t", true, false, L"", -2,
         true},
        {L"WITH t AS (SELECT 8 AS `it's`) INSERT INTO qvx_run (a) SELECT `it's` FROM t", true, false, L"", -2,
         true},
        {L"WITH t AS (SELECT 8 AS n) REPLACE INTO qvx_run (a) SELECT n FROM t", true, false, L"", -2, true},
        // A SELECT … INTO makes a table, with or without a comment before it.
        {L"SELECT a INTO qvx_gone FROM qvx_run", false, true, L"0 x 0: -, 1", 0, true},
        {L"DROP TABLE qvx_gone", false, true, L"", -2, true},
        {L"$(qvx_note) SELECT a INTO qvx_gone FROM qvx_run", false, true, L"", -2, true},
        {L"DROP TABLE qvx_gone", false, true, L"", -2, true},
        {L"WITH s AS (SELECT a FROM qvx_run) SELECT a INTO qvx_gone FROM s", false, true, L"", -2, true},
        {L"DROP TABLE qvx_gone", false, true, L"", -2, true},
        // The server runs what follows a ";" as well.
        {L"SELECT a FROM qvx_run ORDER BY a $(qvx_then)", false, true, L"1 x 3: 7, 1", 3, true},
        {L"DROP TABLE qvx_gone", false, true, L"", -2, true},
        {L"CREATE TABLE qvx_gone (a INTEGER)", true, true, L"", -2, true},
        {L"DROP TABLE qvx_gone", true, true, L"", -2, true},
    };
    // The macros hide the deciding part from anything that looks at the text before expansion: the
    // verb, a comment in front, or a second statement. The table name in the last one needs
    // OwnTables here, since Run rewrites only the script text and not what a macro holds.
    KT::MAKROS::DeclareMakro(L"qvx_verb", L"INSERT");
    KT::MAKROS::DeclareMakro(L"qvx_note", L"/* note */");
    KT::MAKROS::DeclareMakro(L"qvx_then", OwnTables(L"; CREATE TABLE qvx_gone (a INTEGER)"));
    ResultSets results;
    m_runner.AddObserver(&results);
    for (const auto& c : cases)
    {
        if (!(postgres ? c.postgres : c.sqlite))
            continue;
        SCOPED_TRACE(wxString(c.sql).utf8_string());
        // Emptied for each row, and the refresh counter below is made anew, so both describe this
        // one run.
        results.read.clear();
        CatalogRefreshes refreshes(Dsn(GetParam()));
        const std::vector<wxString> lines = Run(c.sql);
        EXPECT_EQ(m_result, 1) << lines.back();
        const wxString affected = Makro(L".AffectedRows");
        if (*c.result)
        {
            ASSERT_EQ(results.read.size(), 1u);
            // Only the start is compared, because EXPLAIN's number of rows and its texts are the
            // driver's. The count is cut out of the same line: "1 x 2: 1, 1" is shortened to "1 x
            // 2" and then to "2", and must equal the macro.
            EXPECT_TRUE(results.read[0].StartsWith(c.result)) << results.read[0];
            // The count is that of the rows the observers saw.
            EXPECT_EQ(results.read[0].BeforeFirst(L':').AfterLast(L' '), affected);
        }
        else
        {
            // The text after the stream operator is built only when the expectation fails, that is
            // when there is a first element to show.
            EXPECT_TRUE(results.read.empty()) << results.read[0];
        }
        if (c.refreshes)
            EXPECT_GT(refreshes.tables, 0);
        else
            EXPECT_EQ(refreshes.tables, 0);
        if (c.rows != -2)
        {
            EXPECT_EQ(affected, wxString::Format(L"%d", c.rows));
        }
        // -1 stands for a count the driver did not tell. The report then has a different sentence,
        // so the one with the number is expected only for the other values.
        if (affected != L"-1")
        {
            EXPECT_TRUE(
                Has(lines, L"64 Es waren " + affected + L" Zeilen von der Datenbank-Operation betroffen."));
        }
    }
    // The observer is a local object and the runner holds a pointer to it, so it has to be taken
    // out before the test ends.
    m_runner.RemoveObserver(&results);
    for (const wchar_t* name : {L"qvx_verb", L"qvx_note", L"qvx_then"})
        KT::MAKROS::DeleteMakro(name);
}

// A script goes on with the count of rows such a statement returned.
TEST_P(ScriptSql, ScriptsGoOnWithTheRowsOfAStatementThatReturnsThem)
{
    m_bare->Execute(L"INSERT INTO qvx_run (a) VALUES (1)");
    m_bare->Execute(L"INSERT INTO qvx_run (a) VALUES (2)");
    // The WITH statement returns two rows, the macro in the next line becomes 2, and "CHECK 2 EQ
    // 2" lets the script go on. With any other count the CHECK would end the run before MESSAGE,
    // and "fertig" would be missing.
    const std::vector<wxString> lines = Run(L"WITH t AS (SELECT a FROM qvx_run) SELECT * FROM t;\n"
                                            L"CHECK $(.AffectedRows) EQ 2;\n"
                                            L"MESSAGE fertig");
    EXPECT_EQ(m_result, 1);
    EXPECT_TRUE(Has(lines, L"64 fertig"));
    EXPECT_TRUE(Has(lines, L"64 Es waren 2 Zeilen von den Datenbank-Operationen betroffen."));
}

// A statement that only reads, cancelled while its rows are read, reports as a cancelled SELECT
// does: the rows read up to the cancel are its count, and the catalog is left alone.
TEST_P(ScriptSql, CancellingTheRowsOfAReadOnlyStatementReportsAsASelectDoes)
{
    // 5000 rows are far more than the reader takes before it asks, so the question is sure to come
    // while rows are still left.
    const wxString numbers =
        L"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) SELECT i FROM n";
    // The same numbers twice, once inside a SELECT and once as a bare WITH. Both must give the
    // same reports, which is what the loop compares.
    for (const wxString& sql : {L"SELECT i FROM (" + numbers + L") s", numbers})
    {
        SCOPED_TRACE(sql.utf8_string());
        // Escape is down from the first poll on, and the single answer confirms the question. A
        // second question would find no answer left.
        EscapeAfter escape(0);
        qvxtest::MessageBoxAnswers person({wxYES});
        CatalogRefreshes refreshes(Dsn(GetParam()));
        const std::vector<wxString> lines = Run(sql);
        // Cancelling the reading of rows is no failure of the script: the statement counts as
        // done. This differs from stopping the script itself, which gives 0.
        EXPECT_EQ(m_result, 1) << lines.back();
        ASSERT_FALSE(person.texts.empty());
        EXPECT_EQ(person.texts.front(), L"Möchten Sie die laufende Abfrage abbrechen?");
        EXPECT_TRUE(Has(lines, L"64 Die Abfrage wurde vom Benutzer abgebrochen."));
        EXPECT_FALSE(HasStart(lines, L"64 Das Lesen der Zeilen wurde vom Benutzer abgebrochen."));
        // The reader asks from the twelfth row on.
        EXPECT_EQ(Makro(L".AffectedRows"), L"12");
        EXPECT_TRUE(Has(lines, L"64 Es waren 12 Zeilen von der Datenbank-Operation betroffen."));
        EXPECT_EQ(refreshes.tables, 0);
    }
}

// A change whose verb stands behind a quote one dialect reads and another does not, cancelled while
// its rows are read, reports as a change: its rows stay, the report says so, "$(.AffectedRows)" is
// not the rows read, and the catalog is refreshed. The comment before the PostgreSQL statements
// keeps the driver from reading them through a cursor, which refuses a changing WITH.
TEST_P(ScriptSql, CancellingTheRowsOfAChangeBehindQuotesReportsAsAChange)
{
    const bool postgres = GetParam() == Backend::Postgres;
    // The numbers for the SQLite rows, which lack generate_series here; each statement adds a
    // small table "t" whose quoting or verb is the point of the row. The PostgreSQL rows bring
    // their own 5000 numbers.
    const wxString numbers =
        L"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000), ";
    const struct
    {
        wxString sql;
        bool sqlite;
        bool postgres;
        // What "$(.AffectedRows)" holds after the cancel; -2: the driver's count of the change, not the
        // rows read.
        int rows;
    } cases[] = {
        {numbers + L"t AS (SELECT 1 AS [it's]) INSERT INTO qvx_run (a) SELECT i FROM n, t RETURNING a", true,
         false, -2},
        {numbers + L"t AS (SELECT 1 AS `it's`) INSERT INTO qvx_run (a) SELECT i FROM n, t RETURNING a", true,
         false, -2},
        {numbers + L"t AS (SELECT 1 AS n) REPLACE INTO qvx_run (a) SELECT i FROM n, t RETURNING a", true,
         false, -2},
        {L"$(qvx_note) WITH t AS (SELECT $q$it's$q$ AS s) INSERT INTO qvx_run (a) SELECT g FROM t, "
         L"generate_series(1, 5000) g RETURNING a",
         false, true, 5000},
        {L"$(qvx_note) WITH t AS (SELECT E'\\'' AS s) INSERT INTO qvx_run (a) SELECT g FROM t, "
         L"generate_series(1, 5000) g RETURNING a",
         false, true, 5000},
        {L"$(qvx_note) WITH t AS (SELECT 1 AS n $(qvx_nested)) INSERT INTO qvx_run (a) SELECT g FROM t, "
         L"generate_series(1, 5000) g RETURNING a",
         false, true, 5000},
        // Read as a SELECT, whose rows are its count, while the server runs the INSERT after the ";".
        {L"SELECT g FROM generate_series(1, 5000) g $(qvx_then)", false, true, 12},
    };
    // The comment in qvx_nested holds another comment and then a single quote. PostgreSQL nests
    // such comments and takes the quote as part of them; a reader that stops at the first end mark
    // would see a text begin there and lose the INSERT after it.
    KT::MAKROS::DeclareMakro(L"qvx_note", L"/* note */");
    KT::MAKROS::DeclareMakro(L"qvx_nested", L"/* /* */ ' */");
    KT::MAKROS::DeclareMakro(
        L"qvx_then", OwnTables(L"; INSERT INTO qvx_run (a) SELECT g FROM generate_series(1, 5000) g"));
    for (const auto& c : cases)
    {
        if (!(postgres ? c.postgres : c.sqlite))
            continue;
        SCOPED_TRACE(c.sql.utf8_string());
        // Emptied for each row, so the 5000 counted below were all written by this one statement.
        m_bare->Execute(L"DELETE FROM qvx_run");
        EscapeAfter escape(0);
        qvxtest::MessageBoxAnswers person({wxYES});
        CatalogRefreshes refreshes(Dsn(GetParam()));
        const std::vector<wxString> lines = Run(c.sql);
        EXPECT_EQ(m_result, 1) << lines.back();
        ASSERT_FALSE(person.texts.empty());
        // The statement has done its whole work although only 12 rows were read, so the count
        // comes from the database over the other connection and not from the report.
        EXPECT_EQ(m_bare->Value(L"SELECT COUNT(*) FROM qvx_run"), L"5000");
        EXPECT_TRUE(Has(lines, L"64 Das Lesen der Zeilen wurde vom Benutzer abgebrochen. Die Anweisung wurde "
                               L"ausgeführt, ihre Änderungen bleiben bestehen."));
        EXPECT_FALSE(Has(lines, L"64 Die Abfrage wurde vom Benutzer abgebrochen."));
        // The SQLite rows have no fixed number to compare with; it is enough that the macro does
        // not hold the 12 rows read. The row with the SELECT in front does expect 12, because
        // there the rows read are its count.
        if (c.rows == -2)
            EXPECT_NE(Makro(L".AffectedRows"), L"12");
        else
            EXPECT_EQ(Makro(L".AffectedRows"), wxString::Format(L"%d", c.rows));
        EXPECT_GT(refreshes.tables, 0);
    }
    for (const wchar_t* name : {L"qvx_note", L"qvx_nested", L"qvx_then"})
        KT::MAKROS::DeleteMakro(name);
}

// A name that the catalog holds reaches the database as it is, whatever it holds: a stored
// statement over "$(.TableName)" reaches the selected table and no other one beside it.
TEST_P(ScriptSql, ObjectMakrosReachTheDatabaseAsTheCatalogSpellsThem)
{
    // The process number goes into the name itself, since OwnTables does not know these names. The
    // three are chosen to collide: if the first were expanded it would reach the third table, and
    // if the second lost its mark it would reach the first.
    const wxString prefix = wxString::Format(L"qvx%d_", int(getpid()));
    const std::vector<wxString> tables = {prefix + L"a$(.Year)b", prefix + L"a$!(.Year)b",
                                          prefix + L"a" + KT::MAKROS::Makro(L"$(.Year)") + L"b"};
    // The names contain "$" and parentheses, so they must stand in double quotes in each
    // statement.
    auto count = [&](const wxString& table)
    { return m_bare->Value(L"SELECT COUNT(*) FROM \"" + table + L"\""); };
    for (size_t index = 0; index < tables.size(); ++index)
    {
        m_bare->Execute(L"DROP TABLE IF EXISTS \"" + tables[index] + L"\"");
        m_bare->Execute(L"CREATE TABLE \"" + tables[index] + L"\" (n INTEGER)");
        // The tables get 1, 2 and 3 rows, so the count alone tells which of them a statement has
        // reached.
        for (size_t row = 0; row <= index; ++row)
            m_bare->Execute(L"INSERT INTO \"" + tables[index] + L"\" (n) VALUES (1)");
    }
    CVDatabase* database = m_app->m_Connections.FindDatabase(Dsn(GetParam()));
    ASSERT_NE(database, nullptr);
    // The tables were made over the other connection, so the application's catalog does not know
    // them until it is read again.
    database->RefreshSchema();

    ResultSets results;
    m_runner.AddObserver(&results);
    std::vector<wxString> expected = {L"1", L"2", L"3"};
    for (size_t index = 0; index < tables.size(); ++index)
    {
        SCOPED_TRACE(tables[index].utf8_string());
        std::vector<CVODBCObject*> rows;
        database->GetTables(rows, tables[index].wc_str());
        // The lookup may return more than one object for the name, so the right one is picked by
        // comparing the whole name.
        const auto row =
            std::find_if(rows.begin(), rows.end(),
                         [&](const CVODBCObject* object) { return object->m_strName == tables[index]; });
        ASSERT_NE(row, rows.end());
        // Selecting the object is what gives "$(.TableName)" its value, as a click in the schema
        // browser would; the script texts below are the same for all three tables.
        theDSNManager.NotifyObjectSelected(*row);

        results.read.clear();
        Run(L"SELECT COUNT(*) FROM \"$(.TableName)\"");
        EXPECT_EQ(m_result, 1);
        EXPECT_EQ(results.read, std::vector<wxString>{L"1 x 1: " + expected[index] + L", 1"});
        Run(L"DELETE FROM \"$(.TableName)\"");
        EXPECT_EQ(m_result, 1);
        // The selected table is now empty while the ones still to come keep their numbers. The
        // loop looks at all three after each DELETE, so a statement that hit the wrong one is
        // noticed at once.
        expected[index] = L"0";
        for (size_t other = 0; other < tables.size(); ++other)
            EXPECT_EQ(count(tables[other]), expected[other]) << tables[other];
    }
    m_runner.RemoveObserver(&results);
    for (const wxString& table : tables)
        m_bare->Execute(L"DROP TABLE \"" + table + L"\"");
}

// Words of file statements are used as the line's expansion left them: a "$(" written as "$!(" is
// no macro there either.
TEST_F(ScriptRun, FileStatementsTakeTheirWordsAsExpanded)
{
    KT::MAKROS::DeclareMakro(L"X", L"x");
    // The folder's real name contains "$(X)". If the path were expanded a second time it would
    // point to "filexwords", which does not exist, and OPEN FILE would fail.
    const std::filesystem::path folder = qvxtest::GetSandbox().root / "file$(X)words";
    std::filesystem::create_directories(folder);
    // The folder's name is escaped by the library and the file's name by hand, so one expansion of
    // the script line gives back the real path with a file called "$(X).txt".
    const wxString escaped = KT::MAKROS::EscapeMakroKeys(wxString(folder.string())) + L"/$!(X).txt";
    Run(wxString::Format(L"OPEN FILE \"%s\";\nWRITE FILE \"%s\" \"$!(X) $(X)\";\nCLOSE FILE \"%s\"", escaped,
                         escaped, escaped));
    KT::MAKROS::DeleteMakro(L"X");
    EXPECT_EQ(m_result, 1);
    // Opened under the literal name. A file written as "x.txt" by mistake would leave this stream
    // without content, and the comparison below would fail.
    std::ifstream in(folder / "$(X).txt");
    const std::string content((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(content, "$(X) x");
}

// The name becomes part of the test's name, for which the test library accepts no blanks or
// punctuation.
std::string BackendName(const testing::TestParamInfo<Backend>& param)
{
    return param.param == Backend::Postgres ? "Postgres" : "Sqlite";
}
INSTANTIATE_TEST_SUITE_P(Drivers, ScriptSql, testing::Values(Backend::Sqlite, Backend::Postgres),
                         BackendName);

TEST_F(ScriptRun, WithoutConnectionTheCheckPassesAndTheRunStops)
{
    // Nothing is connected under this name. The check pass sends no SQL and so does not notice;
    // the run pass does the first MESSAGE, fails at the SELECT and never comes to the last line.
    m_runner.documentDsn = CVDSN(L"NichtVerbunden", CVDSN::DSN_USER);
    const std::vector<wxString> lines = Run(L"MESSAGE vorher;\nSELECT 1;\nMESSAGE danach");
    EXPECT_TRUE(HasStart(lines, L"64 Prüfung erfolgreich beendet ("));
    EXPECT_TRUE(
        Has(lines, L"16 Es besteht keine Verbindung zur Datenquelle '[Benutzer-DSN]: NichtVerbunden'."));
    EXPECT_TRUE(Has(lines, L"64 vorher"));
    EXPECT_FALSE(Has(lines, L"64 danach"));
    EXPECT_EQ(lines.back(), L"64 Ausführung abgebrochen.");
    EXPECT_EQ(m_result, 0);
}

TEST_F(ScriptRun, AWindowWithoutTextOnlyResetsAndCleansUp)
{
    // Set to an error beforehand, so the "0" at the end shows that a run without any text still
    // resets the error macros.
    KT::MAKROS::SetMakroValue(L".ErrorCode", L"1808");
    // An empty text and a null pointer must behave the same, the pointer not being read.
    for (const wchar_t* text : {L"", static_cast<const wchar_t*>(nullptr)})
    {
        m_runner.window.clear();
        m_runner.TakeReports();
        m_runner.Execute(text, false);
        EXPECT_TRUE(m_runner.TakeReports().empty());
        // The exact list, in order. There is no status text and no wait cursor in it, so such a
        // run stops before the passes start, but still clears what an earlier one showed.
        EXPECT_EQ(m_runner.window,
                  (std::vector<wxString>{L"clear output", L"show output", L"close grids", L"repaint"}));
    }
    EXPECT_EQ(Makro(L".ErrorCode"), L"0");
    m_runner.outputWindow = false;
    m_runner.window.clear();
    m_runner.Execute(L"", false);
    EXPECT_EQ(m_runner.window, (std::vector<wxString>{L"clear output", L"close grids", L"repaint"}));
}

TEST_F(ScriptRun, SuccessfulRunShowsItsTimeInPaneFourAndTheMakros)
{
    const std::vector<wxString> lines = Run(L"MESSAGE eins");
    EXPECT_EQ(m_result, 1);
    // The lines below are addressed from the end, which needs at least this many of them.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_TRUE(lines[lines.size() - 2].StartsWith(L"64 Ausführung erfolgreich beendet ("));
    // The same duration appears in the report, in the macro and through GetLastRunTime, so it has
    // to be measured once and then used three times.
    EXPECT_EQ(lines.back(),
              wxString::Format(L"64 Die Anweisung(en) wurde(n) in %d msecs. erfolgreich ausgeführt.",
                               int(m_runner.GetLastRunTime())));
    EXPECT_EQ(Makro(L".RunningTime"), wxString::Format(L"%u", m_runner.GetLastRunTime()));
    EXPECT_TRUE(m_runner.Status().EndsWith(L"s (5)")) << m_runner.Status();
    EXPECT_EQ(m_runner.window.front(), L"clear output");
    EXPECT_TRUE(std::find(m_runner.window.begin(), m_runner.window.end(), L"status Bitte warten... (4)") !=
                m_runner.window.end());
    // The cursor goes back before the final repaint, and nothing follows the two. Other tests look
    // for the repaint as the last entry after a failed run too.
    EXPECT_EQ(m_runner.window[m_runner.window.size() - 2], L"wait off");
    EXPECT_EQ(m_runner.window.back(), L"repaint");

    // Only checking leaves the running time at 0.
    Run(L"MESSAGE eins", true);
    // The earlier run left its own time behind, so the zero must be written by the run that only
    // checks.
    EXPECT_EQ(Makro(L".RunningTime"), L"0");
    EXPECT_EQ(m_runner.GetLastRunTime(), 0u);
}

TEST_F(ScriptRun, InformationModeDecidesWhichPassTellsAboutSql)
{
    const wxString skipped = L"64 Prüfung wird übersprungen.";
    const wxString counted = L"64 Es waren 1 Zeilen von der Datenbank-Operation betroffen.";
    // Each script sets the mode in its first line, which takes effect in both passes. The check
    // pass tells that it skips SQL and the run pass tells the count, so the two lines show
    // separately which pass is allowed to speak.
    std::vector<wxString> lines = Run(L"EXTENDED INFORMATION OFF;\nSELECT 1");
    EXPECT_FALSE(HasStart(lines, skipped));
    EXPECT_FALSE(Has(lines, counted));
    lines = Run(L"EXTENDED INFORMATION ON_EXECUTION;\nSELECT 1");
    EXPECT_FALSE(HasStart(lines, skipped));
    EXPECT_TRUE(Has(lines, counted));
    lines = Run(L"EXTENDED INFORMATION ON_CHECK;\nSELECT 1");
    EXPECT_TRUE(HasStart(lines, skipped));
    EXPECT_FALSE(Has(lines, counted));
    // An unknown mode is ON again, and an error without a text of its own.
    lines = Run(L"EXTENDED INFORMATION LAUT;\nSELECT 1");
    EXPECT_EQ(m_result, 0);
    // The unknown word leaves the mode at ON and gives an error without a text. The check pass
    // therefore ends the script, and its closing line is the last one.
    EXPECT_EQ(m_runner.GetInformationMode(), CQVXSLExecuter::INFO_ON);
    EXPECT_EQ(lines.back(), L"64 Prüfung abgebrochen.");
}

TEST_F(ScriptRun, JumpsAndLabels)
{
    // In the second row QvxRunde goes from 0 to 1, "1 LT 2" holds and the script jumps back; then
    // it is 2, "2 LT 2" is false, and the run ends there with success. The row with "GOTO 1" must
    // already fail in the check pass, so the line that announces the run is absent. A label
    // defined twice is only a warning, and "X" and "x" are different labels.
    const struct
    {
        const wchar_t* script;
        int result;
        const wchar_t* present;
        const wchar_t* absent;
    } cases[] = {
        {L"GOTO vorn;\nMESSAGE weg;\nLABEL vorn;\nMESSAGE da", 1, L"64 da", L"64 weg"},
        {L"LABEL oben;\nADD 1 TO QvxRunde;\nCHECK $(QvxRunde) LT 2;\nGOTO oben", 1,
         L"64 CHECK-Anweisung war nicht erfolgreich.", L""},
        {L"GOTO 3;\nMESSAGE weg;\nMESSAGE da", 1, L"64 Springe zu Zeile 3.", L"64 weg"},
        {L"MESSAGE a;\nGOTO 1", 0, L"16 GOTO: Springen zu Zeile 1 nicht möglich.",
         L"64 Starte Ausführung des Skripts..."},
        {L"GOTO 99", 0, L"16 GOTO: Springen zu Zeile 99 nicht möglich.", L""},
        {L"GOTO nirgends", 0, L"16 GOTO: Springen zu Label 'nirgends' nicht möglich.", L""},
        {L"LABEL x;\nMESSAGE da;\nLABEL x", 1, L"48 Das Label 'x' ist bereits definiert (Vgl. Z. 1).", L""},
        {L"LABEL X;\nGOTO x", 0, L"16 GOTO: Springen zu Label 'x' nicht möglich.", L""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(wxString(c.script).utf8_string());
        // Declared anew for each row, so the counting loop starts from 0.
        qvxtest::MakroScope makros{{L"QvxRunde", L"0"}};
        const std::vector<wxString> lines = Run(c.script);
        EXPECT_EQ(m_result, c.result);
        EXPECT_TRUE(Has(lines, c.present));
        if (*c.absent)
        {
            EXPECT_FALSE(Has(lines, c.absent));
        }
    }
}

TEST_F(ScriptRun, CheckGotoLoopCountsWithAdd)
{
    qvxtest::MakroScope makros{{L"N", L"0"}};
    // The GOTO behind a CHECK is taken when the comparison is false. N grows from 0 by 1 per
    // round; with 1 to 4 "GE 5" fails and the script goes back to the label, with 5 it holds and
    // MESSAGE is reached.
    const std::vector<wxString> lines =
        Run(L"LABEL oben;\nADD 1 TO N;\nCHECK $(N) GE 5 GOTO oben;\nMESSAGE fertig");
    EXPECT_EQ(m_result, 1);
    EXPECT_EQ(Makro(L"N"), L"5");
    EXPECT_TRUE(Has(lines, L"64 fertig"));
}

TEST_F(ScriptRun, ExitAndFalseCheckEndTheRunSuccessfully)
{
    // EXIT and a false comparison both end the script early, and both count as a success: the
    // closing line is the one for a good run although the last MESSAGE is never shown.
    for (const wchar_t* script : {L"MESSAGE a;\nEXIT;\nMESSAGE b", L"MESSAGE a;\nCHECK 1 = 2;\nMESSAGE b"})
    {
        SCOPED_TRACE(wxString(script).utf8_string());
        const std::vector<wxString> lines = Run(script);
        EXPECT_EQ(m_result, 1);
        EXPECT_TRUE(Has(lines, L"64 a"));
        EXPECT_FALSE(Has(lines, L"64 b"));
        EXPECT_TRUE(lines[lines.size() - 2].StartsWith(L"64 Ausführung erfolgreich beendet ("));
    }
    EXPECT_TRUE(Has(Run(L"EXIT"), L"64 EXIT: Die Skript-Ausführung wird beendet."));
    EXPECT_TRUE(Has(Run(L"CHECK 1 = 2"), L"64 CHECK-Anweisung war nicht erfolgreich."));
    EXPECT_FALSE(Has(Run(L"CHECK 0"), L"64 Ausführung erfolgreich beendet"));
    // This belongs to "CHECK 0", the last of the three runs above. A plain value that is false is
    // an error with result 0, unlike a false comparison, which the interpreter answers with 10.
    EXPECT_EQ(m_result, 0);
}

TEST_F(ScriptRun, MessageTypesReachTheWindowAndTheMainWindow)
{
    const struct
    {
        const wchar_t* script;
        int result;
        const wchar_t* window;
        const wchar_t* main; // "" when nothing goes there
    } cases[] = {
        {L"MESSAGE e1 TYPE e", 0, L"16 e1", L"16 e1"},
        {L"MESSAGE i1 TYPE I", 1, L"64 i1", L"64 i1"},
        {L"MESSAGE i2", 1, L"64 i2", L"64 i2"},
        {L"MESSAGE w1 TYPE W", 1, L"48 w1", L"48 w1"},
        {L"MESSAGE l1 TYPE l", 1, L"64 l1", L""},
        {L"MESSAGE q1 TYPE Q", 1, L"48 MESSAGE: Unbekannter MESSAGE-Type 'Q'.", L""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(wxString(c.script).utf8_string());
        // The main window's sink is separate from the runner's, and Run does not empty it, so this
        // has to happen for each row.
        m_main.received.clear();
        const std::vector<wxString> lines = Run(c.script);
        EXPECT_EQ(m_result, c.result);
        EXPECT_TRUE(Has(lines, c.window));
        // Type L is meant for the output pane alone, and an unknown type gives a warning there;
        // neither may reach the main window.
        if (!*c.main)
        {
            EXPECT_TRUE(m_main.received.empty());
            continue;
        }
        ASSERT_EQ(m_main.received.size(), 1u);
        // The same text and type arrive in both places, but the copy for the main window also
        // names the data source and asks for a dialog.
        EXPECT_EQ(m_main.Lines()[0], c.main);
        EXPECT_EQ(m_main.received[0].m_strSource, Dsn(Backend::Sqlite).GetAsString());
        EXPECT_TRUE(m_main.received[0].m_bShowDialog);
    }
    EXPECT_EQ(Makro(L".ErrorText"), L"(EMPTY)");

    // The source is named only while it is connected. MESSAGE itself needs no connection and still
    // works.
    m_runner.documentDsn = CVDSN(L"NichtVerbunden", CVDSN::DSN_USER);
    m_main.received.clear();
    Run(L"MESSAGE x TYPE I");
    ASSERT_EQ(m_main.received.size(), 1u);
    EXPECT_EQ(m_main.received[0].m_strSource, L"< ohne Verbindung >");
}

TEST_F(ScriptRun, OutputSettingOffSendsOnlyToTheMainWindowButKeepsTheLastMessage)
{
    m_runner.outputWindow = false;
    m_main.received.clear();
    const std::vector<wxString> lines = Run(L"MESSAGE letzte TYPE L");
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(m_main.received.empty());
    // The closing sentence is stored as the last message even when the pane is switched off and
    // nothing is reported, and it replaces the text of the MESSAGE before it.
    EXPECT_TRUE(Makro(L".LastMessage").StartsWith(L"Die Anweisung(en) wurde(n) in "));
}

TEST_F(ScriptRun, GridViewChangesOnlyTheCurrentRun)
{
    m_runner.tabularView = true;
    m_runner.rowLimit = 100;
    // The last line is accepted but changes nothing: the limit stays at 7 instead of becoming -3,
    // and the result is still 1.
    Run(L"GRIDVIEW OFF;\nGRIDVIEW MAXROWS 7;\nGRIDVIEW MAXROWS -3");
    EXPECT_EQ(m_result, 1);
    EXPECT_FALSE(m_runner.IsTabularView());
    EXPECT_EQ(m_runner.GetGridRowLimit(), 7);
    // The next run takes the settings afresh, so the values of the script before are gone: the
    // grid is back and the limit is 100 again.
    Run(L"MESSAGE x");
    EXPECT_TRUE(m_runner.IsTabularView());
    EXPECT_EQ(m_runner.GetGridRowLimit(), 100);
}

TEST_F(ScriptRun, BatchTimerRunsTheScriptUntilItsLimit)
{
    // The limit counts runs, the first one included: 2 are left after it, 1 after the first tick,
    // and the second tick is the last. The script contains its own BATCHMODE line, which is
    // carried out on each run and must not set the counter back to 3.
    const wxString script = L"BATCHMODE TIMER 1 LIMIT 3;\nMESSAGE lauf;\nEXIT;\nMESSAGE nach";
    const wxString stillBatch = L"64 EXIT: Die Skript-Ausführung befindet sich noch im Batch-Modus.";
    std::vector<wxString> lines = Run(script);
    EXPECT_TRUE(Has(lines, L"64 BATCHMODE: Batch-Modus aktiviert. "));
    EXPECT_TRUE(Has(lines, stillBatch));
    EXPECT_TRUE(Has(lines, L"64 nach"));
    // One minute in milliseconds. The recorded runner starts no real timer and only keeps the
    // interval.
    EXPECT_EQ(m_runner.batchInterval, 60000);
    EXPECT_EQ(m_runner.GetBatchCounter(), 2);
    EXPECT_TRUE(CSQLScriptRunner::IsBatchMode());

    // The test calls the tick itself, so no time has to pass.
    m_runner.OnTimer(CSQLScriptRunner::TIMER_BATCHMODE);
    lines = m_runner.TakeReports();
    EXPECT_TRUE(Has(lines, stillBatch));
    EXPECT_EQ(m_runner.GetBatchCounter(), 1);

    m_runner.OnTimer(CSQLScriptRunner::TIMER_BATCHMODE);
    lines = m_runner.TakeReports();
    // On the last run EXIT works as it does outside batch mode: the script stops there, "nach" is
    // missing, the timer is stopped and the mode ends.
    EXPECT_TRUE(Has(lines, L"64 EXIT: Die Skript-Ausführung wird beendet."));
    EXPECT_FALSE(Has(lines, L"64 nach"));
    EXPECT_TRUE(Has(lines, L"64 Batch-Modus beendet."));
    EXPECT_EQ(m_runner.batchInterval, 0);
    EXPECT_FALSE(CSQLScriptRunner::IsBatchMode());

    // Another timer's tick is not the batch timer's.
    m_runner.OnTimer(1808);
    EXPECT_TRUE(m_runner.TakeReports().empty());
}

TEST_F(ScriptRun, BatchModeOnLastsOneRun)
{
    // ON stands for an interval of one minute and a single run, which is this one, so the mode is
    // over and the timer stopped when the script ends.
    const std::vector<wxString> lines = Run(L"BATCHMODE ON;\nMESSAGE x");
    EXPECT_TRUE(Has(lines, L"64 Batch-Modus beendet."));
    EXPECT_FALSE(CSQLScriptRunner::IsBatchMode());
    EXPECT_EQ(m_runner.batchInterval, 0);

    // Without a limit it lasts until BATCHMODE OFF; the interval is one a timer accepts.
    Run(L"BATCHMODE TIMER 0;\nMESSAGE x");
    EXPECT_TRUE(CSQLScriptRunner::IsBatchMode());
    // An interval of 0 is raised to 10 milliseconds. The counter stays at -1 after the run, since
    // a mode without a limit is not counted down.
    EXPECT_EQ(m_runner.batchInterval, 10);
    EXPECT_EQ(m_runner.GetBatchCounter(), -1);
    EXPECT_TRUE(Has(Run(L"BATCHMODE OFF"), L"64 BATCHMODE: Batch-Modus deaktiviert. "));
    EXPECT_FALSE(CSQLScriptRunner::IsBatchMode());
    EXPECT_EQ(m_runner.batchInterval, 0);
}

TEST_F(ScriptRun, EscapeStopsAnEndlessLoopAndASleep)
{
    // The loop never ends by itself, and the SLEEP would last a minute, so both scripts depend on
    // the key being asked for while they work.
    for (const wchar_t* script : {L"LABEL a;\nMESSAGE x;\nGOTO a", L"SLEEP 60000"})
    {
        SCOPED_TRACE(wxString(script).utf8_string());
        // The key comes after fifty polls, so the script is well under way. It stays down, so
        // after the answer No the question comes a second time.
        EscapeAfter escape(50);
        bool ranDuringBox = false;
        BusyMessageBox person(
            [&]
            {
                // A batch tick that arrives during the question starts nothing.
                const size_t before = m_runner.sink.received.size();
                m_runner.OnTimer(CSQLScriptRunner::TIMER_BATCHMODE);
                // The callback runs once for each question; the old value is kept so that the
                // second call cannot hide what the first one found.
                ranDuringBox = m_runner.sink.received.size() != before || ranDuringBox;
                // A second run asked for while the first is still going must be refused with 0 and
                // may not disturb the first one, which goes on after the answer No.
                EXPECT_EQ(m_runner.Execute(L"MESSAGE y", false), 0);
            },
            {wxNO, wxYES});
        const std::vector<wxString> lines = Run(script);
        EXPECT_FALSE(ranDuringBox);
        EXPECT_EQ(m_result, 0);
        // No lets the script continue, Yes stops it, so exactly two questions are expected. More
        // would mean that the answer Yes was not obeyed.
        ASSERT_EQ(person.texts.size(), 2u);
        EXPECT_EQ(person.texts[0], L"Möchten Sie die laufende Skript-Ausführung abbrechen?");
        EXPECT_TRUE(Has(lines, L"16 Die Skript-Ausführung wurde vom Benutzer abgebrochen."));
        EXPECT_EQ(lines.back(), L"64 Ausführung abgebrochen.");
        EXPECT_EQ(m_runner.Status(), L"Fehler (6)");
    }
}

TEST_F(ScriptRun, ThrowingObserverEndsTheRunAndTheNextRunWorks)
{
    struct Throwing : CVRecordsetObserver
    {
        // Sees each command line before the runner treats it itself. Three made-up words throw a
        // different kind of exception each, and other lines are left to the runner, so MESSAGE
        // works as usual.
        RSRCmdResult OnRSRCmd(CVRecordsetReader*, platform::OdbcConnection*, const wchar_t* line) override
        {
            if (wxString(line) == L"BOOM")
                throw std::runtime_error("kaputt");
            if (wxString(line) == L"NOMEM")
                throw std::bad_alloc();
            if (wxString(line) == L"DBFAIL")
                throw platform::OdbcError(SQL_ERROR, {}, L"erste Zeile\nzweite Zeile");
            return RSRCMD_NOT_MINE;
        }
    } observer;
    m_runner.AddObserver(&observer);
    std::vector<wxString> lines = Run(L"MESSAGE a;\nBOOM");
    EXPECT_EQ(m_result, 0);
    EXPECT_EQ(lines.back(), L"16 Interner Fehler: kaputt");
    EXPECT_EQ(m_runner.Status(), L"Fehler (6)");
    // The exception must not leave the runner marked as running, because then the next Execute
    // would be refused.
    EXPECT_FALSE(m_runner.IsRunning());

    lines = Run(L"MESSAGE b");
    EXPECT_EQ(m_result, 1);
    EXPECT_TRUE(Has(lines, L"64 b"));

    // A database exception gives its text on one line, without the line reference.
    Run(L"DBFAIL");
    EXPECT_EQ(m_result, 0);
    ASSERT_FALSE(m_reports.empty());
    // The line break in the exception's text becomes a blank, so the report stays on one line.
    EXPECT_EQ(m_reports.back().m_strText, L"erste Zeile zweite Zeile");
    EXPECT_EQ(m_reports.back().m_strDetail, L"");
    EXPECT_EQ(m_runner.Status(), L"Fehler (6)");

    // Running out of memory is told in a message box and not in a report, so an answer has to be
    // ready. The window is still repainted at the end.
    qvxtest::MessageBoxAnswers person({wxOK});
    Run(L"NOMEM");
    EXPECT_EQ(m_result, 0);
    EXPECT_EQ(person.texts, std::vector<wxString>{L"Nicht genügend Arbeitsspeicher."});
    EXPECT_EQ(m_runner.Status(), L"Fehler (6)");
    EXPECT_EQ(m_runner.window.back(), L"repaint");
    m_runner.RemoveObserver(&observer);
}

// A plug-in's observer gets, with each command line, the connection of the data source of the
// run's last SQL statement while that is open, and none once a statement closed it.
TEST_F(ScriptRun, ObserversGetNoConnectionOnceAStatementClosedIt)
{
    const wxString plugin = QVX_CONNECTION_PLUGIN;
    CVPluginKernel kernel;
    // Nothing below makes sense without the plug-in, so a failed load ends the test here. The
    // kernel must outlive the observer that its plug-in creates.
    ASSERT_EQ(kernel.LoadPlugin(plugin.wc_str(), true), 1);
    CVRecordsetObserver* observer = qvxtest::PluginAt(kernel, plugin)->CreateObserver();
    ASSERT_NE(observer, nullptr);
    m_runner.AddObserver(observer);
    std::vector<std::string>& events = qvxtest::pluginprobe::Events();
    events.clear();
    // In the run pass the first DBMSNAME comes before any SQL and gets no connection. After the
    // SELECT it gets SQLite, after DISCONNECT twice none. CONNECT opens the same source again,
    // which is still that of the last SQL statement, so SQLite is back until the last DISCONNECT.
    const std::vector<wxString> lines = Run(L"DBMSNAME;\n"
                                            L"SELECT 1;\n"
                                            L"DBMSNAME;\n"
                                            L"DISCONNECT;\n"
                                            L"DBMSNAME;\n"
                                            L"DBMSNAME;\n"
                                            L"CONNECT USER_DSN QvxSQLite;\n"
                                            L"DBMSNAME;\n"
                                            L"DISCONNECT USER_DSN QvxSQLite;\n"
                                            L"DBMSNAME");
    // Taken out of the runner first, then deleted through its own method, while the plug-in that
    // made it is still loaded.
    m_runner.RemoveObserver(observer);
    observer->Delete();
    EXPECT_EQ(m_result, 1) << lines.back();
    // The check pass runs no SQL, so it hands none with any of the six lines.
    std::vector<std::string> expected(6, "dbms none");
    expected.insert(expected.end(),
                    {"dbms none", "dbms SQLite", "dbms none", "dbms none", "dbms SQLite", "dbms none"});
    EXPECT_EQ(events, expected);
}

TEST_F(ScriptRun, ExitShutdownQueuesTheCloseOfTheMainWindow)
{
    wxWindow* frame = m_app->GetTopWindow();
    ASSERT_NE(frame, nullptr);
    int closes = 0;
    // The veto keeps the application's window open for the tests that follow, and the counter
    // shows that the close request did arrive.
    const auto veto = [&](wxCloseEvent& event)
    {
        ++closes;
        event.Veto();
    };
    frame->Bind(wxEVT_CLOSE_WINDOW, veto);
    Run(L"EXIT SHUTDOWN;\nMESSAGE nie");
    EXPECT_EQ(m_result, 1);
    EXPECT_TRUE(m_app->m_bScriptExit);
    // The script has ended but the window was not asked yet: the close is only queued, so the
    // runner can finish its run before the window goes away. Handling the pending events then
    // brings exactly one request.
    EXPECT_EQ(closes, 0);
    m_app->ProcessPendingEvents();
    EXPECT_EQ(closes, 1);
    // The handler refers to local variables and must be gone before they are. The flag is put back
    // because the application is used further.
    frame->Unbind(wxEVT_CLOSE_WINDOW, veto);
    m_app->m_bScriptExit = false;
}

TEST_F(ScriptRun, ScriptFilesAreClosedAfterAFailedRun)
{
    const std::string path = (qvxtest::GetSandbox().root / "skript.txt").string();
    // The script fails with the file still open, since no CLOSE FILE is in it. The "\\n" reaches
    // the script as a backslash and an n; WRITE FILE turns that into a line break.
    Run(wxString::Format(L"OPEN FILE \"%s\";\nWRITE FILE \"%s\" \"Zeile\\n\";\nCHECK 0", path, path));
    EXPECT_EQ(m_result, 0);
    // The runner no longer knows the file, so the failed run has closed it, and the text is
    // complete on disk.
    EXPECT_EQ(m_runner.FindFile(wxString(path).wc_str()), nullptr);
    std::ifstream in(path);
    std::string content((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(content, "Zeile\n");

    // Data that cannot be stored is reported when the run closes the file.
    const std::vector<wxString> lines = Run(L"OPEN FILE /dev/full;\nWRITE FILE /dev/full verloren");
    EXPECT_EQ(m_result, 1);
    EXPECT_EQ(lines.back(), L"16 CLOSE FILE: Errorcode 13 (28).");
}

TEST_F(ScriptRun, ExtendedCheckTestsTheFirstWordOfSql)
{
    std::vector<wxString> lines = Run(L"EXTENDED CHECK ON;\nFROBNICATE everything");
    EXPECT_EQ(m_result, 0);
    EXPECT_TRUE(Has(lines, L"16 FROBNICATE: Unbekannte Anweisung."));
    // A line that begins with a brace is an ODBC escape, whose first word "{call" must not be held
    // against the keyword list.
    lines = Run(L"EXTENDED CHECK ON;\nSELECT 1;\n{call nothing}");
    EXPECT_FALSE(Has(lines, L"16 {call: Unbekannte Anweisung."));
    // A word missing from the ODBC list passes when the connection's driver names it a keyword.
    CVStringArray& odbcWords = AppServices::GetOptions().Editor.ODBCKeywords;
    // The list is a reference into the application's options, so the full copy is put back right
    // after the run and before the expectations.
    const CVStringArray allWords = odbcWords;
    odbcWords.Remove(L"CREATE");
    // Without the entry in the list, CREATE can pass only through the connected driver's own
    // keywords. The table is dropped in the same script.
    lines = Run(L"EXTENDED CHECK ON;\nCREATE TABLE IF NOT EXISTS qvx_run (a INTEGER);\nDROP TABLE qvx_run");
    odbcWords = allWords;
    EXPECT_EQ(m_result, 1) << lines.back();
    lines = Run(L"EXTENDED CHECK MAYBE");
    EXPECT_TRUE(Has(lines, L"16 EXTENDED CHECK: Parameter 'MAYBE' ist unzulässig."));

    // Without a connection there is no driver to ask about the word, so the unknown statement gets
    // a warning in place of the error.
    m_runner.documentDsn = CVDSN(L"NichtVerbunden", CVDSN::DSN_USER);
    lines = Run(L"EXTENDED CHECK ON;\nFROBNICATE everything");
    EXPECT_TRUE(Has(lines,
                    L"48 Warnung! Anweisung \"FROBNICATE\" kann nicht geprüft werden: Keine Verbindung zur "
                    L"Datenbank."));
}

class ScriptConnectPostgres : public ScriptRunBase
{
protected:
    void SetUp() override
    {
        QVX_REQUIRE_POSTGRES();
        ScriptRunBase::SetUp();
        // The same table exists in both databases, so an INSERT that goes to the wrong one
        // succeeds and shows up in the sums instead of as an error.
        for (const Backend backend : {Backend::Sqlite, Backend::Postgres})
        {
            BareConnection bare(backend);
            bare.Execute(L"DROP TABLE IF EXISTS qvx_where");
            bare.Execute(L"CREATE TABLE qvx_where (a INTEGER)");
        }
        // CONNECT uses the saved parameters; connect once to save them, then start unconnected.
        ConnectTo(Backend::Postgres);
        m_app->Disconnect(Dsn(Backend::Postgres), false);
    }
    void TearDown() override
    {
        ScriptRunBase::TearDown();
        // Also runs after a skipped SetUp, when there is no server to connect to.
        if (qvxtest::GetSandbox().hasPostgres)
            BareConnection(Backend::Postgres).Execute(L"DROP TABLE IF EXISTS qvx_where");
    }
};

TEST_F(ScriptConnectPostgres, ConnectSwitchesEachStatementToItsDatabase)
{
    // The document starts without a data source, so the INSERT statements can reach a database
    // only through CONNECT.
    m_runner.documentDsn = CVDSN();
    const std::vector<wxString> lines = Run(L"CONNECT USER_DSN QvxSQLite;\n"
                                            L"INSERT INTO qvx_where (a) VALUES (1);\n"
                                            L"CONNECT USER_DSN QvxPostgres;\n"
                                            L"INSERT INTO qvx_where (a) VALUES (2);\n"
                                            L"INSERT INTO qvx_where (a) VALUES (3)");
    EXPECT_EQ(m_result, 1);
    EXPECT_TRUE(Has(lines, L"64 Stelle Verbindung mit Datenquelle 'QvxPostgres' her..."));
    EXPECT_TRUE(Has(lines, L"64 Datenquelle 'QvxPostgres' ausgewählt."));
    // The first INSERT went to SQLite, the other two to PostgreSQL: 1 against 2 + 3 = 5.
    EXPECT_EQ(BareConnection(Backend::Sqlite).Value(L"SELECT SUM(a) FROM qvx_where"), L"1");
    EXPECT_EQ(BareConnection(Backend::Postgres).Value(L"SELECT SUM(a) FROM qvx_where"), L"5");
    // The document follows the last CONNECT, which is why the plain DISCONNECT below closes
    // PostgreSQL while SQLite has to be named.
    EXPECT_EQ(m_runner.documentDsn, Dsn(Backend::Postgres));

    const std::vector<wxString> after = Run(L"DISCONNECT;\nDISCONNECT USER_DSN QvxSQLite");
    EXPECT_TRUE(Has(after, L"64 Es besteht keine Verbindung zur Datenquelle 'QvxPostgres' (mehr)."));
    EXPECT_FALSE(m_app->m_Connections.IsConnected(Dsn(Backend::Postgres)));
    EXPECT_FALSE(m_app->m_Connections.IsConnected(Dsn(Backend::Sqlite)));
}

// The PostgreSQL driver tells no row count for DROP TABLE.
TEST_F(ScriptConnectPostgres, UnknownRowCountLeavesTheTotalAlone)
{
    ConnectTo(Backend::Postgres);
    m_runner.documentDsn = Dsn(Backend::Postgres);
    const std::vector<wxString> lines = Run(L"INSERT INTO qvx_where (a) VALUES (1);\n"
                                            L"CREATE TABLE qvx_gone (a INTEGER);\n"
                                            L"DROP TABLE qvx_gone");
    EXPECT_EQ(m_result, 1);
    EXPECT_TRUE(Has(lines,
                    L"64 Die Datenbank-Operation wurde erfolgreich ausgeführt. Die Anzahl der betroffenen "
                    L"Zeilen wurde nicht ermittelt."));
    // The -1 for an unknown count belongs to the last statement alone. Added to the total it would
    // give 0 where the INSERT's 1 is expected.
    EXPECT_EQ(Makro(L".AffectedRows"), L"-1");
    EXPECT_EQ(Makro(L".AffectedRowsTotal"), L"1");
    EXPECT_TRUE(Has(lines, L"64 Es waren 1 Zeilen von den Datenbank-Operationen betroffen."));
}

// Statements that change data and return rows run once: the rows read are those of their one run,
// and the data changed once. A data-changing WITH is refused by the driver on a source that streams
// through a cursor (as new PostgreSQL sources and this one do), and then changes nothing either.
TEST_F(ScriptConnectPostgres, StatementsThatChangeDataAndReturnRowsRunOnce)
{
    ConnectTo(Backend::Postgres);
    m_runner.documentDsn = Dsn(Backend::Postgres);
    BareConnection bare(Backend::Postgres);
    // The smallest value is looked up as the statement runs, so a second run would show: DELETE
    // would also take the 2, and the INSERT would leave two rows with 9. Run once, the table goes
    // from 1, 2, 3 to 2, 3, 9.
    bare.Execute(L"INSERT INTO qvx_where (a) VALUES (1), (2), (3)");
    ResultSets results;
    m_runner.AddObserver(&results);
    std::vector<wxString> lines =
        Run(L"DELETE FROM qvx_where WHERE a = (SELECT MIN(a) FROM qvx_where) RETURNING a;\n"
            L"INSERT INTO qvx_where (a) VALUES (9) RETURNING a * 2");
    EXPECT_EQ(m_result, 1) << lines.back();
    // 18 is computed from the inserted 9, so the rows read are what RETURNING produced and not a
    // later look at the table.
    EXPECT_EQ(results.read, (std::vector<wxString>{L"1 x 1: 1, 1", L"1 x 1: 18, 1"}));
    EXPECT_EQ(bare.Value(L"SELECT string_agg(a::text, ',' ORDER BY a) FROM qvx_where"), L"2,3,9");

    results.read.clear();
    lines = Run(L"WITH d AS (DELETE FROM qvx_where WHERE a = (SELECT MIN(a) FROM qvx_where) RETURNING a)\n"
                L"SELECT a FROM d");
    m_runner.RemoveObserver(&results);
    EXPECT_EQ(m_result, 0);
    EXPECT_TRUE(HasStart(lines, L"16 SQL-State 0A000: ")) << lines.back();
    EXPECT_TRUE(results.read.empty());
    // The refused statement would have deleted the 2, the smallest value now. The list is the same
    // as before, so no part of it was carried out.
    EXPECT_EQ(bare.Value(L"SELECT string_agg(a::text, ',' ORDER BY a) FROM qvx_where"), L"2,3,9");
}

// Any statement but one that only reads may change the catalog, also one that returns rows: a
// procedure or a function that creates a table, or EXPLAIN ANALYZE of a CREATE TABLE; and so does a
// SELECT … INTO. The schema browser shows the new table once the statement ran.
TEST_F(ScriptConnectPostgres, StatementsThatReturnRowsStillRefreshTheCatalog)
{
    ConnectTo(Backend::Postgres);
    m_runner.documentDsn = Dsn(Backend::Postgres);
    // These names are not among those OwnTables rewrites, so they get the process number here.
    auto own = [](const wchar_t* name) { return wxString::Format(L"%s_%d", name, int(getpid())); };
    const wxString procedure = own(L"qvx_mk"), function = own(L"qvx_mkfn");
    // The procedure and the function created below use cases[0].table and cases[1].table, so the
    // first two rows must keep their places. The last row expects no result set: a WITH that fills
    // a table returns no rows, whereas a SELECT INTO is read as a SELECT and ends with an empty
    // set.
    const struct
    {
        wxString sql;
        wxString table;
        // A SELECT is read whether it returns rows or not.
        size_t resultSets = 1;
    } cases[] = {
        {L"CALL " + procedure + L"(0)", own(L"qvx_bycall")},
        {L"{ CALL " + function + L"() }", own(L"qvx_byfunction")},
        {L"EXPLAIN ANALYZE CREATE TABLE " + own(L"qvx_byexplain") + L" AS SELECT 1 AS a",
         own(L"qvx_byexplain")},
        {L"SELECT a INTO " + own(L"qvx_byselect") + L" FROM (SELECT 1 AS a) s", own(L"qvx_byselect")},
        {L"WITH s AS (SELECT 1 AS a) SELECT a INTO " + own(L"qvx_bywith") + L" FROM s", own(L"qvx_bywith"),
         0},
    };
    BareConnection bare(Backend::Postgres);
    auto dropAll = [&]
    {
        for (const auto& c : cases)
            bare.Execute(L"DROP TABLE IF EXISTS " + c.table);
    };
    // Once before, so that each table is really new to the browser, and once more at the end.
    dropAll();
    bare.Execute(L"CREATE OR REPLACE PROCEDURE " + procedure +
                 L"(INOUT n integer) LANGUAGE plpgsql AS $$ BEGIN CREATE TABLE " + cases[0].table +
                 L" (a integer); n := 1; END $$");
    bare.Execute(L"CREATE OR REPLACE FUNCTION " + function +
                 L"() RETURNS integer LANGUAGE plpgsql AS $$ BEGIN CREATE TABLE " + cases[1].table +
                 L" (a integer); RETURN 1; END $$");

    // The real window that the fixture remembered; the platform's main window is the sink at this
    // time.
    auto* frame = dynamic_cast<CMainFrame*>(m_mainWindow);
    ASSERT_NE(frame, nullptr);
    auto* browser = dynamic_cast<CSchemaBrowserBar*>(frame->GetSchemaBrowserBar());
    ASSERT_NE(browser, nullptr);
    // Looks in the tree itself, below the data source's folder of tables. A missing source or
    // folder leaves the loop without an item, which counts as not shown. Objects of another type
    // give a null pointer from the cast and are passed over.
    auto shown = [&](const wxString& table)
    {
        CVTreeCtrl& tree = *browser->GetTree();
        const wxTreeItemId dsnItem = browser->FindDSNItem(Dsn(Backend::Postgres));
        const wxTreeItemId folder =
            dsnItem.IsOk() ? tree.GetChildItemByName(dsnItem, L"TABLE") : wxTreeItemId();
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = folder.IsOk() ? tree.GetFirstChild(folder, cookie) : wxTreeItemId();
             item.IsOk(); item = tree.GetNextChild(folder, cookie))
            if (const auto* row = dynamic_cast<const CVODBCObject*>(tree.GetObject(item));
                row && row->m_strName == table)
                return true;
        return false;
    };

    ResultSets results;
    m_runner.AddObserver(&results);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.sql.utf8_string());
        results.read.clear();
        // The table must be missing before, since otherwise finding it afterwards would say
        // nothing about this run.
        ASSERT_FALSE(shown(c.table));
        const std::vector<wxString> lines = Run(c.sql);
        EXPECT_EQ(m_result, 1) << lines.back();
        EXPECT_EQ(results.read.size(), c.resultSets) << "the statement's rows are read";
        EXPECT_TRUE(shown(c.table));
    }
    m_runner.RemoveObserver(&results);
    // The tables go first and then the routines that made them. The observer is already out of the
    // runner, as it is a local object.
    dropAll();
    bare.Execute(L"DROP PROCEDURE " + procedure);
    bare.Execute(L"DROP FUNCTION " + function);
}

// A statement that returns rows has run whole before they are read: cancelling the reading leaves
// its changes, the report says so, and "$(.AffectedRows)" holds what the statement changed, not the
// rows read before the cancel.
TEST_F(ScriptConnectPostgres, CancellingTheRowsOfAChangeReportsWhatTheStatementDid)
{
    ConnectTo(Backend::Postgres);
    m_runner.documentDsn = Dsn(Backend::Postgres);
    // Escape is down at once and the answer is Yes, so the reading stops after a few rows while
    // 5000 have been inserted.
    EscapeAfter escape(0);
    qvxtest::MessageBoxAnswers person({wxYES});
    const std::vector<wxString> lines =
        Run(L"INSERT INTO qvx_where (a) SELECT g FROM generate_series(1, 5000) g RETURNING a");
    EXPECT_EQ(m_result, 1) << lines.back();
    ASSERT_FALSE(person.texts.empty());
    EXPECT_EQ(person.texts.front(), L"Möchten Sie die laufende Abfrage abbrechen?");
    EXPECT_EQ(BareConnection(Backend::Postgres).Value(L"SELECT COUNT(*) FROM qvx_where"), L"5000");
    EXPECT_TRUE(Has(lines, L"64 Das Lesen der Zeilen wurde vom Benutzer abgebrochen. Die Anweisung wurde "
                           L"ausgeführt, ihre Änderungen bleiben bestehen."));
    EXPECT_FALSE(Has(lines, L"64 Die Abfrage wurde vom Benutzer abgebrochen."));
    // The driver's count of the change and not the rows read before the cancel, so a script that
    // goes on works with what is really in the table.
    EXPECT_EQ(Makro(L".AffectedRows"), L"5000");
    EXPECT_TRUE(Has(lines, L"64 Es waren 5000 Zeilen von der Datenbank-Operation betroffen."));
}

TEST_F(ScriptConnectPostgres, KilledBackendIsReportedAndDisconnectConnectReconnects)
{
    ConnectTo(Backend::Postgres);
    m_runner.documentDsn = Dsn(Backend::Postgres);
    // Terminates the window's backend right after the first result set was read.
    struct Killer : CVRecordsetObserver
    {
        wxString pid;
        bool killed = false;
        int OnRSRNewCellData(CVRecordsetReader*, int, int, const wchar_t* text) override
        {
            // The first cell that arrives is the server process number that the script's first
            // SELECT asks for. Cells of later result sets are ignored.
            if (pid.empty() && text)
                pid = text;
            return 1;
        }
        int OnRSREnd(CVRecordsetReader*, int) override
        {
            // Kills once only. The observer stays in the runner for the later runs, where the new
            // connection after CONNECT must survive its own result sets.
            if (!killed && !pid.empty())
            {
                // Sent over a separate connection, after the first result set has been read. The
                // window's next statement then meets a connection that the server has dropped.
                BareConnection(Backend::Postgres).Value(L"SELECT pg_terminate_backend(" + pid + L")");
                killed = true;
            }
            return 1;
        }
    } killer;
    m_runner.AddObserver(&killer);
    std::vector<wxString> lines = Run(L"SELECT pg_backend_pid();\nSELECT 1;\nMESSAGE nie");
    ASSERT_TRUE(killer.killed);
    EXPECT_EQ(m_result, 0);
    EXPECT_FALSE(Has(lines, L"64 nie"));
    EXPECT_EQ(lines.back(), L"64 Ausführung abgebrochen.");
    const auto error =
        std::find_if(lines.begin(), lines.end(), [](const wxString& l) { return l.StartsWith(L"16 "); });
    ASSERT_NE(error, lines.end());
    EXPECT_TRUE(error->StartsWith(L"16 Datenbank-Fehler: ")) << *error;
    // The fixed beginning has 21 characters, so more than 25 means that at least five characters
    // of the driver's own text follow it.
    EXPECT_GT(error->length(), 25u) << *error;

    // The runner does not connect again by itself: SQL keeps failing until the script closes the
    // dead connection and opens a new one, which the next run does.
    lines = Run(L"SELECT 1");
    EXPECT_EQ(m_result, 0);

    lines = Run(L"DISCONNECT;\nCONNECT USER_DSN QvxPostgres;\nSELECT 1");
    EXPECT_EQ(m_result, 1) << lines.back();
    m_runner.RemoveObserver(&killer);
}
} // namespace

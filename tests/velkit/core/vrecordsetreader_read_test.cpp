// Reading result sets through real drivers: the same bodies run over SQLite and PostgreSQL.

#include "readertesting.h"

#include "platform/odbctext.h"
#include "support/sandbox.h"
#include "velkit/core/vsql.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <memory>

using namespace readertest;
using Events = std::vector<std::string>;

namespace
{
enum class Backend
{
    Sqlite,
    Postgres
};

class Read : public testing::TestWithParam<Backend>
{
protected:
    void SetUp() override
    {
        if (GetParam() == Backend::Postgres)
            QVX_REQUIRE_POSTGRES();
        // Both drivers are told to fetch in steps, as a large read should (by default they hold the
        // whole result), so a failure can also arrive in the middle of the rows.
        const std::string text = GetParam() == Backend::Postgres
                                     ? qvxtest::PostgresConnectionText() + "UseDeclareFetch=1;Fetch=10;"
                                     : qvxtest::SqliteConnectionText() + "StepAPI=1;";
        m_connection = std::make_unique<platform::OdbcConnection>(m_environment);
        m_connection->Connect(text);
        m_reader.AddObserver(&m_observer);
        m_observer.events.clear();
    }

    void Execute(const wxString& sql)
    {
        platform::OdbcStatement statement(*m_connection);
        std::vector<SQLWCHAR> text = platform::ToSqlText(sql);
        platform::Check(SQLExecDirectW(statement.get(), text.data(), SQL_NTS), SQL_HANDLE_STMT,
                        statement.get(), "SQLExecDirect");
    }

    // A table of its own for each test: temporary tables live only in this test's connection.
    void MakeTable(const wxString& columns) { Execute(L"CREATE TEMPORARY TABLE r (" + columns + L")"); }

    int ReadAll(const wxString& sql, int& rows)
    {
        return m_reader.Read(m_connection.get(), sql.wc_str(), rows);
    }

    // A text literal with one character beyond the basic plane, in each dialect (the SQLite driver
    // cannot take such characters in statement texts).
    wxString Literal(const wxString& before, wchar_t wide, const wxString& after) const
    {
        const wchar_t* character = GetParam() == Backend::Postgres ? L"chr" : L"char";
        return wxString::Format(L"'%s' || %s(%d) || '%s'", before, character, int(wide), after);
    }

    // A series 1..count without a table, in each dialect.
    wxString Series(int count, const wxString& expression) const
    {
        if (GetParam() == Backend::Postgres)
            return wxString::Format(L"SELECT %s FROM generate_series(1, %d) AS c(x)", expression, count);
        return wxString::Format(
            L"WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %d) "
            L"SELECT %s FROM c",
            count, expression);
    }

    ErrorMakros m_makros;
    ReportSink m_target;
    platform::OdbcEnvironment m_environment;
    std::unique_ptr<platform::OdbcConnection> m_connection;
    TestReader m_reader{&m_target};
    RecordingObserver m_observer;
};

// Every row's cells, "<NULL>" for SQL NULL.
class RowCollector : public CVRecordsetObserver
{
public:
    int OnRSRNewRow(CVRecordsetReader*, int, const wchar_t*) override
    {
        rows.emplace_back();
        return 1;
    }
    int OnRSRNewCellData(CVRecordsetReader*, int, int, const wchar_t* text) override
    {
        rows.back().push_back(text ? text : L"<NULL>");
        return 1;
    }
    std::vector<std::vector<std::wstring>> rows;
};

std::string BackendName(const testing::TestParamInfo<Backend>& info)
{
    return info.param == Backend::Postgres ? "Postgres" : "Sqlite";
}
} // namespace

TEST_P(Read, EventsForNoRowsAndForRows)
{
    MakeTable(L"id INTEGER, name VARCHAR(20)");
    int rows = -1;
    ASSERT_EQ(ReadAll(L"SELECT id, name FROM r", rows), 1);
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(m_observer.events, (Events{"Begin", "Opened", "Count:2", "Col:0", "Col:1", "Closed", "End:1"}));
    ASSERT_EQ(m_observer.columns.size(), 2u);
    EXPECT_TRUE(m_observer.columns[0].name.IsSameAs(L"id", false));
    EXPECT_TRUE(m_observer.columns[1].name.IsSameAs(L"name", false));

    Execute(L"INSERT INTO r VALUES (1, 'eins')");
    Execute(L"INSERT INTO r VALUES (2, NULL)");
    Execute(L"INSERT INTO r VALUES (3, '')");
    m_observer.events.clear();
    ASSERT_EQ(ReadAll(L"SELECT id, name FROM r ORDER BY id", rows), 1);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(m_observer.events,
              (Events{"Begin", "Opened", "Count:2", "Col:0", "Col:1", "Row:0=0", "Cell:0:0=1",
                      "Cell:1:0=eins", "EndRow:0", "Row:1=1", "Cell:0:1=2", "Cell:1:1=NULL", "EndRow:1",
                      "Row:2=2", "Cell:0:2=3", "Cell:1:2=", "EndRow:2", "Closed", "End:1"}))
        << "NULL arrives as a null text, the empty text as an empty one";
    EXPECT_EQ(ErrorMakros::Value(L".ErrorCode"), L"0");
    EXPECT_TRUE(m_target.reports.empty());
}

TEST_P(Read, LongValuesAndCharactersBeyondTheBasicPlaneComeBackWhole)
{
    MakeTable(L"t TEXT");
    // A pair of surrogates straddles the end of the first piece the reader asks for.
    const std::wstring before(254, L'a');
    std::wstring after;
    for (int i = 0; after.size() < 100000 - 255; ++i)
        after += wchar_t(L'a' + i % 26);
    const std::wstring value = before + wchar_t(0x1F600) + after;
    Execute(L"INSERT INTO r VALUES (" + Literal(before, 0x1F600, after) + L")");
    Execute(L"INSERT INTO r VALUES (" + Literal(L"\u00e4", 0x10348, L"\u00df") + L")");
    m_observer.recordCells = false;

    int rows = 0;
    ASSERT_EQ(ReadAll(L"SELECT t FROM r", rows), 1) << m_reader.GetLastReport().m_strText;
    ASSERT_EQ(rows, 2);
    ASSERT_EQ(m_observer.cells.size(), 1u);
    EXPECT_EQ(m_observer.cells[0], L"\u00e4\U00010348\u00df");

    ASSERT_EQ(ReadAll(L"SELECT t FROM r WHERE t LIKE 'a%'", rows), 1);
    ASSERT_EQ(m_observer.cells.size(), 1u);
    EXPECT_EQ(m_observer.cells[0].size(), value.size());
    EXPECT_TRUE(m_observer.cells[0] == value);
}

// Fields arrive in buffers of 256 UTF-16 units fetched with the row; a longer value is read again
// whole. Lengths around that size come back exactly, in a column whose declared size is smaller
// than its values (SQLite keeps any length in a VARCHAR(5)), next to a long text column, short
// numbers and NULLs, the NULLs also right after a value that had to be read again.
TEST_P(Read, FieldsOfEveryLengthComeBackWholeNextToShortOnesAndNulls)
{
    MakeTable(GetParam() == Backend::Postgres ? L"id INTEGER, v VARCHAR(6000), t TEXT, n INTEGER"
                                              : L"id INTEGER, v VARCHAR(5), t TEXT, n INTEGER");
    const size_t lengths[] = {0, 5, 254, 255, 256, 257, 5000};
    std::vector<std::vector<std::wstring>> expected;
    for (size_t i = 0; i < std::size(lengths); ++i)
    {
        const std::wstring v(lengths[i], wchar_t(L'a' + i));
        const std::wstring t(lengths[std::size(lengths) - 1 - i], wchar_t(L'A' + i));
        const bool nulls = i % 2 == 1;
        const std::wstring id = std::to_wstring(i);
        Execute(wxString::Format(L"INSERT INTO r VALUES (%s, '%s', %s, %s)", id, v,
                                 nulls ? L"NULL" : L"'" + t + L"'", nulls ? L"NULL" : id));
        expected.push_back({id, v, nulls ? L"<NULL>" : t, nulls ? L"<NULL>" : id});
        Execute(wxString::Format(L"INSERT INTO r VALUES (%s, NULL, '%s', NULL)", id, t));
        expected.push_back({id, L"<NULL>", t, L"<NULL>"});
    }
    RowCollector collector;
    m_reader.AddObserver(&collector);
    int rows = 0;
    ASSERT_EQ(ReadAll(L"SELECT id, v, t, n FROM r", rows), 1) << m_reader.GetLastReport().m_strText;
    m_reader.RemoveObserver(&collector);
    EXPECT_EQ(rows, int(expected.size()));
    ASSERT_EQ(collector.rows.size(), expected.size());
    for (size_t row = 0; row < expected.size(); ++row)
        EXPECT_TRUE(collector.rows[row] == expected[row]) << "row " << row;
}

// A script's literal over two lines (LF and CR LF) goes through the splitter to the database and
// comes back as typed.
TEST_P(Read, LiteralOverTwoLinesComesBackAsTyped)
{
    MakeTable(L"id INTEGER, t VARCHAR(40)");
    const wxString typed[] = {L"first line\nsecond line", L"first line\r\nsecond line"};
    const CVSQL script(L"INSERT INTO r VALUES (1, '" + typed[0] + L"');\nINSERT INTO r VALUES (2, '" +
                       typed[1] + L"');\nSELECT t FROM r WHERE id = 1;\nSELECT t FROM r WHERE id = 2");
    ASSERT_EQ(script.GetSize(), 4);
    Execute(script.GetAt(0));
    Execute(script.GetAt(1));
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        int rows = 0;
        ASSERT_EQ(ReadAll(script.GetAt(2 + i), rows), 1) << m_reader.GetLastReport().m_strText;
        ASSERT_EQ(rows, 1);
        ASSERT_EQ(m_observer.cells.size(), 1u);
        EXPECT_TRUE(m_observer.cells[0] == typed[i].ToStdWstring());
    }
}

TEST_P(Read, FailingStatementSetsTheErrorMacrosOnOneLine)
{
    int rows = -1;
    ASSERT_EQ(ReadAll(L"SELECT * FROM no_such_table_here", rows), 0);
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(m_observer.events, (Events{"Begin", "End:0"}));
    EXPECT_EQ(ErrorMakros::Value(L".ErrorCode"), L"-1");
    const CString text = ErrorMakros::Value(L".ErrorText");
    EXPECT_TRUE(text.StartsWith(L"Datenbank-Fehler: ")) << text;
    EXPECT_TRUE(text.Contains(L"no_such_table_here")) << text;
    EXPECT_FALSE(text.Contains(L"\n")) << text;
    ASSERT_EQ(m_target.reports.size(), 1u);
    EXPECT_EQ(m_target.reports[0].m_nType, REPORT_ERROR);
    EXPECT_EQ(m_target.reports[0].m_strText, text);
}

TEST_P(Read, FailureInTheMiddleOfTheRowsEndsWithoutClosing)
{
    const wxString failing = GetParam() == Backend::Postgres
                                 ? L"1 / (x - 101)"
                                 : L"CASE WHEN x = 101 THEN abs(-9223372036854775807 - 1) ELSE x END";
    m_observer.recordCells = false;
    int rows = -1;
    ASSERT_EQ(ReadAll(Series(200, failing), rows), 0);
    EXPECT_EQ(m_observer.rows, 100);
    EXPECT_EQ(m_observer.events, (Events{"Begin", "Opened", "Count:1", "Col:0", "End:0"}));
    EXPECT_NE(ErrorMakros::Value(L".ErrorCode"), L"0");
    EXPECT_TRUE(ErrorMakros::Value(L".ErrorText").StartsWith(L"Datenbank-Fehler: "));
}

TEST_P(Read, EscapeAndYesStopAfterTheTwelfthRow)
{
    Person person(wxYES);
    m_reader.GetReport().m_strDetail = L"Zeile 4";
    m_observer.recordCells = false;
    int rows = 0;
    ASSERT_EQ(ReadAll(Series(100, L"x"), rows), 1);
    EXPECT_EQ(rows, 12);
    EXPECT_EQ(m_observer.rows, 12);
    ASSERT_EQ(person.questions.size(), 1u);
    EXPECT_EQ(person.questions[0], L"Möchten Sie die laufende Abfrage abbrechen?");
    EXPECT_EQ(person.styles[0], wxYES_NO | wxICON_QUESTION);
    EXPECT_EQ(m_observer.events, (Events{"Begin", "Opened", "Count:1", "Col:0", "Closed", "End:1"}));
    ASSERT_EQ(m_target.reports.size(), 1u);
    EXPECT_EQ(m_target.reports[0].m_nType, REPORT_INFO);
    EXPECT_EQ(m_target.reports[0].m_strText, L"Die Abfrage wurde vom Benutzer abgebrochen.");
    EXPECT_EQ(m_target.reports[0].m_strDetail, L"Zeile 4");
}

TEST_P(Read, EscapeAndNoGoOnAndAskAgain)
{
    Person person(wxNO);
    m_observer.recordCells = false;
    int rows = 0;
    ASSERT_EQ(ReadAll(Series(20, L"x"), rows), 1);
    EXPECT_EQ(rows, 20);
    EXPECT_EQ(person.questions.size(), 9u) << "asked after each row from the twelfth on";

    person.escapeDown = false;
    ASSERT_EQ(ReadAll(Series(20, L"x"), rows), 1);
    EXPECT_EQ(person.questions.size(), 9u);
}

// The read clears the last error before its observers begin, so one of theirs (an export file
// that cannot be opened) is still there when the statement ends; an earlier statement's is not.
TEST_P(Read, AnErrorAnObserverReportsAsTheReadBeginsStays)
{
    KT::MAKROS::SetMakroValue(L".ErrorText", L"");
    const CString cleared = ErrorMakros::Value(L".ErrorText");
    KT::MAKROS::SetMakroValue(L".ErrorText", L"vom letzten Mal");
    int rows = -1;
    ASSERT_EQ(ReadAll(L"SELECT 1", rows), 1);
    EXPECT_EQ(ErrorMakros::Value(L".ErrorText"), cleared);
    m_observer.onBegin = [](CVRecordsetReader* reader) { reader->Error(L"Datei fehlt.", 1); };
    ASSERT_EQ(ReadAll(L"SELECT 1", rows), 1);
    EXPECT_EQ(ErrorMakros::Value(L".ErrorText"), L"Datei fehlt.");
    EXPECT_EQ(ErrorMakros::Value(L".ErrorCode"), L"0");
}

TEST_P(Read, NoOpenDatabaseIsAnInternalError)
{
    platform::OdbcConnection closed(m_environment);
    int rows = -1;
    EXPECT_EQ(m_reader.Read(&closed, L"SELECT 1", rows), 0);
    EXPECT_EQ(m_reader.Read(nullptr, L"SELECT 1", rows), 0);
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(m_observer.events, (Events{"Begin", "End:0", "Begin", "End:0"}));
    EXPECT_EQ(ErrorMakros::Value(L".ErrorCode"), L"805");
    EXPECT_EQ(ErrorMakros::Value(L".ErrorText"), L"Interner Fehler: Kein Datenbank-Objekt.");
    ASSERT_EQ(m_target.reports.size(), 2u);
    EXPECT_EQ(m_target.reports[1].m_strText, L"Interner Fehler: Kein Datenbank-Objekt.");
}

// The highest resident memory seen while the rows arrive, sampled every thousand rows.
class ResidentPeak : public CVRecordsetObserver
{
public:
    int OnRSREndRow(CVRecordsetReader*, int row) override
    {
        if (row % 1000 == 0)
            peak = std::max(peak, Megabytes());
        return 1;
    }
    static double Megabytes()
    {
        long pages = 0, resident = 0;
        std::ifstream("/proc/self/statm") >> pages >> resident;
        return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
    }
    double peak = 0;
};

TEST_P(Read, TheSandboxSourcesStreamLargeResultsInFlatMemory)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the address sanitizer holds freed memory back, so resident sizes say nothing here";
#endif
    // The data source as it is written, with the streaming keys every new source starts with.
    m_connection = std::make_unique<platform::OdbcConnection>(m_environment);
    m_connection->Connect(GetParam() == Backend::Postgres ? qvxtest::PostgresConnectionText()
                                                          : qvxtest::SqliteConnectionText());
    m_observer.recordCells = false;
    // About 320 bytes a row: 200,000 rows held whole would take tens of megabytes.
    const wxString row = GetParam() == Backend::Postgres ? L"x, lpad(x::text, 300, '0'), x * 0.5"
                                                         : L"x, printf('%0300d', x), x * 0.5";
    double growth[2] = {};
    for (int i = 0; i < 2; ++i)
    {
        const int count = i == 0 ? 20000 : 200000;
        ResidentPeak memory;
        m_reader.AddObserver(&memory);
        const double before = ResidentPeak::Megabytes();
        int rows = 0;
        ASSERT_EQ(ReadAll(Series(count, row), rows), 1);
        m_reader.RemoveObserver(&memory);
        EXPECT_EQ(rows, count);
        growth[i] = std::max(memory.peak, ResidentPeak::Megabytes()) - before;
    }
    EXPECT_LT(growth[1], growth[0] + 8.0)
        << "20,000 rows: +" << growth[0] << " MB, 200,000 rows: +" << growth[1] << " MB";
}

INSTANTIATE_TEST_SUITE_P(Drivers, Read, testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

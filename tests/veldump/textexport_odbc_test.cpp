// The text export observer against real drivers: the file's exact bytes for a table of result sets
// and settings (the same bodies over SQLite and PostgreSQL), every value read back, the TEXTEXPORT
// statement, failures to open and to write, and the plug-in's unload rule through the real kernel.

#include "csvreadback.h"
#include "exporttesting.h"
#include "qvx/query/ownserver.h"
#include "support/programctype.h"

#include <wx/log.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

using namespace exporttest;
using platform::Recordset;

namespace
{
enum class Backend
{
    Sqlite,
    Postgres
};

class TextExport : public testing::TestWithParam<Backend>
{
protected:
    void SetUp() override
    {
        if (GetParam() == Backend::Postgres)
            QVX_REQUIRE_POSTGRES();
        const std::string text = GetParam() == Backend::Postgres
                                     ? qvxtest::PostgresConnectionText() + "UseDeclareFetch=1;Fetch=100;"
                                     : qvxtest::SqliteConnectionText() + "StepAPI=1;";
        m_connection = std::make_unique<platform::OdbcConnection>(m_environment);
        m_connection->Connect(text);
        m_file = qvxtest::GetSandbox().home / "export.csv";
        std::filesystem::remove(m_file);
    }

    // The statement with "{U+n}" turned into the dialect's character function.
    wxString Sql(wxString sql) const
    {
        const wchar_t* function = GetParam() == Backend::Postgres ? L"chr" : L"char";
        sql.Replace(L"{U+", wxString(function) + L"(");
        sql.Replace(L"}", L")");
        return sql;
    }

    std::string Export(ExportWindow& window, std::vector<wxString> statements, const wxString& sql)
    {
        statements.insert(statements.begin(), L"TEXTEXPORT FILENAME " + m_file.string());
        statements.insert(statements.begin(), L"TEXTEXPORT ON");
        EXPECT_EQ(window.Pass(m_connection.get(), statements, Sql(sql)), 1);
        return FileBytes(m_file);
    }

    // The drivers see texts as they do in the program.
    qvxtest::ProgramCharacterType m_characterType;
    platform::OdbcEnvironment m_environment;
    std::unique_ptr<platform::OdbcConnection> m_connection;
    std::filesystem::path m_file;
    CVPluginKernel m_kernel;
};

std::string BackendName(const testing::TestParamInfo<Backend>& info)
{
    return info.param == Backend::Postgres ? "Postgres" : "Sqlite";
}

struct Case
{
    const char* name;
    std::vector<wxString> statements;
    const wchar_t* sql;
    std::string bytes;
    // What a reader of the file gets back: the header and each row (empty: not checked).
    std::vector<Record> values;
    std::string separator = ";";
};
} // namespace

TEST_P(TextExport, FileBytesForEachResultSetAndSetting)
{
    const std::vector<Case> cases = {
        {"row numbers and names",
         {L"TEXTEXPORT ROWNUMBERS ON"},
         L"SELECT 'x' AS \"A\", 'y' AS \"B\"",
         "No.;A;B\r\n0;x;y\r\n",
         {{"No.", "A", "B"}, {"0", "x", "y"}}},
        {"NULL and empty are both empty fields",
         {},
         L"SELECT NULL AS \"A\", '' AS \"B\", 'z' AS \"C\"",
         "A;B;C\r\n;;z\r\n",
         {{"A", "B", "C"}, {"", "", "z"}}},
        {"line feed, CR LF and a lone CR inside values",
         {},
         L"SELECT 'a' || {U+10} || 'b' AS \"A\", 'c' || {U+13} || {U+10} || 'd' AS \"B\", 'e' || {U+13} || "
         L"'f' AS \"C\"",
         "A;B;C\r\n\"a\nb\";\"c\r\nd\";\"e\rf\"\r\n",
         {{"A", "B", "C"}, {"a\nb", "c\r\nd", "e\rf"}}},
        {"quotes: bare inside, doubled when enclosed, a leading one encloses",
         {},
         L"SELECT 'a\"b' AS \"A\", 'a \"b\"' AS \"B\", '\"b' AS \"C\", '\"' AS \"D\"",
         "A;B;C;D\r\na\"b;\"a \"\"b\"\"\";\"\"\"b\";\"\"\"\"\r\n",
         {{"A", "B", "C", "D"}, {"a\"b", "a \"b\"", "\"b", "\""}}},
        {"blank, TAB, separator and names with a blank",
         {},
         L"SELECT ' ' AS \"my col\", 'a' || {U+9} || 'b' AS \"B\", 'a;b' AS \"C\", 'a,b' AS \"D\"",
         "\"my col\";B;C;D\r\n\" \";\"a\tb\";\"a;b\";a,b\r\n",
         {{"my col", "B", "C", "D"}, {" ", "a\tb", "a;b", "a,b"}}},
        {"umlauts and characters beyond the basic plane",
         {},
         L"SELECT 'Gr' || {U+252} || 'ße' AS \"Ä\", 'x' || {U+128512} || 'y' AS \"B\"",
         "\xC3\x84;B\r\nGr\xC3\xBC\xC3\x9F"
         "e;x\xF0\x9F\x98\x80y\r\n",
         {{"\xC3\x84", "B"},
          {"Gr\xC3\xBC\xC3\x9F"
           "e",
           "x\xF0\x9F\x98\x80y"}}},
        {"names beyond ASCII",
         {},
         L"SELECT 1 AS \"Größe\", 2 AS \"Straße\", 3 AS \"€uro\"",
         "Gr\xC3\xB6\xC3\x9F"
         "e;Stra\xC3\x9F"
         "e;\xE2\x82\xACuro\r\n1;2;3\r\n",
         {}},
        {"comma separator",
         {L"TEXTEXPORT SEPARATOR ,"},
         L"SELECT 'a,b' AS \"A\", 'a;b' AS \"B\"",
         "A,B\r\n\"a,b\",a;b\r\n",
         {{"A", "B"}, {"a,b", "a;b"}},
         ","},
        {"TAB separator",
         {L"TEXTEXPORT SEPARATOR \\t"},
         L"SELECT 'a' || {U+9} || 'b' AS \"A\", 'c' AS \"B\"",
         "A\tB\r\n\"a\tb\"\tc\r\n",
         {{"A", "B"}, {"a\tb", "c"}},
         "\t"},
        {"a separator of two characters, each one triggers",
         {L"TEXTEXPORT SEPARATOR |#"},
         L"SELECT 'a|b' AS \"A\", 'c#' AS \"B\", 'd' AS \"C\"",
         "A|#B|#C\r\n\"a|b\"|#\"c#\"|#d\r\n",
         {{"A", "B", "C"}, {"a|b", "c#", "d"}},
         "|#"},
        {"an empty separator runs the fields together",
         {L"TEXTEXPORT SEPARATOR \"\""},
         L"SELECT 'a' AS \"A\", 'b' AS \"B\"",
         "AB\r\nab\r\n",
         {}},
        {"\"No.\" is never enclosed",
         {L"TEXTEXPORT SEPARATOR .", L"TEXTEXPORT ROWNUMBERS ON"},
         L"SELECT 'a.b' AS \"A\"",
         "No..A\r\n0.\"a.b\"\r\n",
         {}},
        {"no names, several rows",
         {L"TEXTEXPORT COLNAMES OFF", L"TEXTEXPORT ROWNUMBERS ON"},
         L"SELECT 'a' AS \"A\" UNION ALL SELECT 'b' ORDER BY 1",
         "0;a\r\n1;b\r\n",
         {{"0", "a"}, {"1", "b"}}},
        {"no rows: the header alone", {}, L"SELECT 'a' AS \"A\" WHERE 1 = 0", "A\r\n", {{"A"}}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        ExportWindow window(m_kernel);
        const std::string bytes = Export(window, test.statements, test.sql);
        EXPECT_EQ(bytes, test.bytes);
        if (!test.values.empty())
        {
            EXPECT_EQ(ReadBack(bytes, test.separator), test.values);
        }
        EXPECT_TRUE(window.ReportTexts(REPORT_ERROR).empty());
        const std::vector<wxString> infos = window.ReportTexts(REPORT_INFO);
        ASSERT_FALSE(infos.empty());
        EXPECT_EQ(infos.back(), L"[Text Export]: Datei '" + m_file.string() + L"' wurde gespeichert.");
    }
}

// Reports of one export, and a second SELECT with the same name leaves only its own rows.
TEST_P(TextExport, EachResultSetRecreatesTheFileWithItsReports)
{
    ExportWindow window(m_kernel);
    const std::vector<wxString> statements = {L"TEXTEXPORT ON", L"TEXTEXPORT FILENAME " + m_file.string()};
    window.reader.RSRInit();
    for (const wxString& statement : statements)
        ASSERT_EQ(window.reader.Cmd(m_connection.get(), statement.wc_str(), 0), RSRCMD_DONE);
    int rows = 0;
    ASSERT_EQ(window.reader.Read(m_connection.get(), L"SELECT 'first' AS \"A\"", rows), 1);
    ASSERT_EQ(window.reader.Read(m_connection.get(), L"SELECT 'second' AS \"B\"", rows), 1);
    window.reader.RSRExit();
    EXPECT_EQ(FileBytes(m_file), "B\r\nsecond\r\n");
    const wxString name = m_file.string();
    const std::vector<wxString> once = {L"[Text Export]: Plugin aktiv.",
                                        L"[Text Export]: Datei '" + name + L"' zum Schreiben geöffnet.",
                                        L"[Text Export]: Datei '" + name + L"' wurde gespeichert."};
    std::vector<wxString> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(window.ReportTexts(REPORT_INFO), twice);
}

// Values with line breaks read back, with a plain CSV reader, as the database gives them.
TEST_P(TextExport, LineBreaksInValuesReadBackAsTheDatabaseHoldsThem)
{
    Recordset(*m_connection, L"CREATE TEMPORARY TABLE breaks (id INTEGER, v VARCHAR(20))");
    const std::vector<const wchar_t*> values = {L"'a' || {U+10} || 'b'",
                                                L"'c' || {U+13} || {U+10} || 'd'",
                                                L"'e' || {U+13} || 'f'",
                                                L"{U+10}",
                                                L"{U+13} || {U+10} || {U+13} || {U+10}",
                                                L"'\"' || {U+10} || '\"'",
                                                L"'g' || {U+10} || {U+13}"};
    for (size_t id = 0; id < values.size(); ++id)
        Recordset(*m_connection,
                  Sql(wxString::Format(L"INSERT INTO breaks VALUES (%zu, %s)", id, values[id])));
    const wxString select = L"SELECT v AS \"V\" FROM breaks ORDER BY id";
    std::vector<Record> expected = {{"V"}};
    Recordset held(*m_connection, select);
    for (; !held.IsEOF(); held.MoveNext())
        expected.push_back({wxString(held.GetFieldText(0)).utf8_string()});
    held.Close();
    ASSERT_EQ(expected.size(), values.size() + 1);

    ExportWindow window(m_kernel);
    EXPECT_EQ(ReadBack(Export(window, {}, select), ";"), expected);
}

// A relative name is reported saved under its absolute path. A name from a TEXTEXPORT line comes
// as the runner's expansion gave it and is used as it is: a folder named like a macro is the one
// written into, not the one a second expansion would name.
TEST_P(TextExport, ScriptNamesAreUsedAsExpandedAndReportedWhole)
{
    ExportWindow window(m_kernel);
    const std::filesystem::path home = qvxtest::GetSandbox().home;
    KT::MAKROS::DeclareMakroText(L".ExportTestDir", wxString(home.string()));
    KT::MAKROS::DeclareMakro(L".ExportTestNo", L"1");
    for (const char* folder : {"x$(.ExportTestNo)y", "x1y"})
        std::filesystem::create_directories(home / folder);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(home);
    window.Pass(m_connection.get(), {L"TEXTEXPORT ON", L"TEXTEXPORT FILENAME rel.csv"}, L"SELECT 1 AS \"A\"");
    const wxString line =
        KT::MAKROS::ExpandStatement(L"TEXTEXPORT FILENAME $(.ExportTestDir)/x$!(.ExportTestNo)y/m.csv");
    window.Pass(m_connection.get(), {L"TEXTEXPORT ON", line}, L"SELECT 2 AS \"A\"");
    std::filesystem::current_path(previous);
    KT::MAKROS::DeleteMakro(L".ExportTestDir");
    KT::MAKROS::DeleteMakro(L".ExportTestNo");
    const std::vector<wxString> infos = window.ReportTexts(REPORT_INFO);
    EXPECT_NE(
        std::find(infos.begin(), infos.end(),
                  L"[Text Export]: Datei '" + wxString(home.string()) + L"/rel.csv' wurde gespeichert."),
        infos.end());
    EXPECT_EQ(FileBytes(home / "x$(.ExportTestNo)y" / "m.csv"), "A\r\n2\r\n");
    EXPECT_FALSE(std::filesystem::exists(home / "x1y" / "m.csv"));
}

INSTANTIATE_TEST_SUITE_P(Drivers, TextExport, testing::Values(Backend::Sqlite, Backend::Postgres),
                         BackendName);

// ---- failures ------------------------------------------------------------------------------

namespace
{
class ExportFailure : public TextExport
{
protected:
    // A run: export on to the name, the SELECT; answers the reader's result.
    int Run(ExportWindow& window, const wxString& name, const wxString& sql)
    {
        return window.Pass(m_connection.get(), {L"TEXTEXPORT ON", L"TEXTEXPORT FILENAME " + name}, sql);
    }
    bool Saved(const ExportWindow& window) const
    {
        for (const wxString& text : window.ReportTexts(REPORT_INFO))
        {
            if (text.Contains(L"wurde gespeichert"))
                return true;
        }
        return false;
    }
    // A series 1..count of 100-character texts, in each dialect.
    wxString Series(int count) const
    {
        if (GetParam() == Backend::Postgres)
            return wxString::Format(L"SELECT repeat('x', 100) AS \"A\" FROM generate_series(1, %d)", count);
        return wxString::Format(
            L"WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %d) "
            L"SELECT printf('%%.100c', 'x') AS \"A\" FROM c",
            count);
    }
};
} // namespace

// The error stays in "$(.ErrorText)" for the script's CHECK, and the system's reason is in its text:
// every report of the statement, the runner's count of rows after it too, keeps the line reference.
TEST_P(ExportFailure, AFolderThatIsMissingFailsTheExportNotTheRun)
{
    ExportWindow window(m_kernel);
    const wxString line = L"Zeile 4";
    window.reader.GetReport().m_strDetail = line;
    const wxString name = L"/nonexistent-qvx-folder/x.csv";
    EXPECT_EQ(Run(window, name, L"SELECT 'a' AS \"A\""), 1);
    window.reader.Info(L"Es waren 1 Zeilen von der Datenbank-Operation betroffen.", 1);
    const std::vector<wxString> errors = window.ReportTexts(REPORT_ERROR);
    ASSERT_EQ(errors.size(), 1u);
    const wxString text = L"[Text Export]: Datei '" + name + L"' kann nicht zum Export verwendet werden: " +
                          wxSysErrorMsgStr(ENOENT) + L".";
    EXPECT_EQ(errors[0], text);
    EXPECT_EQ(readertest::ErrorMakros::Value(L".ErrorText"), text);
    for (const CVReport& report : window.target.reports)
        EXPECT_EQ(report.m_strDetail, line) << report.m_strText;
    EXPECT_FALSE(Saved(window));
    EXPECT_FALSE(std::filesystem::exists("/nonexistent-qvx-folder"));
}

// A small result fits the stream's buffer, so the disk is full only when the file is closed; a
// large one fails while rows are written and the rest of the result set is skipped.
TEST_P(ExportFailure, AFullDiskIsAnErrorAndNothingIsReportedSaved)
{
    for (const int rows : {3, 20000})
    {
        SCOPED_TRACE(rows);
        ExportWindow window(m_kernel);
        EXPECT_EQ(Run(window, L"/dev/full", Series(rows)), 1);
        const std::vector<wxString> errors = window.ReportTexts(REPORT_ERROR);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], L"[Text Export] Abfrage1: " + wxSysErrorMsgStr(ENOSPC) + L".");
        EXPECT_EQ(readertest::ErrorMakros::Value(L".ErrorText"), errors[0]) << "left for the script";
        EXPECT_FALSE(Saved(window));
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, ExportFailure, testing::Values(Backend::Sqlite, Backend::Postgres),
                         BackendName);

namespace
{
// Stops the server once the reader has delivered a given row, as if someone shut it down then.
class ServerStopper : public CVRecordsetObserver
{
public:
    ServerStopper(qvxtest::OwnServer& server, int atRow) : m_server(server), m_atRow(atRow) {}
    int OnRSREndRow(CVRecordsetReader*, int row) override
    {
        ++rows;
        if (row == m_atRow)
            stopped = m_server.Stop();
        return 1;
    }

    int rows = 0;
    bool stopped = false;

private:
    qvxtest::OwnServer& m_server;
    int m_atRow;
};
} // namespace

// The rows read before the failure are in the file, which is reported incomplete, never saved; the
// database's error is what "$(.ErrorText)" holds.
TEST(ExportOfAStoppedServer, AReadThatFailsPartWayLeavesAFileReportedIncomplete)
{
    QVX_REQUIRE_POSTGRES();
    qvxtest::OwnServer server;
    ASSERT_TRUE(server.Start());
    platform::OdbcEnvironment environment;
    platform::OdbcConnection connection(environment);
    connection.Connect(wxString(L"DSN=") + qvxtest::OwnServer::DSN + L";UID=" + server.User() + L";PWD=" +
                       server.Password() + L";Fetch=100;");
    const std::filesystem::path file = qvxtest::GetSandbox().home / "partial.csv";
    ServerStopper stopper(server, 150);
    CVPluginKernel kernel;
    ExportWindow window(kernel);
    window.reader.AddObserver(&stopper);
    const int result = window.Pass(&connection, {L"TEXTEXPORT ON", L"TEXTEXPORT FILENAME " + file.string()},
                                   L"SELECT 'x' AS \"A\" FROM generate_series(1, 1000)");
    window.reader.RemoveObserver(&stopper);
    ASSERT_TRUE(stopper.stopped);
    EXPECT_EQ(result, 0);

    const std::vector<wxString> errors = window.ReportTexts(REPORT_ERROR);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].StartsWith(L"Datenbank-Fehler: ")) << errors[0];
    EXPECT_EQ(readertest::ErrorMakros::Value(L".ErrorText"), errors[0]);
    EXPECT_EQ(window.ReportTexts(REPORT_WARNING),
              std::vector<wxString>{L"[Text Export]: Datei '" + file.string() +
                                    L"' ist unvollständig, das Lesen der Daten ist fehlgeschlagen."});
    for (const wxString& text : window.ReportTexts(REPORT_INFO))
        EXPECT_FALSE(text.Contains(L"wurde gespeichert")) << text;
    const std::vector<Record> records = ReadBack(FileBytes(file), ";");
    EXPECT_LT(stopper.rows, 1000);
    EXPECT_EQ(int(records.size()), 1 + stopper.rows) << "the header and the rows read";
}

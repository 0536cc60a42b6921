/*
 * Tests how ODBC data sources are created, configured, listed and removed, through the request
 * functions and the dialogs they open, on the sandbox's own ini files. A test first queues the
 * answers for the dialogs it expects, then makes the call, which blocks in the modal loops until
 * those answers have run. The outcome is read back from the ini or .dsn file, the installer's
 * errors, the list of sources and in some tests a real connection. Tests in one process share the
 * sandbox, so a test removes the sources it made; the administrator's listing test counts on that.
 */
#include "velconn/createdsndlg.h"
#include "velconn/dsnadmin.h"
#include "velconn/dsnadmindlg.h"
#include "velconn/dsnattributeeditor.h"
#include "velconn/dsnsetupdlg.h"
#include "velconn/dsnstore.h"
#include "velconn/filedsndlg.h"
#include "velconn/velmodbc.h"

#include "platform/filedialogs.h"
#include "platform/odbc.h"
#include "platform/recordset.h"

#include "support/gui_app.h"
#include "support/person.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/timer.h>

#undef SQLWritePrivateProfileString

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

using namespace VELM::ODBC;

namespace VELM::ODBC
{
// Has to stand in the namespace of Attribute, where GoogleTest finds it by argument-dependent
// lookup; a failed comparison then prints key=value pairs.
void PrintTo(const Attribute& entry, std::ostream* out)
{
    *out << entry.key.utf8_string() << "=" << entry.value.utf8_string();
}
} // namespace VELM::ODBC

namespace
{
const wxString SQLITE = qvxtest::SQLITE_DRIVER;
const wxString POSTGRES = qvxtest::POSTGRES_DRIVER;

CStringArray InstallerErrors()
{
    CStringArray errors;
    GetInstallerError(errors);
    return errors;
}

// A file that cannot be opened reads as an empty text, so a comparison of before and after also
// holds when the file is absent both times.
std::string ReadBytes(const wxString& path)
{
    std::ifstream in(path.fn_str(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

wxString SqliteDatabase()
{
    return wxString::FromUTF8(qvxtest::GetSandbox().sqliteDatabase.string());
}

// Loads the ini file anew at each call, so the answer is what the code under test left on disk.
// The entries come in the file's order, and the comparisons check that order along with the
// values.
AttributeList Section(DsnScope scope, const wxString& name)
{
    AttributeList entries;
    COdbcIni::Load(OdbcIniPath(scope)).GetSection(name, entries);
    return entries;
}

// Asks for the sources anew at each call, so one just written or removed counts at once. The type
// is part of the match, and a file source goes by its full path instead of a short name.
bool IsListed(const wxString& name, int type)
{
    std::vector<CVDSN> sources;
    GetDataSources(sources);
    return std::find(sources.begin(), sources.end(), CVDSN(name, type)) != sources.end();
}

// Connects through the driver manager and reads one computed value.
wxString ReadOneValue(const wxString& connect)
{
    // The sum is worked out by the database, so "42" shows that a statement really ran behind the
    // source and not merely that the driver loaded.
    platform::OdbcEnvironment environment;
    platform::OdbcConnection connection(environment);
    connection.Connect(connect);
    platform::Recordset row(connection, L"SELECT 40 + 2");
    return row.GetFieldText(0);
}

AttributeList SqliteAttributes()
{
    return {{L"Database", SqliteDatabase()}, {L"Timeout", L"2000"}};
}

// These entries carry user and password into the ini file, unlike the sandbox's own source, so
// "DSN=name" alone is enough to connect. Both drivers' lists are typed into the setup dialog in
// this order and expected back in the same order.
AttributeList PostgresAttributes()
{
    const auto env = [](const char* name) { return wxString::FromUTF8(std::getenv(name)); };
    return {{L"Servername", env("QVX_PG_HOST")},   {L"Port", env("QVX_PG_PORT")},
            {L"Database", env("QVX_PG_DATABASE")}, {L"Username", env("QVX_PG_USER")},
            {L"Password", env("QVX_PG_PASSWORD")}, {L"SSLmode", L"disable"}};
}

// Answers the first modal dialog of type T once it shows, waiting by time: AnswerModal's budget of
// event rounds is spent at once when its dialog follows another one.
template <typename T> void AnswerWhenShown(std::function<void(T&)> answer)
{
    // On the heap because this function returns before the dialog opens; the handler below
    // disposes of the timer.
    auto* timer = new wxTimer;
    const wxLongLong deadline = wxGetLocalTimeMillis() + 20000;
    timer->Bind(wxEVT_TIMER,
                [=](wxTimerEvent&)
                {
                    // The search has no break, so with several modal dialogs of type T open the
                    // last one in the list gets the answer.
                    T* found = nullptr;
                    for (wxWindow* window : wxTopLevelWindows)
                    {
                        auto* dialog = dynamic_cast<T*>(window);
                        if (dialog && dialog->IsModal())
                            found = dialog;
                    }
                    // Ticks go on until a dialog is found or 20000 ms have passed since the answer
                    // was queued. After the deadline the timer is still stopped and freed, but
                    // nothing is answered.
                    if (!found && wxGetLocalTimeMillis() < deadline)
                        return;
                    // Stopped before the answer runs: the answer may press a button that opens
                    // another modal loop, in which a running timer would tick again and answer a
                    // second time.
                    timer->Stop();
                    // The timer owns the handler that is running now, so its deletion waits for a
                    // later event round.
                    wxTheApp->CallAfter([timer] { delete timer; });
                    if (found)
                        answer(*found);
                });
    timer->Start(10);
}

// Types into a setup dialog as a person would (each entry through the editor's fields) and presses
// OK; when the dialog refuses, the refusal's message box is closed and Cancel pressed.
template <typename Dialog>
void AnswerEdit(std::function<void(Dialog&)> fill, AttributeList entries = {}, bool ok = true)
{
    AnswerWhenShown<Dialog>(
        [=](Dialog& dialog)
        {
            // An empty function is allowed, for a caller that changes entries alone.
            if (fill)
                fill(dialog);
            for (const Attribute& entry : entries)
            {
                // Key and value go into the editor's input fields and the Set button takes them
                // over, so the editor's own merging is under test: a key already listed changes
                // its value, a new one is added at the end.
                dialog.GetEditor().SetPending(entry.key, entry.value);
                qvxtest::PressButton(dialog, CDSNAttributeEditor::ID_SET);
            }
            if (ok)
                qvxtest::PressButton(dialog, wxID_OK);
            // An accepted OK has already ended the modal state. Still modal means that OK was
            // refused or, with ok false, never pressed; without Cancel the call under test would
            // never return.
            if (dialog.IsModal())
                qvxtest::PressButton(dialog, wxID_CANCEL);
        });
}

// The fixed description is part of what AddAndConnect expects to find in the written section.
void AnswerSetup(const wxString& name, AttributeList entries = {}, bool ok = true)
{
    AnswerEdit<CDSNSetupDlg>(
        [name](CDSNSetupDlg& dialog)
        {
            dialog.SetDSNName(name);
            dialog.SetDescription(L"Neu angelegt");
        },
        entries, ok);
}

// Without a kind, the one the dialog was given stays.
void AnswerCreate(std::optional<CCreateDSNDlg::Kind> kind, const wxString& driver)
{
    AnswerWhenShown<CCreateDSNDlg>(
        [=](CCreateDSNDlg& dialog)
        {
            if (kind)
                dialog.SetKind(*kind);
            // OK closes this dialog and the call under test goes on to the next one, for which the
            // caller queues a separate answer.
            dialog.SelectDriver(driver);
            qvxtest::PressButton(dialog, wxID_OK);
        });
}

class DataSourceAdministration : public testing::Test
{
protected:
    void SetUp() override
    {
        qvxtest::InitGui();
        InstallerErrors(); // nothing left over from an earlier test
    }

    // Adds a source through the setup dialog, checks what was written (the driver's streaming keys
    // first) and that it is listed at once, then connects to it.
    static void AddAndConnect(const wxString& driver, const AttributeList& streaming,
                              const AttributeList& attributes)
    {
        for (const auto& [request, scope] :
             {std::pair{ODBC_ADD_DSN, DsnScope::User}, std::pair{ODBC_ADD_SYS_DSN, DsnScope::System}})
        {
            // Left(6) turns SQLite3 into "SQLite" and PostgreSQL Unicode into "Postgr", which
            // saves room within the 32 characters a name may have. The Ü takes a non-ASCII name
            // through the ini file, the list and the connection.
            const wxString name = L"Neu Ü " + driver.Left(6) + L" " + ScopeName(scope);
            SCOPED_TRACE(name.utf8_string());
            AnswerSetup(name, attributes);
            // The message after << is evaluated only when the assertion fails, so a success does
            // not index an empty error list.
            ASSERT_TRUE(ConfigDataSource(nullptr, request, driver, wxEmptyString)) << InstallerErrors()[0];
            // The section's order is fixed: driver, description, the driver's streaming keys, then
            // the typed entries. For SQLite that is Driver, Description, StepAPI=1, Database,
            // Timeout=2000.
            AttributeList expected{{L"Driver", driver}, {L"Description", L"Neu angelegt"}};
            expected.insert(expected.end(), streaming.begin(), streaming.end());
            expected.insert(expected.end(), attributes.begin(), attributes.end());
            EXPECT_EQ(Section(scope, name), expected);
            EXPECT_TRUE(IsListed(name, scope == DsnScope::User ? CVDSN::DSN_USER : CVDSN::DSN_SYSTEM));
            EXPECT_EQ(ReadOneValue(L"DSN=" + name), L"42");
            // Both scopes are cleared again, so the next test finds the ini files without this
            // name.
            RemoveDataSource(scope, name);
        }
    }
};
} // namespace

TEST_F(DataSourceAdministration, AddsUserAndSystemSqliteSourcesThatConnect)
{
    // Nobody types StepAPI: it has to come from the defaults that a new SQLite source starts with.
    AddAndConnect(SQLITE, {{L"StepAPI", L"1"}}, SqliteAttributes());
}

TEST_F(DataSourceAdministration, AddsUserAndSystemPostgresSourcesThatConnect)
{
    QVX_REQUIRE_POSTGRES();
    AddAndConnect(POSTGRES, {{L"UseDeclareFetch", L"1"}, {L"Fetch", L"10000"}}, PostgresAttributes());
    // A password was written: the user's file is private now.
    struct stat info
    {
    };
    ASSERT_EQ(stat(UserOdbcIniPath().fn_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions. 0600 is read and write for the
    // owner alone, and it still holds after the sources with the password have been removed.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(DataSourceAdministration, AddPrefillsFromTheAttributesAndOffersTheDriversKeys)
{
    qvxtest::AnswerModal<CDSNSetupDlg>(
        [](CDSNSetupDlg& dialog)
        {
            EXPECT_EQ(dialog.GetDSNName(), L"Vorgabe");
            // Description and Timeout come from the call's attributes and StepAPI from the
            // driver's defaults, which stand before the keys the call gave.
            EXPECT_EQ(dialog.GetAttributes(),
                      (AttributeList{
                          {L"Description", L"Aus dem Aufruf"}, {L"StepAPI", L"1"}, {L"Timeout", L"100"}}));
            const CDriverKeys& known = dialog.GetEditor().GetKnownKeys();
            // Checks for presence alone; further keys that the driver offers do not fail the test.
            for (const wchar_t* key : {L"Database", L"Timeout", L"StepAPI", L"SyncPragma", L"NoTXN",
                                       L"LongNames", L"NoCreat", L"FKSupport", L"JournalMode", L"BigInt"})
                EXPECT_NE(std::find(known.keys.begin(), known.keys.end(), key), known.keys.end()) << key;
            // The key is known as Database, so the lower-case spelling shows that the lookup
            // ignores case.
            EXPECT_TRUE(known.IsFileKey(L"database"));
            qvxtest::PressButton(dialog, wxID_CANCEL);
        });
    // The length is needed because the text holds null characters: without it the string would end
    // after DSN=Vorgabe. The parts are 12 characters with their null, 27 with theirs and 11 for
    // Timeout=100, together 50; the last null is left out.
    EXPECT_FALSE(ConfigDataSource(nullptr, ODBC_ADD_DSN, SQLITE,
                                  wxString(L"DSN=Vorgabe\0Description=Aus dem Aufruf\0Timeout=100\0", 50)));
    EXPECT_TRUE(InstallerErrors().empty());

    // Asked without a dialog. For PostgreSQL, Database names a database on the server, so it must
    // not count as a file key as it does for SQLite.
    const CDriverKeys postgres = CDriverKeys::ForDriver(POSTGRES);
    for (const wchar_t* key : {L"Servername", L"Port", L"Database", L"Username", L"Password", L"SSLmode",
                               L"ReadOnly", L"UseDeclareFetch", L"Fetch"})
        EXPECT_NE(std::find(postgres.keys.begin(), postgres.keys.end(), key), postgres.keys.end()) << key;
    EXPECT_FALSE(postgres.IsFileKey(L"Database"));
}

TEST_F(DataSourceAdministration, NewSourcesStartStreamingAndKeepAChangeOfTheKeys)
{
    // The ANSI PostgreSQL driver is known by its library whatever its entry is called.
    const std::filesystem::path odbcinst = qvxtest::GetSandbox().odbcSysIniDir / "odbcinst.ini";
    // Kept so that the end of the test can put the file back; the administrator's listing test
    // expects exactly the two drivers of the sandbox.
    const std::string savedOdbcinst = ReadBytes(wxString::FromUTF8(odbcinst.string()));
    // The unnamed stream closes at the end of the statement, so the new driver is on disk before a
    // dialog reads the file.
    std::ofstream(odbcinst, std::ios::app) << "\n[Postgres Alt]\nDriver = /usr/lib/odbc/psqlodbca.so\n";
    const wxString ansi = L"Postgres Alt";
    const AttributeList postgresDefaults{{L"UseDeclareFetch", L"1"}, {L"Fetch", L"10000"}};

    // Each case starts from defaults, types one change and expects written. A changed key keeps
    // its place: Fetch=10000 becomes Fetch=500 behind UseDeclareFetch=1, and no second Fetch is
    // added.
    const struct
    {
        wxString driver;
        CCreateDSNDlg::Kind kind;
        AttributeList defaults;
        Attribute change;
        AttributeList written;
    } cases[] = {
        {SQLITE, CCreateDSNDlg::KIND_USER, {{L"StepAPI", L"1"}}, {L"StepAPI", L"0"}, {{L"StepAPI", L"0"}}},
        {POSTGRES,
         CCreateDSNDlg::KIND_SYSTEM,
         postgresDefaults,
         {L"Fetch", L"500"},
         {{L"UseDeclareFetch", L"1"}, {L"Fetch", L"500"}}},
        {ansi,
         CCreateDSNDlg::KIND_FILE,
         postgresDefaults,
         {L"UseDeclareFetch", L"0"},
         {{L"UseDeclareFetch", L"0"}, {L"Fetch", L"10000"}}},
        {ansi,
         CCreateDSNDlg::KIND_USER,
         postgresDefaults,
         {L"Fetch", L"1"},
         {{L"UseDeclareFetch", L"1"}, {L"Fetch", L"1"}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE((c.driver + wxString::Format(L" %d", int(c.kind))).utf8_string());
        // Two answers wait side by side from here on, one for the choice of kind and one for the
        // editor that follows. They look for different dialog types, so the order of their ticks
        // does not matter.
        AnswerCreate(c.kind, c.driver);
        // The editor shows the driver's streaming keys before anything is typed.
        if (c.kind == CCreateDSNDlg::KIND_FILE)
            AnswerEdit<CFileDSNDlg>(
                [c](CFileDSNDlg& dialog)
                {
                    EXPECT_EQ(dialog.GetEditor().GetAttributes(), c.defaults);
                    dialog.SetFileName(L"Strom");
                },
                {c.change});
        else
            AnswerEdit<CDSNSetupDlg>(
                [c](CDSNSetupDlg& dialog)
                {
                    EXPECT_EQ(dialog.GetEditor().GetAttributes(), c.defaults);
                    dialog.SetDSNName(L"Strom");
                    dialog.SetDescription(L"Neu angelegt");
                },
                {c.change});
        ASSERT_TRUE(CreateDataSource(nullptr)) << InstallerErrors()[0];
        if (c.kind == CCreateDSNDlg::KIND_FILE)
        {
            // The typed name carries no extension or folder; the code under test adds .dsn and
            // puts the file into the sandbox's FileDSNPath.
            const std::filesystem::path file = qvxtest::GetSandbox().fileDsnDir / "Strom.dsn";
            wxString driver;
            AttributeList written;
            ASSERT_TRUE(ReadFileDSN(wxString::FromUTF8(file.string()), driver, written));
            EXPECT_EQ(written, c.written);
            std::filesystem::remove(file);
            continue;
        }
        // File cases have left the loop body by now, so anything but KIND_USER is a system source.
        const DsnScope scope = c.kind == CCreateDSNDlg::KIND_USER ? DsnScope::User : DsnScope::System;
        AttributeList expected{{L"Driver", c.driver}, {L"Description", L"Neu angelegt"}};
        expected.insert(expected.end(), c.written.begin(), c.written.end());
        EXPECT_EQ(Section(scope, L"Strom"), expected);
        RemoveDataSource(scope, L"Strom");
    }
    // Writes the bytes read at the start over the file, which takes the extra driver out again.
    std::ofstream(odbcinst, std::ios::trunc) << savedOdbcinst;
}

TEST_F(DataSourceAdministration, ConfigureShowsTheStoredValuesAndWritesTheChanges)
{
    // Stored without a dialog and without StepAPI, so that the next check can tell stored values
    // from defaults.
    AddDataSource(
        DsnScope::User, L"Ändern", SQLITE,
        {{L"Description", L"Alt"}, {L"Database", SqliteDatabase()}, {L"Timeout", L"2000"}, {L"NoTXN", L"0"}});
    AnswerEdit<CDSNSetupDlg>(
        [](CDSNSetupDlg& dialog)
        {
            // An existing source shows what is stored and nothing more: StepAPI, which a new
            // SQLite source would get, is not added here.
            EXPECT_EQ(dialog.GetAttributes(), (AttributeList{{L"Description", L"Alt"},
                                                             {L"Database", SqliteDatabase()},
                                                             {L"Timeout", L"2000"},
                                                             {L"NoTXN", L"0"}}));
            dialog.SetDescription(L"Neu");
            // Runs before the entries are typed, so NoTXN is gone by the time StepAPI is added.
            dialog.GetEditor().RemoveEntry(L"NoTXN");
        },
        {{L"timeout", L"5000"}, {L"StepAPI", L"1"}});
    ASSERT_TRUE(ConfigDataSource(nullptr, ODBC_CONFIG_DSN, SQLITE, L"DSN=Ändern"));
    // From Timeout=2000 and NoTXN=0, the typed "timeout" changes the value to 5000 but keeps the
    // stored spelling and place, NoTXN is missing, and StepAPI=1 stands at the end.
    EXPECT_EQ(Section(DsnScope::User, L"Ändern"), (AttributeList{{L"Driver", SQLITE},
                                                                 {L"Description", L"Neu"},
                                                                 {L"Database", SqliteDatabase()},
                                                                 {L"Timeout", L"5000"},
                                                                 {L"StepAPI", L"1"}}));

    // Reopened at once, the dialog shows what was just written.
    qvxtest::AnswerModal<CDSNSetupDlg>(
        [](CDSNSetupDlg& dialog)
        {
            EXPECT_EQ(dialog.GetAttributes(), (AttributeList{{L"Description", L"Neu"},
                                                             {L"Database", SqliteDatabase()},
                                                             {L"Timeout", L"5000"},
                                                             {L"StepAPI", L"1"}}));
            qvxtest::PressButton(dialog, wxID_CANCEL);
        });
    // Cancel makes the request answer false, but it is no error, so the installer's list stays
    // empty.
    EXPECT_FALSE(ConfigDataSource(nullptr, ODBC_CONFIG_DSN, SQLITE, L"DSN=Ändern"));
    EXPECT_TRUE(InstallerErrors().empty());
    RemoveDataSource(DsnScope::User, L"Ändern");
}

TEST_F(DataSourceAdministration, RemovesSourcesAlsoHandWrittenOnes)
{
    AddDataSource(DsnScope::System, L"Weg", SQLITE, SqliteAttributes());
    // The mode tells the installer library which odbc.ini to write. It outlasts the call, so it
    // goes back to both files straight after, before the code under test runs.
    SQLSetConfigMode(ODBC_USER_DSN);
    // Written past the dialogs because they refuse a semicolon in a name; a source made by hand
    // can have one and must still be listed and removable.
    SQLWritePrivateProfileString("Semi;colon", "Driver", "SQLite3", "odbc.ini");
    SQLSetConfigMode(ODBC_BOTH_DSN);
    ASSERT_TRUE(IsListed(L"Semi;colon", CVDSN::DSN_USER));

    EXPECT_TRUE(ConfigDataSource(nullptr, ODBC_REMOVE_SYS_DSN, SQLITE, L"DSN=Weg"));
    EXPECT_TRUE(ConfigDataSource(nullptr, ODBC_REMOVE_DSN, SQLITE, L"DSN=Semi;colon"));
    EXPECT_FALSE(COdbcIni::Load(OdbcIniPath(DsnScope::System)).HasSection(L"Weg"));
    EXPECT_FALSE(COdbcIni::Load(OdbcIniPath(DsnScope::User)).HasSection(L"Semi;colon"));
    EXPECT_FALSE(IsListed(L"Weg", CVDSN::DSN_SYSTEM));
    EXPECT_FALSE(IsListed(L"Semi;colon", CVDSN::DSN_USER));
    // Removing the neighbouring section must leave the sandbox's own source in the file.
    EXPECT_TRUE(COdbcIni::Load(OdbcIniPath(DsnScope::User)).HasSection(qvxtest::SQLITE_DSN));
}

TEST_F(DataSourceAdministration, RefusalsAnswerFalseWithTheirTextAndChangeNothing)
{
    // One request that must answer false. Without typedName no dialog is expected and none is
    // answered; with one, the setup dialog gets that name.
    struct Case
    {
        const char* what;
        WORD request;
        wxString driver;
        wxString attributes;
        std::optional<wxString> typedName; // the setup dialog is answered with this name
        const wchar_t* text;               // empty: no error queued
        int code;
    };
    // The name that is too long has 3 times 10 letters and 3 digits, 33 characters, one more than
    // allowed. The last case is no refusal but a cancelled dialog, hence the empty text and the
    // code 0.
    const Case cases[] = {
        {"a refused character", ODBC_ADD_DSN, SQLITE, L"", L"Semi;colon",
         L"enthält das unzulässige Zeichen ';'", 9},
        {"too long", ODBC_ADD_SYS_DSN, SQLITE, L"", L"abcdefghijabcdefghijabcdefghij123",
         L"länger als 32 Zeichen", 9},
        {"an existing name", ODBC_ADD_DSN, SQLITE, L"", wxString(qvxtest::SQLITE_DSN),
         L"Die Benutzer-Datenquelle 'QvxSQLite' existiert bereits.", 18},
        {"an uninstalled driver", ODBC_ADD_DSN, L"Kein Treiber", L"", std::nullopt,
         L"Der ODBC-Treiber 'Kein Treiber' ist nicht installiert.", 7},
        {"a missing source to configure", ODBC_CONFIG_SYS_DSN, SQLITE, L"DSN=Nichtda", std::nullopt,
         L"Die System-Datenquelle 'Nichtda' existiert nicht.", 9},
        {"a missing source to remove", ODBC_REMOVE_DSN, SQLITE, L"DSN=Nichtda", std::nullopt,
         L"Die Benutzer-Datenquelle 'Nichtda' existiert nicht.", 9},
        {"an unknown request", 99, SQLITE, L"DSN=QvxSQLite", std::nullopt, L"Unbekannte Anforderung 99.", 5},
        {"cancel", ODBC_ADD_DSN, SQLITE, L"", wxString(L"Abgebrochen"), L"", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Whole files are compared, so a refusal may not even reorder or reformat the entries that
        // were there.
        const std::string userBefore = ReadBytes(UserOdbcIniPath());
        const std::string systemBefore = ReadBytes(SystemOdbcIniPath());
        qvxtest::MessageBoxAnswers person;
        // An empty text marks the cancel case, so ok is false and the dialog is left without
        // pressing OK. In the other cases OK is pressed and refused, and AnswerEdit then presses
        // Cancel.
        if (c.typedName)
            AnswerSetup(*c.typedName, {}, c.text[0] != 0);
        EXPECT_FALSE(ConfigDataSource(nullptr, c.request, c.driver, c.attributes));
        const CStringArray errors = InstallerErrors();
        if (c.text[0])
        {
            // Exactly one: the Cancel that follows the refusal must neither add a second error nor
            // drop the first.
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_TRUE(errors[0].Contains(c.text)) << errors[0];
            EXPECT_TRUE(errors[0].EndsWith(wxString::Format(L"(Code: %d)", c.code))) << errors[0];
            if (c.typedName) // refused in the dialog, which showed it
            {
                // The box shows the text without its code: cutting at the last bracket and
                // trimming turns "... existiert bereits. (Code: 18)" into "... existiert bereits."
                EXPECT_EQ(person.texts, std::vector<wxString>{errors[0].BeforeLast(L'(').Trim()});
            }
        }
        else
        {
            EXPECT_TRUE(errors.empty());
        }
        EXPECT_EQ(ReadBytes(UserOdbcIniPath()), userBefore);
        EXPECT_EQ(ReadBytes(SystemOdbcIniPath()), systemBefore);
    }
}

TEST_F(DataSourceAdministration, ASystemFileThatCannotBeWrittenIsRefusedBeforeAnythingChanges)
{
    // Even root cannot write a folder; the path's characters must survive the installer's queue.
    const char* const oldSysIni = std::getenv("ODBCSYSINI");
    // A copy, because the setenv below may invalidate the pointer that getenv returned.
    const std::string saved = oldSysIni;
    const std::filesystem::path folder = qvxtest::GetSandbox().root / "Système-日本";
    std::filesystem::create_directories(folder / "odbc.ini");
    setenv("ODBCSYSINI", folder.c_str(), 1);
    const wxString expected =
        L"Die System-Datenquelle kann nicht gespeichert werden: keine Schreibberechtigung für '" +
        wxString::FromUTF8((folder / "odbc.ini").string()) + L"'.";
    // No dialog answer is queued, so the refusal has to come before the setup dialog opens.
    // Irgendwas does not exist either, yet configuring and removing must name the file, which
    // shows that writing is checked before the name is looked up.
    for (const WORD request : {ODBC_ADD_SYS_DSN, ODBC_CONFIG_SYS_DSN, ODBC_REMOVE_SYS_DSN})
    {
        SCOPED_TRACE(request);
        qvxtest::MessageBoxAnswers person;
        EXPECT_FALSE(ConfigDataSource(nullptr, request, SQLITE, L"DSN=Irgendwas"));
        const CStringArray errors = InstallerErrors();
        ASSERT_EQ(errors.size(), 1u);
        // The installer's text goes on with a bracket and ends with the code. The message box is
        // compared by its beginning alone.
        EXPECT_TRUE(errors[0].StartsWith(expected + L" (")) << errors[0];
        EXPECT_TRUE(errors[0].EndsWith(L"(Code: 19)")) << errors[0];
        ASSERT_EQ(person.texts.size(), 1u);
        EXPECT_TRUE(person.texts[0].StartsWith(expected)) << person.texts[0];
    }
    // Later tests need the sandbox's own folder again, and the paths are taken from this variable.
    setenv("ODBCSYSINI", saved.c_str(), 1);
    // The folder must not have been replaced by a file of that name.
    EXPECT_TRUE(std::filesystem::is_directory(folder / "odbc.ini"));
}

TEST_F(DataSourceAdministration, CreateFileDSNWritesAPrivateFileThatConnects)
{
    // Only Database is typed; StepAPI has to come from the driver's defaults.
    AnswerEdit<CFileDSNDlg>([](CFileDSNDlg& dialog) { dialog.SetFileName(L"Lager Süd"); },
                            {{L"Database", SqliteDatabase()}});
    ASSERT_TRUE(CreateFileDSN(nullptr, SQLITE));
    const std::filesystem::path file = qvxtest::GetSandbox().fileDsnDir / "Lager Süd.dsn";
    const wxString path = wxString::FromUTF8(file.string());
    // Compares the exact bytes: the section name, the driver under an upper-case key, the default
    // before the typed entry, and a newline at the end.
    EXPECT_EQ(ReadBytes(path), "[ODBC]\nDRIVER=SQLite3\nStepAPI=1\nDatabase=" +
                                   qvxtest::GetSandbox().sqliteDatabase.string() + "\n");
    // Owner read and write alone, although this file holds no password.
    EXPECT_EQ(std::filesystem::status(file).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_TRUE(IsListed(path, CVDSN::DSN_FILE));
    // FILEDSN makes the driver manager read the file itself, so the format is proven by a reader
    // other than the code that wrote it.
    EXPECT_EQ(ReadOneValue(L"FILEDSN=" + path), L"42");

    // Configured in the same editor: the file is written again with the change.
    AnswerEdit<CFileDSNDlg>(
        [](CFileDSNDlg& dialog)
        {
            // The editor does not list the driver, which the file keeps under a key of its own.
            EXPECT_EQ(dialog.GetEditor().GetAttributes(),
                      (AttributeList{{L"StepAPI", L"1"}, {L"Database", SqliteDatabase()}}));
        },
        {{L"Timeout", L"3000"}});
    ASSERT_TRUE(ConfigFileDSN(nullptr, path));
    // The new entry lands at the end and the earlier lines keep their order.
    EXPECT_EQ(ReadBytes(path), "[ODBC]\nDRIVER=SQLite3\nStepAPI=1\nDatabase=" +
                                   qvxtest::GetSandbox().sqliteDatabase.string() + "\nTimeout=3000\n");
    std::filesystem::remove(file);
}

TEST_F(DataSourceAdministration, CreateFileDSNRefusesASlashAndAsksBeforeReplacing)
{
    {
        // Its destructor sets the message box back to null, so two of these must not overlap. The
        // block ends this one before the loop below makes its own.
        qvxtest::MessageBoxAnswers person;
        // With a slash the name would lead out of the folder for file sources. The queue of
        // answers is empty, so the refusal's box gets wxCANCEL.
        AnswerEdit<CFileDSNDlg>([](CFileDSNDlg& dialog) { dialog.SetFileName(L"../Ausbruch"); });
        EXPECT_FALSE(CreateFileDSN(nullptr, SQLITE));
        const CStringArray errors = InstallerErrors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(errors[0].StartsWith(L"Der Dateiname '../Ausbruch' darf keinen Schrägstrich"))
            << errors[0];
    }
    const std::filesystem::path file = qvxtest::GetSandbox().fileDsnDir / "Alt.dsn";
    std::ofstream(file) << "[ODBC]\nDRIVER=SQLite3\n";
    // wxNO comes first because it must leave the file as it was, which is also the starting point
    // for wxYES.
    for (const int answer : {wxNO, wxYES})
    {
        SCOPED_TRACE(answer);
        qvxtest::MessageBoxAnswers person({answer});
        AnswerEdit<CFileDSNDlg>([](CFileDSNDlg& dialog) { dialog.SetFileName(L"Alt"); },
                                {{L"Timeout", L"1"}});
        // Declining answers false like a cancelled dialog, and the next check wants no error for
        // it.
        EXPECT_EQ(CreateFileDSN(nullptr, SQLITE), answer == wxYES);
        EXPECT_TRUE(InstallerErrors().empty());
        ASSERT_EQ(person.texts.size(), 1u);
        EXPECT_TRUE(person.texts[0].Contains(L"existiert bereits. Möchten Sie sie ersetzen?"));
        // After wxYES the file is made up afresh from the defaults and the typed entry: StepAPI=1
        // is there although the old file had none.
        EXPECT_EQ(ReadBytes(wxString::FromUTF8(file.string())),
                  answer == wxYES ? "[ODBC]\nDRIVER=SQLite3\nStepAPI=1\nTimeout=1\n"
                                  : "[ODBC]\nDRIVER=SQLite3\n");
    }
    std::filesystem::remove(file);
}

TEST_F(DataSourceAdministration, CreateDataSourceForEachKind)
{
    const struct
    {
        CCreateDSNDlg::Kind kind;
        const wchar_t* name;
    } cases[] = {{CCreateDSNDlg::KIND_USER, L"Erzeugt Benutzer"},
                 {CCreateDSNDlg::KIND_SYSTEM, L"Erzeugt System"},
                 {CCreateDSNDlg::KIND_FILE, L"Erzeugt Datei"}};
    // The kind chosen in the first dialog decides which editor follows: the file dialog for
    // KIND_FILE, the setup dialog for the other two.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        AnswerCreate(c.kind, SQLITE);
        if (c.kind == CCreateDSNDlg::KIND_FILE)
            AnswerEdit<CFileDSNDlg>([&c](CFileDSNDlg& dialog) { dialog.SetFileName(c.name); },
                                    SqliteAttributes());
        else
            AnswerSetup(c.name, SqliteAttributes());
        ASSERT_TRUE(CreateDataSource(nullptr));
    }
    EXPECT_TRUE(IsListed(L"Erzeugt Benutzer", CVDSN::DSN_USER));
    EXPECT_TRUE(IsListed(L"Erzeugt System", CVDSN::DSN_SYSTEM));
    const std::filesystem::path file = qvxtest::GetSandbox().fileDsnDir / "Erzeugt Datei.dsn";
    EXPECT_TRUE(IsListed(wxString::FromUTF8(file.string()), CVDSN::DSN_FILE));
    RemoveDataSource(DsnScope::User, L"Erzeugt Benutzer");
    RemoveDataSource(DsnScope::System, L"Erzeugt System");
    std::filesystem::remove(file);

    // A driver passed to CreateDataSource must already be chosen when the dialog opens. Cancelling
    // here means that no editor follows and none is answered.
    qvxtest::AnswerModal<CCreateDSNDlg>(
        [](CCreateDSNDlg& dialog)
        {
            EXPECT_EQ(dialog.GetDriver(), POSTGRES);
            qvxtest::PressButton(dialog, wxID_CANCEL);
        });
    EXPECT_FALSE(CreateDataSource(nullptr, POSTGRES));
    EXPECT_TRUE(InstallerErrors().empty());
}

TEST_F(DataSourceAdministration, AdministratorListsTheSandbox)
{
    // Never shown: the rows must be there once the dialog is constructed. They are the sandbox's
    // own sources and drivers, without what other tests added for a time.
    CDSNAdminDlg dialog(nullptr);
    const auto names = [&dialog](CDSNAdminDlg::Page page)
    {
        std::vector<wxString> found;
        for (const CDSNAdminDlg::Row& row : dialog.GetRows(page))
            found.push_back(row.name + L"|" + row.driver);
        return found;
    };
    // The PostgreSQL source exists only when a server was started for this run, so the expected
    // list grows with it. The comparison is exact, order included.
    std::vector<wxString> user{wxString(qvxtest::SQLITE_DSN) + L"|" + SQLITE};
    if (qvxtest::GetSandbox().hasPostgres)
        user.push_back(wxString(qvxtest::POSTGRES_DSN) + L"|" + POSTGRES);
    EXPECT_EQ(names(CDSNAdminDlg::PAGE_USER), user);
    EXPECT_EQ(names(CDSNAdminDlg::PAGE_SYSTEM), std::vector<wxString>{});
    EXPECT_EQ(names(CDSNAdminDlg::PAGE_FILE), std::vector<wxString>{});
    // On the drivers page a row's name is the driver itself, so both halves of the text are equal.
    EXPECT_EQ(names(CDSNAdminDlg::PAGE_DRIVERS),
              (std::vector<wxString>{SQLITE + L"|" + SQLITE, POSTGRES + L"|" + POSTGRES}));
    EXPECT_EQ(dialog.GetFileFolder(), wxString::FromUTF8(qvxtest::GetSandbox().fileDsnDir.string()));
}

TEST_F(DataSourceAdministration, AdministratorAddsConfiguresAndRemovesOnEachPage)
{
    const std::filesystem::path file = qvxtest::GetSandbox().fileDsnDir / "Verwaltet.dsn";
    const struct
    {
        CDSNAdminDlg::Page page;
        wxString name; // as listed
        // Reads the source back from disk at each call, so the same checks serve all three pages
        // although a file source is stored differently.
        std::function<AttributeList()> stored;
    } pages[] = {
        {CDSNAdminDlg::PAGE_USER, L"Verwaltet", [] { return Section(DsnScope::User, L"Verwaltet"); }},
        {CDSNAdminDlg::PAGE_SYSTEM, L"Verwaltet", [] { return Section(DsnScope::System, L"Verwaltet"); }},
        {CDSNAdminDlg::PAGE_FILE, wxString::FromUTF8(file.string()),
         [&file]
         {
             wxString driver;
             AttributeList attributes;
             ReadFileDSN(wxString::FromUTF8(file.string()), driver, attributes);
             // ReadFileDSN hands the driver out separately; put in front, it gives the list the
             // same shape as a section of odbc.ini.
             attributes.insert(attributes.begin(), {L"Driver", driver});
             return attributes;
         }},
    };
    // Set as the last step of the answer, so the test also fails when the dialog returns without
    // the pages having been worked through.
    bool closed = false;
    qvxtest::AnswerModal<CDSNAdminDlg>(
        [&](CDSNAdminDlg& dialog)
        {
            for (const auto& p : pages)
            {
                SCOPED_TRACE(p.page);
                dialog.SetPage(p.page);
                // Fetches the rows at each call, because adding and removing change them.
                const auto listed = [&]
                {
                    const auto& rows = dialog.GetRows(p.page);
                    return std::any_of(rows.begin(), rows.end(),
                                       [&](const auto& row) { return row.name == p.name; });
                };
                // Add
                AnswerCreate(std::nullopt, SQLITE);
                // AnswerCreate was given no kind, so the page shown must have preset the right
                // one. A wrong preset would open the other editor, for which no answer is waiting.
                if (p.page == CDSNAdminDlg::PAGE_FILE)
                    AnswerEdit<CFileDSNDlg>([](CFileDSNDlg& d) { d.SetFileName(L"Verwaltet"); },
                                            {{L"Timeout", L"1"}});
                else
                    AnswerEdit<CDSNSetupDlg>([](CDSNSetupDlg& d) { d.SetDSNName(L"Verwaltet"); },
                                             {{L"Timeout", L"1"}});
                // Returns once the button's handler is done, including both dialogs it opened, so
                // the list can be checked straight away.
                qvxtest::PressButton(dialog, CDSNAdminDlg::ID_ADD);
                EXPECT_TRUE(listed());
                EXPECT_EQ(dialog.GetErrorText(), L"");
                // No description was typed, and none is written: the section goes from Driver
                // straight to StepAPI.
                EXPECT_EQ(p.stored(),
                          (AttributeList{{L"Driver", SQLITE}, {L"StepAPI", L"1"}, {L"Timeout", L"1"}}));

                // Configure
                ASSERT_TRUE(dialog.SelectRow(p.name));
                // The empty first argument leaves name and description alone; just Timeout goes
                // from 1 to 2.
                if (p.page == CDSNAdminDlg::PAGE_FILE)
                    AnswerEdit<CFileDSNDlg>({}, {{L"Timeout", L"2"}});
                else
                    AnswerEdit<CDSNSetupDlg>({}, {{L"Timeout", L"2"}});
                qvxtest::PressButton(dialog, CDSNAdminDlg::ID_CONFIGURE);
                EXPECT_EQ(p.stored(),
                          (AttributeList{{L"Driver", SQLITE}, {L"StepAPI", L"1"}, {L"Timeout", L"2"}}));

                // Remove, after the question
                ASSERT_TRUE(dialog.SelectRow(p.name));
                // Lives from here to the end of the round, so the single text it counts is the
                // question before the removal.
                qvxtest::MessageBoxAnswers person({wxYES});
                qvxtest::PressButton(dialog, CDSNAdminDlg::ID_REMOVE);
                EXPECT_FALSE(listed());
                EXPECT_EQ(person.texts.size(), 1u);
            }

            // A failure is shown in the dialog.
            dialog.SetPage(CDSNAdminDlg::PAGE_USER);
            // Takes the box in which the setup dialog refuses the name, so that no real one waits
            // for a person.
            qvxtest::MessageBoxAnswers person;
            AnswerCreate(std::nullopt, SQLITE);
            // The name is taken, so OK is refused and AnswerEdit cancels the dialog; the error has
            // to reach the administrator's error line all the same.
            AnswerEdit<CDSNSetupDlg>([](CDSNSetupDlg& d) { d.SetDSNName(qvxtest::SQLITE_DSN); });
            qvxtest::PressButton(dialog, CDSNAdminDlg::ID_ADD);
            EXPECT_EQ(dialog.GetErrorText(),
                      L"Die Benutzer-Datenquelle 'QvxSQLite' existiert bereits. (Code: 18)");
            closed = true;
            // Ends the administrator's modal loop. ManageDataSources answers true even though the
            // dialog was left with Cancel.
            qvxtest::PressButton(dialog, wxID_CANCEL);
        });
    EXPECT_TRUE(ManageDataSources(nullptr));
    EXPECT_TRUE(closed);
}

TEST_F(DataSourceAdministration, AdministratorShowsAFileItCouldNotRemoveInItsErrorLineAlone)
{
    const std::filesystem::path file = qvxtest::GetSandbox().fileDsnDir / "Verschwunden.dsn";
    std::ofstream(file) << "[ODBC]\nDRIVER=SQLite3\n";
    const wxString path = wxString::FromUTF8(file.string());
    // A failure logged through wx would reach the person as a second box beside the error line.
    auto* logged = new wxLogBuffer;
    // The previous target is handed over to the caller here and has to be kept until it is set
    // again at the end.
    wxLog* const previous = wxLog::SetActiveTarget(logged);
    {
        // The block destroys the dialog before the buffer is read, so anything logged while it
        // closes counts too.
        CDSNAdminDlg dialog(nullptr);
        dialog.SetPage(CDSNAdminDlg::PAGE_FILE);
        ASSERT_TRUE(dialog.SelectRow(path));
        std::filesystem::remove(file); // gone before the person confirms
        qvxtest::MessageBoxAnswers person({wxYES});
        qvxtest::PressButton(dialog, CDSNAdminDlg::ID_REMOVE);
        EXPECT_TRUE(dialog.GetErrorText().StartsWith(L"Die Datei-DSN '" + path +
                                                     L"' konnte nicht gelöscht werden. ("))
            << dialog.GetErrorText();
        // The row goes although the removal failed, so the page must have read the folder again.
        EXPECT_TRUE(dialog.GetRows(CDSNAdminDlg::PAGE_FILE).empty());
        // The whole text can be read: the long line wraps within the dialog.
        const wxWindow* line = dialog.FindWindow(CDSNAdminDlg::ID_ERROR);
        ASSERT_NE(line, nullptr);
        EXPECT_LE(line->GetBestSize().x, dialog.GetClientSize().x);
    }
    EXPECT_EQ(logged->GetBuffer().utf8_string(), "");
    // The earlier target is set again before the buffer is deleted, so the active target never
    // points at a deleted object.
    wxLog::SetActiveTarget(previous);
    delete logged;
}

TEST_F(DataSourceAdministration, EditorChoosesTheDatabaseFileAndMasksPasswords)
{
    qvxtest::AnswerModal<CDSNSetupDlg>(
        [](CDSNSetupDlg& dialog)
        {
            CDSNAttributeEditor& editor = dialog.GetEditor();
            auto* browse = dynamic_cast<wxButton*>(dialog.FindWindow(CDSNAttributeEditor::ID_BROWSE));
            ASSERT_NE(browse, nullptr);
            // Timeout is not a file key, so there is nothing to browse for; the lower-case
            // "database" further down enables the button.
            editor.SetPending(L"Timeout", L"");
            EXPECT_FALSE(browse->IsEnabled());

            qvxtest::ChosenFile dialogs(L"/daten/gewählt.sqlite");
            editor.SetPending(L"database", L"/daten/alt.db");
            EXPECT_TRUE(browse->IsEnabled());
            qvxtest::PressButton(dialog, CDSNAttributeEditor::ID_BROWSE);
            ASSERT_EQ(dialogs.requests.size(), 1u);
            // The file dialog starts in the folder of the value typed so far: /daten/alt.db gives
            // /daten.
            EXPECT_EQ(dialogs.requests[0].folder, L"/daten");
            // Browsing changes just the input field; the entry itself follows with the Set button
            // below.
            EXPECT_EQ(editor.GetPendingValue(), L"/daten/gewählt.sqlite");
            qvxtest::PressButton(dialog, CDSNAttributeEditor::ID_SET);

            editor.SetPending(L"PWD", L"geheim");
            qvxtest::PressButton(dialog, CDSNAttributeEditor::ID_SET);
            // "database" was typed, but the entry takes the driver's spelling Database. The
            // password is kept in plain text here, since this is what gets written.
            EXPECT_EQ(editor.GetAttributes(),
                      (AttributeList{
                          {L"StepAPI", L"1"}, {L"Database", L"/daten/gewählt.sqlite"}, {L"PWD", L"geheim"}}));
            wxListCtrl* list = nullptr;
            // Keeps the first list control among the children and passes over the rest.
            for (wxWindow* child : editor.GetChildren())
                list = list ? list : dynamic_cast<wxListCtrl*>(child);
            ASSERT_NE(list, nullptr);
            // Rows follow the attributes and column 1 holds the value: row 0 is StepAPI, row 1
            // Database and row 2 PWD.
            EXPECT_EQ(list->GetItemText(1, 1), L"/daten/gewählt.sqlite");
            EXPECT_FALSE(list->GetItemText(2, 1).Contains(L"geheim"));
            // A masked password must still show that a value is set, so the cell may not be empty.
            EXPECT_FALSE(list->GetItemText(2, 1).empty());
            qvxtest::PressButton(dialog, wxID_CANCEL);
        });
    EXPECT_FALSE(ConfigDataSource(nullptr, ODBC_ADD_DSN, SQLITE, wxEmptyString));
}

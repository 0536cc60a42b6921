// The fixture writes the ini files through the narrow installer calls, as an editor writes them.
#define SQL_NOUNICODEMAP
#include "velconn/velmodbc.h"

#include "platform/folders.h"
#include "platform/odbctext.h"
#include "platform/profile.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>
#include <odbcinst.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

using namespace VELM::ODBC;

namespace
{
// Data sources and .dsn files this fixture adds through the ODBC installer, taken away again after
// each test so every test starts from the sandbox as it was.
class DataSources : public testing::Test
{
protected:
    // Sections have to be deleted in the same odbc.ini they were written to, which is why each
    // name is recorded with its mode: "Shared" can exist in both the user and the system file.
    void TearDown() override
    {
        for (const auto& [name, mode] : m_added)
        {
            SQLSetConfigMode(mode);
            // A null key deletes the whole section, not just one entry.
            SQLWritePrivateProfileString(platform::ToNarrowText(name).c_str(), nullptr, nullptr, "odbc.ini");
        }
        // The config mode holds for the whole process, so leaving it on one file would hide the
        // other from later tests.
        SQLSetConfigMode(ODBC_BOTH_DSN);
        for (const wxString& driver : m_drivers)
            SQLWritePrivateProfileString(platform::ToNarrowText(driver).c_str(), nullptr, nullptr,
                                         "odbcinst.ini");
        for (const auto& file : m_files)
            std::filesystem::remove(file);
        // A stored folder would take precedence over FileDSNPath from odbcinst.ini in the tests
        // that follow.
        platform::Profile::DeleteValue(L"Software\\ODBC\\odbc.ini\\ODBC File DSN", L"DefaultDSNDir");
    }

    // Written as a plain section: the installer's own SQLWriteDSNToIni refuses names with ';'.
    void AddSource(const wxString& name, UWORD mode, const wxString& driver = qvxtest::SQLITE_DRIVER,
                   const std::map<std::string, wxString>& settings = {})
    {
        SQLSetConfigMode(mode);
        // Recorded before the first write, so that TearDown also removes a source that was only
        // partly written.
        m_added.emplace_back(name, mode);
        bool written = Write(name, "Driver", driver, "odbc.ini");
        for (const auto& [key, value] : settings)
            written = written && Write(name, key, value, "odbc.ini");
        // Has to come before the ASSERT, which returns from this function on failure and would
        // leave the mode on one file.
        SQLSetConfigMode(ODBC_BOTH_DSN);
        ASSERT_TRUE(written);
    }

    // A second name for the sandbox's SQLite driver library.
    void AddDriver(const wxString& name)
    {
        m_drivers.push_back(name);
        ASSERT_TRUE(Write(name, "Driver", SqliteLibrary(), "odbcinst.ini"));
    }

    // Looks up the library path in odbcinst.ini, so a second driver name can point to the same
    // file. The result is empty if the entry is missing.
    static wxString SqliteLibrary()
    {
        char path[4096] = {};
        SQLGetPrivateProfileString(qvxtest::SQLITE_DRIVER, "Driver", "", path, int(sizeof(path)),
                                   "odbcinst.ini");
        return wxString::FromUTF8(path);
    }

    static bool Write(const wxString& section, const std::string& key, const wxString& value,
                      const char* file)
    {
        // The narrow copies are temporaries that live until the end of this full expression, which
        // is long enough for the call to use their pointers.
        return SQLWritePrivateProfileString(platform::ToNarrowText(section).c_str(), key.c_str(),
                                            platform::ToNarrowText(value).c_str(), file);
    }

    // Gives each file the same valid content whatever its name, so only the file name can decide
    // whether it is listed. Returns the full path, which is the name a file data source carries.
    wxString AddFile(const std::string& fileName)
    {
        const auto path = qvxtest::GetSandbox().fileDsnDir / fileName;
        std::ofstream(path) << "[ODBC]\nDRIVER=" << qvxtest::SQLITE_DRIVER << "\n";
        m_files.push_back(path);
        return wxString::FromUTF8(path.string());
    }

    // The sources that exist before a test adds any, in the order GetDataSources lists them.
    // PostgreSQL is there only if the sandbox has a server.
    static std::vector<CVDSN> Sandbox()
    {
        std::vector<CVDSN> sources = {USER_DSN(qvxtest::SQLITE_DSN)};
        if (qvxtest::GetSandbox().hasPostgres)
            sources.push_back(USER_DSN(qvxtest::POSTGRES_DSN));
        return sources;
    }

    std::vector<std::pair<wxString, UWORD>> m_added;
    std::vector<wxString> m_drivers;
    std::vector<std::filesystem::path> m_files;
};

std::vector<CVDSN> Concat(std::vector<CVDSN> a, const std::vector<CVDSN>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
} // namespace

TEST_F(DataSources, ListsUserThenSystemThenFileSourcesAndAppends)
{
    // The same name goes into both files and must be listed twice, once for each type.
    AddSource(L"Shared", ODBC_USER_DSN);
    AddSource(L"Shared", ODBC_SYSTEM_DSN);
    AddSource(L"SysOnly", ODBC_SYSTEM_DSN);
    const wxString b = AddFile("b.dsn");
    const wxString a = AddFile("A.DSN");
    // Has the content of a file data source but the wrong extension, so it is missing from the
    // expected list.
    AddFile("notes.txt");

    // The files are expected by name and not in the order they were added: A.DSN comes before
    // b.dsn. Its capital extension shows that the case of ".dsn" does not matter.
    const std::vector<CVDSN> once =
        Concat(Sandbox(), {USER_DSN(L"Shared"), SYSTEM_DSN(L"Shared"), SYSTEM_DSN(L"SysOnly"),
                           CVDSN(a, CVDSN::DSN_FILE), CVDSN(b, CVDSN::DSN_FILE)});
    std::vector<CVDSN> sources = {USER_DSN(L"kept")};
    EXPECT_TRUE(GetDataSources(sources));
    EXPECT_EQ(sources, Concat({USER_DSN(L"kept")}, once));
    EXPECT_TRUE(GetDataSources(sources));
    // The second call adds everything again, as GetDataSources neither clears the list nor drops
    // duplicates.
    EXPECT_EQ(sources, Concat(Concat({USER_DSN(L"kept")}, once), once));

    // A filter no driver has drops every registered data source but no file data source.
    sources.clear();
    EXPECT_TRUE(GetDataSources(sources, L"No such driver"));
    EXPECT_EQ(sources, (std::vector<CVDSN>{CVDSN(a, CVDSN::DSN_FILE), CVDSN(b, CVDSN::DSN_FILE)}));
    // The filter is compared with case.
    sources.clear();
    GetDataSources(sources, L"sqlite3");
    // Just the two .dsn files: "sqlite3" does not match "SQLite3", so the registered sources are
    // dropped.
    EXPECT_EQ(sources.size(), 2u);
}

TEST_F(DataSources, FindsTheDriverOfARegisteredSource)
{
    AddSource(L"SysOnly", ODBC_SYSTEM_DSN);
    struct Case
    {
        CVDSN dsn;
        bool found;
        const char* driver;
    };
    // DSN_NONE finds the source although it is registered for the system only, while DSN_USER does
    // not look there. A file data source has no registered driver, even if its file name resembles
    // a registered source.
    const Case cases[] = {
        {USER_DSN(L"qvxsqlite"), true, qvxtest::SQLITE_DRIVER}, // the name is compared ignoring case
        {SYSTEM_DSN(L"SysOnly"), true, qvxtest::SQLITE_DRIVER},
        {CVDSN(L"SysOnly", CVDSN::DSN_NONE), true, qvxtest::SQLITE_DRIVER},
        {USER_DSN(L"SysOnly"), false, ""},
        {CVDSN(L"/x/QvxSQLite.dsn", CVDSN::DSN_FILE), false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.dsn.GetAsString().utf8_string());
        CString driver;
        EXPECT_EQ(GetDriverByDataSource(c.dsn, driver), c.found);
        // The string was empty before the call, and a failed search must leave it so.
        EXPECT_EQ(driver, c.driver);
    }
}

TEST_F(DataSources, BraceQuotedNameReachesTheDriverManager)
{
    AddSource(L"Semi;colon", ODBC_USER_DSN);
    platform::OdbcEnvironment environment;
    platform::OdbcConnection connection(environment);
    // GetConnectString gives DSN={Semi;colon}. Without the braces the name would end at the
    // semicolon and the driver manager would look for "Semi".
    EXPECT_NO_THROW(connection.Connect(USER_DSN(L"Semi;colon").GetConnectString()));
}

// The ini files are UTF-8; the names come back, are found and connect by their own spelling.
TEST_F(DataSources, NonAsciiNamesAreListedFoundAndConnected)
{
    const wxString driver = wxString::FromUTF8("SQLite3 Übersicht");
    const wxString user = wxString::FromUTF8("Düsseldorf");
    const wxString system = wxString::FromUTF8("Köln Süd");
    const auto database = qvxtest::GetSandbox().root / std::filesystem::u8path("data/Grüße.sqlite");
    AddDriver(driver);
    // Only this source gets the new driver name and a Database setting. The system source below
    // keeps the sandbox's driver and has no Database, so the two can be told apart in the results.
    AddSource(user, ODBC_USER_DSN, driver, {{"Database", wxString::FromUTF8(database.string())}});
    AddSource(system, ODBC_SYSTEM_DSN);

    std::vector<CVDSN> sources;
    GetDataSources(sources);
    EXPECT_NE(std::find(sources.begin(), sources.end(), USER_DSN(user)), sources.end());
    EXPECT_NE(std::find(sources.begin(), sources.end(), SYSTEM_DSN(system)), sources.end());
    sources.clear();
    GetDataSources(sources, driver);
    // The filter must match the umlaut in the driver name. No file data sources were added in this
    // test, so the user source is the only one left.
    EXPECT_EQ(sources, std::vector<CVDSN>{USER_DSN(user)});

    CString found;
    EXPECT_TRUE(GetDriverByDataSource(USER_DSN(user), found));
    EXPECT_EQ(found, driver);
    // Emptied so that the next check cannot pass on the first call's result.
    found.clear();
    EXPECT_TRUE(GetDriverByDataSource(SYSTEM_DSN(system), found));
    EXPECT_EQ(found, qvxtest::SQLITE_DRIVER);

    CStringArray names;
    GetDriverNames(names);
    EXPECT_NE(names.Index(driver), wxNOT_FOUND);
    CStringArray attributes;
    GetDriverInfo(driver, attributes);
    // Attributes come as "Key=Value" texts, so the path is searched for together with its key.
    EXPECT_NE(attributes.Index(L"Driver=" + SqliteLibrary()), wxNOT_FOUND);

    // The completed texts show that the driver, too, read each data source's own settings.
    const wxString inDatabase = L"Database=" + wxString::FromUTF8(database.string()) + L";";
    // `completed` is a part that must occur in the text the driver returns. The Database path
    // shows up for the user source although its connection text names only the DSN, so it can only
    // come from the ini file. The last row connects by driver name without a data source.
    const struct
    {
        wxString text;
        wxString completed;
    } connects[] = {
        {USER_DSN(user).GetConnectString(), L"DSN=" + user + L";" + inDatabase},
        {SYSTEM_DSN(system).GetConnectString(), L"DSN=" + system + L";"},
        {L"DRIVER={" + driver + L"};" + inDatabase, inDatabase},
    };
    for (const auto& c : connects)
    {
        SCOPED_TRACE(c.text.utf8_string());
        // Each text gets its own environment and connection, so no setting carries over from the
        // one before.
        platform::OdbcEnvironment environment;
        platform::OdbcConnection connection(environment);
        wxString completed;
        ASSERT_NO_THROW(completed = connection.Connect(c.text));
        EXPECT_TRUE(completed.Contains(c.completed)) << completed;
    }
    // The driver read the data source's own settings: its database file is the one named there.
    EXPECT_TRUE(std::filesystem::exists(database));
}

TEST(Drivers, NamesAndAttributesFromTheInstaller)
{
    CStringArray names;
    ASSERT_TRUE(GetDriverNames(names));
    // The exact count depends on TearDown having removed any driver name that AddDriver
    // registered.
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], qvxtest::SQLITE_DRIVER);
    EXPECT_EQ(names[1], qvxtest::POSTGRES_DRIVER);

    CStringArray attributes;
    attributes.Add(L"kept");
    ASSERT_TRUE(GetDriverInfo(qvxtest::SQLITE_DRIVER, attributes));
    // The attributes are appended after what the array already holds.
    EXPECT_EQ(attributes[0], L"kept");
    EXPECT_NE(attributes.Index(L"Description=SQLite3 ODBC Driver"), wxNOT_FOUND);
    EXPECT_TRUE(std::any_of(attributes.begin(), attributes.end(),
                            [](const wxString& attribute) {
                                return attribute.StartsWith(L"Driver=/") &&
                                       attribute.EndsWith(L"libsqlite3odbc.so");
                            }));

    CStringArray none;
    // True means that the installer could be asked, not that the driver exists; an unknown name
    // shows only in the empty list.
    EXPECT_TRUE(GetDriverInfo(L"sqlite3", none)); // exact match only
    EXPECT_TRUE(none.empty());
}

TEST(Diagnostics, FailedConnectGivesTheDriverManagersRecords)
{
    platform::OdbcEnvironment environment;
    platform::OdbcConnection connection(environment);
    // Calls the driver manager directly, so that the failure leaves its diagnostic records on the
    // handle for Error to read. SQL_DRIVER_NOPROMPT keeps a dialog from asking for the missing
    // source.
    const SQLRETURN rc =
        SQLDriverConnectW(connection.get(), nullptr, platform::ToSqlText(L"DSN=NoSuchSource").data(), SQL_NTS,
                          nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    ASSERT_EQ(rc, SQL_ERROR);

    std::vector<CSQLDiagRec> records;
    Error(SQL_HANDLE_DBC, connection.get(), records);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].record, 1);
    EXPECT_EQ(records[0].state, L"IM002");

    CStringArray texts;
    texts.Add(L"kept");
    // Reading diagnostic records does not remove them, so this overload gets the same one again
    // and appends its message after "kept". Another ODBC call on the handle in between would
    // discard them.
    Error(SQL_HANDLE_DBC, connection.get(), texts);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1], records[0].message);
    EXPECT_TRUE(texts[1].Contains(L"Data source name not found")) << texts[1];

    Error(SQL_HANDLE_DBC, SQL_NULL_HANDLE, records);
    // A null handle adds no record and leaves the one from before in the list.
    EXPECT_EQ(records.size(), 1u);

    EXPECT_FALSE(ODBC_SUCCEEDED(SQL_INVALID_HANDLE));
    EXPECT_FALSE(ODBC_SUCCEEDED(SQL_ERROR));
    // Differs from ODBC's own SQL_SUCCEEDED, which treats SQL_NO_DATA as no success. Code that
    // must notice the end of a result has to test for it separately.
    EXPECT_TRUE(ODBC_SUCCEEDED(SQL_NO_DATA));
    EXPECT_TRUE(ODBC_SUCCEEDED(SQL_SUCCESS_WITH_INFO));
}

TEST(Diagnostics, InstallerErrorsAreTheFirstEight)
{
    CStringArray texts;
    GetInstallerError(texts);
    // Nothing is pending yet, so the texts below come only from the loop.
    EXPECT_TRUE(texts.empty());
    // Ten errors are posted, but the last two do not fit. The codes cycle through 1, 2 and 3:
    // error 0 has code 1 + 0 % 3 = 1 and error 7 has 1 + 7 % 3 = 2, as checked below.
    for (int i = 0; i < 10; ++i)
        SQLPostInstallerError(ODBC_ERROR_GENERAL_ERR + i % 3, wxString::Format(L"Fehler %d", i).utf8_str());
    GetInstallerError(texts);
    ASSERT_EQ(texts.size(), 8u);
    EXPECT_EQ(texts[0], L"Fehler 0 (Code: 1)");
    EXPECT_EQ(texts[7], L"Fehler 7 (Code: 2)");
}

TEST_F(DataSources, FileDataSourceFolderChain)
{
    const wxString sandboxFolder = wxString::FromUTF8(qvxtest::GetSandbox().fileDsnDir.string());
    CString path;
    ASSERT_TRUE(GetFileDSNPath(path));
    EXPECT_EQ(path, sandboxFolder); // odbcinst.ini's FileDSNPath

    // The user's choice comes first, stored whole.
    const wxString chosen =
        wxString::FromUTF8(qvxtest::GetSandbox().root.string()) + L"/" + wxString(L'd', 200);
    // The last part of the path is 200 letters long, so a store or a buffer that shortens the text
    // would show in the comparison.
    ASSERT_TRUE(SetFileDSNPath(chosen));
    ASSERT_TRUE(GetFileDSNPath(path));
    EXPECT_EQ(path, chosen);

    // "noregistry": nothing stored, nothing read.
    platform::Profile::SetEnabled(false);
    EXPECT_FALSE(SetFileDSNPath(L"/elsewhere"));
    // The stored choice is still there but is not read while the profile is off, so the answer
    // falls back to FileDSNPath.
    EXPECT_TRUE(GetFileDSNPath(path));
    // The switch is shared by the whole process and has to be back on before other tests run.
    platform::Profile::SetEnabled(true);
    EXPECT_EQ(path, sandboxFolder);
}

// unixODBC keeps what it read from odbcinst.ini for 20 s per process, so the question without
// FileDSNPath is asked in a fresh process of its own.
TEST(FileDsnFolderDeathTest, WithoutAnySettingTheDocumentsFolderIsUsed)
{
    // This style starts the test program anew for the child, so nothing read from odbcinst.ini
    // earlier is carried into it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child deletes FileDSNPath with a null value before its first question and exits with 0
    // only if the documents folder comes back. std::exit does not unwind the stack, so the sandbox
    // is removed explicitly first.
    EXPECT_EXIT(
        {
            SQLWritePrivateProfileString("ODBC", "FileDSNPath", nullptr, "odbcinst.ini");
            CString path;
            const bool documents = GetFileDSNPath(path) && path == platform::DocumentsFolder();
            qvxtest::RemoveSandbox();
            std::exit(documents ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

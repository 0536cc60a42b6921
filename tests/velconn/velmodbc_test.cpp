#include "velconn/velmodbc.h"

#include "platform/folders.h"
#include "platform/odbctext.h"
#include "platform/profile.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>
#include <odbcinst.h>

#include <filesystem>
#include <fstream>

using namespace VELM::ODBC;

namespace
{
// Data sources and .dsn files this fixture adds through the ODBC installer, taken away again after
// each test so every test starts from the sandbox as it was.
class DataSources : public testing::Test
{
protected:
    void TearDown() override
    {
        for (const auto& [name, mode] : m_added)
        {
            SQLSetConfigMode(mode);
            SQLWritePrivateProfileStringW(platform::ToSqlText(name).data(), nullptr, nullptr,
                                          OdbcIni().data());
        }
        SQLSetConfigMode(ODBC_BOTH_DSN);
        for (const auto& file : m_files)
            std::filesystem::remove(file);
        platform::Profile::DeleteValue(L"Software\\ODBC\\odbc.ini\\ODBC File DSN", L"DefaultDSNDir");
    }

    static std::vector<SQLWCHAR> OdbcIni() { return platform::ToSqlText(L"odbc.ini"); }

    // Written as a plain section: the installer's own SQLWriteDSNToIni refuses names with ';'.
    void AddSource(const wxString& name, UWORD mode)
    {
        SQLSetConfigMode(mode);
        const bool written = SQLWritePrivateProfileStringW(
            platform::ToSqlText(name).data(), platform::ToSqlText(L"Driver").data(),
            platform::ToSqlText(qvxtest::SQLITE_DRIVER).data(), OdbcIni().data());
        SQLSetConfigMode(ODBC_BOTH_DSN);
        ASSERT_TRUE(written);
        m_added.emplace_back(name, mode);
    }

    wxString AddFile(const std::string& fileName)
    {
        const auto path = qvxtest::GetSandbox().fileDsnDir / fileName;
        std::ofstream(path) << "[ODBC]\nDRIVER=" << qvxtest::SQLITE_DRIVER << "\n";
        m_files.push_back(path);
        return wxString::FromUTF8(path.string());
    }

    static std::vector<CVDSN> Sandbox()
    {
        std::vector<CVDSN> sources = {USER_DSN(qvxtest::SQLITE_DSN)};
        if (qvxtest::GetSandbox().hasPostgres)
            sources.push_back(USER_DSN(qvxtest::POSTGRES_DSN));
        return sources;
    }

    std::vector<std::pair<wxString, UWORD>> m_added;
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
    AddSource(L"Shared", ODBC_USER_DSN);
    AddSource(L"Shared", ODBC_SYSTEM_DSN);
    AddSource(L"SysOnly", ODBC_SYSTEM_DSN);
    const wxString b = AddFile("b.dsn");
    const wxString a = AddFile("A.DSN");
    AddFile("notes.txt");

    const std::vector<CVDSN> once =
        Concat(Sandbox(), {USER_DSN(L"Shared"), SYSTEM_DSN(L"Shared"), SYSTEM_DSN(L"SysOnly"),
                           CVDSN(a, CVDSN::DSN_FILE), CVDSN(b, CVDSN::DSN_FILE)});
    std::vector<CVDSN> sources = {USER_DSN(L"kept")};
    EXPECT_TRUE(GetDataSources(sources));
    EXPECT_EQ(sources, Concat({USER_DSN(L"kept")}, once));
    EXPECT_TRUE(GetDataSources(sources));
    EXPECT_EQ(sources, Concat(Concat({USER_DSN(L"kept")}, once), once));

    // A filter no driver has drops every registered data source but no file data source.
    sources.clear();
    EXPECT_TRUE(GetDataSources(sources, L"No such driver"));
    EXPECT_EQ(sources, (std::vector<CVDSN>{CVDSN(a, CVDSN::DSN_FILE), CVDSN(b, CVDSN::DSN_FILE)}));
    // The filter is compared with case.
    sources.clear();
    GetDataSources(sources, L"sqlite3");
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
        EXPECT_EQ(driver, c.driver);
    }
}

TEST_F(DataSources, BraceQuotedNameReachesTheDriverManager)
{
    AddSource(L"Semi;colon", ODBC_USER_DSN);
    platform::OdbcEnvironment environment;
    platform::OdbcConnection connection(environment);
    EXPECT_NO_THROW(connection.Connect(USER_DSN(L"Semi;colon").GetConnectString()));
}

TEST(Drivers, NamesAndAttributesFromTheInstaller)
{
    CStringArray names;
    ASSERT_TRUE(GetDriverNames(names));
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], qvxtest::SQLITE_DRIVER);
    EXPECT_EQ(names[1], qvxtest::POSTGRES_DRIVER);

    CStringArray attributes;
    attributes.Add(L"kept");
    ASSERT_TRUE(GetDriverInfo(qvxtest::SQLITE_DRIVER, attributes));
    EXPECT_EQ(attributes[0], L"kept");
    EXPECT_NE(attributes.Index(L"Description=SQLite3 ODBC Driver"), wxNOT_FOUND);
    EXPECT_TRUE(std::any_of(attributes.begin(), attributes.end(),
                            [](const wxString& attribute) {
                                return attribute.StartsWith(L"Driver=/") &&
                                       attribute.EndsWith(L"libsqlite3odbc.so");
                            }));

    CStringArray none;
    EXPECT_TRUE(GetDriverInfo(L"sqlite3", none)); // exact match only
    EXPECT_TRUE(none.empty());
}

TEST(Diagnostics, FailedConnectGivesTheDriverManagersRecords)
{
    platform::OdbcEnvironment environment;
    platform::OdbcConnection connection(environment);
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
    Error(SQL_HANDLE_DBC, connection.get(), texts);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1], records[0].message);
    EXPECT_TRUE(texts[1].Contains(L"Data source name not found")) << texts[1];

    Error(SQL_HANDLE_DBC, SQL_NULL_HANDLE, records);
    EXPECT_EQ(records.size(), 1u);

    EXPECT_FALSE(ODBC_SUCCEEDED(SQL_INVALID_HANDLE));
    EXPECT_FALSE(ODBC_SUCCEEDED(SQL_ERROR));
    EXPECT_TRUE(ODBC_SUCCEEDED(SQL_NO_DATA));
    EXPECT_TRUE(ODBC_SUCCEEDED(SQL_SUCCESS_WITH_INFO));
}

TEST(Diagnostics, InstallerErrorsAreTheFirstEight)
{
    CStringArray texts;
    GetInstallerError(texts);
    EXPECT_TRUE(texts.empty());
    for (int i = 0; i < 10; ++i)
        SQLPostInstallerErrorW(ODBC_ERROR_GENERAL_ERR + i % 3,
                               platform::ToSqlText(wxString::Format(L"Fehler %d", i)).data());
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
    ASSERT_TRUE(SetFileDSNPath(chosen));
    ASSERT_TRUE(GetFileDSNPath(path));
    EXPECT_EQ(path, chosen);

    // "noregistry": nothing stored, nothing read.
    platform::Profile::SetEnabled(false);
    EXPECT_FALSE(SetFileDSNPath(L"/elsewhere"));
    EXPECT_TRUE(GetFileDSNPath(path));
    platform::Profile::SetEnabled(true);
    EXPECT_EQ(path, sandboxFolder);
}

// unixODBC keeps what it read from odbcinst.ini for 20 s per process, so the question without
// FileDSNPath is asked in a fresh process of its own.
TEST(FileDsnFolderDeathTest, WithoutAnySettingTheDocumentsFolderIsUsed)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SQLWritePrivateProfileStringW(platform::ToSqlText(L"ODBC").data(),
                                          platform::ToSqlText(L"FileDSNPath").data(), nullptr,
                                          platform::ToSqlText(L"odbcinst.ini").data());
            CString path;
            const bool documents = GetFileDSNPath(path) && path == platform::DocumentsFolder();
            qvxtest::RemoveSandbox();
            std::exit(documents ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

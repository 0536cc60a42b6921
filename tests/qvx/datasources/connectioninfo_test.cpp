/*
 * Checks how connection settings are keyed, turned into ODBC connect strings, copied, and kept in
 * the configuration file. The file tests write XML by hand or through CVConnections, load or save
 * it, and compare the text or the values read back. They share one key file for protected
 * passwords, which the fixture removes before each test, so a test that needs a certain key has to
 * make it itself. Warnings meant for the main window are collected in a sink and counted.
 */
#include "qvx/datasources/vconnections.h"
#include "qvx/shell/scramble.h"
#include "velconn/velmodbc.h"

#include "platform/folders.h"
#include "platform/protectedtext.h"

#include "support/report_sink.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The unnamed stream is closed at the end of the statement, so the text is in the file before the
// code under test opens it.
void WriteFile(const fs::path& path, const std::string& text)
{
    std::ofstream(path) << text;
}

// Asks the platform code for the path, so the tests remove and inspect the same file that
// ProtectText uses.
fs::path KeyPath()
{
    return fs::path(platform::ProtectionKeyPath().utf8_string());
}

// Each test gets a configuration file of its own and starts without a key file.
class ConnectionInfoFile : public testing::Test
{
protected:
    // With the key gone, the first password a test protects has to make a new one. The test's name
    // becomes the file name, such as "ReadsAttributesWithTheirDefaults.config", which keeps tests
    // from reading each other's settings.
    void SetUp() override
    {
        fs::remove(KeyPath());
        m_path = qvxtest::GetSandbox().root /
                 (std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".config");
        platform::SetMainWindow(&m_mainWindow);
    }
    // The sink is a member of the fixture, so it must be unhooked before the fixture is destroyed.
    void TearDown() override { platform::SetMainWindow({}); }

    // The elements go in as they are: a caller has to pass well-formed XML with its special
    // characters already escaped.
    void WriteConnections(const std::string& elements)
    {
        WriteFile(m_path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<qvx.config><connections>" + elements +
                              "</connections></qvx.config>\n");
    }
    std::wstring Path() const { return m_path.wstring(); }
    // The saved "dsn" elements of the file, one line each as written.
    std::string SavedConnections() const
    {
        // The result starts with the opening tag and stops before the closing one. If either is
        // missing the whole text comes back, so a failure message still shows what was written.
        const std::string text = ReadFile(m_path);
        const size_t begin = text.find("<connections>");
        const size_t end = text.find("</connections>");
        return begin == std::string::npos || end == std::string::npos ? text
                                                                      : text.substr(begin, end - begin);
    }

    fs::path m_path;
    qvxtest::ReportSink m_mainWindow;
};
} // namespace

// Two sources are the same entry when their keys match, so the table compares keys and not names.
// User and system sources of one name stay apart through the prefix, while case does not count.
// "ß" is not widened to "SS", and in "äbc" only b and c change, which gives "äBC".
TEST(ConnectionKeys, MakeKeyTable)
{
    struct Case
    {
        CVDSN a;
        CVDSN b;
        bool same;
    } cases[] = {
        {USER_DSN(L"Sales"), SYSTEM_DSN(L"Sales"), false},
        {SYSTEM_DSN(L"Sales"), SYSTEM_DSN(L"SALES"), true},
        {USER_DSN(L"sales"), USER_DSN(L"Sales"), true},
        {USER_DSN(L"straße"), USER_DSN(L"STRASSE"), false},
        {CVDSN(L"/tmp/a.dsn", CVDSN::DSN_FILE), CVDSN(L"/TMP/A.DSN", CVDSN::DSN_FILE), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.a.GetAsString() + L" / " + c.b.GetAsString());
        EXPECT_EQ(CVConnections::MakeKey(c.a.GetAsString()) == CVConnections::MakeKey(c.b.GetAsString()),
                  c.same);
    }
    // Only ASCII letters fold: the key never depends on the locale.
    EXPECT_EQ(CVConnections::MakeKey(USER_DSN(L"äbc").GetAsString()), L"[BENUTZER-DSN]: äBC");
}

// Storing and finding both go through the key, so "Sales" is found as "SALES" but not as a user
// source.
TEST(ConnectionKeys, RegistryLookupsShareTheKey)
{
    CVConnections connections;
    CVConnectionInfo info(SYSTEM_DSN(L"Sales"));
    info.m_strUID = L"anna";
    connections.SetConnectionInfo(info);
    ASSERT_NE(connections.FindConnectionInfo(SYSTEM_DSN(L"SALES")), nullptr);
    EXPECT_EQ(connections.FindConnectionInfo(SYSTEM_DSN(L"SALES"))->m_strUID, L"anna");
    EXPECT_EQ(connections.FindConnectionInfo(USER_DSN(L"Sales")), nullptr);

    // Storing again under the same key replaces the entry: the lookup now gives the new user.
    info.m_strUID = L"bert";
    connections.SetConnectionInfo(info);
    EXPECT_EQ(connections.FindConnectionInfo(SYSTEM_DSN(L"Sales"))->m_strUID, L"bert");

    // An empty DSN is not taken into the registry, so looking it up finds nothing.
    connections.SetConnectionInfo(CVConnectionInfo(CVDSN()));
    EXPECT_EQ(connections.FindConnectionInfo(CVDSN()), nullptr);
    EXPECT_EQ(connections.FindDatabase(CVDSN()), nullptr);
    // Settings for this source are stored, but that alone does not count as connected: no database
    // was opened.
    EXPECT_FALSE(connections.IsConnected(SYSTEM_DSN(L"Sales")));
}

TEST(ConnectionInfo, ConnectStringTable)
{
    CString folder;
    // Needed for the last case: a file DSN without a folder is looked for in this one, while
    // "/data/a.dsn" is used as it stands.
    ASSERT_TRUE(VELM::ODBC::GetFileDSNPath(folder));
    struct Case
    {
        CVDSN dsn;
        const wchar_t* uid;
        const wchar_t* pwd;
        wxString expected;
    } cases[] = {
        {USER_DSN(L"Sales"), L"", L"", L"DSN=Sales"},
        {USER_DSN(L"Sales"), L"anna", L"", L"DSN=Sales;UID=anna"},
        {USER_DSN(L"Sales"), L"", L"geheim", L"DSN=Sales;PWD=geheim"},
        {USER_DSN(L"Sales"), L"anna", L"geheim", L"DSN=Sales;UID=anna;PWD=geheim"},
        // A value cannot end its entry early and add attributes of its own.
        {USER_DSN(L"Sales"), L"a;b", L"x;DRIVER={evil}", L"DSN=Sales;UID={a;b};PWD={x;DRIVER={evil}}}"},
        {USER_DSN(L"Sales"), L"{", L"}", L"DSN=Sales;UID={{};PWD={}}}"},
        {CVDSN(L"/data/a.dsn", CVDSN::DSN_FILE), L"u", L"", L"FILEDSN=/data/a.dsn;UID=u"},
        {CVDSN(L"shop.dsn", CVDSN::DSN_FILE), L"", L"", L"FILEDSN=" + folder + L"/shop.dsn"},
    };
    // An empty user or password leaves its attribute out. Values with special characters are put
    // in braces and each closing brace inside is doubled: the password "}" becomes "{" + "}}" +
    // "}", and "x;DRIVER={evil}" becomes "{x;DRIVER={evil}}}". An opening brace is not doubled, so
    // the user "{" gives "{{}".
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        CVConnectionInfo info(c.dsn);
        info.m_strUID = c.uid;
        info.SetPassword(c.pwd);
        EXPECT_EQ(info.GetConnectString(), c.expected);
    }
}

// The two flags are set against their defaults (savepwd 0, cursorlib 1) and the texts are filled,
// so a field that is not copied shows up as a difference. A new field of CVConnectionInfo has to
// be added here by hand.
TEST(ConnectionInfo, CopyTakesEveryField)
{
    CVConnectionInfo info(USER_DSN(L"Sales"));
    info.m_strUID = L"anna";
    info.SetPassword(L"pw");
    info.m_bSavePWD = 1;
    info.m_bCursorLib = 0;
    info.m_strSchema = L"s";
    info.m_strCatalog = L"c";
    info.m_Info.SetValue(L"DBMS", L"SQLite");
    CVConnectionInfo copy;
    copy.Copy(info);
    const CVConnectionInfo constructed(info);
    // Copy and the copy constructor must give the same result, so both go through the same checks.
    // The cast makes both pointers const, as the list needs elements of one type.
    for (const CVConnectionInfo* other : {static_cast<const CVConnectionInfo*>(&copy), &constructed})
    {
        EXPECT_EQ(other->m_DSN, info.m_DSN);
        EXPECT_EQ(other->m_strUID, L"anna");
        EXPECT_EQ(other->GetPassword(), L"pw");
        EXPECT_EQ(other->m_bSavePWD, 1);
        EXPECT_EQ(other->m_bCursorLib, 0);
        EXPECT_EQ(other->m_strSchema, L"s");
        EXPECT_EQ(other->m_strCatalog, L"c");
        EXPECT_EQ(other->m_Info.GetAsString(), info.m_Info.GetAsString());
    }
}

TEST_F(ConnectionInfoFile, ReadsAttributesWithTheirDefaults)
{
    // The password of "Sales" is validly scrambled, so an empty result can only come from
    // savepwd="0". "Twice" stands there two times under one key, and the later element wins.
    // "Bare" has no type and counts as a user source.
    WriteConnections(
        "<dsn type=\"1\" uid=\"anna\" savepwd=\"0\" pwd=\"" + ScrambleText(L"ignored", 1).utf8_string() +
        "\">Sales</dsn>"
        "<other>Skipped</other>"
        "<dsn uid=\"x\">Bare</dsn>"
        "<dsn type=\"0\" uid=\"first\">Twice</dsn>"
        "<dsn type=\"0\" uid=\"second\" cursorlib=\"0\" schema=\"main\" catalog=\"cat\">Twice</dsn>");
    CVConnections connections;
    connections.LoadConnectionInfos(Path().c_str());

    const CVConnectionInfo* sales = connections.FindConnectionInfo(SYSTEM_DSN(L"Sales"));
    ASSERT_NE(sales, nullptr);
    EXPECT_EQ(sales->m_strUID, L"anna");
    EXPECT_EQ(sales->m_bSavePWD, 0);
    EXPECT_EQ(sales->GetPassword(), L""); // "savepwd" 0: a "pwd" in the file is not read
    EXPECT_EQ(sales->m_bCursorLib, 1);    // read default
    EXPECT_TRUE(sales->m_strSchema.empty());

    const CVConnectionInfo* bare = connections.FindConnectionInfo(USER_DSN(L"Bare")); // type default 0
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->m_strUID, L"x");

    const CVConnectionInfo* twice = connections.FindConnectionInfo(USER_DSN(L"Twice"));
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(twice->m_strUID, L"second");
    EXPECT_EQ(twice->m_bCursorLib, 0);
    EXPECT_EQ(twice->m_strSchema, L"main");
    EXPECT_EQ(twice->m_strCatalog, L"cat");
    EXPECT_EQ(connections.FindConnectionInfo(USER_DSN(L"Skipped")), nullptr);
    // Skipped elements, repeated names and an unread password are no reason for a warning.
    EXPECT_TRUE(m_mainWindow.received.empty());
}

TEST_F(ConnectionInfoFile, WritesAttributesInOrderAndOnlyWhatIsSet)
{
    // This entry is in the file but is not loaded, so its absence afterwards shows that saving
    // replaces the list and does not add to it.
    WriteConnections("<dsn type=\"0\" uid=\"old\">Gone</dsn>");
    CVConnections connections;
    CVConnectionInfo plain(USER_DSN(L"B-Plain"));
    plain.m_strUID = L"anna";
    // The password is set but m_bSavePWD stays 0, so it must not reach the file.
    plain.SetPassword(L"never written");
    plain.m_bCursorLib = 0;
    connections.SetConnectionInfo(plain);
    CVConnectionInfo full(SYSTEM_DSN(L"A-Full"));
    full.m_strSchema = L"main";
    full.m_strCatalog = L"cat";
    full.m_Info.SetValue(L"DBMS", L"SQLite");
    connections.SetConnectionInfo(full);
    connections.SaveConnectionInfos(Path().c_str());

    const std::string saved = SavedConnections();
    EXPECT_EQ(saved.find("Gone"), std::string::npos);
    // Key order: "[BENUTZER-DSN]: B-PLAIN" before "[SYSTEM-DSN]: A-FULL".
    const size_t plainAt =
        saved.find("<dsn type=\"0\" uid=\"anna\" savepwd=\"0\" cursorlib=\"0\" info=\"\">B-Plain</dsn>");
    // Schema and catalog are written only when they are filled, whereas info is written even when
    // empty, as in "B-Plain".
    const size_t fullAt =
        saved.find("<dsn type=\"1\" uid=\"\" savepwd=\"0\" cursorlib=\"1\" info=\"DBMS=SQLite\" "
                   "schema=\"main\" catalog=\"cat\">A-Full</dsn>");
    EXPECT_NE(plainAt, std::string::npos) << saved;
    EXPECT_NE(fullAt, std::string::npos) << saved;
    // The names are chosen so that sorting by the bare name would put "A-Full" first; only the
    // prefix in the key puts "B-Plain" ahead.
    EXPECT_LT(plainAt, fullAt);
    EXPECT_EQ(saved.find("never written"), std::string::npos);
}

// The XML breaks off in the middle. Loading it must not clear the entries already held, and saving
// must not replace a file whose contents could not be understood.
TEST_F(ConnectionInfoFile, UnreadableFileLeavesInfosAndFileAlone)
{
    WriteFile(m_path, "<qvx.config><connections><dsn>broken");
    const std::string before = ReadFile(m_path);
    CVConnections connections;
    CVConnectionInfo kept(USER_DSN(L"Kept"));
    connections.SetConnectionInfo(kept);
    connections.LoadConnectionInfos(Path().c_str());
    EXPECT_NE(connections.FindConnectionInfo(USER_DSN(L"Kept")), nullptr);
    connections.SaveConnectionInfos(Path().c_str());
    EXPECT_EQ(ReadFile(m_path), before);
}

TEST_F(ConnectionInfoFile, PasswordIsStoredProtectedAndReadBack)
{
    CVConnections connections;
    CVConnectionInfo info(USER_DSN(L"Sales"));
    info.m_bSavePWD = 1;
    // The semicolon has a meaning in connect strings and the check mark lies outside ASCII; both
    // must come back unchanged.
    info.SetPassword(L"gehe;im ✓");
    connections.SetConnectionInfo(info);
    connections.SaveConnectionInfos(Path().c_str());

    const std::string saved = SavedConnections();
    EXPECT_NE(saved.find("pwd=\"sodium:v1:"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("gehe"), std::string::npos);
    struct stat key = {};
    // The fixture removed the key file, so the one found here was made by the save.
    ASSERT_EQ(::stat(KeyPath().c_str(), &key), 0);
    // The mask leaves the permission bits alone: 0600 lets only the owner read and write the key.
    EXPECT_EQ(key.st_mode & 0777, 0600u);
    EXPECT_EQ(key.st_size, 32);

    // A new registry holds nothing yet, so the password it returns must come from the file.
    CVConnections reread;
    reread.LoadConnectionInfos(Path().c_str());
    ASSERT_NE(reread.FindConnectionInfo(USER_DSN(L"Sales")), nullptr);
    EXPECT_EQ(reread.FindConnectionInfo(USER_DSN(L"Sales"))->GetPassword(), L"gehe;im ✓");

    // A second save keeps the key: the value written before still opens.
    const std::string keyBefore = ReadFile(KeyPath());
    // A new key at this point would make every password protected with the old one unreadable.
    reread.SaveConnectionInfos(Path().c_str());
    EXPECT_EQ(ReadFile(KeyPath()), keyBefore);
    EXPECT_TRUE(m_mainWindow.received.empty());
}

// Passwords in the older scrambled form can still be read, and the next save converts them without
// the user giving them again.
TEST_F(ConnectionInfoFile, OldScrambledPasswordIsSavedProtected)
{
    WriteConnections("<dsn type=\"0\" savepwd=\"1\" pwd=\"" + ScrambleText(L"alt", 1).utf8_string() +
                     "\">Old</dsn>");
    CVConnections connections;
    connections.LoadConnectionInfos(Path().c_str());
    ASSERT_NE(connections.FindConnectionInfo(USER_DSN(L"Old")), nullptr);
    EXPECT_EQ(connections.FindConnectionInfo(USER_DSN(L"Old"))->GetPassword(), L"alt");
    connections.SaveConnectionInfos(Path().c_str());
    EXPECT_NE(SavedConnections().find("pwd=\"sodium:v1:"), std::string::npos) << SavedConnections();
}

// A password that cannot be opened reads as empty, but its stored text is kept, so a save does not
// destroy a value that the right key could still open.
TEST_F(ConnectionInfoFile, PasswordThatCannotBeOpenedIsEmptyWarnedAndKept)
{
    // Another key wrote the first value; the second is Windows-protected.
    ASSERT_TRUE(platform::ProtectText(L"foreign").has_value());
    const std::string foreign = platform::ProtectText(L"foreign")->utf8_string();
    // The key that protected "foreign" is gone from here on, so no later step can open that value.
    fs::remove(KeyPath());
    const std::string windows = "AQAAANCMnd8BFdERjHoAwE/Cl+sBAAAAabc=";
    WriteConnections("<dsn type=\"0\" savepwd=\"1\" pwd=\"" + foreign + "\">Foreign</dsn>" +
                     "<dsn type=\"0\" savepwd=\"1\" pwd=\"" + windows + "\">Windows</dsn>");
    struct Case
    {
        const char* name;
        bool withKey; // a key file of this user exists, but it is not the one that wrote the value
    } cases[] = {{"missing key", false}, {"wrong key", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Starts each pass without a key, whatever the fixture, the setup above or the previous
        // pass left behind.
        fs::remove(KeyPath());
        if (c.withKey)
        {
            // Called for its side effect: with no key file present, protecting any text makes a
            // new key.
            ASSERT_TRUE(platform::ProtectText(L"makes a new key").has_value());
        }
        // The sink goes on collecting over both passes, so the count below needs it empty.
        m_mainWindow.received.clear();
        CVConnections connections;
        connections.LoadConnectionInfos(Path().c_str());
        for (const wchar_t* name : {L"Foreign", L"Windows"})
        {
            ASSERT_NE(connections.FindConnectionInfo(USER_DSN(name)), nullptr);
            EXPECT_EQ(connections.FindConnectionInfo(USER_DSN(name))->GetPassword(), L"");
        }
        // One warning for each password, in the order of the file. The assertion stops the test
        // before the two elements are accessed by index.
        ASSERT_EQ(m_mainWindow.received.size(), 2u);
        EXPECT_EQ(m_mainWindow.received[0].m_nType, REPORT_WARNING);
        EXPECT_NE(m_mainWindow.received[0].m_strText.find(L"'Foreign'"), wxString::npos);
        EXPECT_NE(m_mainWindow.received[1].m_strText.find(L"'Windows'"), wxString::npos);

        // Written back unchanged until a new password is given.
        connections.SaveConnectionInfos(Path().c_str());
        EXPECT_NE(SavedConnections().find("pwd=\"" + foreign + "\""), std::string::npos);
        EXPECT_NE(SavedConnections().find("pwd=\"" + windows + "\""), std::string::npos);
        // Still two: writing the kept values back does not warn a second time.
        EXPECT_EQ(m_mainWindow.received.size(), 2u);
    }

    CVConnections connections;
    connections.LoadConnectionInfos(Path().c_str());
    // The copy is made from the entry with the unreadable value; setting a password on it must
    // drop the old text, so that the save protects the new one instead.
    CVConnectionInfo changed(*connections.FindConnectionInfo(USER_DSN(L"Windows")));
    changed.SetPassword(L"neu");
    connections.SetConnectionInfo(changed);
    connections.SaveConnectionInfos(Path().c_str());
    EXPECT_EQ(SavedConnections().find(windows), std::string::npos);
    CVConnections reread;
    reread.LoadConnectionInfos(Path().c_str());
    EXPECT_EQ(reread.FindConnectionInfo(USER_DSN(L"Windows"))->GetPassword(), L"neu");
}

TEST_F(ConnectionInfoFile, PasswordIsNeverWrittenInTheClearWithoutAKey)
{
    // Something that is no key file stands in the key's place: no key can be read or made.
    fs::create_directories(KeyPath());
    CVConnections connections;
    CVConnectionInfo info(USER_DSN(L"Sales"));
    info.m_bSavePWD = 1;
    info.SetPassword(L"klartext");
    connections.SetConnectionInfo(info);
    connections.SaveConnectionInfos(Path().c_str());
    // Takes the directory away before the checks, so that a failing assertion cannot leave it in
    // the key's place.
    fs::remove(KeyPath());

    const std::string saved = SavedConnections();
    EXPECT_EQ(saved.find("klartext"), std::string::npos);
    // The blank in front keeps the search from matching the end of savepwd=, which is expected to
    // be there.
    EXPECT_EQ(saved.find(" pwd="), std::string::npos) << saved;
    // The wish to save the password is kept even though the password itself could not be written.
    EXPECT_NE(saved.find("savepwd=\"1\""), std::string::npos);
    ASSERT_EQ(m_mainWindow.received.size(), 1u);
    EXPECT_EQ(m_mainWindow.received[0].m_nType, REPORT_WARNING);
    EXPECT_NE(m_mainWindow.received[0].m_strText.find(L"'Sales'"), wxString::npos);
}

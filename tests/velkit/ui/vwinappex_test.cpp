/*
 * Tests the application object once it has started: its system macros, folder messages, batch
 * mode, XML profile and language switch. The fixture puts a report sink in the place of the main
 * window to catch messages, and points the .ConfigDir macro at a folder named after the running
 * test, where the profile is kept as qvx.config. Macros and language outlast a single test, so a
 * test that changes them restores them before it ends.
 */
#include "uitesting.h"

#include "velkit/ui/vdocmanager.h"
#include "velkit/ui/vmainframe.h"

#include "velkit/core/vmakros.h"
#include "velkit/core/vreport.h"

#include "support/report_sink.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{
// The framework's application, with a report sink as its main window and a configuration folder
// of the test's own.
class WinAppEx : public testing::Test
{
protected:
    void SetUp() override
    {
        m_app = &qvxtest::StartFrameworkApp();
        platform::SetMainWindow(&m_sink);
        // A folder for each test name keeps a configuration written by one test from being read by
        // another.
        m_configDir =
            qvxtest::GetSandbox().root / testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(m_configDir);
        ASSERT_TRUE(KT::MAKROS::DeclareMakro(L".ConfigDir", wxString(m_configDir.string())));
    }
    void TearDown() override
    {
        KT::MAKROS::DeleteMakro(L".ConfigDir");
        // The sink is a member of the fixture and dies with it, so the platform layer must let go
        // of it here.
        platform::SetMainWindow({});
    }
    std::filesystem::path ConfigFile() const { return m_configDir / "qvx.config"; }

    CVWinAppEx* m_app = nullptr;
    qvxtest::ReportSink m_sink;
    std::filesystem::path m_configDir;
};

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Only whether the macro exists matters; the value is thrown away.
bool Declared(const wxString& name)
{
    CString value;
    return KT::MAKROS::GetMakroValue(name, value);
}

// Two lists, because DeleteMakros removes the six others but leaves these seven.
const wchar_t* const TIME_MAKROS[] = {L".Year",   L".Month",  L".Day",         L".Hour",
                                      L".Minute", L".Second", L".Milliseconds"};
const wchar_t* const OTHER_MAKROS[] = {L".Homepage",  L".LastMessage",      L".ErrorText",
                                       L".ErrorCode", L"$(.HelpContextID)", L"$(.HelpURL)"};
} // namespace

TEST_F(WinAppEx, SystemMacrosLiveFromStartToExitButTheTimeMacrosStay)
{
    for (const wchar_t* name : TIME_MAKROS)
        EXPECT_TRUE(Declared(name)) << name;
    for (const wchar_t* name : OTHER_MAKROS)
        EXPECT_TRUE(Declared(name)) << name;
    CString value;
    KT::MAKROS::GetMakroValue(L".Homepage", value);
    EXPECT_TRUE(value.StartsWith(L"https://")) << value;
    KT::MAKROS::GetMakroValue(L".HelpURL", value);
    EXPECT_TRUE(value.StartsWith(L"https://")) << value;
    KT::MAKROS::GetMakroValue(L".ErrorCode", value);
    EXPECT_EQ(value, L"(NULL)");

    // True means that every macro was new. It is false here with all thirteen present, and false
    // again below when just the seven time macros remain, although the six missing ones are
    // declared by that call.
    EXPECT_FALSE(m_app->DeclareMakros()) << "declared at start already";
    EXPECT_TRUE(m_app->DeleteMakros());
    for (const wchar_t* name : TIME_MAKROS)
        EXPECT_TRUE(Declared(name)) << name;
    for (const wchar_t* name : OTHER_MAKROS)
        EXPECT_FALSE(Declared(name)) << name;
    EXPECT_FALSE(m_app->DeleteMakros()) << "none of the six existed";

    EXPECT_FALSE(m_app->DeclareMakros()) << "the time macros were still there";
    for (const wchar_t* name : OTHER_MAKROS)
        EXPECT_TRUE(Declared(name)) << name;

    // DeleteMakros spares the time macros, so they are removed one by one. Only then can
    // DeclareMakros find nothing and return true, and it leaves the full set for later tests.
    for (const wchar_t* name : TIME_MAKROS)
        KT::MAKROS::DeleteMakro(name);
    m_app->DeleteMakros();
    EXPECT_TRUE(m_app->DeclareMakros()) << "all thirteen new";
}

TEST_F(WinAppEx, VerifyPathsReportsToTheMainWindow)
{
    const wxString home = qvxtest::GetSandbox().home.string();
    // No path and an empty path are different cases: null gives a plain message that none was
    // named, while an empty string is treated as a folder that does not exist and gives a warning.
    const struct
    {
        const wchar_t* path;
        bool exists;
        int type;
        wxString text;
    } cases[] = {
        {nullptr, false, REPORT_PLAIN, L"Kein Arbeitsverzeichnis angegeben."},
        {home.wc_str(), true, REPORT_PLAIN, L"Arbeitsverzeichnis: '" + home + L"'."},
        {L"/no/such/folder", false, REPORT_WARNING,
         L"Das angegebene Arbeitsverzeichnis '/no/such/folder' existiert nicht."},
        {L"", false, REPORT_WARNING, L"Das angegebene Arbeitsverzeichnis '' existiert nicht."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text.utf8_string());
        // Emptied for each row, so that exactly one report per call can be checked.
        m_sink.received.clear();
        EXPECT_EQ(m_app->VerifyPaths(L"Arbeitsverzeichnis", c.path), c.exists);
        ASSERT_EQ(m_sink.received.size(), 1u);
        EXPECT_EQ(m_sink.received[0].m_nType, c.type);
        EXPECT_EQ(m_sink.received[0].m_strText, c.text);
    }
}

TEST_F(WinAppEx, BatchModeWhileBatchModeIsNotOff)
{
    EXPECT_FALSE(m_app->IsBatchMode()) << "not declared";
    // The whole value is compared with "Off", ignoring case. "Offline" merely begins with it and
    // so counts as batch mode, as does an empty value; a macro that is not declared does not.
    const struct
    {
        const wchar_t* value;
        bool batch;
    } cases[] = {{L"Off", false}, {L"off", false}, {L"OFF", false},
                 {L"On", true},   {L"", true},     {L"Offline", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        ASSERT_TRUE(KT::MAKROS::DeclareMakro(L".BatchMode", c.value));
        EXPECT_EQ(m_app->IsBatchMode(), c.batch);
        // Removed in each round so that the next value is declared afresh and no later test starts
        // in batch mode.
        KT::MAKROS::DeleteMakro(L".BatchMode");
    }
    ASSERT_TRUE(KT::MAKROS::DeclareMakro(L".AutoStart", L"On"));
    EXPECT_FALSE(m_app->IsBatchMode()) << "only .BatchMode counts here";
    KT::MAKROS::DeleteMakro(L".AutoStart");
}

TEST_F(WinAppEx, XmlProfileReadsDefaultsWithoutFileOrElement)
{
    // The first argument is a path of nested elements separated by semicolons, here dbms inside
    // systems, and the second names an attribute. The caller's default comes back when any part is
    // missing.
    EXPECT_EQ(m_app->GetXmlProfileInt(L"systems;dbms", L"count", 7), 7);
    EXPECT_EQ(m_app->GetXmlProfileString(L"systems;dbms", L"products", L"Oracle"), L"Oracle");
    EXPECT_FALSE(std::filesystem::exists(ConfigFile())) << "reading never creates the file";

    ASSERT_TRUE(m_app->WriteXmlProfileString(L"systems;dbms", L"products", L"Oracle;SQLite"));
    // Kept to compare with the file after the lookups, including the two that find nothing: a read
    // must not add the missing attribute or element.
    const std::string written = ReadFile(ConfigFile());
    EXPECT_EQ(m_app->GetXmlProfileInt(L"systems;dbms", L"count", 7), 7) << "attribute missing";
    EXPECT_EQ(m_app->GetXmlProfileString(L"systems;other", L"products", L"x"), L"x") << "element missing";
    EXPECT_EQ(m_app->GetXmlProfileString(L"systems;dbms", L"products", nullptr), L"Oracle;SQLite");
    EXPECT_EQ(ReadFile(ConfigFile()), written) << "reading leaves the file as it was";
}

TEST_F(WinAppEx, XmlProfileWritesCreateTheElementsAndSave)
{
    // A file with a bare root, as a fresh configuration has one.
    std::ofstream(ConfigFile()) << R"(<?xml version="1.0" encoding="UTF-8"?>)"
                                << "\n<qvx.config ctn=\"0\"/>\n";
    ASSERT_TRUE(m_app->WriteXmlProfileInt(L"systems;dbms", L"count", 42));
    ASSERT_TRUE(m_app->WriteXmlProfileString(L"systems;dbms", L"products", L"Oracle;ACCESS"));
    // None of the three elements exists yet; one write creates the whole chain.
    ASSERT_TRUE(m_app->WriteXmlProfileInt(L"a;b;c", L"n", -1));
    EXPECT_EQ(m_app->GetXmlProfileInt(L"systems;dbms", L"count", 0), 42);
    EXPECT_EQ(m_app->GetXmlProfileString(L"systems;dbms", L"products", L""), L"Oracle;ACCESS");
    EXPECT_EQ(m_app->GetXmlProfileInt(L"a;b;c", L"n", 0), -1);
    const std::string text = ReadFile(ConfigFile());
    // Both values sit in one dbms element, so the second write found the element made by the
    // first.
    EXPECT_NE(text.find("<dbms count=\"42\" products=\"Oracle;ACCESS\""), std::string::npos) << text;

    // In the first call the element name is bad, although its parent systems exists; in the second
    // it is the attribute name. A blank is not allowed in either.
    EXPECT_FALSE(m_app->WriteXmlProfileInt(L"systems;no name", L"n", 1)) << "no XML name";
    EXPECT_FALSE(m_app->WriteXmlProfileInt(L"systems;dbms", L"no name", 1));
    EXPECT_EQ(ReadFile(ConfigFile()), text) << "a failed write saves nothing";
}

TEST_F(WinAppEx, XmlProfileLeavesAFileThatDoesNotLoadAlone)
{
    const std::string broken = "<qvx.config><systems>";
    std::ofstream(ConfigFile()) << broken;
    // Starting with a new document here would overwrite whatever can still be rescued from the
    // damaged file. Reads treat it like a missing one and give the default.
    EXPECT_FALSE(m_app->WriteXmlProfileString(L"systems;dbms", L"products", L"x"));
    EXPECT_EQ(m_app->GetXmlProfileString(L"systems;dbms", L"products", L"default"), L"default");
    EXPECT_EQ(ReadFile(ConfigFile()), broken);
}

namespace
{
// Notes each language code it is told, so that the test can check the calls and their order.
class ListeningFrame : public CVMainFrame
{
public:
    int OnSetLanguage(const wxString& code) override
    {
        heard.push_back(code);
        return 1;
    }
    std::vector<wxString> heard;
};
} // namespace

TEST_F(WinAppEx, StartsInGermanAndTellsTheMainFrameOfAChange)
{
    EXPECT_EQ(m_app->GetLanguage().GetLanguage(), L"DE");
    EXPECT_EQ(KT::Lang::Trans(L"IDM_FILE"), L"&Datei");

    auto* frame = new ListeningFrame;
    ASSERT_TRUE(frame->LoadFrame(m_app->GetDocManager(), L"Test"));
    EXPECT_EQ(m_app->OnSetLanguage(L"EN"), 1);
    EXPECT_EQ(KT::Lang::Trans(L"IDM_FILE"), L"&File");
    // Gives the frame its second entry and also restores German, which the checks at the start of
    // this test rely on.
    m_app->OnSetLanguage(L"DE");
    EXPECT_EQ(frame->heard, (std::vector<wxString>{L"EN", L"DE"}));
    frame->Destroy();
    qvxtest::Pump();
}

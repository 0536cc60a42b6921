/*
 * Checks the translation table, the switch between German and English, and how a change reaches
 * the listeners. A switch goes through the host, which here is also the running application: it
 * changes the table first and then tells its listeners one after another. KT::Lang::Trans finds
 * the table through that same application, which the fixture installs for each of its tests; with
 * none running, a text key comes back untranslated.
 */
#include "velkit/core/vlanguage.h"

#include <gtest/gtest.h>
#include <wx/app.h>

namespace
{
// Every key other parts ask for; both languages must know each of them.
const wchar_t* const ALL_KEYS[] = {
    L"IDS_COUNT_NOTIFICATION_0",
    L"IDS_COUNT_NOTIFICATION_1",
    L"IDS_COUNT_NOTIFICATION_N",
    L"IDS_SQL_SNIPPET",
    L"IDS_SQL_SNIPPETS",
    L"IDS_USER_DSN",
    L"IDS_SYSTEM_DSN",
    L"IDS_FILE_DSN",
    L"IDS_ODBC_DRIVER",
    L"IDS_ODBC_DRIVERS",
    L"IDM_FILE",
    L"IDM_EDIT",
    L"IDM_VIEW",
    L"IDM_ODBC",
    L"IDM_EXTRAS",
    L"IDM_WINDOWS",
    L"IDM_HELP",
    L"IDD_FIND",
    L"IDC_FIND",
    L"IDC_CHECK_WHOLEWORD",
    L"IDC_CHECK_CASESENSITIVE",
    L"IDC_CHECK_DIRECTION",
    L"IDC_GENERAL",
    L"IDC_DESCRIPTION",
    L"IDC_NAME",
    L"IDC_PROPERTIES",
    L"IDC_USED_DSN",
    L"IDC_CONNECTION",
    L"IDC_DSN",
    L"IDC_DSN_TYPE",
    L"IDC_DSN_STATUS",
    L"IDC_DSN_CONNECTED",
    L"IDC_DSN_NOT_CONNECTED",
    L"IDC_DSN_SCHEMA",
    L"IDC_DSN_CATALOG",
    L"IDC_TABLE",
    L"IDC_COLUMN",
    L"IDC_DATATYPE",
    L"IDD_LOGIN",
    L"IDC_LOGIN_DSN",
    L"IDC_LOGIN_UID",
    L"IDC_LOGIN_PWD",
    L"IDC_CHECK_REMEMBER_PWD",
    L"IDC_CHECK_USECURSORLIB",
    L"IDC_OPTIONS",
    L"IDOK",
    L"IDCANCEL",
    L"IDD_MAKRO",
    L"IDC_UPDATE",
    L"IDC_MAKRO",
    L"IDC_VALUE",
    L"ID_FILE_NEW",
};

// The result tells whether texts were loaded, not whether the code is known: the same code again
// gives false. That comparison minds case while the lookup of a language does not, so "EN" after
// "en" gives true.
struct SwitchStep
{
    const wchar_t* code;
    bool result;
    const wchar_t* fileMenu; // the text of "IDM_FILE" afterwards
};

// Run in order on one table: the same code again, the other case, unknown and empty codes.
const SwitchStep SWITCH_STEPS[] = {
    {L"DE", true, L"&Datei"}, {L"DE", false, L"&Datei"}, {L"en", true, L"&File"}, {L"EN", true, L"&File"},
    {L"fr", false, L"&File"}, {L"de", true, L"&Datei"},  {L"", false, L"&Datei"}, {L"XX", false, L"&Datei"},
};
} // namespace

TEST(CVLanguage, SwitchTable)
{
    CVLanguage language;
    EXPECT_EQ(language.Translate(L"IDM_FILE"), L"IDM_FILE") << "an empty table translates keys to themselves";
    for (const SwitchStep& step : SWITCH_STEPS)
    {
        SCOPED_TRACE(wxString(step.code).ToUTF8().data());
        EXPECT_EQ(language.SetLanguage(step.code), step.result);
        // An unknown code is still remembered: after "fr" it is reported, while the English texts
        // stay.
        EXPECT_EQ(language.GetLanguage(), step.code);
        EXPECT_EQ(language.Translate(L"IDM_FILE"), step.fileMenu);
    }
}

TEST(CVLanguage, BothLanguagesKnowEveryKey)
{
    EXPECT_EQ(std::size(ALL_KEYS), 52u);
    for (const wchar_t* code : {L"DE", L"EN"})
    {
        // A fresh table for each code keeps texts of the first language from hiding a key the
        // second lacks.
        CVLanguage language;
        language.SetLanguage(code);
        // A key without a text comes back as itself, so any other result shows that it is known.
        for (const wchar_t* key : ALL_KEYS)
            EXPECT_NE(language.Translate(key), key) << wxString(code) << " " << wxString(key);
    }
}

TEST(CVLanguage, TextsAndCommandIdentifiers)
{
    CVLanguage language;
    // The number is turned into a key name, which an empty table gives back; a number without a
    // name gives an empty text below.
    EXPECT_EQ(language.Translate(ID_FILE_NEW), L"ID_FILE_NEW");
    language.SetLanguage(L"DE");
    EXPECT_EQ(language.Translate(L"IDC_CHECK_CASESENSITIVE"), L"Groß-/Kleinschreibung beachten");
    EXPECT_EQ(language.Translate(L"IDS_COUNT_NOTIFICATION_N"), L"Es wurden %d %s gefunden.");
    EXPECT_EQ(language.Translate(ID_FILE_NEW), L"Erstellt ein neues Dokument.\nNeu");
    EXPECT_EQ(language.Translate(0xE101u), L"");
    EXPECT_EQ(language.Translate(L"idm_file"), L"idm_file") << "keys are compared with case";
    EXPECT_EQ(language.Translate(L"UNKNOWN"), L"UNKNOWN");
    language.SetLanguage(L"EN");
    EXPECT_EQ(language.Translate(L"IDD_LOGIN"), L"Connect to data source");
    EXPECT_EQ(language.Translate(ID_FILE_NEW), L"Creates a new document.\nNew");
}

TEST(KTLangTrans, WithoutApplicationGivesTheKey)
{
    // An application left over from another test would make the checks below meaningless.
    ASSERT_EQ(wxAppConsole::GetInstance(), nullptr);
    EXPECT_EQ(KT::Lang::Trans(L"IDM_FILE"), L"IDM_FILE");
    EXPECT_EQ(KT::Lang::Trans(ID_FILE_NEW), L"");
    CVLanguageListener unregistered; // nothing to register with, nothing fails
}

namespace
{
// Being both application and host lets the running instance serve as the host. Listeners gives the
// tests a look at the registered pointers.
struct TestApp : wxAppConsole, CVLanguageHost
{
    const std::list<CVLanguageListener*>& Listeners() const { return m_Listeners; }
};

class LanguageHostTest : public testing::Test
{
protected:
    // This must come before a test creates listeners, since they register with the running
    // application when constructed. TearDown runs after the test's locals are gone, so they can
    // still unregister.
    void SetUp() override { wxApp::SetInstance(&app); }
    void TearDown() override { wxApp::SetInstance(nullptr); }
    TestApp app;
};

struct Listener : CVLanguageListener
{
    Listener(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    int OnSetLanguage(const wxString& code) override
    {
        // Translating during the call records the state of the table at that moment, and logging
        // before onCall keeps the entry even if onCall changes the list.
        m_log.push_back(m_name + ":" + code.ToStdString() + ":" + KT::Lang::Trans(L"IDM_HELP").ToStdString());
        if (onCall)
            onCall();
        return 0;
    }
    std::vector<std::string>& m_log;
    std::string m_name;
    std::function<void()> onCall;
};
} // namespace

TEST_F(LanguageHostTest, TransGoesThroughTheRunningApplication)
{
    EXPECT_EQ(KT::Lang::Trans(L"IDM_HELP"), L"IDM_HELP");
    EXPECT_EQ(app.OnSetLanguage(L"DE"), 1);
    EXPECT_EQ(KT::Lang::Trans(L"IDM_HELP"), L"&Hilfe");
    EXPECT_EQ(KT::Lang::Trans(ID_FILE_NEW), L"Erstellt ein neues Dokument.\nNeu");
    EXPECT_EQ(app.OnSetLanguage(L"DE"), 0);
}

TEST_F(LanguageHostTest, ListenersHearChangesInRegistrationOrder)
{
    std::vector<std::string> log;
    Listener first(log, "first");
    auto second = std::make_unique<Listener>(log, "second");
    Listener third(log, "third");
    const Listener copy(first);
    EXPECT_EQ(app.Listeners().size(), 3u) << "a copy is not registered";

    app.OnSetLanguage(L"EN");
    EXPECT_EQ(log, (std::vector<std::string>{"first:EN:&Help", "second:EN:&Help", "third:EN:&Help"}))
        << "listeners are told after the table changed";

    log.clear();
    second.reset();
    app.Register(&third);
    // The unknown code leaves the English texts in place, yet the listeners are still told.
    app.OnSetLanguage(L"fr");
    EXPECT_EQ(log, (std::vector<std::string>{"first:fr:&Help", "third:fr:&Help", "third:fr:&Help"}))
        << "a destroyed listener is gone; one registered twice is told twice";
    app.Unregister(&third);
}

TEST_F(LanguageHostTest, ListenerMayLeaveWhileItIsTold)
{
    std::vector<std::string> log;
    Listener leaving(log, "leaving");
    Listener staying(log, "staying");
    // Leaving removes the entry the host is just handling, and the next listener must still be
    // reached.
    leaving.onCall = [&] { app.Unregister(&leaving); };

    app.OnSetLanguage(L"DE");
    EXPECT_EQ(log, (std::vector<std::string>{"leaving:DE:&Hilfe", "staying:DE:&Hilfe"}));
    EXPECT_EQ(app.Listeners().size(), 1u);
}

TEST_F(LanguageHostTest, ListenerMayRemoveOthersWhileItIsTold)
{
    std::vector<std::string> log;
    Listener closing(log, "closing");
    // The child is registered after closing, so it is destroyed before its turn and must not be
    // called. A plain copy of the list made beforehand would still hold its pointer.
    auto child = std::make_unique<Listener>(log, "child");
    Listener last(log, "last");
    std::unique_ptr<Listener> added;
    // A window that closes its child window and opens another while it is told.
    closing.onCall = [&]
    {
        child.reset();
        // A listener added during a round is first told in the next one.
        added = std::make_unique<Listener>(log, "added");
    };

    app.OnSetLanguage(L"DE");
    EXPECT_EQ(log, (std::vector<std::string>{"closing:DE:&Hilfe", "last:DE:&Hilfe"}));
    log.clear();
    // Otherwise the second round would replace added with another new listener.
    closing.onCall = nullptr;
    app.OnSetLanguage(L"EN");
    EXPECT_EQ(log, (std::vector<std::string>{"closing:EN:&Help", "last:EN:&Help", "added:EN:&Help"}));
}

// Connecting and disconnecting through the application against SQLite and PostgreSQL: the login
// dialog as the option "OpenDB" says, the reports, the observers, the DBMS macros and products, the
// active data source and the connection-text form.

#include "apptesting.h"

#include "datasources/logindlg.h"
#include "shell/dsnmanager.h"

#include "velkit/core/vmakros.h"

#include "platform/messages.h"
#include "platform/windowids.h"

#include "support/gui_app.h"
#include "support/person.h"
#include "support/report_sink.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <wx/textctrl.h>

#include <cstdlib>
#include <fstream>

namespace
{
// Records each observer call as one word and the data source's name, in the order of the calls, so
// that a test can compare the whole sequence with a list such as "connected X", "disconnected X",
// "removed X".
struct ConnectionListener : CDSNObserver
{
    void OnDSNConnected(CVDSN* dsn) override { events.push_back(L"connected " + dsn->GetDSN()); }
    void OnDSNDisconnected(CVDSN* dsn) override { events.push_back(L"disconnected " + dsn->GetDSN()); }
    void OnDSNRemoved(CVDSN* dsn) override { events.push_back(L"removed " + dsn->GetDSN()); }
    std::vector<wxString> events;
};

// The name goes to the lookup as it is written, so callers pass both forms, "$(.DBMS)" and
// ".ActiveDSN". The lookup's own answer is not checked; the tests compare only the value.
CString Makro(const wchar_t* name)
{
    CString value;
    KT::MAKROS::GetMakroValue(name, value);
    return value;
}

// An unset variable gives an empty string, because getenv then returns null, which must not reach
// FromUTF8.
wxString Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? wxString::FromUTF8(value) : wxString();
}

// One data source of the sandbox: its name, the DBMS name its driver reports, and the user id and
// password it takes (empty for SQLite).
struct Source
{
    const char* name;
    const wchar_t* dbms;
    wxString uid;
    wxString pwd;
};

// Runs connects against the real application object while m_sink stands in for the main window as
// the target of messages, so every report a test causes can be counted and read. The default
// source is SQLite; a derived fixture changes it through GetSource.
class Connect : public testing::Test
{
protected:
    void SetUp() override
    {
        m_app = &qvxtest::StartQorvexApp();
        m_mainWindow = m_app->GetTopWindow();
        platform::SetMainWindow(&m_sink);
        // With 2 a connect takes the saved parameters and shows no login dialog; tests that want
        // the dialog set another value. Both options are set anew for each test, since some tests
        // change them and the application object may already have been running.
        m_app->m_Options.LogInOut.OpenDB = 2;
        m_app->m_bScriptExit = false;
    }
    void TearDown() override
    {
        if (!m_app)
            return; // skipped before the set-up ran
        // The tests connect under both scopes: most through Dsn() as a user source, the driver
        // prompt and the connection text as a system source. Both are closed here, so that a test
        // that failed halfway leaves no connection that would make the next connect be refused.
        for (const CVDSN& dsn : {Dsn(), CVDSN(qvxtest::SQLITE_DSN, CVDSN::DSN_SYSTEM)})
        {
            CVDSN open = dsn;
            m_app->m_Connections.Disconnect(open);
        }
        // The sink is a member and dies with the fixture, so the message target must be set back
        // before that. The cast gives null when the top window is no message target.
        platform::SetMainWindow(dynamic_cast<platform::MessageTarget*>(m_mainWindow));
    }

    // Dsn() and SaveParameters both ask this method, so overriding it is enough to point the whole
    // fixture at another database.
    virtual Source GetSource() const { return {qvxtest::SQLITE_DSN, L"SQLite", L"", L""}; }
    CVDSN Dsn() const { return CVDSN(GetSource().name, CVDSN::DSN_USER); }
    // The saved parameters the "OpenDB" 2 connects use.
    void SaveParameters(const wxString& pwd)
    {
        // The password is a parameter, while the user id comes from the source, so that a test can
        // store a wrong password for a valid user.
        CVConnectionInfo info(Dsn());
        info.m_strUID = GetSource().uid;
        info.SetPassword(pwd);
        m_app->m_Connections.SetConnectionInfo(info);
    }

    CQorvexApp* m_app = nullptr;
    wxWindow* m_mainWindow = nullptr;
    qvxtest::ReportSink m_sink;
    ConnectionListener m_listener;
};

// The same fixture for a PostgreSQL server. The requirement is checked before the base set-up:
// when it skips the test, m_app is still null, and TearDown, which googletest calls even then,
// returns at once.
class ConnectPostgres : public Connect
{
protected:
    void SetUp() override
    {
        QVX_REQUIRE_POSTGRES();
        Connect::SetUp();
    }
    Source GetSource() const override
    {
        // The user id and password come from the environment; an unset variable gives an empty
        // one.
        return {qvxtest::POSTGRES_DSN, L"PostgreSQL", Env("QVX_PG_USER"), Env("QVX_PG_PASSWORD")};
    }
};

// Bodies shared by both data sources.
void LoginDialogAnsweredConnectsAndSaves(CQorvexApp& app, const Source& source, qvxtest::ReportSink& sink,
                                         ConnectionListener& listener)
{
    // Replaces the 2 from SetUp: with 0 the connect asks through the login dialog.
    app.m_Options.LogInOut.OpenDB = 0;
    const CVDSN dsn(source.name, CVDSN::DSN_USER);
    // Starts as true, so the check further down also fails when the dialog never opened and the
    // answer never ran.
    bool browseEnabled = true;
    // The answer has to be in place before ConnectDSN, which does not return until the modal
    // dialog is closed. It runs inside that call, so the locals it refers to are still alive.
    qvxtest::AnswerModal<CLoginDlg>(
        [&](CLoginDlg& login)
        {
            browseEnabled = login.FindWindow(platform::WindowId(CLoginDlg::IDC_BROWSE))->IsEnabled();
            dynamic_cast<wxTextCtrl*>(login.FindWindow(platform::WindowId(CLoginDlg::IDC_UID)))
                ->SetValue(source.uid);
            dynamic_cast<wxTextCtrl*>(login.FindWindow(platform::WindowId(CLoginDlg::IDC_PWD)))
                ->SetValue(source.pwd);
            qvxtest::PressButton(login, wxID_OK);
        });
    // Everything below needs the connection and its saved parameters, so a failure ends the body
    // here.
    ASSERT_TRUE(app.ConnectDSN(dsn, false));
    EXPECT_FALSE(browseEnabled);
    EXPECT_TRUE(app.m_Connections.IsConnected(dsn));
    EXPECT_EQ(sink.Lines(), std::vector<wxString>{L"64 Verbindung erfolgreich hergestellt."});
    EXPECT_EQ(listener.events, std::vector<wxString>{L"connected " + dsn.GetDSN()});
    // No data source has been made active in this body, so the connect itself must have filled the
    // three macros.
    EXPECT_EQ(Makro(L"$(.DBMS)"), source.dbms);
    EXPECT_FALSE(Makro(L"$(.DBMS_VERSION)").empty());
    EXPECT_FALSE(Makro(L"$(.ODBC_VERSION)").empty());
    const CVConnectionInfo* saved = app.m_Connections.FindConnectionInfo(dsn);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->m_strUID, source.uid);
    // Position 0 means that the saved information begins with "DBMS=", not merely that it contains
    // it.
    EXPECT_EQ(saved->m_Info.GetAsString().Find(L"DBMS="), 0);

    // A second connect is refused with one report and tells nobody.
    sink.received.clear();
    EXPECT_FALSE(app.ConnectDSN(dsn, false));
    EXPECT_EQ(sink.Lines(), std::vector<wxString>{L"64 Es besteht bereits eine Verbindung zur Datenquelle '" +
                                                  dsn.GetAsString() + L"'."});
    EXPECT_EQ(listener.events.size(), 1u);
}

TEST_F(Connect, LoginDialogAnsweredConnectsOnceAndSaves)
{
    LoginDialogAnsweredConnectsAndSaves(*m_app, GetSource(), m_sink, m_listener);
}

TEST_F(ConnectPostgres, LoginDialogAnsweredConnectsOnceAndSaves)
{
    LoginDialogAnsweredConnectsAndSaves(*m_app, GetSource(), m_sink, m_listener);
}

TEST_F(Connect, LoginDialogCancelledConnectsNothingAndSaysNothing)
{
    m_app->m_Options.LogInOut.OpenDB = 0;
    // A name no other test here saves, so anything found under it afterwards could only come from
    // the cancelled attempt.
    const CVDSN dsn(L"NieGespeichert", CVDSN::DSN_USER);
    qvxtest::AnswerModal<CLoginDlg>([](CLoginDlg& login) { qvxtest::PressButton(login, wxID_CANCEL); });
    EXPECT_FALSE(m_app->ConnectDSN(dsn, false));
    EXPECT_TRUE(m_sink.received.empty());
    EXPECT_EQ(m_app->m_Connections.FindConnectionInfo(dsn), nullptr);
    EXPECT_EQ(m_app->m_Connections.FindDatabase(dsn), nullptr);
    EXPECT_TRUE(m_listener.events.empty());
}

TEST_F(Connect, DriverPromptIsTheLoginDialogForThisConnectOnly)
{
    // Both option values must show the dialog and connect, yet leave nothing saved.
    for (int openDB : {1, 5})
    {
        SCOPED_TRACE(openDB);
        m_app->m_Options.LogInOut.OpenDB = openDB;
        // The system scope is used on purpose: the answered login test saves its parameters for
        // the user scope, and the lookup below must find nothing.
        const CVDSN dsn(qvxtest::SQLITE_DSN, CVDSN::DSN_SYSTEM);
        bool shown = false;
        qvxtest::AnswerModal<CLoginDlg>(
            [&](CLoginDlg& login)
            {
                shown = true;
                dynamic_cast<wxTextCtrl*>(login.FindWindow(platform::WindowId(CLoginDlg::IDC_UID)))
                    ->SetValue(L"nur-jetzt");
                qvxtest::PressButton(login, wxID_OK);
            });
        EXPECT_TRUE(m_app->ConnectDSN(dsn, false));
        EXPECT_TRUE(shown);
        EXPECT_EQ(m_app->m_Connections.FindConnectionInfo(dsn), nullptr);
        // Closed within each pass, as a second connect to a source that is still open would be
        // refused.
        CVDSN open = dsn;
        EXPECT_TRUE(m_app->Disconnect(open, false));
    }
}

TEST_F(ConnectPostgres, WrongPasswordReportsTheDriverAndLeavesTheRegistry)
{
    // OpenDB is still 2 from SetUp, so the connect uses this wrong password without asking.
    SaveParameters(L"falsch");
    const CVDSN dsn = Dsn();
    EXPECT_FALSE(m_app->ConnectDSN(dsn, false));
    ASSERT_EQ(m_sink.received.size(), 1u);
    EXPECT_EQ(m_sink.received[0].m_nType, REPORT_ERROR);
    EXPECT_NE(m_sink.received[0].m_strText.Find(L"password authentication failed"), wxNOT_FOUND)
        << m_sink.received[0].m_strText;
    EXPECT_EQ(m_sink.received[0].m_strSource, dsn.GetAsString());
    EXPECT_FALSE(m_app->m_Connections.IsConnected(dsn));
    // The failed attempt must leave no database object behind, not only a source that counts as
    // not connected.
    EXPECT_EQ(m_app->m_Connections.FindDatabase(dsn), nullptr);
    EXPECT_TRUE(m_listener.events.empty());
    // Stores the right password again, so that the wrong one does not stay in the application's
    // saved parameters for later connects.
    SaveParameters(GetSource().pwd);
}

// Connecting adds the DBMS name to the stored product list unless it is there in any letter case.
// "Oracle;sqlite" already holds SQLite and stays as it is, spelling included; "Oracle;ACCESS" does
// not and becomes "Oracle;ACCESS;SQLite".
TEST_F(Connect, ProductListGainsNewNamesOnly)
{
    struct Case
    {
        const wchar_t* before;
        const wchar_t* after;
    };
    for (const Case& c :
         {Case{L"Oracle;sqlite", L"Oracle;sqlite"}, Case{L"Oracle;ACCESS", L"Oracle;ACCESS;SQLite"}})
    {
        SCOPED_TRACE(c.before);
        m_app->WriteXmlProfileString(L"systems;dbms", L"products", c.before);
        CVDSN dsn = Dsn();
        ASSERT_TRUE(m_app->ConnectDSN(dsn, true));
        EXPECT_EQ(m_app->GetXmlProfileString(L"systems;dbms", L"products", L""), c.after);
        // The next case needs a new connect to the same source, which works only after this one is
        // closed.
        EXPECT_TRUE(m_app->Disconnect(dsn, false));
    }
}

TEST_F(Connect, ActiveDataSourceCarriesTheDbmsMakros)
{
    const CVDSN dsn = Dsn();
    ASSERT_TRUE(m_app->ConnectDSN(dsn, true));
    EXPECT_TRUE(m_app->SetActiveDSN(dsn));
    EXPECT_EQ(Makro(L".ActiveDSN"), dsn.GetAsString());
    EXPECT_EQ(m_app->GetActiveDSN().GetAsString(), dsn.GetAsString());
    EXPECT_EQ(Makro(L"$(.DBMS)"), L"SQLite");

    // A source that is not connected can still be made active. It has no DBMS to describe, so the
    // values of SQLite must not stay in the macros.
    const CVDSN other(L"NichtVerbunden", CVDSN::DSN_USER);
    EXPECT_TRUE(m_app->SetActiveDSN(other));
    // "(EMPTY)" is how the macro table holds an empty value.
    for (const wchar_t* name : {L"$(.DBMS)", L"$(.DBMS_VERSION)", L"$(.ODBC_VERSION)"})
        EXPECT_EQ(Makro(name), L"(EMPTY)") << name;
}

TEST_F(Connect, DisconnectAsksUnlessTheScriptEnds)
{
    const CVDSN dsn = Dsn();
    ASSERT_TRUE(m_app->ConnectDSN(dsn, true));
    m_app->SetActiveDSN(dsn);
    {
        // The answers are used in order: the first Disconnect meets No and keeps the connection,
        // the second meets Yes and closes it. Two recorded texts prove that each call asked once.
        qvxtest::MessageBoxAnswers person({wxNO, wxYES});
        EXPECT_FALSE(m_app->Disconnect(CVDSN(), true)); // the active one; No keeps it
        EXPECT_TRUE(m_app->m_Connections.IsConnected(dsn));
        EXPECT_TRUE(m_app->Disconnect(CVDSN(), true));
        ASSERT_EQ(person.texts.size(), 2u);
        EXPECT_EQ(person.texts[0],
                  L"Möchten Sie die Verbindung zur Datenquelle '" + dsn.GetDSN() + L"' nun trennen?");
    }
    EXPECT_EQ(m_listener.events.back(), L"disconnected " + dsn.GetDSN());

    ASSERT_TRUE(m_app->ConnectDSN(dsn, true));
    // While a script is ending there may be nobody to answer, so the same call with the same
    // arguments must close the connection without a question. SetUp sets the flag back to false
    // for the next test.
    m_app->m_bScriptExit = true;
    // Has no answers prepared and serves to record: an empty list of texts means that no message
    // box came up.
    qvxtest::MessageBoxAnswers silent;
    EXPECT_TRUE(m_app->Disconnect(dsn, true));
    EXPECT_TRUE(silent.texts.empty());

    // An empty data source stands for the active one. With none active there is nothing to close,
    // and the answer is false.
    m_app->SetActiveDSN(CVDSN());
    EXPECT_FALSE(m_app->Disconnect(CVDSN(), true));
}

// Adds a data source to the sandbox's odbc.ini, connects to it and takes it out again. The refresh
// that notices the loss must close the open connection before it reports the source as removed.
TEST_F(Connect, ConnectedSourceVanishingInRefreshIsDisconnected)
{
    const CVDSN dsn(L"Verschwindet", CVDSN::DSN_USER);
    const std::string ini = qvxtest::GetSandbox().userOdbcIni.string();
    // Keeps the whole text of the file, so that it can be put back exactly as it was.
    std::string before;
    {
        std::ifstream file(ini);
        before.assign(std::istreambuf_iterator<char>(file), {});
    }
    // The stream is a temporary, closed at the end of the statement, so the entry is written out
    // before Refresh reads the file. The same holds for the restoring write below.
    std::ofstream(ini, std::ios::app)
        << "\n[Verschwindet]\nDriver=" << qvxtest::SQLITE_DRIVER
        << "\nDatabase=" << qvxtest::GetSandbox().sqliteDatabase.string() << "\n";
    theDSNManager.Refresh();
    ASSERT_TRUE(m_app->ConnectDSN(dsn, true));
    std::ofstream(ini, std::ios::trunc) << before;
    theDSNManager.Refresh();
    EXPECT_FALSE(m_app->m_Connections.IsConnected(dsn));
    // The order matters: observers hear of the disconnect while the source has not yet been
    // reported as removed.
    EXPECT_EQ(m_listener.events,
              (std::vector<wxString>{L"connected Verschwindet", L"disconnected Verschwindet",
                                     L"removed Verschwindet"}));
}

// The cases build on each other. The first connects and stays open, so the same text is refused in
// the second; the third and fourth name no source and end with the same error report.
TEST_F(Connect, ConnectionTextNamesItsSource)
{
    const wxString name = qvxtest::SQLITE_DSN;
    struct Case
    {
        wxString text;
        bool connects;
        const wchar_t* report; // the start of the one report, "" for none but the success
    };
    const Case cases[] = {
        {L"DSN=" + name + L";PWD=geheim", true, L"64 Verbindung erfolgreich hergestellt."},
        {L"DSN=" + name + L";PWD=geheim", false, L"64 Es besteht bereits eine Verbindung zur Datenquelle '"},
        {L"UID=anna;PWD=geheim", false, L"16 Die Verbindungszeichenfolge nennt keine Datenquelle"},
        {L"", false, L"16 Die Verbindungszeichenfolge nennt keine Datenquelle"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        m_sink.received.clear();
        EXPECT_EQ(m_app->ConnectString(c.text.wc_str(), true), c.connects);
        ASSERT_EQ(m_sink.received.size(), 1u);
        const wxString line = m_sink.Lines()[0];
        // Only the start is compared, because the refusal goes on with the source's name after the
        // opening quote.
        EXPECT_TRUE(line.StartsWith(c.report)) << line;
        // The password in the text must show up neither in the report nor in the source named with
        // it, whether the connect works or not.
        EXPECT_EQ(line.Find(L"geheim"), wxNOT_FOUND);
        EXPECT_EQ(m_sink.received[0].m_strSource.Find(L"geheim"), wxNOT_FOUND);
    }
    // A source named by a connection text is held under the system scope, unlike the user scope of
    // Dsn(). The single event below shows that the three refused texts told the observers nothing.
    EXPECT_TRUE(m_app->m_Connections.IsConnected(CVDSN(name, CVDSN::DSN_SYSTEM)));
    EXPECT_EQ(m_listener.events, std::vector<wxString>{L"connected " + name});
}
} // namespace

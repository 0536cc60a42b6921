/*
 * Checks how a report joins its parts into one text and how the status senders reach a main
 * window. StatusWindow turns the status messages into lines of number and value, so a test
 * compares one list, while reports land in the sink it derives from. SendAll calls the senders in
 * a fixed order; the tests run it with a main window set, on a worker thread, with no main window
 * and with a target that binds nothing. The fixture clears the main window after each test, before
 * the object it points to is destroyed.
 */
#include "qvx/shell/reporting.h"

#include "support/report_sink.h"

#include <gtest/gtest.h>
#include <thread>

TEST(CVReportText, ContextAndDetailPrefixes)
{
    struct Case
    {
        const wchar_t* context;
        const wchar_t* detail;
        const wchar_t* expected;
    };
    // The four cases cover context and detail each present or empty. The " > " depends on the
    // context alone and the brackets with their colon on the detail alone, so no stray separator
    // may appear when one is empty.
    const Case cases[] = {
        {L"Kontext", L"42S02", L"Kontext > (42S02): Tabelle fehlt"},
        {L"", L"", L"Tabelle fehlt"},
        {L"Kontext", L"", L"Kontext > Tabelle fehlt"},
        {L"", L"42S02", L"(42S02): Tabelle fehlt"},
    };
    for (const Case& c : cases)
    {
        CVReport report(REPORT_ERROR);
        report.m_strText = L"Tabelle fehlt";
        report.m_strContext = c.context;
        report.m_strDetail = c.detail;
        EXPECT_EQ(report.GetText(), c.expected);
    }
}

TEST(CVReportText, SetOkKeepsSourceAndContext)
{
    CVReport report(REPORT_ERROR);
    report.SetError(L"kaputt", L"detail");
    report.m_strSource = L"DSN";
    report.m_strContext = L"ctx";
    report.SetOk();
    EXPECT_EQ(report.m_nType, REPORT_INFO);
    // The detail set by SetError must be gone too, or the text would read "ctx > (detail): Ok.".
    EXPECT_EQ(report.GetText(), L"ctx > Ok.");
    EXPECT_EQ(report.m_strSource, L"DSN");

    const CVReport copy(report);
    CVReport assigned;
    assigned = copy;
    EXPECT_EQ(assigned.GetText(), L"ctx > Ok.");
    EXPECT_EQ(assigned.m_strSource, L"DSN");
}

namespace
{
// Stands for the main frame: takes the reports and the status messages, and frees the texts as
// the real receiver does.
struct StatusWindow : qvxtest::ReportSink
{
    StatusWindow()
    {
        for (unsigned message : {WM_SETSTATUSTEXT, WM_SETSTATUSPANE3, WM_SETSTATUSPANE4})
            BindMessage(message,
                        [this, message](std::uintptr_t, std::intptr_t l)
                        {
                            // The message carries the address of a heap string as an integer.
                            // Taking ownership before the formatting frees it on each way out of
                            // the handler.
                            std::unique_ptr<CString> text(reinterpret_cast<CString*>(l));
                            status.push_back(wxString::Format(L"%u %s", message - platform::WM_USER, *text));
                            return std::intptr_t(0);
                        });
        // These two carry the number in the parameter itself, so there is nothing to free.
        for (unsigned message : {WM_SETSTATUSPROGRESS, WM_STATUSNOTICE})
            BindMessage(message,
                        [this, message](std::uintptr_t, std::intptr_t l)
                        {
                            status.push_back(
                                wxString::Format(L"%u %lld", message - platform::WM_USER, (long long)l));
                            return std::intptr_t(0);
                        });
    }
    std::vector<wxString> status;
};

class MainWindowTest : public testing::Test
{
protected:
    void SetUp() override { platform::SetMainWindow(&mainWindow); }
    void TearDown() override { platform::SetMainWindow({}); }
    StatusWindow mainWindow;
};

void SendAll()
{
    SetStatusText(L"Suche... (Abbruch mit Escape)");
    SetStatusProgress(50);
    SetStatusProgress(101);
    SetStatusPane3Text(L"Verbindungen: 1");
    SetStatusPane4Text(L"QvxSQLite");
    SendStatusNotice(0);
    ReportInfo(L"Plugin geladen.");
    // An empty text makes no report: the test expects one line for these two calls.
    ReportInfo(L"");
}
} // namespace

TEST_F(MainWindowTest, SendersReachTheMainWindow)
{
    SendAll();
    EXPECT_EQ(mainWindow.status,
              (std::vector<wxString>{L"110 Suche... (Abbruch mit Escape)", L"111 50", L"111 101",
                                     L"114 Verbindungen: 1", L"115 QvxSQLite", L"112 0"}));
    EXPECT_EQ(mainWindow.Lines(), (std::vector<wxString>{L"64 Plugin geladen."}));
}

TEST_F(MainWindowTest, ReportInfoPrefersTheTarget)
{
    // The fixture's main window is set as well, so this also shows that a report with a target is
    // not delivered twice.
    StatusWindow target;
    ReportInfo(L"an das Fenster", &target);
    EXPECT_EQ(target.Lines(), (std::vector<wxString>{L"64 an das Fenster"}));
    EXPECT_TRUE(mainWindow.received.empty());
}

TEST_F(MainWindowTest, WorkerThreadsSendNothing)
{
    std::thread worker(SendAll);
    // The thread must have ended before the lists are read, since the status list has no lock.
    worker.join();
    EXPECT_TRUE(mainWindow.received.empty());
    EXPECT_TRUE(mainWindow.status.empty());
}

TEST(StatusSenders, NothingWithoutAMainWindowOrHandler)
{
    SendAll(); // no main window: nothing happens, nothing fails

    platform::MessageTarget deaf; // a main window that handles none of the messages
    platform::SetMainWindow(&deaf);
    SendAll();
    // This test has no fixture to clean up after it, and deaf is a local object: the pointer must
    // be cleared before it goes out of scope.
    platform::SetMainWindow({});
}

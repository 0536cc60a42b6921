// The connect's progress dialog with test workers: what a worker queues reaches the UI thread only
// when the dialog replays it, in order, before DoModal returns; failures of the work still end the
// dialog; it cannot be cancelled; the progress bar follows its limit.

#include "datasources/process.h"
#include "datasources/processdlg.h"

#include "shell/dsnmanager.h"

#include "velkit/core/vmakros.h"
#include "velkit/core/vreport.h"

#include "platform/clock.h"
#include "platform/uiqueue.h"
#include "platform/windowids.h"

#include "support/gui_app.h"
#include "support/person.h"
#include "support/report_sink.h"

#include <gtest/gtest.h>

#include <wx/gauge.h>

#include <atomic>
#include <future>
#include <stdexcept>

namespace
{
// Work that is given as a function; it ends by posting unless it throws.
class TestProcess : public CProcess
{
public:
    explicit TestProcess(std::function<void(TestProcess&)> work) : m_work(std::move(work)) {}
    ~TestProcess() override { Join(); }
    void Post(int code) { PostDone(code); }
    void SetMessage(const CString& message) { m_strMessage = message; }

protected:
    void Execute() override
    {
        m_work(*this);
        PostDone(0);
    }

private:
    std::function<void(TestProcess&)> m_work;
};

// Hears table announcements on whatever thread they arrive and keeps their order.
struct Listener : CDSNObserver
{
    void OnTableAdded(CVDSN* dsn, CVODBCObject*) override
    {
        onUiThread = onUiThread && platform::IsUiThread();
        long number = 0;
        dsn->GetDSN().ToLong(&number);
        order.push_back(int(number));
        ++count;
        if (count == 1 && onFirst)
            onFirst();
    }
    std::function<void()> onFirst;
    std::vector<int> order;
    std::atomic<int> count{0};
    bool onUiThread = true;
};

wxGauge* Gauge(CProcessDlg& dialog)
{
    return dynamic_cast<wxGauge*>(dialog.FindWindow(platform::WindowId(CProcessDlg::IDC_PROGRESS)));
}

class ProcessDlgTest : public qvxtest::GuiTest
{
protected:
    // A dialog whose worker waits until the test releases it.
    std::unique_ptr<CProcessDlg> GatedDialog(int limit)
    {
        auto released = m_gate.get_future().share();
        return std::make_unique<CProcessDlg>(
            std::make_unique<TestProcess>([released](TestProcess&) { released.wait(); }), m_frame, limit);
    }
    void Release() { m_gate.set_value(); }

    std::promise<void> m_gate;
};

TEST_F(ProcessDlgTest, QueuedWorkIsReplayedInOrderBeforeTheDialogEnds)
{
    constexpr int ANNOUNCEMENTS = 1000;
    Listener listener;
    qvxtest::ReportSink sink;
    platform::SetMainWindow(&sink);
    qvxtest::MakroScope makro({{L"$(.ProcessProbe)", L"before"}});
    int seenBeforeDone = -1;

    CProcessDlg dialog(std::make_unique<TestProcess>(
                           [&](TestProcess&)
                           {
                               for (int index = 0; index < ANNOUNCEMENTS; ++index)
                               {
                                   CVDSN dsn(wxString::Format(L"%d", index), CVDSN::DSN_USER);
                                   theDSNManager.NotifyTableAdded(&dsn, nullptr);
                               }
                               KT::MAKROS::SetMakroText(L"$(.ProcessProbe)", L"after");
                               ReportError(L"vom Arbeitsfaden");
                               // Time for the UI thread to run anything it wrongly got at once.
                               std::this_thread::sleep_for(std::chrono::milliseconds(200));
                               seenBeforeDone = listener.count;
                           }),
                       m_frame, 15);
    EXPECT_EQ(dialog.DoModal(), platform::IDOK);

    EXPECT_EQ(seenBeforeDone, 0);
    ASSERT_EQ(listener.order.size(), size_t(ANNOUNCEMENTS));
    for (int index = 0; index < ANNOUNCEMENTS; ++index)
        ASSERT_EQ(listener.order[size_t(index)], index);
    EXPECT_TRUE(listener.onUiThread);
    CString value;
    KT::MAKROS::GetMakroValue(L"$(.ProcessProbe)", value);
    EXPECT_EQ(value, L"after");
    EXPECT_EQ(sink.Lines(), std::vector<wxString>{L"16 vom Arbeitsfaden"});
    EXPECT_TRUE(dialog.GetMessage().empty());
    EXPECT_EQ(platform::ReplayQueued(), 0u);
    platform::SetMainWindow({});
}

// A long replay runs in slices with the event loop between them, so the windows answer meanwhile;
// the dialog still ends only after the last entry.
TEST_F(ProcessDlgTest, ALongReplayLetsTheEventLoopRunBetweenSlices)
{
    // Each reading is a slice later than the one before: every slice ends after one entry.
    struct SteppingClock : platform::Clock
    {
        mutable std::int64_t now = 0;
        platform::LocalTime Now() const override { return {}; }
        std::int64_t TickMilliseconds() const override { return now += CProcessDlg::REPLAY_SLICE_MS; }
    } clock;
    platform::SetClock(&clock);
    constexpr int ANNOUNCEMENTS = 10;
    Listener listener;
    int servedAfter = -1; // announcements replayed when the event loop ran a call queued at the first
    listener.onFirst = [&] { wxTheApp->CallAfter([&] { servedAfter = int(listener.order.size()); }); };
    CProcessDlg dialog(std::make_unique<TestProcess>(
                           [](TestProcess&)
                           {
                               for (int index = 0; index < ANNOUNCEMENTS; ++index)
                               {
                                   CVDSN dsn(wxString::Format(L"%d", index), CVDSN::DSN_USER);
                                   theDSNManager.NotifyTableAdded(&dsn, nullptr);
                               }
                           }),
                       m_frame, 15);
    const int result = dialog.DoModal();
    const size_t replayedAtEnd = listener.order.size();
    platform::SetClock(nullptr);
    EXPECT_EQ(result, platform::IDOK);
    EXPECT_EQ(replayedAtEnd, size_t(ANNOUNCEMENTS));
    EXPECT_GT(servedAfter, 0);
    EXPECT_LT(servedAfter, ANNOUNCEMENTS) << "the replay held the event loop to its end";
}

TEST_F(ProcessDlgTest, ExceptionsOfTheWorkEndTheDialogWithAMessage)
{
    const std::function<void(TestProcess&)> failures[] = {
        [](TestProcess&) { throw std::runtime_error("Kaputt"); },
        [](TestProcess&) { throw 42; },
    };
    const wxString expected[] = {L"Unerwarteter Fehler beim Verbindungsaufbau: Kaputt",
                                 L"Unerwarteter Fehler beim Verbindungsaufbau: unbekannte Ausnahme"};
    for (size_t index = 0; index < std::size(failures); ++index)
    {
        SCOPED_TRACE(index);
        CProcessDlg dialog(std::make_unique<TestProcess>(failures[index]), m_frame, 15);
        EXPECT_EQ(dialog.DoModal(), platform::IDOK);
        EXPECT_EQ(dialog.GetMessage(), expected[index]);
    }
}

TEST_F(ProcessDlgTest, ShownInBatchMode)
{
    ASSERT_TRUE(KT::MAKROS::SetMakroText(L"$(.BatchMode)", L"On"));
    bool shown = false;
    auto dialog = GatedDialog(15);
    qvxtest::AnswerModal<CProcessDlg>(
        [&](CProcessDlg&)
        {
            shown = true;
            Release();
        });
    EXPECT_EQ(dialog->DoModal(), platform::IDOK);
    EXPECT_TRUE(shown);
    KT::MAKROS::SetMakroText(L"$(.BatchMode)", L"Off");
}

TEST_F(ProcessDlgTest, NothingButTheWorkersEndEndsIt)
{
    auto dialog = GatedDialog(15);
    qvxtest::AnswerModal<CProcessDlg>(
        [&](CProcessDlg& shown)
        {
            EXPECT_FALSE(shown.FindWindow(wxID_CANCEL)->IsEnabled());
            qvxtest::PressKey(*shown.FindWindow(wxID_CANCEL), WXK_ESCAPE);
            EXPECT_TRUE(shown.IsModal());
            EXPECT_TRUE(shown.IsTimerRunning());
            shown.Close();
            EXPECT_TRUE(shown.IsModal());
            EXPECT_FALSE(shown.IsTimerRunning()); // the close box only stops the bar
            // How a request to end the program cancels modal dialogs: not this one, while it works.
            shown.EndModal(wxID_CANCEL);
            EXPECT_TRUE(shown.IsModal());
            Release();
        });
    EXPECT_EQ(dialog->DoModal(), platform::IDOK);
    EXPECT_TRUE(dialog->FindWindow(wxID_CANCEL)->IsEnabled());
}

TEST_F(ProcessDlgTest, ProgressFollowsTheLimit)
{
    struct Case
    {
        int limit;
        int ticksShown; // ticks after which the bar is still shown
    };
    for (const Case& c : {Case{-1, -1}, Case{0, 1}, Case{15, 16}})
    {
        SCOPED_TRACE(c.limit);
        m_gate = {};
        auto dialog = GatedDialog(c.limit);
        qvxtest::AnswerModal<CProcessDlg>(
            [&](CProcessDlg& shown)
            {
                wxGauge* gauge = Gauge(shown);
                if (c.limit < 0)
                {
                    EXPECT_FALSE(gauge->IsShown());
                    EXPECT_EQ(shown.GetTickCount(), -1);
                    EXPECT_FALSE(shown.IsTimerRunning());
                }
                else
                {
                    EXPECT_EQ(shown.GetTickCount(), 0);
                    for (int tick = 1; tick <= c.ticksShown; ++tick)
                    {
                        shown.OnTick();
                        EXPECT_TRUE(gauge->IsShown()) << tick;
                        EXPECT_EQ(shown.GetTickCount(), tick);
                    }
                    EXPECT_EQ(gauge->GetValue(), std::max(c.limit, 1));
                    shown.OnTick();
                    EXPECT_FALSE(gauge->IsShown());
                    EXPECT_FALSE(shown.IsTimerRunning());
                }
                Release();
            });
        EXPECT_EQ(dialog->DoModal(), platform::IDOK);
    }
}
} // namespace

/*
 * Drives the shared theDSNManager through its public calls and checks who hears a notification and
 * in what order, which additions and removals Refresh announces, and how data sources added by
 * hand live beside the enumerated ones. Recorders write what they hear into the fixture's m_log,
 * and a test compares that log with an exact list. The manager outlives each test, so the fixture
 * refreshes it before and after, and one test's files don't show up as changes in the next.
 */
#include "qvx/shell/dsnmanager.h"

#include "platform/uiqueue.h"

#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

namespace
{
namespace fs = std::filesystem;

// Writes every call it hears into one shared log as "name:event:argument".
class Recorder : public CDSNObserver
{
public:
    // Constructing a recorder is enough to register it; the tests call AddObserver only to try a
    // second registration. The log is held by reference and must outlive the recorder, as the
    // fixture's m_log does for locals of a test body.
    Recorder(std::vector<wxString>& log, wxString name) : m_log(log), m_name(std::move(name)) {}

    void OnDSNSelected(CVDSN* pDSN) override { Log(L"selected", pDSN->GetDSN()); }
    void OnDSNAdded(CVDSN* pDSN) override { Log(L"added", pDSN->GetDSN()); }
    void OnDSNRemoved(CVDSN* pDSN) override { Log(L"removed", pDSN->GetDSN()); }
    void OnTextSelected(const wchar_t* text) override
    {
        // Logged before the callback, since onText may destroy this very recorder.
        Log(L"text", text);
        if (onText)
            onText();
    }
    void OnTableAdded(CVDSN* pDSN, CVODBCObject*) override { Log(L"table", pDSN->GetDSN()); }
    void OnPluginsChanged() override { Log(L"plugins", L""); }

    std::function<void()> onText;

private:
    void Log(const wchar_t* event, const wxString& argument)
    {
        m_log.push_back(m_name + L":" + event + L":" + argument);
    }

    std::vector<wxString>& m_log;
    wxString m_name;
};

fs::path FileDsn(const std::string& name)
{
    return qvxtest::GetSandbox().fileDsnDir / name;
}

void WriteFileDsn(const std::string& name)
{
    std::ofstream(FileDsn(name)) << "[ODBC]\nDRIVER=" << qvxtest::SQLITE_DRIVER
                                 << "\nDATABASE=/tmp/none.db\n";
}

// Counts instead of searching, because one data source can be listed twice, once enumerated and
// once added.
int CountEntries(const CVDSN& dsn)
{
    int count = 0;
    for (int i = 0; i < theDSNManager.GetCount(); ++i)
        count += theDSNManager.GetDSN(i) == dsn;
    return count;
}

class DSNManager : public testing::Test
{
protected:
    void SetUp() override { theDSNManager.Refresh(); }
    void TearDown() override
    {
        for (const auto& entry : fs::directory_iterator(qvxtest::GetSandbox().fileDsnDir))
            fs::remove(entry.path());
        theDSNManager.Refresh();
    }
    std::vector<wxString> m_log;
};
} // namespace

TEST_F(DSNManager, ObserversHearInRegistrationOrderOnce)
{
    Recorder first(m_log, L"1");
    Recorder second(m_log, L"2");
    theDSNManager.AddObserver(&first); // a second registration changes nothing
    CVDSN dsn = USER_DSN(L"x");
    theDSNManager.NotifyDSNSelected(&dsn);
    theDSNManager.NotifyPluginsChanged();
    EXPECT_EQ(m_log, (std::vector<wxString>{L"1:selected:x", L"2:selected:x", L"1:plugins:", L"2:plugins:"}));

    m_log.clear();
    {
        // Destruction alone must unregister: no 3:selected:x may follow below.
        Recorder third(m_log, L"3");
    }
    theDSNManager.RemoveObserver(&first);
    theDSNManager.NotifyDSNSelected(&dsn);
    EXPECT_EQ(m_log, (std::vector<wxString>{L"2:selected:x"}));
}

TEST_F(DSNManager, ObserversMayLeaveOrJoinDuringANotification)
{
    auto self = std::make_unique<Recorder>(m_log, L"self");
    Recorder removesNext(m_log, L"remover");
    auto next = std::make_unique<Recorder>(m_log, L"next");
    Recorder joiner(m_log, L"joiner");
    Recorder last(m_log, L"last");
    std::unique_ptr<Recorder> joined;

    self->onText = [&] { self.reset(); };
    removesNext.onText = [&] { next.reset(); };
    joiner.onText = [&]
    {
        // The second notification calls this again. Without the check a new recorder would replace
        // the joined one in the middle of the pass, and joined:text:b would be missing from the
        // log.
        if (!joined)
            joined = std::make_unique<Recorder>(m_log, L"joined");
    };
    theDSNManager.NotifyTextSelected(L"a");
    // Leaving takes effect within the pass, joining only after it: next is gone before its turn,
    // while joined first hears b.
    EXPECT_EQ(m_log,
              (std::vector<wxString>{L"self:text:a", L"remover:text:a", L"joiner:text:a", L"last:text:a"}));

    m_log.clear();
    theDSNManager.NotifyTextSelected(L"b");
    EXPECT_EQ(m_log,
              (std::vector<wxString>{L"remover:text:b", L"joiner:text:b", L"last:text:b", L"joined:text:b"}));
}

// The type is part of a data source's identity: the system b stays although the second list holds
// a user b. What out held before, here stale, is replaced.
TEST(DSNManagerDifference, KeepsTheOrderOfTheFirstList)
{
    const std::vector<CVDSN> a = {USER_DSN(L"a"), SYSTEM_DSN(L"b"), USER_DSN(L"c"), USER_DSN(L"b")};
    const std::vector<CVDSN> b = {USER_DSN(L"b"), USER_DSN(L"a")};
    std::vector<CVDSN> out = {USER_DSN(L"stale")};
    CDSNManager::Difference(a, b, out);
    EXPECT_EQ(out, (std::vector<CVDSN>{SYSTEM_DSN(L"b"), USER_DSN(L"c")}));
    CDSNManager::Difference(b, a, out);
    EXPECT_TRUE(out.empty());
}

TEST_F(DSNManager, RefreshAnnouncesOnlyChanges)
{
    Recorder recorder(m_log, L"r");
    theDSNManager.Refresh();
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(CountEntries(USER_DSN(wxString::FromUTF8(qvxtest::SQLITE_DSN))), 1);

    WriteFileDsn("one.dsn");
    theDSNManager.Refresh();
    EXPECT_EQ(m_log, (std::vector<wxString>{L"r:added:one.dsn"}));

    m_log.clear();
    fs::remove(FileDsn("one.dsn"));
    theDSNManager.Refresh();
    EXPECT_EQ(m_log, (std::vector<wxString>{L"r:removed:one.dsn"}));
}

TEST_F(DSNManager, FileDataSourcesAreListedOnceByFileName)
{
    WriteFileDsn("b.dsn");
    WriteFileDsn("a.DSN");
    WriteFileDsn("notes.txt");
    // The second round finds the same files, so a count that was added up instead of set anew
    // would read 4.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        theDSNManager.Refresh();
        EXPECT_EQ(theDSNManager.m_nFileDSNs, 2);
        EXPECT_EQ(CountEntries(CVDSN(L"a.DSN", CVDSN::DSN_FILE)), 1);
        EXPECT_EQ(CountEntries(CVDSN(L"b.dsn", CVDSN::DSN_FILE)), 1);
    }
    int users = 0;
    for (int i = 0; i < theDSNManager.GetCount(); ++i)
        users += theDSNManager.GetDSN(i).IsUserDSN();
    EXPECT_EQ(theDSNManager.m_nUserDSNs, users);
}

TEST_F(DSNManager, AddedDataSourcesStayUntilRemoved)
{
    Recorder recorder(m_log, L"r");
    const CVDSN enumerated = USER_DSN(wxString::FromUTF8(qvxtest::SQLITE_DSN));
    EXPECT_TRUE(theDSNManager.AddDSN(enumerated));
    // Listed twice now, but not announced, since this data source was in the list already.
    EXPECT_EQ(CountEntries(enumerated), 2);
    EXPECT_TRUE(m_log.empty());

    const CVDSN extra = USER_DSN(L"FromConnectString");
    EXPECT_TRUE(theDSNManager.AddDSN(extra));
    EXPECT_EQ(m_log, (std::vector<wxString>{L"r:added:FromConnectString"}));
    theDSNManager.Refresh();
    // Added sources come after the enumerated ones, and this was the last added, so a refresh
    // leaves it at the final index.
    EXPECT_EQ(theDSNManager.FindDSN(extra), theDSNManager.GetCount() - 1);

    m_log.clear();
    EXPECT_TRUE(theDSNManager.RemoveDSN(extra));
    // Takes away only the added copy; the enumerated one stays, so nothing is announced. Both
    // removals are needed, as a refresh keeps added sources and TearDown would not clear them.
    EXPECT_TRUE(theDSNManager.RemoveDSN(enumerated));
    EXPECT_EQ(m_log, (std::vector<wxString>{L"r:removed:FromConnectString"}));
    EXPECT_EQ(theDSNManager.FindDSN(extra), -1);
    EXPECT_EQ(CountEntries(enumerated), 1);
}

TEST_F(DSNManager, RemoveOfANotAddedSourceStillRefreshes)
{
    WriteFileDsn("deleted.dsn");
    theDSNManager.Refresh();
    Recorder recorder(m_log, L"r");
    fs::remove(FileDsn("deleted.dsn"));
    // False because AddDSN never added it, yet the call refreshes and finds the file gone.
    EXPECT_FALSE(theDSNManager.RemoveDSN(CVDSN(L"deleted.dsn", CVDSN::DSN_FILE)));
    EXPECT_EQ(m_log, (std::vector<wxString>{L"r:removed:deleted.dsn"}));
    EXPECT_EQ(theDSNManager.FindDSN(CVDSN(L"deleted.dsn", CVDSN::DSN_FILE)), -1);
}

TEST_F(DSNManager, IndexOutOfRangeGivesAnInvalidValue)
{
    ASSERT_GT(theDSNManager.GetCount(), 0);
    EXPECT_TRUE(theDSNManager.GetDSN(0).IsValid());
    EXPECT_FALSE(theDSNManager.GetDSN(-1).IsValid());
    EXPECT_FALSE(theDSNManager.GetDSN(theDSNManager.GetCount()).IsValid());
}

TEST_F(DSNManager, NotificationsFromAWorkerArriveAtReplayInOrder)
{
    Recorder recorder(m_log, L"r");
    std::thread worker(
        []
        {
            CVDSN first = USER_DSN(L"first");
            theDSNManager.NotifyTableAdded(&first, nullptr);
            // The queued call must carry the name as it was when made: the log shows first, and
            // both objects are gone by the replay.
            first.Set(L"changed after the call", CVDSN::DSN_USER);
            CVDSN second = USER_DSN(L"second");
            theDSNManager.NotifyDSNSelected(&second);
            theDSNManager.NotifyTextSelected(L"third");
            theDSNManager.NotifyPluginsChanged();
        });
    worker.join();
    // Nothing was delivered on the worker; ReplayQueued runs the four calls on this thread and
    // returns their number.
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(platform::ReplayQueued(), 4u);
    EXPECT_EQ(m_log, (std::vector<wxString>{L"r:table:first", L"r:selected:second", L"r:text:third",
                                            L"r:plugins:"}));
    EXPECT_EQ(platform::ReplayQueued(), 0u);
}

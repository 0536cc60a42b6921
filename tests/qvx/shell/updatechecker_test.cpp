// The update check against feeds on disk (file://): it compares the newest item with this program's
// version, offers only an https page, and refuses what is not a feed or too large.

#include "shell/updatechecker.h"

#include "support/gui_app.h"
#include "support/person.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <wx/app.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace
{
using Result = CUpdateChecker::Result;

std::string Feed(const std::string& items)
{
    // The prefix q has to be declared here because Item writes the version as q:version.
    return "<?xml version=\"1.0\"?>\n<rss version=\"2.0\" xmlns:q=\"urn:example\"><channel><title>Q</title>" +
           items + "</channel></rss>";
}

// Both texts go into the XML as they are, so they must not contain markup characters such as & or
// a quotation mark.
std::string Item(const std::string& version, const std::string& link)
{
    return "<item><title>v" + version + "</title><link>" + link + "</link><enclosure url=\"" + link +
           "\" q:version=\"" + version + "\"/></item>";
}

// An HTTP server on the loopback address that answers "/feed.xml" with the feed and every other
// path with a redirect to the address "/to/" is followed by, and counts what was asked for.
class FeedServer
{
public:
    // Listens before the thread starts, so a client can connect as soon as the constructor
    // returns. The port stays 0 for bind, which lets the system pick a free one; getsockname then
    // tells which it was.
    explicit FeedServer(std::string feed) : m_feed(std::move(feed))
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(m_socket, 8) != 0 ||
            ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("no loopback server");
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    // The order matters: shutdown makes the blocked accept4 return with an error, which ends
    // Serve; join would otherwise wait forever. The socket is closed last, so its number cannot be
    // reused while the thread still works with it.
    ~FeedServer()
    {
        ::shutdown(m_socket, SHUT_RDWR);
        m_thread.join();
        ::close(m_socket);
    }

    std::string Url(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }
    int FeedRequests() const { return m_feedRequests; }

private:
    // Serves one client after another, one request per connection, until accept4 fails.
    void Serve()
    {
        for (;;)
        {
            const int client = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                return;
            std::string request;
            char buffer[1024];
            // A request may arrive in pieces; the blank line marks the end of its header. A closed
            // connection or a read error ends the loop as well.
            while (request.find("\r\n\r\n") == std::string::npos)
            {
                const ssize_t got = ::read(client, buffer, sizeof buffer);
                if (got <= 0)
                    break;
                request.append(buffer, size_t(got));
            }
            // Takes what stands between "GET " and the next blank: in "GET /feed.xml HTTP/1.1"
            // that blank is at 13, so 13 - 4 = 9 characters are copied.
            const std::string path = request.substr(4, request.find(' ', 4) - 4);
            std::string answer;
            if (path == "/feed.xml")
            {
                // Counted before the answer is sent, so the number is up to date once the client
                // has the feed. It is atomic because the test reads it from its own thread.
                ++m_feedRequests;
                answer = "HTTP/1.1 200 OK\r\nContent-Type: application/rss+xml\r\nContent-Length: " +
                         std::to_string(m_feed.size()) + "\r\nConnection: close\r\n\r\n" + m_feed;
            }
            else
            {
                answer = "HTTP/1.1 302 Found\r\nLocation: " + path.substr(path.find("/to/") + 4) +
                         "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            }
            // A write may take only part of the answer, so it goes on from where the last one
            // stopped.
            for (size_t sent = 0; sent < answer.size();)
            {
                const ssize_t wrote = ::write(client, answer.data() + sent, answer.size() - sent);
                if (wrote <= 0)
                    break;
                sent += size_t(wrote);
            }
            ::close(client);
        }
    }

    std::string m_feed;
    int m_socket = -1;
    int m_port = 0;
    std::atomic<int> m_feedRequests{0};
    std::thread m_thread;
};

class UpdateChecker : public testing::Test
{
protected:
    void SetUp() override { qvxtest::InitGui(); }

    // Writes the feed to a file and runs a check of it to its end.
    Result CheckFeed(const std::string& text)
    {
        // Each check overwrites the same file, so a test can run several feeds in a row.
        const std::string path = (qvxtest::GetSandbox().root / "feed.xml").string();
        std::ofstream(path, std::ios::binary) << text;
        return CheckUrl(L"file://" + wxString::FromUTF8(path));
    }

    // Runs a check of the feed at the address to its end.
    Result CheckUrl(const wxString& url)
    {
        m_checker.SetFeedUrl(url);
        // The version the feeds in these tests are measured against.
        m_checker.SetCurrentVersion(L"1.4.2");
        EXPECT_TRUE(m_checker.Check());
        // After 20 seconds the loop gives up, so a check that hangs fails the test's expectation
        // instead of blocking the run.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (m_checker.IsRunning() && std::chrono::steady_clock::now() < end)
        {
            // No main loop is running in a test, so events have to be handled here while the check
            // is at work.
            wxTheApp->Yield(true);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return m_checker.GetLastResult();
    }

    // Answers the message box with yes, so an offered page goes on to the launcher. Both helpers
    // are declared before the checker and are therefore destroyed after it.
    qvxtest::MessageBoxAnswers m_person{{wxYES}};
    qvxtest::RecordingLauncher m_launcher;
    CUpdateChecker m_checker;
};

TEST_F(UpdateChecker, NewerVersionOffersItsPage)
{
    // The newest item stands in the middle, so taking the first or last one would fail. Comparing
    // as text would fail too, since "1.9.9" sorts after "1.10.0".
    const std::string feed = Feed(Item("1.4.2", "https://example.org/1.4.2") +
                                  Item("1.10.0", "https://example.org/1.10.0") + Item("1.9.9", "https://x/"));
    EXPECT_EQ(CheckFeed(feed), Result::Newer);
    ASSERT_EQ(m_person.texts.size(), 1u);
    EXPECT_NE(m_person.texts[0].Find(L"1.10.0"), wxNOT_FOUND);
    EXPECT_EQ(m_launcher.opened, std::vector<wxString>{L"https://example.org/1.10.0"});
}

// A feed is read in the encoding it declares.
TEST_F(UpdateChecker, FeedIsReadInItsDeclaredEncoding)
{
    // The byte FC is "ü" in windows-1252 but not valid UTF-8, so the address comes out right only
    // if the declaration is followed.
    std::string feed = Feed(Item("2.0", "https://example.org/M\xFCller"));
    // Replaces everything up to the closing "?>", which stays and ends the new declaration.
    feed.replace(0, feed.find("?>"), "<?xml version=\"1.0\" encoding=\"windows-1252\"");
    EXPECT_EQ(CheckFeed(feed), Result::Newer);
    EXPECT_EQ(m_launcher.opened, std::vector<wxString>{L"https://example.org/Müller"});
}

TEST_F(UpdateChecker, EqualAndOlderVersionsAreCurrent)
{
    // "1.4" lacks the third number and counts as lower than 1.4.2; in "1.3.99" the second number
    // decides before the 99 is looked at.
    for (const char* version : {"1.4.2", "1.4", "1.3.99"})
    {
        SCOPED_TRACE(version);
        EXPECT_EQ(CheckFeed(Feed(Item(version, "https://example.org/"))), Result::Current);
    }
    EXPECT_TRUE(m_launcher.opened.empty());
}

TEST_F(UpdateChecker, PageThatIsNotHttpsIsNotOpened)
{
    EXPECT_EQ(CheckFeed(Feed(Item("2.0", "http://example.org/2.0"))), Result::Newer);
    EXPECT_TRUE(m_launcher.opened.empty());
    ASSERT_EQ(m_person.texts.size(), 1u);
    EXPECT_NE(m_person.texts[0].Find(L"https://"), wxNOT_FOUND);
}

TEST_F(UpdateChecker, MalformedFeedsAreRefused)
{
    // In turn: XML that breaks off, no XML at all, an item without a version, and well-formed XML
    // that is no RSS.
    for (const std::string& feed : {std::string("<rss><channel><item>"), std::string("not xml at all"),
                                    Feed("<item><title>no version</title><link>https://x/</link></item>"),
                                    std::string("<feed><entry/></feed>")})
    {
        SCOPED_TRACE(feed);
        EXPECT_EQ(CheckFeed(feed), Result::Malformed);
    }
    EXPECT_TRUE(m_launcher.opened.empty());
}

TEST_F(UpdateChecker, OversizedFeedIsRefused)
{
    // The padding alone reaches the limit, so the feed around it goes over. Its item is valid and
    // newer, which leaves the size as the reason for the refusal.
    const std::string padding(CUpdateChecker::MAX_FEED_BYTES, ' ');
    EXPECT_EQ(CheckFeed(Feed(Item("9.0", "https://example.org/") + padding)), Result::Failed);
    EXPECT_TRUE(m_launcher.opened.empty());
}

TEST_F(UpdateChecker, MissingFileFailsAndOtherSchemesAreRefused)
{
    m_checker.SetCurrentVersion(L"1.0");
    for (const wchar_t* url : {L"file:///nonexistent/feed.xml", L"ftp://example.org/feed.xml"})
    {
        SCOPED_TRACE(url);
        m_checker.SetFeedUrl(url);
        // A check may be turned down at once or start and then fail; both are accepted, as only
        // the last result counts.
        if (m_checker.Check())
        {
            while (m_checker.IsRunning())
                wxTheApp->Yield(true);
        }
        EXPECT_EQ(m_checker.GetLastResult(), Result::Failed);
    }
}

// A feed is fetched over http when its address says so, but a redirect is followed to https only:
// one to http (from https it would hand the check to whoever sits in between) fails the check.
TEST_F(UpdateChecker, RedirectsAreFollowedToHttpsOnly)
{
    FeedServer server(Feed(Item("2.0", "https://example.org/2.0")));
    EXPECT_EQ(CheckUrl(server.Url("/feed.xml")), Result::Newer);
    EXPECT_EQ(server.FeedRequests(), 1);

    // The first check left its offer in the list; without this, texts[0] below would be that
    // message.
    m_person.texts.clear();
    EXPECT_EQ(CheckUrl(server.Url("/to/" + server.Url("/feed.xml"))), Result::Failed);
    // Still the one request from the first check: the redirect's target was never asked for the
    // feed.
    EXPECT_EQ(server.FeedRequests(), 1) << "the redirect was followed";
    ASSERT_EQ(m_person.texts.size(), 1u);
    EXPECT_TRUE(m_person.texts[0].StartsWith(L"Die Suche nach Aktualisierungen ist fehlgeschlagen: "))
        << m_person.texts[0];
}

TEST_F(UpdateChecker, CancelEndsARunningCheck)
{
    // This device never reaches an end of file, so the check cannot come to a normal end with a
    // feed before it is cancelled.
    m_checker.SetFeedUrl(L"file:///dev/zero");
    ASSERT_TRUE(m_checker.Check());
    m_checker.Cancel();
    // No events are handled in between, so Cancel itself must have ended the check by the time it
    // returns.
    EXPECT_FALSE(m_checker.IsRunning());
    EXPECT_EQ(m_checker.GetLastResult(), Result::Cancelled);
}

TEST(UpdateVersions, CompareDottedNumbers)
{
    struct Case
    {
        const wchar_t* a;
        const wchar_t* b;
        int sign;
    };
    // Numbers are compared part by part, a missing part counting as zero: 1.10 beats 1.9 because
    // 10 > 9, 1.0 equals 1, and 0.9.1 is below 0.10 because 9 < 10 decides before the last part.
    for (const Case& c : {Case{L"1.10", L"1.9", 1}, Case{L"1.0", L"1", 0}, Case{L"0.9.1", L"0.10", -1},
                          Case{L"2", L"1.99.99", 1}})
    {
        SCOPED_TRACE(c.a);
        const int result = CUpdateChecker::CompareVersions(c.a, c.b);
        // Reduces the result to -1, 0 or 1, as only its sign matters here.
        EXPECT_EQ((result > 0) - (result < 0), c.sign);
    }
}
} // namespace

#pragma once
// The update check: fetches the update feed (an RSS document whose items carry a version and a
// link), compares the newest item's version with this program's and offers that item's https page
// in the browser. It never downloads or runs anything else.
//
// The fetch runs without blocking: libcurl's multi interface is driven from a timer on the UI
// thread, limited in time and size and to the schemes https, http and file; redirects only to https.
// The answers go through
// the message-box and launcher seams. UI thread only.

#include "platform/text.h"

#include <wx/event.h>
#include <wx/timer.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct CUpdateFeedItem
{
    CString version;
    CString link;
};

class CUpdateChecker : public wxEvtHandler
{
public:
    enum class Result
    {
        None,      // no check finished yet
        Newer,     // a newer version is offered
        Current,   // the newest item is not newer than this program
        Failed,    // the feed could not be fetched
        Malformed, // the feed holds no usable item
        Cancelled,
    };

    static constexpr std::size_t MAX_FEED_BYTES = 1024 * 1024;
    static constexpr long TIMEOUT_SECONDS = 30;

    CUpdateChecker();
    ~CUpdateChecker() override;

    void SetFeedUrl(const wxString& url) { m_strFeedUrl = url; }
    const wxString& GetFeedUrl() const { return m_strFeedUrl; }
    // The version this program compares with; the compiled-in one unless set.
    void SetCurrentVersion(const wxString& version) { m_strCurrentVersion = version; }

    // Starts a check of the feed; false when one runs already or the fetch cannot start (then the
    // person is told).
    bool Check();
    bool IsRunning() const { return m_pTransfer != nullptr; }
    // Ends a running check without a word to the person.
    void Cancel();
    Result GetLastResult() const { return m_lastResult; }

    // The items of an RSS text that have both a version and a link; nothing when it does not parse.
    static std::optional<std::vector<CUpdateFeedItem>> ParseFeed(const std::string& text);
    // Compares dotted version numbers part by part; missing parts count as 0. <0, 0, >0.
    static int CompareVersions(const wxString& a, const wxString& b);

private:
    struct Transfer;

    void OnPoll();
    void Finish(bool fetched, const wxString& error);
    void Judge(const std::string& feed);

    wxString m_strFeedUrl;
    wxString m_strCurrentVersion;
    std::unique_ptr<Transfer> m_pTransfer;
    // Made with the first check: the application builds the checker before the toolkit has started.
    std::unique_ptr<wxTimer> m_pTimer;
    Result m_lastResult = Result::None;
};

/*
 * Fetches a version feed without blocking the UI, picks the newest entry and tells the user how it
 * compares with the running program. Check sets up a libcurl transfer and starts a timer, whose
 * ticks let OnPoll move the transfer on. At its end Finish releases it and either reports the
 * failure or hands the text to Judge, which parses it, compares versions and may open the download
 * page. m_pTransfer holds the transfer under way, and m_lastResult keeps the outcome.
 */
#include "updatechecker.h"

#include "velkit/core/vreport.h"
#include "velkit/xml/xml.h"

#include "platform/launcher.h"
#include "platform/messagebox.h"
#include "platform/windowids.h"

#include <curl/curl.h>
#include <pugixml.hpp>

#include <wx/tokenzr.h>

#include <algorithm>
#include <cstring>

namespace
{
constexpr int POLL_MS = 50;
constexpr const wchar_t* CAPTION_TEXT_NEWER =
    L"Eine neue Version von Qorvex ist verfügbar: %s (installiert: %s).\n\nMöchten Sie die Download-Seite "
    L"öffnen?";
constexpr const wchar_t* TEXT_CURRENT = L"Qorvex ist auf dem neuesten Stand (Version %s).";
constexpr const wchar_t* TEXT_FAILED = L"Die Suche nach Aktualisierungen ist fehlgeschlagen: %s";
constexpr const wchar_t* TEXT_MALFORMED = L"Die Aktualisierungsinformationen sind ungültig.";
constexpr const wchar_t* TEXT_NO_HTTPS =
    L"Die Download-Seite der neuen Version wird nicht geöffnet, weil ihre Adresse nicht mit https:// "
    L"beginnt: %s";

// libcurl's global state, set up once for the process.
void InitCurl()
{
    // A local static is initialised on the first call only, so repeated checks do not set libcurl
    // up again.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
}

// "a:version" gives "version"; a name without a colon comes back unchanged.
const char* LocalName(const char* name)
{
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

// The version of an item: the text of a child element named "version" (with any namespace prefix),
// else a "version" attribute of a child element such as an enclosure.
wxString ItemVersion(const pugi::xml_node& item)
{
    // Elements are searched before attributes, so a version element wins even over an attribute
    // that stands earlier in the item. An empty element also ends the search, and ParseFeed then
    // drops the item.
    for (const pugi::xml_node child : item.children())
    {
        if (std::strcmp(LocalName(child.name()), "version") == 0)
            return wxString::FromUTF8(child.text().get()).Strip(wxString::both);
    }
    for (const pugi::xml_node child : item.children())
    {
        for (const pugi::xml_attribute attribute : child.attributes())
        {
            if (std::strcmp(LocalName(attribute.name()), "version") == 0)
                return wxString::FromUTF8(attribute.value()).Strip(wxString::both);
        }
    }
    return {};
}
} // namespace

// Owns the libcurl handles and the buffers they write to, so they are released together, also when
// the setup stopped half way.
struct CUpdateChecker::Transfer
{
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    std::string body;
    bool tooLarge = false;
    char error[CURL_ERROR_SIZE] = {};

    ~Transfer()
    {
        // The easy handle has to leave the multi handle before either is cleaned up.
        if (multi && easy)
            curl_multi_remove_handle(multi, easy);
        if (easy)
            curl_easy_cleanup(easy);
        if (multi)
            curl_multi_cleanup(multi);
    }

    static size_t Write(char* data, size_t size, size_t count, void* self)
    {
        auto* transfer = static_cast<Transfer*>(self);
        const size_t bytes = size * count;
        // Tested before the append, so the body does not grow past the limit. The flag lets OnPoll
        // tell this stop from other write errors.
        if (transfer->body.size() + bytes > MAX_FEED_BYTES)
        {
            transfer->tooLarge = true;
            return 0; // ends the transfer with a write error
        }
        transfer->body.append(data, bytes);
        return bytes;
    }
};

CUpdateChecker::CUpdateChecker() : m_strCurrentVersion(QVX_PROGRAM_VERSION)
{
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnPoll(); });
}

CUpdateChecker::~CUpdateChecker()
{
    Cancel();
}

bool CUpdateChecker::Check()
{
    if (IsRunning())
        return false;
    InitCurl();
    auto transfer = std::make_unique<Transfer>();
    transfer->multi = curl_multi_init();
    transfer->easy = curl_easy_init();
    if (!transfer->multi || !transfer->easy)
    {
        // m_pTransfer is not set yet, so Finish has only the failure to report; the local transfer
        // frees whatever handle was created.
        Finish(false, L"libcurl");
        return false;
    }
    CURL* easy = transfer->easy;
    const wxScopedCharBuffer url = m_strFeedUrl.utf8_str();
    // libcurl copies the address, so the buffer need not outlive this function.
    curl_easy_setopt(easy, CURLOPT_URL, url.data());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https,http,file");
    // A redirect never leaves https, whatever the feed's own address.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, TIMEOUT_SECONDS);
    // Lets libcurl refuse a feed whose announced size is too large; the count in Write covers one
    // that announces none.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(MAX_FEED_BYTES));
    // An HTTP status of 400 or above becomes a failure; otherwise the server's error page would be
    // parsed as a feed.
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Qorvex/" QVX_PROGRAM_VERSION);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Write);
    // Both this pointer and the error buffer point into the heap object. Moving the unique_ptr
    // below does not change its address, so they stay valid.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
    if (curl_multi_add_handle(transfer->multi, easy) != CURLM_OK)
    {
        Finish(false, L"libcurl");
        return false;
    }
    m_pTransfer = std::move(transfer);
    if (!m_pTimer)
        m_pTimer = std::make_unique<wxTimer>(this);
    m_pTimer->Start(POLL_MS);
    return true;
}

// Ends a running check without a message box, which lets the destructor use it. With no check
// running, the last result is left alone.
void CUpdateChecker::Cancel()
{
    if (!IsRunning())
        return;
    m_pTimer->Stop();
    m_pTransfer.reset();
    m_lastResult = Result::Cancelled;
}

void CUpdateChecker::OnPoll()
{
    if (!m_pTransfer)
        return;
    int running = 0;
    if (curl_multi_perform(m_pTransfer->multi, &running) != CURLM_OK)
    {
        Finish(false, L"libcurl");
        return;
    }
    // Transfers still running are left to the next tick; the result can be read once the count is
    // 0.
    if (running != 0)
        return;
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(m_pTransfer->multi, &queued))
    {
        if (message->msg != CURLMSG_DONE)
            continue;
        const CURLcode code = message->data.result;
        // A feed stopped by Write ends with a general write error, so the flag is tested as well
        // as libcurl's own size error.
        if (code == CURLE_OK)
            Finish(true, {});
        else if (m_pTransfer->tooLarge || code == CURLE_FILESIZE_EXCEEDED)
            Finish(false, FormatString(L"mehr als %d Bytes", int(MAX_FEED_BYTES)));
        else
            Finish(false,
                   wxString::FromUTF8(*m_pTransfer->error ? m_pTransfer->error : curl_easy_strerror(code)));
        // Finish has destroyed the transfer and its handles, so the loop must not read from them
        // again.
        return;
    }
}

void CUpdateChecker::Finish(bool fetched, const wxString& error)
{
    // The timer stops and the transfer goes before any message box opens, because the box runs an
    // event loop in which a further tick could enter OnPoll.
    if (m_pTimer)
        m_pTimer->Stop();
    // Taken out first, since the reset below destroys the buffer.
    const std::string body = m_pTransfer ? std::move(m_pTransfer->body) : std::string();
    m_pTransfer.reset();
    if (!fetched)
    {
        m_lastResult = Result::Failed;
        platform::ShowMessageBox(FormatString(TEXT_FAILED, error), wxOK | wxICON_ERROR);
        return;
    }
    Judge(body);
}

void CUpdateChecker::Judge(const std::string& feed)
{
    const auto items = ParseFeed(feed);
    // An unreadable feed and one without a usable item are treated alike, so the search below has
    // at least one element.
    if (!items || items->empty())
    {
        m_lastResult = Result::Malformed;
        platform::ShowMessageBox(TEXT_MALFORMED, wxOK | wxICON_ERROR);
        return;
    }
    // The highest version counts, not the first item, so the order of the feed does not matter.
    const CUpdateFeedItem& newest = *std::max_element(items->begin(), items->end(),
                                                      [](const CUpdateFeedItem& a, const CUpdateFeedItem& b)
                                                      { return CompareVersions(a.version, b.version) < 0; });
    // An installed version higher than the feed's newest also counts as current.
    if (CompareVersions(newest.version, m_strCurrentVersion) <= 0)
    {
        m_lastResult = Result::Current;
        platform::ShowMessageBox(FormatString(TEXT_CURRENT, m_strCurrentVersion), wxOK | wxICON_INFORMATION);
        return;
    }
    m_lastResult = Result::Newer;
    // Only an https link is offered for opening; with another link the result is still Newer, but
    // the address is merely shown.
    if (!newest.link.StartsWith(L"https://"))
    {
        platform::ShowMessageBox(FormatString(TEXT_NO_HTTPS, newest.link), wxOK | wxICON_WARNING);
        return;
    }
    if (platform::ShowMessageBox(FormatString(CAPTION_TEXT_NEWER, newest.version, m_strCurrentVersion),
                                 wxYES_NO | wxICON_QUESTION) == platform::IDYES)
        platform::GetLauncher().OpenUrl(newest.link);
}

// No value means the text is not XML of the expected shape; an empty list means that no item had
// both a version and a link.
std::optional<std::vector<CUpdateFeedItem>> CUpdateChecker::ParseFeed(const std::string& text)
{
    pugi::xml_document document;
    if (!Domkit::LoadXmlText(document, text))
        return std::nullopt;
    const pugi::xml_node channel = document.child("rss").child("channel");
    if (!channel)
        return std::nullopt;
    std::vector<CUpdateFeedItem> items;
    for (const pugi::xml_node item : channel.children("item"))
    {
        CUpdateFeedItem entry;
        entry.version = ItemVersion(item);
        entry.link = wxString::FromUTF8(item.child("link").text().get()).Strip(wxString::both);
        if (!entry.version.empty() && !entry.link.empty())
            items.push_back(entry);
    }
    return items;
}

// Compares part by part as numbers: "1.10" is above "1.9" because 10 > 9. A missing part counts as
// 0, so "1.2" equals "1.2.0".
int CUpdateChecker::CompareVersions(const wxString& a, const wxString& b)
{
    wxStringTokenizer left(a, L"."), right(b, L".");
    while (left.HasMoreTokens() || right.HasMoreTokens())
    {
        unsigned long x = 0, y = 0;
        if (left.HasMoreTokens())
            left.GetNextToken().ToULong(&x);
        if (right.HasMoreTokens())
            right.GetNextToken().ToULong(&y);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

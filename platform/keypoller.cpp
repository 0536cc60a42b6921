#include "keypoller.h"

#include "seam.h"

#include <wx/app.h>
#include <wx/utils.h>

#include <chrono>

namespace platform
{
namespace
{
class X11KeyPoller : public KeyPoller
{
public:
    bool IsEscapeDown() override
    {
        // Each wxGetKeyState is a round trip to the X server; a read of a million rows must not
        // pay it a million times, and a key press lasts far longer than the interval.
        const auto now = std::chrono::steady_clock::now();
        if (now - m_lastAsked < INTERVAL)
            return m_lastAnswer;
        m_lastAsked = now;
        // Without a GUI application there is no display to ask (command-line tools, benchmarks).
        m_lastAnswer = wxTheApp && wxTheApp->IsGUI() && wxGetKeyState(WXK_ESCAPE);
        return m_lastAnswer;
    }

private:
    static constexpr std::chrono::milliseconds INTERVAL{20};
    std::chrono::steady_clock::time_point m_lastAsked{};
    bool m_lastAnswer = false;
};

X11KeyPoller g_x11Poller;
constinit Seam<KeyPoller> g_poller(g_x11Poller);
} // namespace

KeyPoller& GetKeyPoller()
{
    return g_poller.Get();
}

void SetKeyPoller(KeyPoller* poller)
{
    g_poller.Set(poller);
}
} // namespace platform

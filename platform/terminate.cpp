#include "terminate.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/evtloopsrc.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <memory>

namespace platform
{
namespace
{
// The signal handler only writes to this pipe; the event loop watches its other end.
int g_pipe[2] = {-1, -1};

void OnSignal(int)
{
    const char byte = 1;
    const int saved = errno;
    [[maybe_unused]] const ssize_t written = write(g_pipe[1], &byte, 1);
    errno = saved;
}

class RequestReader : public wxEventLoopSourceHandler
{
public:
    std::function<void()> handler;

    void OnReadWaiting() override
    {
        char buffer[16];
        bool requested = false;
        while (read(g_pipe[0], buffer, sizeof buffer) > 0)
            requested = true;
        if (!requested || !handler)
            return;
        handler();
        // Closing windows finishes at idle time; nothing else may wake the loop for it.
        wxWakeUpIdle();
    }
    void OnWriteWaiting() override {}
    void OnExceptionWaiting() override {}
};

RequestReader g_reader;
std::unique_ptr<wxEventLoopSource> g_source;
} // namespace

void OnTerminateRequest(std::function<void()> handler)
{
    g_reader.handler = std::move(handler);
    if (g_source)
        return;
    if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    g_source.reset(wxEventLoopBase::AddSourceForFD(g_pipe[0], &g_reader, wxEVENT_SOURCE_INPUT));
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
}
} // namespace platform

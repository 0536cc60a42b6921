/*
 * Writes one line to the pipe named by QVX_READY_PIPE from an idle handler, which stays bound to
 * the window but does nothing after its one attempt.
 */
#include "readysignal.h"

#include <wx/window.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace platform
{
void SignalReadyAtFirstIdle(wxWindow& window)
{
    const char* pipe = std::getenv("QVX_READY_PIPE");
    if (!pipe || !*pipe)
        return;
    // Shared so that the handler, whose captures are const, can set it. It is set before the open,
    // so a failed open is not retried.
    auto signalled = std::make_shared<bool>(false);
    window.Bind(wxEVT_IDLE,
                [&window, signalled, path = std::string(pipe)](wxIdleEvent& event)
                {
                    event.Skip();
                    if (*signalled || !window.IsShownOnScreen())
                        return;
                    *signalled = true;
                    // Non-blocking: a reader that is gone must not hold the program.
                    if (const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); fd >= 0)
                    {
                        (void)!write(fd, "ready\n", 6);
                        close(fd);
                    }
                });
}
} // namespace platform

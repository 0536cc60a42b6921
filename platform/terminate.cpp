#include "terminate.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/evtloopsrc.h>
#include <wx/modalhook.h>
#include <wx/weakref.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <memory>
#include <vector>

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

// A request is carried out only where no modal dialog runs: a handler that closes the main window
// inside a dialog's nested loop would delete the dialog under its own ShowModal. So a request that
// arrives during one ends the innermost dialog as cancelled and waits until it has returned, dialog
// by dialog, until none is left.
class Request : public wxModalDialogHook
{
public:
    std::function<void()> handler;

    void Arrived()
    {
        m_pending = true;
        Step();
    }

protected:
    int Enter(wxDialog* dialog) override
    {
        m_modal.emplace_back(dialog);
        if (m_pending)
            wxTheApp->CallAfter([this] { Step(); }); // once the new dialog's loop runs
        return wxID_NONE;
    }

    void Exit(wxDialog*) override
    {
        if (!m_modal.empty())
            m_modal.pop_back();
        if (m_pending)
            wxTheApp->CallAfter([this] { Step(); }); // once the dialog's caller has gone on
    }

private:
    void Step()
    {
        if (!m_pending || !handler)
            return;
        if (!m_modal.empty())
        {
            // A dialog without a loop of its own (a native one) cannot be ended from here: the request
            // waits until the person has answered it. One already ending is waited for likewise.
            wxDialog* innermost = m_modal.back();
            if (innermost && innermost->IsModal())
                innermost->EndModal(wxID_CANCEL);
            return;
        }
        m_pending = false;
        handler();
        // Closing windows finishes at idle time; nothing else may wake the loop for it.
        wxWakeUpIdle();
    }

    bool m_pending = false;
    std::vector<wxWeakRef<wxDialog>> m_modal;
};

class RequestReader : public wxEventLoopSourceHandler
{
public:
    Request request;

    void OnReadWaiting() override
    {
        char buffer[16];
        bool requested = false;
        while (read(g_pipe[0], buffer, sizeof buffer) > 0)
            requested = true;
        if (requested)
            request.Arrived();
    }
    void OnWriteWaiting() override {}
    void OnExceptionWaiting() override {}
};

RequestReader g_reader;
std::unique_ptr<wxEventLoopSource> g_source;
} // namespace

void OnTerminateRequest(std::function<void()> handler)
{
    g_reader.request.handler = std::move(handler);
    if (g_source)
        return;
    if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    g_source.reset(wxEventLoopBase::AddSourceForFD(g_pipe[0], &g_reader, wxEVENT_SOURCE_INPUT));
    g_reader.request.Register();
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
}
} // namespace platform

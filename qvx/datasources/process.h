#pragma once
// A one-shot worker thread: Start runs Execute once on a new thread; when it has finished, the
// thread's last act tells the window to notify with a PROCESS_DONE event (the program's message
// 2025), whose integer carries the code the worker left (0 when nothing went wrong).
//
// The worker touches no window, macro, report or observer: what it produces for the UI thread is
// queued there and replayed by whoever receives the event. The owner joins the thread (Join, or the
// destructor) before it deletes the object.

#include "platform/text.h"

#include <wx/event.h>

#include <thread>

// Message 2025 (WM_USER+1001): a worker has finished; GetInt() is its code.
constexpr int WM_PROCESS_DONE = 0x0400 + 1001;
wxDECLARE_EVENT(QVX_EVT_PROCESS_DONE, wxThreadEvent);

class CProcess
{
public:
    explicit CProcess(wxEvtHandler* notify = nullptr);
    virtual ~CProcess();
    CProcess(const CProcess&) = delete;
    CProcess& operator=(const CProcess&) = delete;

    // The handler that receives PROCESS_DONE; set before Start.
    void SetNotify(wxEvtHandler* notify) { m_pNotify = notify; }
    // Starts the thread; false when it was started before or cannot be started.
    bool Start();
    bool IsStarted() const { return m_thread.joinable() || m_bFinished; }
    // Waits until the thread has ended; nothing when it was never started.
    void Join();

    // The text the worker left (empty = no error); read it only after PROCESS_DONE arrived.
    const CString& GetMessage() const { return m_strMessage; }

protected:
    // The work, on the worker thread; it ends by calling PostDone. The default beeps, waits three
    // seconds, beeps again and posts 0.
    virtual void Execute();
    // Posts PROCESS_DONE with the code to the window to notify. Thread-safe.
    void PostDone(int code);

    CString m_strMessage;

private:
    void Run();

    wxEvtHandler* m_pNotify;
    std::thread m_thread;
    bool m_bFinished = false;
};

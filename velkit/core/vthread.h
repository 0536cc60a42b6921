#pragma once
// A worker thread with a stop event and a run event. The thread procedure calls Wait in its loop
// and ends when it answers 2; the owner calls Shutdown and then deletes the object. Everything but
// the procedure's body runs on the owner's thread.

#include <condition_variable>
#include <mutex>
#include <thread>

class CVThread
{
public:
    using Procedure = unsigned (*)(void* parameter);

    // Nothing runs until CreateThread.
    CVThread(Procedure procedure, void* parameter);
    // Shuts a thread down that is still running.
    virtual ~CVThread();
    CVThread(const CVThread&) = delete;
    CVThread& operator=(const CVThread&) = delete;

    // A new thread object, already running; null when the thread could not be started. The caller
    // owns it.
    static CVThread* BeginThread(Procedure procedure, void* parameter);
    bool CreateThread();

    // 2 when the stop event is set (it wins), 1 when the run event is set, without time limit.
    int Wait();
    // Sets the stop event and waits until the thread has ended. Called by the procedure on its own
    // thread, it only sets the stop event: the owner's Shutdown (or the destructor) joins.
    void Shutdown();

private:
    Procedure m_procedure;
    void* m_parameter;
    std::mutex m_mutex;
    std::thread m_thread; // guarded by m_mutex
    std::condition_variable m_changed;
    bool m_bStop = false;
    bool m_bRun = true;
};

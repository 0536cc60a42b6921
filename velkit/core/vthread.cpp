#include "vthread.h"

#include <memory>
#include <system_error>

CVThread::CVThread(Procedure procedure, void* parameter) : m_procedure(procedure), m_parameter(parameter) {}

CVThread::~CVThread()
{
    Shutdown();
    // Only when the procedure deleted its own object: nobody is left to join the thread.
    if (m_thread.joinable())
        m_thread.detach();
}

CVThread* CVThread::BeginThread(Procedure procedure, void* parameter)
{
    auto thread = std::make_unique<CVThread>(procedure, parameter);
    return thread->CreateThread() ? thread.release() : nullptr;
}

bool CVThread::CreateThread()
{
    // Held while the thread starts: a procedure that asks at once waits until m_thread is set.
    const std::lock_guard lock(m_mutex);
    if (!m_procedure || m_thread.joinable())
        return false;
    try
    {
        m_thread = std::thread([this] { m_procedure(m_parameter); });
    }
    catch (const std::system_error&)
    {
        return false;
    }
    return true;
}

int CVThread::Wait()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_bStop || m_bRun; });
    return m_bStop ? 2 : 1;
}

void CVThread::Shutdown()
{
    std::thread worker;
    {
        const std::lock_guard lock(m_mutex);
        m_bStop = true;
        // A procedure that shuts down its own thread only asks it to stop; the owner joins it.
        if (m_thread.get_id() != std::this_thread::get_id())
            worker = std::move(m_thread);
    }
    m_changed.notify_all();
    if (worker.joinable())
        worker.join();
}

#include "vthread.h"

#include <memory>
#include <system_error>

CVThread::CVThread(Procedure procedure, void* parameter) : m_procedure(procedure), m_parameter(parameter) {}

CVThread::~CVThread()
{
    Shutdown();
}

CVThread* CVThread::BeginThread(Procedure procedure, void* parameter)
{
    auto thread = std::make_unique<CVThread>(procedure, parameter);
    return thread->CreateThread() ? thread.release() : nullptr;
}

bool CVThread::CreateThread()
{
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
    {
        const std::lock_guard lock(m_mutex);
        m_bStop = true;
    }
    m_changed.notify_all();
    if (!m_thread.joinable())
        return;
    // A procedure that shuts down its own thread cannot wait for itself.
    if (m_thread.get_id() == std::this_thread::get_id())
        m_thread.detach();
    else
        m_thread.join();
}

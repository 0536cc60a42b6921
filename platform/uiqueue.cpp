#include "uiqueue.h"

#include "messages.h"

#include <deque>
#include <mutex>

namespace platform
{
namespace
{
std::mutex g_queueMutex;
std::deque<std::function<void()>> g_queue;
} // namespace

void QueueForUiThread(std::function<void()> work)
{
    std::lock_guard lock(g_queueMutex);
    g_queue.push_back(std::move(work));
}

std::size_t ReplayQueued()
{
    if (!IsUiThread())
        return 0;
    std::size_t count = 0;
    for (;;)
    {
        std::function<void()> work;
        {
            std::lock_guard lock(g_queueMutex);
            if (g_queue.empty())
                return count;
            work = std::move(g_queue.front());
            g_queue.pop_front();
        }
        // Run outside the lock: the work may queue more (it then runs in this same replay).
        work();
        ++count;
    }
}
} // namespace platform

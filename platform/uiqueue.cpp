/*
 * A mutex guards one queue of closures, which ReplayQueued empties from the front. The lock covers
 * only the access to the queue and is released before an entry runs.
 */
#include "uiqueue.h"

#include "clock.h"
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

std::size_t ReplayQueued(std::int64_t budgetMilliseconds)
{
    if (!IsUiThread())
        return 0;
    const std::int64_t start = budgetMilliseconds < 0 ? 0 : GetClock().TickMilliseconds();
    std::size_t count = 0;
    for (;;)
    {
        // The budget is checked only after the first entry, so even a budget of 0 runs one entry.
        if (budgetMilliseconds >= 0 && count > 0 &&
            GetClock().TickMilliseconds() - start >= budgetMilliseconds)
            return count;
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

// An entry leaves the queue before it runs, so this can be false while the last one is still
// running.
bool HasQueued()
{
    std::lock_guard lock(g_queueMutex);
    return !g_queue.empty();
}
} // namespace platform

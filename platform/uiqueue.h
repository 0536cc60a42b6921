#pragma once
// The hand-over from the connect worker to the UI thread. Work that may only run on the UI thread
// (observer notifications, macro writes) is queued in the order it arises and replayed there; the
// connect's progress dialog drains the queue before it closes.

#include <cstddef>
#include <cstdint>
#include <functional>

namespace platform
{
// Appends the work to the one queue. Any thread.
void QueueForUiThread(std::function<void()> work);

// Runs the queued work in order, also work queued while it runs, and returns how many entries ran.
// With a budget it stops after the entry at which that many milliseconds of the clock seam
// (platform/clock.h) have passed, and the rest stays queued. UI thread only: on any other thread it
// runs nothing and returns 0.
std::size_t ReplayQueued(std::int64_t budgetMilliseconds = -1);

// Whether work is queued. Any thread.
bool HasQueued();
} // namespace platform

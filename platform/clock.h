#pragma once
// The local time, read through a seam so tests can fix it.

#include <cstdint>

namespace platform
{
struct LocalTime
{
    int year = 0;
    int month = 0; // 1-12
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int milliseconds = 0;
};

class Clock
{
public:
    virtual ~Clock() = default;
    virtual LocalTime Now() const = 0;
    // Milliseconds of a monotonic clock, for measuring durations.
    virtual std::int64_t TickMilliseconds() const = 0;
};

const Clock& GetClock();
// Tests install a clock of their own; nullptr restores the system clock. The caller keeps ownership.
void SetClock(const Clock* clock);
} // namespace platform

/*
 * Reads the local time and a monotonic tick from the system behind a replaceable clock. GetClock
 * asks the seam at each call, so a clock installed with SetClock shows from the next call on.
 */
#include "clock.h"

#include "seam.h"

#include <chrono>
#include <ctime>

namespace platform
{
namespace
{
class SystemClock : public Clock
{
public:
    LocalTime Now() const override
    {
        const auto now = std::chrono::system_clock::now();
        const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
        std::tm parts{};
        localtime_r(&seconds, &parts);
        const auto sinceEpoch = now.time_since_epoch();
        // Taken from the same reading as the seconds: 1700000000123 ms since the epoch leave 123.
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000;
        // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
        return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                parts.tm_min,         parts.tm_sec,     int(ms)};
    }

    std::int64_t TickMilliseconds() const override
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

const SystemClock g_systemClock;
constinit Seam<const Clock> g_clock(g_systemClock);
} // namespace

const Clock& GetClock()
{
    return g_clock.Get();
}

void SetClock(const Clock* clock)
{
    g_clock.Set(clock);
}
} // namespace platform

/*
 * Measures time with one 32-bit value that is first a start tick and then a duration, so StopTime
 * belongs exactly once after each StartTime.
 */
#include "vclock.h"

#include "platform/clock.h"

CVClock::CVClock(bool start)
{
    if (start)
        StartTime();
}

std::uint32_t CVClock::Tick()
{
    return std::uint32_t(platform::GetClock().TickMilliseconds());
}

void CVClock::StartTime()
{
    m_dwValue = Tick();
}

void CVClock::StopTime()
{
    // Unsigned subtraction survives the wrap: from 0xFFFFFFF0 to 0x10 gives 0x20, or 32 ms.
    m_dwValue = Tick() - m_dwValue;
}

std::uint32_t CVClock::GetCurrElapsedTime() const
{
    return Tick() - m_dwValue;
}

CString CVClock::GetAsString(std::uint32_t milliseconds)
{
    if (std::int32_t(milliseconds) < 0)
        return CString();
    const std::uint32_t seconds = milliseconds / 1000;
    return wxString::Format(L"%02u:%02u:%02u,%03us", seconds / 3600, seconds / 60 % 60, seconds % 60,
                            milliseconds % 1000);
}

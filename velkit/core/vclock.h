#pragma once
// A millisecond stopwatch over the platform clock. The one value holds the start tick while the
// clock runs and the elapsed time after StopTime; it is 32 bits wide and correct across the wrap.

#include "platform/text.h"

#include <cstdint>

class CVClock
{
public:
    explicit CVClock(bool start = false);
    virtual ~CVClock() = default;

    void Reset() { m_dwValue = 0; }
    void StartTime();
    void StopTime();
    std::uint32_t GetCurrElapsedTime() const;
    std::uint32_t GetElapsedTime() const { return m_dwValue; }

    // "hh:mm:ss,mmms"; empty from 2^31 ms on.
    static CString GetAsString(std::uint32_t milliseconds);
    CString GetAsString() const { return GetAsString(m_dwValue); }

private:
    static std::uint32_t Tick();

    std::uint32_t m_dwValue = 0;
};

#pragma once
// Asks the main window of another process whether it answers, as a window manager does: a
// _NET_WM_PING client message, which the toolkit answers from its UI thread when it reads its X
// events. A ping's delay is therefore how long that thread was kept from its event loop; pinging
// every few milliseconds finds the longest such stretch to within the interval.

#include <sys/types.h>

#include <cstddef>
#include <vector>

struct _XDisplay;

class PingProbe
{
public:
    struct Ping
    {
        double sent = 0;     // seconds on the steady clock
        double answered = 0; // 0 while no answer came
    };

    // Opens the display of $DISPLAY; throws when there is none.
    explicit PingProbe(pid_t program);
    ~PingProbe();
    PingProbe(const PingProbe&) = delete;
    PingProbe& operator=(const PingProbe&) = delete;

    // Waits for the program's main window: the largest viewable top-level window of the process
    // whose type is a normal window (no dialog, splash screen or menu). False when none came.
    bool FindMainWindow(double seconds);
    unsigned long MainWindow() const { return m_main; }

    // Sends one ping now; its index in Pings().
    std::size_t Send();
    // Takes the answers that have arrived, without waiting.
    void Collect();
    const std::vector<Ping>& Pings() const { return m_pings; }
    // Pings every interval while more() says so, then until every ping is answered (false when one
    // stays unanswered for the time given).
    template <typename More> bool PingWhile(More more, double interval, double seconds);

    static double Now();

private:
    bool AllAnswered() const;
    static void Sleep(double seconds);

    _XDisplay* m_display = nullptr;
    pid_t m_program;
    unsigned long m_main = 0;
    std::vector<Ping> m_pings;
};

template <typename More> bool PingProbe::PingWhile(More more, double interval, double seconds)
{
    while (more())
    {
        Send();
        Sleep(interval);
        Collect();
    }
    for (const double until = Now() + seconds; Now() < until; Sleep(interval))
    {
        Collect();
        if (AllAnswered())
            return true;
    }
    return false;
}

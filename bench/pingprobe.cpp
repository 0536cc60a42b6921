/*
 * Measures how quickly another program's window answers pings, over an X connection of its own.
 * The constructor starts listening on the root window, FindMainWindow picks the window to address,
 * Send records a ping and posts it, and Collect matches answers to records by the index each ping
 * carries. FindMainWindow has to succeed before Send, which addresses m_main. An answer time of 0
 * marks a ping as open, and both Collect and AllAnswered rely on it.
 */
#include "pingprobe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace
{
// One 32-bit property value of the window (a CARDINAL or an ATOM), 0 when it has none.
unsigned long Property(Display* display, Window window, Atom name, Atom type)
{
    Atom actualType = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    unsigned long value = 0;
    // Xlib returns items of format 32 as C longs, even where a long has 64 bits, hence the cast.
    // Only the first item is asked for, so a longer list is judged by that one.
    if (XGetWindowProperty(display, window, name, 0, 1, False, type, &actualType, &format, &items, &after,
                           &data) == Success &&
        data && actualType == type && format == 32 && items == 1)
        value = *reinterpret_cast<unsigned long*>(data);
    if (data)
        XFree(data);
    return value;
}
} // namespace

PingProbe::PingProbe(pid_t program) : m_program(program)
{
    m_display = XOpenDisplay(nullptr);
    if (!m_display)
        throw std::runtime_error("no display");
    // The toolkit sends its answer to the root window, seen by whoever listens for its children.
    XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
}

PingProbe::~PingProbe()
{
    XCloseDisplay(m_display);
}

double PingProbe::Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void PingProbe::Sleep(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

bool PingProbe::FindMainWindow(double seconds)
{
    const Atom pid = XInternAtom(m_display, "_NET_WM_PID", False);
    const Atom type = XInternAtom(m_display, "_NET_WM_WINDOW_TYPE", False);
    const Atom normal = XInternAtom(m_display, "_NET_WM_WINDOW_TYPE_NORMAL", False);
    for (const double until = Now() + seconds; Now() < until; Sleep(0.005))
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        // A failed query is retried after the loop's 5 ms sleep.
        if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count))
            continue;
        long largest = 0;
        for (unsigned i = 0; i < count; ++i)
        {
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(m_display, children[i], &attributes) ||
                attributes.map_state != IsViewable || attributes.override_redirect ||
                Property(m_display, children[i], pid, XA_CARDINAL) != static_cast<unsigned long>(m_program) ||
                Property(m_display, children[i], type, XA_ATOM) != normal)
                continue;
            const long area = long(attributes.width) * attributes.height;
            if (area > largest)
            {
                largest = area;
                m_main = children[i];
            }
        }
        if (children)
            XFree(children);
        // The first pass that finds a candidate ends the wait; a larger window mapped later is not
        // considered.
        if (m_main)
            return true;
    }
    return false;
}

std::size_t PingProbe::Send()
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = m_main;
    event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(m_display, "_NET_WM_PING", False));
    // The time field carries the ping's number back.
    event.xclient.data.l[1] = long(m_pings.size());
    event.xclient.data.l[2] = long(m_main);
    // The index was taken from the size before this push, so the first ping carries 0 and matches
    // m_pings[0].
    m_pings.push_back({Now(), 0});
    XSendEvent(m_display, m_main, False, NoEventMask, &event);
    // Without the flush the ping could wait in Xlib's output buffer and its delay would look
    // longer.
    XFlush(m_display);
    return m_pings.size() - 1;
}

void PingProbe::Collect()
{
    const Atom ping = XInternAtom(m_display, "_NET_WM_PING", False);
    while (XPending(m_display))
    {
        XEvent event;
        XNextEvent(m_display, &event);
        // The root window's mask also delivers the mapping, moving and closing of windows; those
        // events are dropped here.
        if (event.type != ClientMessage || Atom(event.xclient.data.l[0]) != ping)
            continue;
        const auto number = static_cast<std::size_t>(event.xclient.data.l[1]);
        // The first answer counts, stamped when it is collected rather than when it arrived.
        if (number < m_pings.size() && m_pings[number].answered == 0)
            m_pings[number].answered = Now();
    }
}

bool PingProbe::AllAnswered() const
{
    for (const Ping& ping : m_pings)
        if (ping.answered == 0)
            return false;
    return true;
}

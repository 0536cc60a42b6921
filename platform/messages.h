#pragma once
// Synchronous message delivery on the UI thread, standing where SendMessage and HWND stood.
//
// A receiver (a window, or any object in tests) derives from MessageTarget and binds a handler per
// message number. Senders hold a WindowHandle, a weak reference: a message to a target that has
// been destroyed goes nowhere. Everything here is UI thread only; worker threads queue their
// results (CallAfter) instead of sending.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace platform
{
constexpr unsigned WM_USER = 0x0400;

class MessageTarget;

// A weak reference to a MessageTarget; empty when none was given or the target is gone.
class WindowHandle
{
public:
    WindowHandle() = default;
    WindowHandle(MessageTarget* target); // implicit, as an HWND converts from a window
    MessageTarget* get() const;
    explicit operator bool() const { return get() != nullptr; }
    // True when a target was named, even one that is gone since.
    bool IsGiven() const { return m_given; }

private:
    std::weak_ptr<MessageTarget*> m_target;
    bool m_given = false;
};

class MessageTarget
{
public:
    using Handler = std::function<std::intptr_t(std::uintptr_t wParam, std::intptr_t lParam)>;

    MessageTarget();
    virtual ~MessageTarget();
    MessageTarget(const MessageTarget&) = delete;
    MessageTarget& operator=(const MessageTarget&) = delete;

    // Replaces any handler bound before for the same message.
    void BindMessage(unsigned message, Handler handler);
    bool HandlesMessage(unsigned message) const;
    // Calls the bound handler; 0 when none is bound.
    std::intptr_t Deliver(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

private:
    friend class WindowHandle;
    std::shared_ptr<MessageTarget*> m_self;
    std::map<unsigned, Handler> m_handlers;
};

// Delivers at once and returns the handler's result; 0 when the target is gone, has no handler
// for the message, or the caller is not on the UI thread.
std::intptr_t SendMessage(WindowHandle target, unsigned message, std::uintptr_t wParam = 0,
                          std::intptr_t lParam = 0);

// The application's main window, registered by the application, never guessed from focus.
// Registering a window first runs, in order, the deliveries held for it (below).
void SetMainWindow(WindowHandle mainWindow);
WindowHandle GetMainWindow();

// Messages meant for a main window that does not exist yet. The application turns holding on at
// the start of its start-up; until a main window is registered, HoldForMainWindow keeps each
// delivery (true), and registering runs them in order and ends holding. Without holding, or off
// the UI thread, nothing is kept (false).
void HoldUntilMainWindow(bool hold);
bool HoldForMainWindow(std::function<void(WindowHandle mainWindow)> delivery);

// True on the thread that loaded the program (the UI thread).
bool IsUiThread();
} // namespace platform

/*
 * Delivers numbered messages as direct calls to handlers kept in each target's map. Handles share
 * a small pointer slot with their target instead of owning it, so a send first asks the slot
 * whether the target still lives. The main window and the deliveries waiting for it are
 * process-wide state; registering a live window empties the queue and ends holding.
 */
#include "messages.h"

#include <thread>
#include <vector>

namespace platform
{
namespace
{
// Shared libraries are loaded by the main thread, so static initialisation runs there.
const std::thread::id g_uiThread = std::this_thread::get_id();

WindowHandle& MainWindowSlot()
{
    static WindowHandle mainWindow;
    return mainWindow;
}

struct HeldDeliveries
{
    bool holding = false;
    std::vector<std::function<void(WindowHandle)>> deliveries;
};

HeldDeliveries& Held()
{
    static HeldDeliveries held;
    return held;
}
} // namespace

// A null target leaves the handle as if default-constructed, so IsGiven tells "none named" from
// "gone since".
WindowHandle::WindowHandle(MessageTarget* target)
{
    if (target)
    {
        m_target = target->m_self;
        m_given = true;
    }
}

MessageTarget* WindowHandle::get() const
{
    const auto self = m_target.lock();
    return self ? *self : nullptr;
}

MessageTarget::MessageTarget() : m_self(std::make_shared<MessageTarget*>(this)) {}

// Cleared before the members go, so a handle already reads null while the handlers and whatever
// they captured are being destroyed.
MessageTarget::~MessageTarget()
{
    *m_self = nullptr;
}

void MessageTarget::BindMessage(unsigned message, Handler handler)
{
    m_handlers[message] = std::move(handler);
}

bool MessageTarget::HandlesMessage(unsigned message) const
{
    return m_handlers.count(message) != 0;
}

std::intptr_t MessageTarget::Deliver(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    const auto handler = m_handlers.find(message);
    if (handler == m_handlers.end())
        return 0;
    // A copy, so a handler may rebind or destroy its target while it runs.
    const Handler call = handler->second;
    return call(wParam, lParam);
}

std::intptr_t SendMessage(WindowHandle target, unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    MessageTarget* receiver = target.get();
    if (!receiver || !IsUiThread())
        return 0;
    return receiver->Deliver(message, wParam, lParam);
}

void SetMainWindow(WindowHandle mainWindow)
{
    MainWindowSlot() = mainWindow;
    // Registering an empty handle only clears the slot; held deliveries and the holding flag stay
    // as they are.
    if (!mainWindow)
        return;
    // Taken out first: a delivery may itself send to the main window, which now exists.
    auto deliveries = std::move(Held().deliveries);
    // Holding ends before the first delivery runs, so nothing new joins the queue from within the
    // loop below.
    Held() = {};
    for (const auto& deliver : deliveries)
        deliver(mainWindow);
}

void HoldUntilMainWindow(bool hold)
{
    Held().holding = hold;
    // Turning holding off drops the waiting deliveries without running them.
    if (!hold)
        Held().deliveries.clear();
}

bool HoldForMainWindow(std::function<void(WindowHandle)> delivery)
{
    if (!Held().holding || !IsUiThread() || GetMainWindow())
        return false;
    Held().deliveries.push_back(std::move(delivery));
    return true;
}

WindowHandle GetMainWindow()
{
    return MainWindowSlot();
}

bool IsUiThread()
{
    return std::this_thread::get_id() == g_uiThread;
}
} // namespace platform

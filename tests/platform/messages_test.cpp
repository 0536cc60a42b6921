/*
 * Checks that SendMessage calls the bound handler before it returns and hands back that handler's
 * result. It gives 0 when no handler is bound, the target is gone or a worker thread sends.
 */
#include "platform/messages.h"

#include <gtest/gtest.h>
#include <thread>

using namespace platform;

namespace
{
struct Recorder : MessageTarget
{
    Recorder()
    {
        BindMessage(WM_USER + 1,
                    [this](std::uintptr_t w, std::intptr_t l)
                    {
                        received.push_back({w, l});
                        return std::intptr_t(42);
                    });
    }
    std::vector<std::pair<std::uintptr_t, std::intptr_t>> received;
};
} // namespace

TEST(Messages, DeliversSynchronouslyToABoundHandler)
{
    Recorder target;
    EXPECT_EQ(SendMessage(&target, WM_USER + 1, 7, 9), 42);
    ASSERT_EQ(target.received.size(), 1u);
    EXPECT_EQ(target.received[0], std::make_pair(std::uintptr_t(7), std::intptr_t(9)));
    EXPECT_EQ(SendMessage(&target, WM_USER + 2), 0) << "no handler bound for that number";
}

TEST(Messages, DestroyedTargetAndMainWindowReceiveNothing)
{
    WindowHandle handle;
    {
        // The handle and the main window both refer to this target; leaving the block destroys it,
        // and both must then read as empty.
        auto target = std::make_unique<Recorder>();
        handle = target.get();
        SetMainWindow(target.get());
        EXPECT_TRUE(handle);
    }
    EXPECT_FALSE(handle);
    EXPECT_FALSE(GetMainWindow());
    EXPECT_EQ(SendMessage(handle, WM_USER + 1), 0);
    SetMainWindow({});
}

TEST(Messages, WorkerThreadsCannotSend)
{
    Recorder target;
    // Starts at -1 so that the 0 expected below must come from SendMessage.
    std::intptr_t result = -1;
    std::thread worker([&] { result = SendMessage(&target, WM_USER + 1); });
    worker.join();
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(target.received.empty());
}

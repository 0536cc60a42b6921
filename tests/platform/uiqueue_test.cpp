#include "platform/uiqueue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace platform;

TEST(UiQueue, ReplaysInOrderOnTheUiThreadOnly)
{
    std::vector<int> ran;
    std::thread worker(
        [&]
        {
            QueueForUiThread([&] { ran.push_back(1); });
            QueueForUiThread(
                [&]
                {
                    ran.push_back(2);
                    // Queued while replaying: runs in the same replay, after what was there.
                    QueueForUiThread([&] { ran.push_back(4); });
                });
            QueueForUiThread([&] { ran.push_back(3); });
            EXPECT_EQ(ReplayQueued(), 0u); // not the UI thread: nothing runs
        });
    worker.join();
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(ReplayQueued(), 4u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(ReplayQueued(), 0u);
}

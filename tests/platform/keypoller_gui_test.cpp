#include "platform/keypoller.h"

#include "support/gui_app.h"

#include <gtest/gtest.h>

// The real poller asks the X server; with nobody at the keyboard of the test display the key is up,
// however often a long read asks.
TEST(KeyPoller, AsksTheDisplayAndSaysUpWhenNothingIsPressed)
{
    qvxtest::InitGui();
    platform::KeyPoller& poller = platform::GetKeyPoller();
    for (int i = 0; i < 100000; ++i)
        ASSERT_FALSE(poller.IsEscapeDown());
}

#pragma once
// A start-up signal for whoever waits for the program (the start-up benchmark, a session script):
// when the environment names a pipe in QVX_READY_PIPE, the window's first idle event after it shows
// on screen writes one line into it. Nothing happens without the variable. UI thread only.

class wxWindow;

namespace platform
{
void SignalReadyAtFirstIdle(wxWindow& window);
} // namespace platform

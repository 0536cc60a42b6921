#pragma once
// A request to end the process (SIGTERM: the session ends, a service manager or a test stops the
// program) reaches the UI thread as an ordinary call, standing where the system's close message
// stood, so the program closes its main window and shuts down in its usual order.

#include <functional>

namespace platform
{
// Installs the handler, replacing one installed before; UI thread only, after the toolkit has
// started. The handler runs on the UI thread from the event loop, once per request, and never
// while a modal dialog runs: a request during one ends it (and any opened after it) as cancelled,
// and the handler runs once the last has returned.
void OnTerminateRequest(std::function<void()> handler);
} // namespace platform

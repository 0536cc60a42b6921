#pragma once
// Giving a top-level window the keyboard. UI thread only.

class wxTopLevelWindow;

namespace platform
{
// Raises the shown window and gives it the keyboard, as a click on it would: also under a window
// manager that keeps the keyboard from a window whose request carries an older time than the
// person's last click or key (the click that opened it, say, which it saw first).
void ActivateTopLevel(wxTopLevelWindow& window);
} // namespace platform

#pragma once
// Passwords never show: the one place that hides them in a connection text before it reaches a
// window, a report or the property pane.

#include "platform/text.h"

// The text with the value of every PWD and PASSWORD entry (keys without regard to case, braced
// values read as the driver manager reads them) replaced by "********". A text without such an
// entry comes back as it is; one with it comes back rebuilt from its entries.
CString MaskPasswords(const wxString& connectionText);

#pragma once
// A user-defined external tool of the Tools menu. UI thread only.

#include "platform/text.h"

class CVUserTool
{
public:
    virtual ~CVUserTool() = default;

    // Starts the command without a shell: the arguments are split into words as a POSIX shell
    // would quote them (nothing else of a shell applies), then each word is macro-expanded on its
    // own, so a value with blanks stays one argument; the command itself is taken as it stands.
    // The initial folder is expanded too. True when the program was started; nothing is shown.
    virtual bool Invoke();

    CString m_strLabel;
    CString m_strCommand;
    CString m_strArguments;
    CString m_strInitialDirectory;
};

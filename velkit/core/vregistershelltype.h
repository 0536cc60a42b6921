#pragma once
// Makes the desktop know a script file extension: a shared-mime-info type for "*<extension>", a
// desktop entry that opens such files with this program, and an empty template so the file
// manager's "new document" menu can create one; all under the user's XDG data and templates
// folders. This is an install step: the program does not run it at every start. UI thread only.

#include "platform/text.h"

#include <vector>

class CVRegisterShellType
{
public:
    // The file-type name shown for registered extensions.
    static const CString FILE_TYPE_ID;

    virtual ~CVRegisterShellType() = default;

    // extension: "." and letters, digits, '_', '-' or '+'. False when the extension is not of that
    // form or the type file could not be written; the desktop entry and the template are extras
    // whose failure does not count. The desktop's databases are refreshed afterwards.
    bool Register(const wxString& extension);
    // Register for several extensions with one refresh of the databases at the end: the refresh
    // runs in the background, and two of them at once race on the same files. True when every
    // extension was registered.
    bool RegisterAll(const std::vector<wxString>& extensions);
    // Removes what Register wrote (a template the person has filled is kept).
    bool UnRegister(const wxString& extension);
    // True when the type is known for the user (XDG data home) or was installed for the system
    // (a folder of $XDG_DATA_DIRS).
    bool IsRegistered(const wxString& extension) const;
};

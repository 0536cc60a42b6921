#pragma once
// Starting programs and opening documents and addresses, behind a seam so tests can see what would
// be started. Nothing here goes through a shell: a program gets its arguments as an argv array.

#include <wx/string.h>

#include <vector>

namespace platform
{
class Launcher
{
public:
    virtual ~Launcher() = default;
    // Starts argv[0] (a path, or a name looked up in PATH) with the rest as its arguments and does
    // not wait for it. False when there is no such program or it cannot be started.
    virtual bool Execute(const std::vector<wxString>& argv) = 0;
    // Opens a document, folder or address (http:, mailto:, …) with the user's default application.
    // False when none could be started.
    virtual bool Open(const wxString& documentOrAddress) = 0;
};

Launcher& GetLauncher();
// Tests install a launcher of their own; nullptr restores the real one. The caller keeps ownership.
void SetLauncher(Launcher* launcher);

// Whether a target is opened rather than run: an address with a scheme, a folder, or an existing
// file that is not executable.
bool IsDocumentOrAddress(const wxString& target);
} // namespace platform

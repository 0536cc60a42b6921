#pragma once
// Starting programs and opening documents or addresses, standing where ShellExecute stood. Never
// through a shell: a program gets its arguments as an argv array, word for word. The launcher sits
// behind a seam so tests can see what would be started without starting it. UI thread only.

#include <wx/string.h>

#include <vector>

namespace platform
{
class Launcher
{
public:
    virtual ~Launcher() = default;
    // Starts argv[0] (a path, or a name looked up in PATH as exec would; relative ones from the
    // folder it runs in) with the other words as its arguments, in the folder when one is given,
    // and does not wait for it. False when there is no such program, a given folder is no existing
    // directory, or it cannot be started.
    virtual bool Execute(const std::vector<wxString>& argv, const wxString& folder = wxString()) = 0;
    // Opens a file or folder with the desktop's default application for it.
    virtual bool OpenDocument(const wxString& path) = 0;
    // Opens a web or mail address in the default browser or mail program.
    virtual bool OpenUrl(const wxString& url) = 0;

    // An address goes to OpenUrl, anything else to OpenDocument.
    bool Open(const wxString& documentOrAddress);
};

Launcher& GetLauncher();
// Tests install a launcher of their own; nullptr restores the real one. The caller keeps ownership.
void SetLauncher(Launcher* launcher);

// An address with a scheme ("…://…") or a mail address ("mailto:…").
bool IsAddress(const wxString& target);
// Whether a target is opened rather than run: an address, a folder, or an existing file that is
// not executable.
bool IsDocumentOrAddress(const wxString& target);
} // namespace platform

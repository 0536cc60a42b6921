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
    // Starts argv[0] (looked up in PATH when it holds no '/') with the other words as its
    // arguments, in the folder when one is given, and does not wait for it. False when the program
    // cannot be found or started.
    virtual bool Execute(const std::vector<wxString>& argv, const wxString& folder = wxString()) = 0;
    // Opens a file or folder with the desktop's default application for it.
    virtual bool OpenDocument(const wxString& path) = 0;
    // Opens a web address in the default browser.
    virtual bool OpenUrl(const wxString& url) = 0;
};

Launcher& GetLauncher();
// Tests install a launcher of their own; nullptr restores the real one. The caller keeps ownership.
void SetLauncher(Launcher* launcher);
} // namespace platform

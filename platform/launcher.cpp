#include "launcher.h"

#include <wx/filename.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include <cstdlib>

namespace platform
{
namespace
{
// An asynchronous start cannot tell a missing program from a running one, so look first.
bool CanExecute(const wxString& program)
{
    if (program.Contains(L"/"))
        return wxFileName::IsFileExecutable(program);
    const char* path = std::getenv("PATH");
    for (const wxString& folder : wxStringTokenize(path ? wxString::FromUTF8(path) : wxString(), L":"))
    {
        if (wxFileName::IsFileExecutable(folder + L"/" + program))
            return true;
    }
    return false;
}

class SystemLauncher : public Launcher
{
public:
    bool Execute(const std::vector<wxString>& argv, const wxString& folder) override
    {
        if (argv.empty() || argv.front().empty() || !CanExecute(argv.front()))
            return false;
        std::vector<const wchar_t*> words;
        for (const wxString& word : argv)
            words.push_back(word.wc_str());
        words.push_back(nullptr);
        wxExecuteEnv environment;
        environment.cwd = folder;
        return wxExecute(words.data(), wxEXEC_ASYNC, nullptr, &environment) > 0;
    }

    bool OpenDocument(const wxString& path) override { return wxLaunchDefaultApplication(path); }

    bool OpenUrl(const wxString& url) override { return wxLaunchDefaultBrowser(url); }
};

SystemLauncher g_systemLauncher;
Launcher* g_launcher = &g_systemLauncher;
} // namespace

Launcher& GetLauncher()
{
    return *g_launcher;
}

void SetLauncher(Launcher* launcher)
{
    g_launcher = launcher ? launcher : &g_systemLauncher;
}
} // namespace platform

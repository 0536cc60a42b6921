#include "launcher.h"

#include "seam.h"

#include <wx/arrstr.h>
#include <wx/utils.h>

#include <sys/stat.h>
#include <unistd.h>

namespace platform
{
namespace
{
bool IsExecutableFile(const wxString& path)
{
    struct stat status
    {
    };
    return stat(path.fn_str(), &status) == 0 && S_ISREG(status.st_mode) && access(path.fn_str(), X_OK) == 0;
}

// The file a program name stands for: a name with a slash as it is, any other looked up in PATH
// as exec would. Empty when there is none.
wxString FindProgram(const wxString& program)
{
    if (program.empty())
        return {};
    if (program.Contains(L"/"))
        return IsExecutableFile(program) ? program : wxString();
    wxString path;
    if (!wxGetEnv(L"PATH", &path))
        return {};
    for (const wxString& folder : wxSplit(path, L':', L'\0'))
    {
        const wxString candidate = (folder.empty() ? wxString(L".") : folder) + L"/" + program;
        if (IsExecutableFile(candidate))
            return candidate;
    }
    return {};
}

class SystemLauncher : public Launcher
{
public:
    bool Execute(const std::vector<wxString>& argv, const wxString& folder) override
    {
        // An asynchronous start cannot tell a missing program from a running one, so look first.
        if (argv.empty() || FindProgram(argv.front()).empty())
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
constinit Seam<Launcher> g_launcher(g_systemLauncher);
} // namespace

bool Launcher::Open(const wxString& documentOrAddress)
{
    return IsAddress(documentOrAddress) ? OpenUrl(documentOrAddress) : OpenDocument(documentOrAddress);
}

Launcher& GetLauncher()
{
    return g_launcher.Get();
}

void SetLauncher(Launcher* launcher)
{
    g_launcher.Set(launcher);
}

bool IsAddress(const wxString& target)
{
    return target.Contains(L"://") || target.Lower().StartsWith(L"mailto:");
}

bool IsDocumentOrAddress(const wxString& target)
{
    if (IsAddress(target))
        return true;
    struct stat status
    {
    };
    if (stat(target.fn_str(), &status) != 0)
        return false;
    return S_ISDIR(status.st_mode) || !IsExecutableFile(target);
}
} // namespace platform

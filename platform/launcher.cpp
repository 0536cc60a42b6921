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

bool IsDirectory(const wxString& path)
{
    struct stat status
    {
    };
    return stat(path.fn_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// A relative path as the started program's folder sees it: against `folder` when one is given.
wxString InFolder(const wxString& path, const wxString& folder)
{
    return folder.empty() || path.StartsWith(L"/") ? path : folder + L"/" + path;
}

// The file a program name stands for, from the folder it runs in: a name with a slash as it is,
// any other looked up in PATH as exec would. Empty when there is none.
wxString FindProgram(const wxString& program, const wxString& folder)
{
    if (program.empty())
        return {};
    if (program.Contains(L"/"))
        return IsExecutableFile(InFolder(program, folder)) ? InFolder(program, folder) : wxString();
    wxString path;
    if (!wxGetEnv(L"PATH", &path))
        return {};
    for (const wxString& entry : wxSplit(path, L':', L'\0'))
    {
        const wxString candidate =
            InFolder((entry.empty() ? wxString(L".") : entry) + L"/" + program, folder);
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
        // wx's child ignores a failed chdir and would run in this process's folder instead.
        if (!folder.empty() && !IsDirectory(folder))
            return false;
        // An asynchronous start cannot tell a missing program from a running one, so look first.
        const wxString program = argv.empty() ? wxString() : FindProgram(argv.front(), folder);
        if (program.empty())
            return false;
        // A relative path goes as the file found; a bare name as given, which exec looks up alike.
        std::vector<const wchar_t*> words{argv.front().Contains(L"/") ? program.wc_str()
                                                                      : argv.front().wc_str()};
        for (size_t index = 1; index < argv.size(); ++index)
            words.push_back(argv[index].wc_str());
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

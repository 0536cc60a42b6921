#include "filedialogs.h"

#include "seam.h"

#include <wx/arrstr.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/wxcrt.h>

namespace platform
{
namespace
{
class SystemFileDialogs : public FileDialogs
{
public:
    bool ChooseFolder(wxWindow* parent, const wxString& title, const wxString& start,
                      wxString& folder) override
    {
        wxDirDialog dialog(parent, title, start, wxDD_DEFAULT_STYLE);
        if (dialog.ShowModal() != wxID_OK)
            return false;
        folder = dialog.GetPath();
        return true;
    }

    bool ChooseFile(wxWindow* parent, const FileRequest& request, wxString& path) override
    {
        wxFileDialog dialog(parent, request.title, request.folder, request.name,
                            CaseInsensitiveWildcard(request.wildcard),
                            (request.save ? wxFD_SAVE : wxFD_OPEN) | request.style);
        if (dialog.ShowModal() != wxID_OK)
            return false;
        path = dialog.GetPath();
        return true;
    }
};

// Every letter as a bracket of both cases; a pattern with brackets of its own stays as it is.
wxString IgnoringCase(const wxString& pattern)
{
    if (pattern.find(L'[') != wxString::npos)
        return pattern;
    wxString folded;
    for (const wxUniChar c : pattern)
    {
        const wxUniChar lower = wxTolower(c);
        const wxUniChar upper = wxToupper(c);
        if (lower == upper)
            folded += c;
        else
            folded << L'[' << lower << upper << L']';
    }
    return folded;
}

SystemFileDialogs g_systemDialogs;
constinit Seam<FileDialogs> g_dialogs(g_systemDialogs);
} // namespace

wxString CaseInsensitiveWildcard(const wxString& wildcard)
{
    wxArrayString parts = wxSplit(wildcard, L'|', L'\0');
    // Descriptions and pattern lists take turns.
    for (size_t index = 1; index < parts.size(); index += 2)
    {
        wxArrayString patterns;
        for (const wxString& pattern : wxSplit(parts[index], L';', L'\0'))
        {
            patterns.push_back(pattern);
            if (const wxString folded = IgnoringCase(pattern); folded != pattern)
                patterns.push_back(folded);
        }
        parts[index] = wxJoin(patterns, L';', L'\0');
    }
    return wxJoin(parts, L'|', L'\0');
}

FileDialogs& GetFileDialogs()
{
    return g_dialogs.Get();
}

void SetFileDialogs(FileDialogs* dialogs)
{
    g_dialogs.Set(dialogs);
}
} // namespace platform

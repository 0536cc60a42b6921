#include "filedialogs.h"

#include "seam.h"

#include <wx/dirdlg.h>
#include <wx/filedlg.h>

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
        wxFileDialog dialog(parent, request.title, request.folder, request.name, request.wildcard,
                            (request.save ? wxFD_SAVE : wxFD_OPEN) | request.style);
        if (dialog.ShowModal() != wxID_OK)
            return false;
        path = dialog.GetPath();
        return true;
    }
};

SystemFileDialogs g_systemDialogs;
constinit Seam<FileDialogs> g_dialogs(g_systemDialogs);
} // namespace

FileDialogs& GetFileDialogs()
{
    return g_dialogs.Get();
}

void SetFileDialogs(FileDialogs* dialogs)
{
    g_dialogs.Set(dialogs);
}
} // namespace platform

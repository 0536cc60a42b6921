/*
 * Holds one folder path and fills it from a text, the current folder, a system folder or the
 * user's choice. Construction and assignment from a text share SetFolderOf, which falls back step
 * by step, while SetPath takes a text unchecked. The getters and the dialog write their target
 * only on success, so a failure leaves the old path in place.
 */
#include "vpathname.h"

#include "platform/filedialogs.h"
#include "platform/folders.h"

#include <wx/filefn.h>

#include <unistd.h>

CVPathName::CVPathName(const wxString& path)
{
    SetFolderOf(path);
}

CVPathName& CVPathName::operator=(const wxString& path)
{
    SetFolderOf(path);
    return *this;
}

void CVPathName::SetFolderOf(const wxString& path)
{
    m_strPath = path;
    if (wxDirExists(path))
        return;
    const size_t slash = path.rfind(L'/');
    // "/a/b.txt" gives "/a"; "/b.txt" gives "/", as the root keeps its slash; "b.txt" has no slash
    // and ends up at the current folder.
    m_strPath = slash == wxString::npos ? wxString() : path.substr(0, slash == 0 ? 1 : slash);
    if (m_strPath.empty())
        SetCurrentPath();
}

bool CVPathName::SetPath(const wxString& path)
{
    if (path.empty())
        return false;
    m_strPath = path;
    return true;
}

bool CVPathName::SetCurrentPath()
{
    return GetCurrentPath(m_strPath);
}

bool CVPathName::SetSystemPath(int csidl)
{
    return GetSystemPath(m_strPath, csidl);
}

bool CVPathName::GetSystemPath(CString& path, int csidl)
{
    CString folder;
    switch (csidl)
    {
    case CSIDL_PERSONAL:
        folder = platform::DocumentsFolder();
        break;
    case CSIDL_APPDATA:
    case CSIDL_LOCAL_APPDATA:
        folder = platform::ConfigHome();
        break;
    case CSIDL_PROFILE:
        folder = platform::HomeFolder();
        break;
    default:
        break;
    }
    if (folder.empty())
        return false;
    path = folder;
    return true;
}

bool CVPathName::GetCurrentPath(CString& path)
{
    const wxString folder = wxGetCwd();
    if (folder.empty())
        return false;
    path = folder;
    return true;
}

bool CVPathName::IsExisting() const
{
    // F_OK asks only whether the name exists, so a plain file counts as well as a folder.
    return !m_strPath.empty() && ::access(m_strPath.utf8_str(), F_OK) == 0;
}

bool CVPathName::SelectPath(wxWindow* owner, const wxString& title)
{
    CString chosen;
    if (!platform::GetFileDialogs().ChooseFolder(owner, title, m_strPath, chosen) || chosen.empty())
        return false;
    m_strPath = chosen;
    return true;
}

/*
 * Splits a path into folder, base name and extension, and lets a file dialog replace all three.
 * Assignment and SelectFile set the folder through SetFolderOf and the rest through SetNameOf, so
 * the parts change together; a cancelled dialog changes none of them.
 */
#include "vfilename.h"

#include "platform/filedialogs.h"

#include <wx/filedlg.h>

#include <unistd.h>

namespace
{
// The dialog's filter form: no closing "||", and "*.*" means every file, not only names with a
// dot as it would here.
wxString Wildcard(const wxString& filter)
{
    wxString wildcard = filter;
    while (wildcard.EndsWith(L"|"))
        wildcard.RemoveLast();
    // Descriptions and patterns alternate, so only odd indexes are changed: "Alle Dateien
    // (*.*)|*.*" becomes "Alle Dateien (*.*)|*". The null escape character keeps wxSplit from
    // treating a backslash as an escape.
    CStringArray parts = wxSplit(wildcard, L'|', L'\0');
    for (size_t index = 1; index < parts.size(); index += 2)
    {
        if (parts[index] == L"*.*")
            parts[index] = L"*";
    }
    return wxJoin(parts, L'|', L'\0');
}

// The other OFN_ flags have no effect on the dialog.
long DialogStyle(long flags)
{
    long style = 0;
    if (flags & OFN_OVERWRITEPROMPT)
        style |= wxFD_OVERWRITE_PROMPT;
    if (flags & OFN_FILEMUSTEXIST)
        style |= wxFD_FILE_MUST_EXIST;
    return style;
}
} // namespace

CVFileName::CVFileName(const wxString& path) : CVPathName(path)
{
    SetNameOf(path);
}

CVFileName& CVFileName::operator=(const wxString& path)
{
    SetFolderOf(path);
    SetNameOf(path);
    return *this;
}

void CVFileName::SetNameOf(const wxString& path)
{
    const wxString name = path.AfterLast(L'/');
    const size_t dot = name.rfind(L'.');
    const bool hasExtension = dot != wxString::npos && dot > 0;
    m_strFileName = hasExtension ? name.substr(0, dot) : name;
    // The extension keeps its dot, so GetFileNameExt can simply join the two.
    m_strExtension = hasExtension ? name.substr(dot) : wxString();
}

CString CVFileName::GetPathFileNameExt() const
{
    const wxString separator = m_strPath.EndsWith(L"/") ? L"" : L"/";
    return m_strPath + separator + GetFileNameExt();
}

bool CVFileName::IsExisting() const
{
    // F_OK asks only whether the path exists, so a folder of that name counts too.
    return !m_strFileName.empty() && ::access(GetPathFileNameExt().utf8_str(), F_OK) == 0;
}

bool CVFileName::SelectFile(bool open, const wxString& title, const wxString& defaultExtension,
                            const wxString& fileName, long flags, const wxString& filter, wxWindow* owner)
{
    platform::FileRequest request;
    request.save = !open;
    request.title = title;
    request.folder = m_strPath;
    request.name = fileName;
    request.wildcard = Wildcard(filter);
    request.style = DialogStyle(flags);
    CString chosen;
    if (!platform::GetFileDialogs().ChooseFile(owner, request, chosen) || chosen.empty())
        return false;
    // Searches from the second character, so ".profile" gets the default extension while "a.b"
    // keeps its own.
    const bool hasExtension = chosen.AfterLast(L'/').find(L'.', 1) != wxString::npos;
    if (!open && !hasExtension && !defaultExtension.empty())
        chosen += defaultExtension.StartsWith(L".") ? defaultExtension : L"." + defaultExtension;
    SetFolderOf(chosen);
    SetNameOf(chosen);
    return true;
}

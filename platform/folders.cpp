/*
 * Works out the user's folders afresh on each call, from environment variables first and then from
 * fallbacks. The config and data folders come back without a look at the disk, while a documents
 * or templates candidate must exist to be chosen. The user-dirs.dirs lookup goes through the
 * config folder, so XDG_CONFIG_HOME also decides which file is read.
 */
#include "folders.h"

#include <wx/dir.h>
#include <wx/textfile.h>

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace platform
{
namespace
{
wxString EnvFolder(const char* name)
{
    const char* value = std::getenv(name);
    // XDG: a relative path is invalid and ignored.
    return (value && value[0] == '/') ? wxString::FromUTF8(value) : wxString();
}

// Reads a line such as XDG_DOCUMENTS_DIR="$HOME/..." from user-dirs.dirs.
wxString UserDirsEntry(const wxString& key)
{
    wxTextFile file(ConfigHome() + L"/user-dirs.dirs");
    if (!wxFileExists(file.GetName()) || !file.Open(wxConvUTF8))
        return {};
    for (wxString line = file.GetFirstLine(); !file.Eof(); line = file.GetNextLine())
    {
        line.Trim(false);
        // The equals sign is part of the match, so a longer key with the same beginning is passed
        // over. The first match decides, even when its value turns out unusable.
        if (!line.StartsWith(key + L"="))
            continue;
        wxString value = line.AfterFirst(L'=').Trim();
        if (value.StartsWith(L"\"") && value.EndsWith(L"\""))
            value = value.Mid(1, value.length() - 2);
        // With HOME=/home/u, "$HOME/Texte" loses its first five characters and becomes
        // /home/u/Texte.
        if (value.StartsWith(L"$HOME"))
            value = HomeFolder() + value.Mid(5);
        return value.StartsWith(L"/") ? value : wxString();
    }
    return {};
}
} // namespace

wxString HomeFolder()
{
    wxString home = EnvFolder("HOME");
    // Also reached when HOME holds a relative path, since EnvFolder drops it.
    if (home.empty())
    {
        if (const passwd* entry = getpwuid(getuid()))
            home = wxString::FromUTF8(entry->pw_dir);
    }
    return home;
}

wxString ConfigHome()
{
    const wxString folder = EnvFolder("XDG_CONFIG_HOME");
    return folder.empty() ? HomeFolder() + L"/.config" : folder;
}

wxString DataHome()
{
    const wxString folder = EnvFolder("XDG_DATA_HOME");
    return folder.empty() ? HomeFolder() + L"/.local/share" : folder;
}

wxString DocumentsFolder()
{
    for (const wxString& candidate :
         {EnvFolder("XDG_DOCUMENTS_DIR"), UserDirsEntry(L"XDG_DOCUMENTS_DIR"), HomeFolder() + L"/Documents"})
    {
        if (!candidate.empty() && wxDirExists(candidate))
            return candidate;
    }
    return HomeFolder();
}

wxString TemplatesFolder()
{
    for (const wxString& candidate : {EnvFolder("XDG_TEMPLATES_DIR"), UserDirsEntry(L"XDG_TEMPLATES_DIR")})
    {
        // user-dirs.dirs names the home folder itself when templates are switched off.
        if (!candidate.empty() && candidate != HomeFolder() && wxDirExists(candidate))
            return candidate;
    }
    return {};
}

wxString ExecutablePath()
{
    char buffer[4096];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    // readlink adds no terminator, so the length goes along. A full buffer may mean a cut path:
    // 4095 bytes are accepted, 4096 give an empty string.
    return (length > 0 && std::size_t(length) < sizeof buffer)
               ? wxString::FromUTF8(buffer, std::size_t(length))
               : wxString();
}
} // namespace platform

#pragma once
// The per-user registry profile: string and integer values under "section/name" in
// $XDG_CONFIG_HOME/qorvex/profile.ini. Environment-variable expansion is off, the file is private
// to the user (mode 0600) and replaced atomically on every write. While disabled ("noregistry")
// nothing is read or written. UI thread only.

#include <wx/string.h>

namespace platform
{
class Profile
{
public:
    // Backslashes in a section are taken as its separators: "Software\\ODBC" is "Software/ODBC".
    static bool ReadString(const wxString& section, const wxString& name, wxString& value);
    static bool WriteString(const wxString& section, const wxString& name, const wxString& value);
    static long ReadInt(const wxString& section, const wxString& name, long defaultValue);
    static bool WriteInt(const wxString& section, const wxString& name, long value);
    static bool DeleteValue(const wxString& section, const wxString& name);
    // True when the section holds at least one value or subsection.
    static bool HasSection(const wxString& section);

    static void SetEnabled(bool enabled);
    static bool IsEnabled();
    // The file in use; it follows XDG_CONFIG_HOME as it is when the profile is first touched.
    static wxString FilePath();
};
} // namespace platform

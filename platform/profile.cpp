/*
 * Reads and writes the user's settings through one wxFileConfig, made at the first access that
 * needs it and kept until the program ends. Each access tests g_enabled before calling Config(),
 * so while disabled neither the folder nor the object is created.
 */
#include "profile.h"

#include "folders.h"

#include <wx/fileconf.h>
#include <wx/filename.h>

#include <memory>

namespace platform
{
namespace
{
bool g_enabled = true;

wxFileConfig* Config()
{
    static std::unique_ptr<wxFileConfig> config;
    if (!config)
    {
        const wxString path = Profile::FilePath();
        wxFileName::Mkdir(wxFileName(path).GetPath(), 0700, wxPATH_MKDIR_FULL);
        config = std::make_unique<wxFileConfig>(wxEmptyString, wxEmptyString, path, wxEmptyString,
                                                wxCONFIG_USE_LOCAL_FILE);
        config->SetExpandEnvVars(false);
        config->SetUmask(0077);
    }
    return config.get();
}

wxString SectionPath(const wxString& section)
{
    wxString path = section;
    path.Replace(L"\\", L"/");
    // The leading slash makes the path absolute, whatever the config's current group:
    // Software\ODBC becomes /Software/ODBC.
    return L"/" + path;
}

wxString KeyPath(const wxString& section, const wxString& name)
{
    return SectionPath(section) + L"/" + name;
}
} // namespace

wxString Profile::FilePath()
{
    return ConfigHome() + L"/qorvex/profile.ini";
}

void Profile::SetEnabled(bool enabled)
{
    g_enabled = enabled;
}

bool Profile::IsEnabled()
{
    return g_enabled;
}

// Returns false and leaves value as it was when the entry is missing.
bool Profile::ReadString(const wxString& section, const wxString& name, wxString& value)
{
    return g_enabled && Config()->Read(KeyPath(section, name), &value);
}

bool Profile::WriteString(const wxString& section, const wxString& name, const wxString& value)
{
    // Flush puts the change on disk now; otherwise it would wait in memory until the object goes.
    return g_enabled && Config()->Write(KeyPath(section, name), value) && Config()->Flush();
}

long Profile::ReadInt(const wxString& section, const wxString& name, long defaultValue)
{
    long value = defaultValue;
    if (g_enabled)
        Config()->Read(KeyPath(section, name), &value, defaultValue);
    return value;
}

bool Profile::WriteInt(const wxString& section, const wxString& name, long value)
{
    return g_enabled && Config()->Write(KeyPath(section, name), value) && Config()->Flush();
}

bool Profile::HasSection(const wxString& section)
{
    return g_enabled && Config()->HasGroup(SectionPath(section));
}

bool Profile::DeleteValue(const wxString& section, const wxString& name)
{
    // The false keeps a section whose last value is deleted; a missing entry gives false without a
    // flush.
    return g_enabled && Config()->DeleteEntry(KeyPath(section, name), false) && Config()->Flush();
}
} // namespace platform

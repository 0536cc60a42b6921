/*
 * Reads and writes single values of an INI file, opening it anew for each access so that no parsed
 * state stays between calls. The number variants go through text and leave the file work to the
 * string variants. The free functions forward to one shared CVOptions, so a path set through
 * SetIniFile holds for all of them; while the path is empty, reads give the default and writes
 * fail.
 */
#include "voptions.h"

#include <wx/fileconf.h>
#include <wx/log.h>

#include <cwchar>
#include <memory>

namespace
{
// The room callers always had for a value, terminator included.
constexpr size_t VALUE_CAPACITY = 260;

wxString KeyPath(const wxString& section, const wxString& key)
{
    return L"/" + section + L"/" + key;
}

std::unique_ptr<wxFileConfig> OpenIni(const wxString& path)
{
    auto ini = std::make_unique<wxFileConfig>(wxEmptyString, wxEmptyString, path, wxEmptyString,
                                              wxCONFIG_USE_LOCAL_FILE);
    // A reference such as $HOME inside a value comes back as written instead of being replaced
    // from the environment.
    ini->SetExpandEnvVars(false);
    return ini;
}
} // namespace

bool CVOptions::SetIniFile(const wxString& path)
{
    m_strIniFile = path;
    return true;
}

int CVOptions::GetIniOption(const wxString& section, const wxString& key, const wxString& defaultValue,
                            CString& value) const
{
    CString text = defaultValue;
    const wxLogNull quiet;
    if (IsValid() && wxFileExists(m_strIniFile))
        OpenIni(m_strIniFile)->Read(KeyPath(section, key), &text, defaultValue);
    // Cut to 259 characters, one below the capacity because of the terminator; an overlong default
    // is cut too.
    value = text.Left(VALUE_CAPACITY - 1);
    return int(value.length());
}

int CVOptions::GetIniOption(const wxString& section, const wxString& key, int defaultValue, int& value) const
{
    CString text;
    const int length = GetIniOption(section, key, wxString::Format(L"%d", defaultValue), text);
    // Parsing stops at the first character that does not fit: "12ab" gives 12 with length 4, and
    // "abc" gives 0, not the default.
    value = int(std::wcstol(text.wc_str(), nullptr, 10));
    return length;
}

bool CVOptions::SetIniOption(const wxString& section, const wxString& key, const wxString& value)
{
    if (!IsValid())
        return false;
    const wxLogNull quiet;
    const std::unique_ptr<wxFileConfig> ini = OpenIni(m_strIniFile);
    // Flush writes the file now, so that a failed save shows in the result.
    return ini->Write(KeyPath(section, key), value) && ini->Flush();
}

bool CVOptions::SetIniOption(const wxString& section, const wxString& key, int value)
{
    return SetIniOption(section, key, wxString::Format(L"%d", value));
}

CVOptions& GetIniOptions()
{
    static CVOptions options;
    return options;
}

bool SetIniFile(const wxString& path)
{
    return GetIniOptions().SetIniFile(path);
}

CString GetIniFile()
{
    return GetIniOptions().GetIniFile();
}

int GetIniOption(const wxString& section, const wxString& key, const wxString& defaultValue, CString& value)
{
    return GetIniOptions().GetIniOption(section, key, defaultValue, value);
}

int GetIniOption(const wxString& section, const wxString& key, int defaultValue, int& value)
{
    return GetIniOptions().GetIniOption(section, key, defaultValue, value);
}

bool SetIniOption(const wxString& section, const wxString& key, const wxString& value)
{
    return GetIniOptions().SetIniOption(section, key, value);
}

bool SetIniOption(const wxString& section, const wxString& key, int value)
{
    return GetIniOptions().SetIniOption(section, key, value);
}

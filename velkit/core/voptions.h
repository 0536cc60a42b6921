#pragma once
// Options in an INI file ("[section]" and "key=value" lines), read and written at each call as
// the program always did. One global instance serves the free functions. UI thread only.

#include "platform/text.h"

class CVOptions
{
public:
    virtual ~CVOptions() = default;

    bool SetIniFile(const wxString& path);
    const CString& GetIniFile() const { return m_strIniFile; }
    bool IsValid() const { return !m_strIniFile.empty(); }

    // The value (at most 259 characters), or the default when the file, section or key is
    // missing; returns the number of characters given back.
    int GetIniOption(const wxString& section, const wxString& key, const wxString& defaultValue,
                     CString& value) const;
    // The value as a number (0 for a text that is no number).
    int GetIniOption(const wxString& section, const wxString& key, int defaultValue, int& value) const;
    // Creates the file when missing; false without a file path or when it cannot be written.
    bool SetIniOption(const wxString& section, const wxString& key, const wxString& value);
    bool SetIniOption(const wxString& section, const wxString& key, int value);

private:
    CString m_strIniFile;
};

// The global instance.
CVOptions& GetIniOptions();
bool SetIniFile(const wxString& path);
CString GetIniFile();
int GetIniOption(const wxString& section, const wxString& key, const wxString& defaultValue, CString& value);
int GetIniOption(const wxString& section, const wxString& key, int defaultValue, int& value);
bool SetIniOption(const wxString& section, const wxString& key, const wxString& value);
bool SetIniOption(const wxString& section, const wxString& key, int value);

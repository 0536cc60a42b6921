#pragma once
// Reading and writing user, system and file data sources through the ODBC installer's narrow
// calls (UTF-8; unixODBC's wide ones cut every character to one byte), with the checks the
// installer itself would make and some it leaves out. Every failure is a CInstallerError carrying
// an installer error code and a German text. UI thread only (the installer's configuration mode
// is per process).

#include "velconn/odbcini.h"

#include <stdexcept>

namespace VELM::ODBC
{
enum class DsnScope
{
    User,
    System,
};

// "Benutzer" or "System".
wxString ScopeName(DsnScope scope);
wxString OdbcIniPath(DsnScope scope);

class CInstallerError : public std::runtime_error
{
public:
    CInstallerError(unsigned long code, const wxString& text);
    unsigned long GetCode() const { return m_code; }
    const wxString& GetText() const { return m_text; }
    // Queues the error for GetInstallerError. Any later installer call empties that queue, so post
    // only once nothing else will be called.
    void Post() const;

private:
    unsigned long m_code;
    wxString m_text;
};

// Refuses an empty name, one longer than 32 characters, one with a character the installer
// refuses ("[]{}(),;?*=!@\") or with a control character.
void CheckDataSourceName(const wxString& name);
// The same, and refuses a name that exists in that scope.
void CheckNewDataSourceName(DsnScope scope, const wxString& name);
// Refuses empty or repeated keys (compared ignoring case), keys starting with '#' or ';' or holding
// '=', '[' or a line break, and values with a line break: each would change the file's structure.
void CheckAttributes(const AttributeList& attributes);
void CheckDriverInstalled(const wxString& driver);
// Opens the system odbc.ini for writing (creating it when missing), which is the only honest test:
// access() answers yes to root even where writing then fails.
void CheckSystemIniWritable();

// The section of a data source without its "Driver" entry, read from the file as it is now.
// False when the source does not exist in that scope.
bool ReadDataSource(DsnScope scope, const wxString& name, wxString& driver, AttributeList& attributes);

// Creates the section (refused when the name exists in that scope) and writes each attribute.
// A source left half written is removed again.
void AddDataSource(DsnScope scope, const wxString& name, const wxString& driver,
                   const AttributeList& attributes);
// Writes the keys whose value changed or that are new and removes those missing from `edited`; the
// section's driver stays. (unixODBC writes the whole file again, without its comments.)
void UpdateDataSource(DsnScope scope, const wxString& name, const AttributeList& stored,
                      const AttributeList& edited);
// Refused for a source missing in that scope.
void RemoveDataSource(DsnScope scope, const wxString& name);

// The ".dsn" file for a name typed by the user: ".dsn" added when missing, in the file-data-source
// folder. Refuses an empty name and one with '/'.
wxString FileDSNPathForName(const wxString& name);
// The driver and the other entries of a file's "[ODBC]" section; false when the file has none.
bool ReadFileDSN(const wxString& path, wxString& driver, AttributeList& attributes);
// Writes "[ODBC]", "DRIVER=" and the attributes as a new file (mode 0600) replacing any old one.
void WriteFileDSN(const wxString& path, const wxString& driver, const AttributeList& attributes);
} // namespace VELM::ODBC

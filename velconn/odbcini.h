#pragma once
// A small reader for unixODBC's ini files (odbc.ini, odbcinst.ini, ".dsn" files): "[section]"
// headers, "key = value" lines, whole-line '#' and ';' comments; UTF-8, else Latin-1 (a file written
// by hand in an 8-bit locale still reads). It reads the file as it is on disk
// now; the installer's own reads are cached per process and may show what was there seconds ago.

#include <wx/string.h>

#include <string>
#include <vector>

namespace VELM::ODBC
{
struct Attribute
{
    wxString key;
    wxString value;
    bool operator==(const Attribute&) const = default;
};
using AttributeList = std::vector<Attribute>;

// The data-source files of unixODBC: $ODBCINI or ~/.odbc.ini, and odbc.ini in $ODBCSYSINI or /etc.
wxString UserOdbcIniPath();
wxString SystemOdbcIniPath();

class COdbcIni
{
public:
    // Reads the file at once; a missing or unreadable file reads as empty.
    static COdbcIni Load(const wxString& path);
    static COdbcIni Parse(const std::string& text);

    // Section names compare ignoring case, as the installer's do.
    bool HasSection(const wxString& section) const;
    // The section's entries in file order; of a repeated key only the first, which is the one the
    // installer reads. False (out emptied) when there is no such section.
    bool GetSection(const wxString& section, AttributeList& out) const;
    // The value of one key (compared ignoring case); empty when missing.
    wxString GetValue(const wxString& section, const wxString& key) const;
    std::vector<wxString> GetSectionNames() const;

private:
    struct Section
    {
        wxString name;
        AttributeList entries;
    };
    const Section* Find(const wxString& section) const;

    std::vector<Section> m_sections;
};

// The entry with that key (compared ignoring case), or nullptr.
const Attribute* FindAttribute(const AttributeList& list, const wxString& key);
} // namespace VELM::ODBC

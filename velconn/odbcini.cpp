/*
 * Finds unixODBC's data-source files and parses ini text into sections held in file order. Load
 * reads the whole file and passes it to Parse; the lookups then work on that copy, so later
 * changes on disk show only after another Load. Section lookups go through Find and key lookups
 * through FindAttribute, both taking the first match.
 */
#include "odbcini.h"

#include "platform/odbctext.h"
#include "platform/text.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace VELM::ODBC
{
namespace
{
// A variable set to an empty string counts as unset.
wxString EnvOr(const char* name, const wxString& fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? platform::FromNarrowText(value) : fallback;
}

wxString Decode(const std::string& bytes)
{
    return platform::FromNarrowText(bytes.data(), bytes.size());
}

std::string Trim(const std::string& text)
{
    const char* blanks = " \t\r";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}
} // namespace

wxString UserOdbcIniPath()
{
    // ODBCINI names the file itself, whereas ODBCSYSINI below names only the folder.
    return EnvOr("ODBCINI", EnvOr("HOME", L"") + L"/.odbc.ini");
}

wxString SystemOdbcIniPath()
{
    return EnvOr("ODBCSYSINI", L"/etc") + L"/odbc.ini";
}

COdbcIni COdbcIni::Load(const wxString& path)
{
    std::ifstream in(path.fn_str(), std::ios::binary);
    std::ostringstream text;
    if (in)
        text << in.rdbuf();
    return Parse(text.str());
}

COdbcIni COdbcIni::Parse(const std::string& text)
{
    COdbcIni ini;
    std::istringstream lines(text);
    std::string line;
    Section* current = nullptr;
    while (std::getline(lines, line))
    {
        // Also drops the '\r' of CRLF files, which the binary read leaves at the end of each line.
        line = Trim(line);
        if (line.empty() || line[0] == '#' || line[0] == ';')
            continue;
        if (line[0] == '[')
        {
            // For "[abc]" close is 4, so 3 characters from position 1 give "abc"; without a ']'
            // the rest of the line is the name.
            const size_t close = line.find(']');
            ini.m_sections.push_back(
                {Decode(line.substr(1, close == std::string::npos ? std::string::npos : close - 1)), {}});
            // Taken anew after each push_back, since a growing vector moves its sections and
            // leaves older pointers dangling.
            current = &ini.m_sections.back();
            continue;
        }
        // Lines before the first section, and lines without '=' are not entries for unixODBC either.
        const size_t equals = line.find('=');
        if (!current || equals == std::string::npos)
            continue;
        // Splits at the first '=' only: "A = b=c" gives key "A" and value "b=c".
        Attribute entry{Decode(Trim(line.substr(0, equals))), Decode(Trim(line.substr(equals + 1)))};
        if (!entry.key.empty() && !FindAttribute(current->entries, entry.key))
            current->entries.push_back(std::move(entry));
    }
    return ini;
}

// A repeated section is stored twice but only its first copy is found here; GetSectionNames lists
// both.
const COdbcIni::Section* COdbcIni::Find(const wxString& section) const
{
    for (const Section& candidate : m_sections)
    {
        if (platform::EqualsNoCase(candidate.name, section))
            return &candidate;
    }
    return nullptr;
}

bool COdbcIni::HasSection(const wxString& section) const
{
    return Find(section) != nullptr;
}

bool COdbcIni::GetSection(const wxString& section, AttributeList& out) const
{
    out.clear();
    const Section* found = Find(section);
    if (found)
        out = found->entries;
    return found != nullptr;
}

// A missing section, a missing key and an empty value look alike here; GetSection tells them
// apart.
wxString COdbcIni::GetValue(const wxString& section, const wxString& key) const
{
    const Section* found = Find(section);
    const Attribute* entry = found ? FindAttribute(found->entries, key) : nullptr;
    return entry ? entry->value : wxString();
}

std::vector<wxString> COdbcIni::GetSectionNames() const
{
    std::vector<wxString> names;
    for (const Section& section : m_sections)
        names.push_back(section.name);
    return names;
}

// The pointer goes into `list` and lasts only until that list changes.
const Attribute* FindAttribute(const AttributeList& list, const wxString& key)
{
    for (const Attribute& entry : list)
    {
        if (platform::EqualsNoCase(entry.key, key))
            return &entry;
    }
    return nullptr;
}
} // namespace VELM::ODBC

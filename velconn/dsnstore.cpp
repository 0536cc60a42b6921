// The installer's narrow calls (see platform::ToNarrowText); without this the UNICODE that
// wxWidgets defines would turn each into the wide call.
#define SQL_NOUNICODEMAP
#include "dsnstore.h"

#include "velconn/driverkeys.h"
#include "velconn/velmodbc.h"

#include "platform/atomicfile.h"
#include "platform/odbctext.h"
#include "platform/text.h"

#include <odbcinst.h>

#include <wx/filename.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace VELM::ODBC
{
namespace
{
// Counted in characters: a name of 32 passes CheckDataSourceName, one of 33 is refused.
constexpr size_t MAX_DSN_LENGTH = 32;
// Also printed in the refusal, so the message follows a change made here.
const wchar_t* const REFUSED_NAME_CHARACTERS = L"[]{}(),;?*=!@\\";

// The installer writes into the file of the scope set here; back to both afterwards, also when
// something throws, so later reads of the process see every source again.
class ConfigModeScope
{
public:
    explicit ConfigModeScope(DsnScope scope)
    {
        SQLSetConfigMode(scope == DsnScope::User ? ODBC_USER_DSN : ODBC_SYSTEM_DSN);
    }
    ~ConfigModeScope() { SQLSetConfigMode(ODBC_BOTH_DSN); }
    ConfigModeScope(const ConfigModeScope&) = delete;
    ConfigModeScope& operator=(const ConfigModeScope&) = delete;
};

// The error the installer queued for its last failed call, or the fallback.
CInstallerError InstallerFailure(DWORD fallbackCode, const wxString& text)
{
    // Must run before any other installer call, which would empty the queue. A code of 0 counts as
    // no entry, and a message too long for the buffer is used cut short.
    DWORD code = 0;
    char message[1000] = {};
    WORD length = 0;
    const RETCODE rc = SQLInstallerError(1, &code, message, WORD(sizeof(message)), &length);
    if (rc == SQL_NO_DATA || rc == SQL_ERROR || code == 0)
        return CInstallerError(fallbackCode, text);
    return CInstallerError(code, text + L" (" + platform::FromNarrowText(message) + L")");
}

// A null value deletes the key, a null key the whole section; UpdateDataSource and RemoveSection
// rely on that. The installer picks the odbc.ini by its config mode, so a ConfigModeScope must be
// alive around the call.
bool WriteEntry(const wxString& section, const char* key, const char* value)
{
    return SQLWritePrivateProfileString(platform::ToNarrowText(section).c_str(), key, value, "odbc.ini");
}

bool WriteEntry(const wxString& section, const Attribute& entry)
{
    return WriteEntry(section, platform::ToNarrowText(entry.key).c_str(),
                      platform::ToNarrowText(entry.value).c_str());
}

// The installer's own remove refuses names it would not create; a hand-written "Semi;colon" goes
// as a plain section.
bool RemoveSection(const wxString& name)
{
    const std::string narrow = platform::ToNarrowText(name);
    return SQLValidDSN(narrow.c_str()) ? SQLRemoveDSNFromIni(narrow.c_str())
                                       : WriteEntry(name, nullptr, nullptr);
}

// The user's file gets a password only once others cannot read it: made private before the
// installer's first write, which keeps the file's mode (a file the installer creates would be
// readable by all until then).
void MakePrivateWhenSecret(DsnScope scope, const AttributeList& attributes)
{
    // A password key counts even when its value is empty.
    if (scope != DsnScope::User ||
        std::none_of(attributes.begin(), attributes.end(),
                     [](const Attribute& entry) { return IsPasswordKey(entry.key); }))
        return;
    // Without O_TRUNC the entries of an existing file survive; a missing file is created private
    // at once.
    const int fd = open(OdbcIniPath(scope).fn_str(), O_WRONLY | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return;
    // The mode given to open counts for a new file only, so an existing one is changed here.
    fchmod(fd, S_IRUSR | S_IWUSR);
    close(fd);
}

// Without this check, writing to a source that has gone in the meantime would create a new section
// holding just the changed entries.
void CheckExists(DsnScope scope, const wxString& name)
{
    if (!COdbcIni::Load(OdbcIniPath(scope)).HasSection(name))
        throw CInstallerError(
            ODBC_ERROR_INVALID_DSN,
            wxString::Format(L"Die %s-Datenquelle '%s' existiert nicht.", ScopeName(scope), name));
}

// The section's "Driver" entry apart from the others.
bool ReadSection(const wxString& path, const wxString& name, wxString& driver, AttributeList& attributes)
{
    AttributeList section;
    if (!COdbcIni::Load(path).GetSection(name, section))
        return false;
    // The outputs are cleared only once the section is found; on false they keep what the caller
    // had in them. Should "Driver" come up twice, the last one wins.
    driver.clear();
    attributes.clear();
    for (Attribute& entry : section)
    {
        if (platform::EqualsNoCase(entry.key, L"Driver"))
            driver = entry.value;
        else
            attributes.push_back(std::move(entry));
    }
    return true;
}

// The system file is tried out before anything is written, which gives a message naming the file;
// for the user's file a failure shows up at the write itself.
void CheckScope(DsnScope scope)
{
    if (scope == DsnScope::System)
        CheckSystemIniWritable();
}
} // namespace

wxString ScopeName(DsnScope scope)
{
    return scope == DsnScope::User ? L"Benutzer" : L"System";
}

wxString OdbcIniPath(DsnScope scope)
{
    return scope == DsnScope::User ? UserOdbcIniPath() : SystemOdbcIniPath();
}

// what() carries the text as UTF-8, while m_text keeps it unconverted for Post.
CInstallerError::CInstallerError(unsigned long code, const wxString& text)
    : std::runtime_error(text.utf8_string()), m_code(code), m_text(text)
{
}

void CInstallerError::Post() const
{
    // The queue is this call's answer alone. Installer calls empty it, but unixODBC's emptying
    // skips entries when there are several, so repeat until nothing is left.
    for (int tries = 0; tries < 16; ++tries)
    {
        DWORD code = 0;
        // Only the return code is of interest here, so a cut-off message will do.
        char message[8] = {};
        WORD length = 0;
        const RETCODE rc = SQLInstallerError(1, &code, message, WORD(sizeof(message)), &length);
        if (rc == SQL_NO_DATA || rc == SQL_ERROR)
            break;
        // Called because an installer call empties the queue; the mode it reads is not used.
        UWORD mode = ODBC_BOTH_DSN;
        SQLGetConfigMode(&mode);
    }
    // Must stay the last installer call, since a later one would empty the queue again.
    SQLPostInstallerError(DWORD(m_code), platform::ToNarrowText(m_text).c_str());
}

void CheckDataSourceName(const wxString& name)
{
    if (name.empty())
        throw CInstallerError(ODBC_ERROR_INVALID_DSN,
                              L"Bitte geben Sie einen Namen für die Datenquelle ein.");
    if (name.length() > MAX_DSN_LENGTH)
        throw CInstallerError(
            ODBC_ERROR_INVALID_DSN,
            wxString::Format(L"Der Name '%s' ist länger als %zu Zeichen.", name, MAX_DSN_LENGTH));
    for (const wxUniChar c : name)
    {
        // A line feed would end the section's "[name]" line in odbc.ini; no control character
        // belongs in a name.
        const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
        // The message names the first character refused: "Kunden;Nord" stops at ';'. A tab (0x09)
        // or a line feed (0x0A) falls under the control characters.
        if (control || wxString(REFUSED_NAME_CHARACTERS).Find(c) != wxNOT_FOUND)
            throw CInstallerError(
                ODBC_ERROR_INVALID_DSN,
                wxString::Format(
                    L"Der Name '%s' enthält das unzulässige Zeichen '%s'. Nicht erlaubt sind: %s", name,
                    wxString(c), REFUSED_NAME_CHARACTERS));
    }
}

// Looks in the file of this scope alone, so a user source may have the same name as a system
// source.
void CheckNewDataSourceName(DsnScope scope, const wxString& name)
{
    CheckDataSourceName(name);
    if (COdbcIni::Load(OdbcIniPath(scope)).HasSection(name))
        throw CInstallerError(
            ODBC_ERROR_CREATE_DSN_FAILED,
            wxString::Format(L"Die %s-Datenquelle '%s' existiert bereits.", ScopeName(scope), name));
}

void CheckAttributes(const AttributeList& attributes)
{
    for (size_t i = 0; i < attributes.size(); ++i)
    {
        const Attribute& entry = attributes[i];
        // Throws, so each test below can rely on the ones before it: key[0] is read only when the
        // key is not empty.
        const auto refuse = [&entry](const wxString& why)
        {
            throw CInstallerError(ODBC_ERROR_INVALID_KEYWORD_VALUE,
                                  wxString::Format(L"Der Eintrag '%s' ist ungültig: %s", entry.key, why));
        };
        if (entry.key.empty())
            refuse(L"der Schlüssel fehlt.");
        // Such a line would be read back as a comment, and the entry would be lost.
        if (entry.key[0] == L'#' || entry.key[0] == L';')
            refuse(L"ein Schlüssel darf nicht mit '#' oder ';' beginnen.");
        // The first '=' ends the key in the file: key "a=b" with value "c" would come back as key
        // "a" with value "b=c". A '[' could pass for the start of a section.
        if (entry.key.find_first_of(L"=[\r\n") != wxString::npos)
            refuse(L"ein Schlüssel darf kein '=', '[' und keinen Zeilenumbruch enthalten.");
        // The rest of the value would become a line of its own: "x\nPort=1" would read back as the
        // value "x" and a second entry "Port".
        if (entry.value.find_first_of(L"\r\n") != wxString::npos)
            refuse(L"ein Wert darf keinen Zeilenumbruch enthalten.");
        // Comparing with the earlier rows covers each pair once. "Server" followed by "SERVER" is
        // refused at the second, so FindAttribute has one row per key to find.
        for (size_t j = 0; j < i; ++j)
        {
            if (platform::EqualsNoCase(attributes[j].key, entry.key))
                refuse(L"der Schlüssel kommt mehrfach vor.");
        }
    }
}

// The name has to match an installed driver exactly, unlike attribute keys, which are compared
// ignoring case.
void CheckDriverInstalled(const wxString& driver)
{
    CStringArray drivers;
    GetDriverNames(drivers);
    if (driver.empty() || std::find(drivers.begin(), drivers.end(), driver) == drivers.end())
        throw CInstallerError(ODBC_ERROR_INVALID_NAME,
                              wxString::Format(L"Der ODBC-Treiber '%s' ist nicht installiert.", driver));
}

void CheckSystemIniWritable()
{
    const wxString path = SystemOdbcIniPath();
    // Opening is the whole test: nothing is written and existing content stays, though a missing
    // file is created empty.
    const int fd = open(path.fn_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        // Saved at once, because putting the message together may change errno.
        const int reason = errno;
        throw CInstallerError(ODBC_ERROR_WRITING_SYSINFO_FAILED,
                              wxString::Format(L"Die System-Datenquelle kann nicht gespeichert werden: keine "
                                               L"Schreibberechtigung für '%s'. (%s)",
                                               path, wxString(std::strerror(reason), wxConvLibc)));
    }
    close(fd);
}

bool ReadDataSource(DsnScope scope, const wxString& name, wxString& driver, AttributeList& attributes)
{
    return ReadSection(OdbcIniPath(scope), name, driver, attributes);
}

void AddDataSource(DsnScope scope, const wxString& name, const wxString& driver,
                   const AttributeList& attributes)
{
    // The checks come before the first write, so a refused name or attribute never leaves a
    // half-written section behind.
    CheckScope(scope);
    CheckNewDataSourceName(scope, name);
    CheckAttributes(attributes);
    const wxString failed = wxString::Format(L"Die Datenquelle '%s' konnte nicht gespeichert werden.", name);
    MakePrivateWhenSecret(scope, attributes);
    // Lives until the function returns, so the RemoveSection in the error path still works on the
    // same file as the writes.
    const ConfigModeScope mode(scope);
    if (!SQLWriteDSNToIni(platform::ToNarrowText(name).c_str(), platform::ToNarrowText(driver).c_str()))
        throw InstallerFailure(ODBC_ERROR_CREATE_DSN_FAILED, failed);
    for (const Attribute& entry : attributes)
    {
        if (!WriteEntry(name, entry))
        {
            // Fetched before RemoveSection, whose installer calls would empty the queue and lose
            // the reason.
            const CInstallerError error = InstallerFailure(ODBC_ERROR_REQUEST_FAILED, failed);
            RemoveSection(name);
            throw error;
        }
    }
}

// Writes just the differences. With "Server=a", "Port=1" stored and "Server=b", "Database=x"
// edited, the first loop writes Server and Database and the second deletes Port. Lists as
// ReadDataSource returns them have no "Driver", so that entry is left alone.
void UpdateDataSource(DsnScope scope, const wxString& name, const AttributeList& stored,
                      const AttributeList& edited)
{
    CheckScope(scope);
    CheckAttributes(edited);
    CheckExists(scope, name);
    const wxString failed = wxString::Format(L"Die Datenquelle '%s' konnte nicht gespeichert werden.", name);
    MakePrivateWhenSecret(scope, edited);
    const ConfigModeScope mode(scope);
    for (const Attribute& entry : edited)
    {
        const Attribute* before = FindAttribute(stored, entry.key);
        if ((!before || *before != entry) && !WriteEntry(name, entry))
            throw InstallerFailure(ODBC_ERROR_REQUEST_FAILED, failed);
    }
    for (const Attribute& entry : stored)
    {
        if (!FindAttribute(edited, entry.key) &&
            !WriteEntry(name, platform::ToNarrowText(entry.key).c_str(), nullptr))
            throw InstallerFailure(ODBC_ERROR_REQUEST_FAILED, failed);
    }
}

void RemoveDataSource(DsnScope scope, const wxString& name)
{
    CheckScope(scope);
    CheckExists(scope, name);
    const ConfigModeScope mode(scope);
    if (!RemoveSection(name))
        throw InstallerFailure(ODBC_ERROR_REMOVE_DSN_FAILED,
                               wxString::Format(L"Die Datenquelle '%s' konnte nicht entfernt werden.", name));
}

wxString FileDSNPathForName(const wxString& name)
{
    const wxString trimmed = wxString(name).Strip(wxString::both);
    if (trimmed.empty())
        throw CInstallerError(ODBC_ERROR_INVALID_NAME, L"Bitte geben Sie einen Dateinamen ein.");
    // A name with a slash could lead out of the folder for file data sources.
    if (trimmed.Contains(L"/"))
        throw CInstallerError(
            ODBC_ERROR_INVALID_NAME,
            wxString::Format(L"Der Dateiname '%s' darf keinen Schrägstrich ('/') enthalten.", trimmed));
    CString folder;
    if (!GetFileDSNPath(folder))
        throw CInstallerError(ODBC_ERROR_INVALID_PATH, L"Der Ordner für Datei-DSN ist unbekannt.");
    // "Kunden" becomes "Kunden.dsn" and "Kunden.v2" becomes "Kunden.v2.dsn", while "Kunden.DSN"
    // stays as it is. Whether the file exists is not looked at here.
    const bool hasExtension = platform::EqualsNoCase(wxFileName(trimmed).GetExt(), L"dsn");
    wxFileName file(folder, hasExtension ? trimmed : trimmed + L".dsn");
    file.MakeAbsolute();
    return file.GetFullPath();
}

bool ReadFileDSN(const wxString& path, wxString& driver, AttributeList& attributes)
{
    return ReadSection(path, L"ODBC", driver, attributes);
}

void WriteFileDSN(const wxString& path, const wxString& driver, const AttributeList& attributes)
{
    // The text below is put together by hand, one line for each entry, so keys and values must be
    // free of line breaks before they go in.
    CheckAttributes(attributes);
    wxString text = L"[ODBC]\nDRIVER=" + driver + L"\n";
    for (const Attribute& entry : attributes)
        text += entry.key + L"=" + entry.value + L"\n";
    const std::string utf8 = platform::ToNarrowText(text);
    // The mode asks for access by the owner alone, whether or not the attributes hold a password.
    if (!platform::ReplaceFile(path, utf8.data(), utf8.size(), S_IRUSR | S_IWUSR))
    {
        const int reason = errno;
        throw CInstallerError(ODBC_ERROR_REQUEST_FAILED,
                              wxString::Format(L"Die Datei-DSN '%s' konnte nicht gespeichert werden. (%s)",
                                               path, wxString(std::strerror(reason), wxConvLibc)));
    }
}
} // namespace VELM::ODBC

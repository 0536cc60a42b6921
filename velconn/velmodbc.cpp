// Names and driver texts go through the narrow calls (see platform::ToNarrowText); without this the
// UNICODE that wxWidgets defines would turn every narrow name below into the wide call.
#define SQL_NOUNICODEMAP
#include "velmodbc.h"

#include "velconn/selectdsndlg.h"

#include "platform/folders.h"
#include "platform/odbctext.h"
#include "platform/profile.h"

#include <odbcinst.h>
#include <wx/dir.h>
#include <wx/filename.h>

namespace VELM::ODBC
{
namespace
{
const wchar_t* const FILE_DSN_SECTION = L"Software\\ODBC\\odbc.ini\\ODBC File DSN";
const wchar_t* const FILE_DSN_VALUE = L"DefaultDSNDir";

struct SourceEntry
{
    wxString name;
    wxString driver;
};

// Which of the driver manager's lists to walk; All takes user and system data sources in one pass.
enum class Scope
{
    User,
    System,
    All,
};

// Nothing when the driver manager could not be asked or listed nothing; `read` tells whether any
// entry came back before the filter.
std::vector<SourceEntry> EnumDataSources(Scope scope, const wxString& driverFilter, bool& read)
{
    std::vector<SourceEntry> entries;
    read = false;
    try
    {
        platform::OdbcEnvironment environment;
        // The first call picks the list, and the SQL_FETCH_NEXT calls after it stay within that
        // list. The environment remembers the position, so one environment must serve the whole
        // loop.
        SQLUSMALLINT direction = scope == Scope::User     ? SQL_FETCH_FIRST_USER
                                 : scope == Scope::System ? SQL_FETCH_FIRST_SYSTEM
                                                          : SQL_FETCH_FIRST;
        SQLCHAR name[1024];
        SQLCHAR driver[1024];
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT driverLength = 0;
        for (;;)
        {
            const SQLRETURN rc =
                SQLDataSources(environment.get(), direction, name, SQLSMALLINT(std::size(name)), &nameLength,
                               driver, SQLSMALLINT(std::size(driver)), &driverLength);
            // SQL_NO_DATA ends the loop in the normal way and an error ends it early; in both
            // cases the entries gathered so far are returned. A text too long for its 1024-byte
            // buffer arrives cut short with SQL_SUCCESS_WITH_INFO and is still listed.
            if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO)
                break;
            direction = SQL_FETCH_NEXT;
            // Set before the filter is applied, so that GetDriverByDataSource can tell an empty
            // listing from one in which nothing matched.
            read = true;
            SourceEntry entry{platform::FromNarrowText(reinterpret_cast<const char*>(name)),
                              platform::FromNarrowText(reinterpret_cast<const char*>(driver))};
            if (driverFilter.empty() || entry.driver == driverFilter)
                entries.push_back(std::move(entry));
        }
    }
    catch (const platform::OdbcError&)
    {
    }
    return entries;
}

void AppendSources(std::vector<CVDSN>& out, Scope scope, int type, const wxString& driverFilter)
{
    // Required by the call but not looked at: when the driver manager cannot be asked, nothing is
    // appended and the caller sees no error.
    bool read = false;
    for (const SourceEntry& entry : EnumDataSources(scope, driverFilter, read))
        out.emplace_back(entry.name, type);
}

bool IsDsnFile(const wxString& fileName)
{
    // GetExt returns what follows the last dot, without the dot: "Sales.DSN" passes,
    // "sales.dsn.bak" does not.
    return platform::EqualsNoCase(wxFileName(fileName).GetExt(), L"dsn");
}
} // namespace

void Error(SQLSMALLINT handleType, SQLHANDLE handle, std::vector<CSQLDiagRec>& out)
{
    for (CSQLDiagRec& record : platform::ReadDiagnostics(handleType, handle))
        out.push_back(std::move(record));
}

void Error(SQLSMALLINT handleType, SQLHANDLE handle, CStringArray& out)
{
    for (const CSQLDiagRec& record : platform::ReadDiagnostics(handleType, handle))
        out.Add(record.message);
}

bool GetDataSources(std::vector<CVDSN>& out, const wxString& driverFilter)
{
    // The two scopes are read separately because an entry does not say which list it came from;
    // the type is assigned from the scope that was asked for.
    AppendSources(out, Scope::User, CVDSN::DSN_USER, driverFilter);
    AppendSources(out, Scope::System, CVDSN::DSN_SYSTEM, driverFilter);
    CStringArray files;
    GetFileDSN(files);
    for (const wxString& path : files)
        out.emplace_back(path, CVDSN::DSN_FILE);
    return true;
}

bool GetDriverByDataSource(const CVDSN& dsn, CString& driver)
{
    const Scope scope = dsn.IsSystemDSN() ? Scope::System : dsn.IsUserDSN() ? Scope::User : Scope::All;
    bool read = false;
    // The text in `driver` on entry serves as the filter, so a non-empty value limits the search
    // to data sources of exactly that driver. An empty one searches them all.
    const std::vector<SourceEntry> entries = EnumDataSources(scope, driver, read);
    // This test has to come before the clear below, which would lose the caller's text.
    if (!read)
        return false;
    driver.clear();
    for (const SourceEntry& entry : entries)
    {
        if (entry.name.CmpNoCase(dsn.GetDSN()) == 0)
        {
            driver = entry.driver;
            return true;
        }
    }
    return false;
}

bool GetDriverInfo(const wxString& driver, CStringArray& out)
{
    try
    {
        platform::OdbcEnvironment environment;
        // Both sizes must stay within 32767, because the lengths are passed to SQLDrivers as
        // signed 16-bit values.
        std::vector<SQLCHAR> description(4096);
        std::vector<SQLCHAR> attributes(16384);
        SQLUSMALLINT direction = SQL_FETCH_FIRST;
        for (;;)
        {
            SQLSMALLINT descriptionLength = 0;
            SQLSMALLINT attributesLength = 0;
            // The split below receives the whole buffer rather than the returned length. Zeroing
            // it each round keeps the tail of a longer attribute list from remaining behind a
            // shorter one.
            std::fill(attributes.begin(), attributes.end(), 0);
            const SQLRETURN rc = SQLDrivers(
                environment.get(), direction, description.data(), SQLSMALLINT(description.size()),
                &descriptionLength, attributes.data(), SQLSMALLINT(attributes.size()), &attributesLength);
            if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO)
                break;
            direction = SQL_FETCH_NEXT;
            // The direction has already moved to SQL_FETCH_NEXT, so skipping a driver goes on to
            // the following one instead of starting over.
            if (platform::FromNarrowText(reinterpret_cast<const char*>(description.data())) != driver)
                continue;
            for (const wxString& attribute : platform::SplitNullSeparated(
                     reinterpret_cast<const char*>(attributes.data()), attributes.size()))
                out.Add(attribute);
        }
        return true;
    }
    catch (const platform::OdbcError&)
    {
        return false;
    }
}

bool GetDriverNames(CStringArray& out)
{
    // The installer fills this with names that each end in a null, the list closing with one more.
    // The zero fill leaves the unused rest empty for the split, which gets the full size and not
    // `length`.
    std::vector<char> list(32767, 0);
    WORD length = 0;
    if (!SQLGetInstalledDrivers(list.data(), WORD(list.size()), &length))
        return false;
    for (const wxString& name : platform::SplitNullSeparated(list.data(), list.size()))
        out.Add(name);
    return true;
}

bool GetFileDSN(CStringArray& out)
{
    CString folder;
    // Having no folder, or one that is missing or cannot be opened, counts as having no file data
    // sources and not as a failure.
    if (!GetFileDSNPath(folder))
        return true;
    wxDir dir;
    if (!wxDirExists(folder) || !dir.Open(folder))
        return true;
    CStringArray found;
    wxString fileName;
    // The empty pattern returns files of any name, hidden ones included but no subfolders;
    // IsDsnFile then selects by extension regardless of case.
    for (bool more = dir.GetFirst(&fileName, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more;
         more = dir.GetNext(&fileName))
    {
        if (!IsDsnFile(fileName))
            continue;
        // FILEDSN= wants an absolute path, whatever folder the user chose.
        wxFileName file(folder, fileName);
        file.MakeAbsolute();
        found.Add(file.GetFullPath());
    }
    // readdir has no order of its own; by name keeps lists and tests stable.
    found.Sort();
    // Sorting happened in the local array, so entries the caller already had in `out` keep their
    // place in front.
    for (const wxString& path : found)
        out.Add(path);
    return true;
}

bool GetFileDSNPath(CString& path)
{
    CString chosen;
    // An empty stored value counts as no choice and falls through to the next source.
    if (platform::Profile::ReadString(FILE_DSN_SECTION, FILE_DSN_VALUE, chosen) && !chosen.empty())
    {
        path = chosen;
        return true;
    }
    std::vector<char> folder(4096, 0);
    // The default is empty, so a missing entry gives length 0 and leads on to the documents
    // folder.
    if (SQLGetPrivateProfileString("ODBC", "FileDSNPath", "", folder.data(), int(folder.size()),
                                   "odbcinst.ini") > 0 &&
        folder[0])
    {
        path = platform::FromNarrowText(folder.data());
        return true;
    }
    path = platform::DocumentsFolder();
    return !path.empty();
}

bool SetFileDSNPath(const CString& path)
{
    return platform::Profile::WriteString(FILE_DSN_SECTION, FILE_DSN_VALUE, path);
}

void GetInstallerError(CStringArray& out)
{
    // Installer error records are numbered from 1, and the installer keeps no more than eight.
    for (WORD record = 1; record <= 8; ++record)
    {
        char message[1000] = {};
        DWORD code = 0;
        WORD length = 0;
        const RETCODE rc = SQLInstallerError(record, &code, message, WORD(std::size(message)), &length);
        // SQL_SUCCESS_WITH_INFO is let through: a message longer than the buffer is listed in its
        // shortened form.
        if (rc == SQL_NO_DATA || rc == SQL_ERROR)
            break;
        out.Add(wxString::Format(L"%s (Code: %d)", platform::FromNarrowText(message), int(code)));
    }
}

bool SelectDSN(wxWindow* parent, CString& connect)
{
    // The dialog gets the text as input only; `connect` is written after OK, which is what leaves
    // it untouched on cancel.
    CSelectDSNDlg dialog(parent, connect);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    connect = dialog.GetConnectString();
    return true;
}
} // namespace VELM::ODBC

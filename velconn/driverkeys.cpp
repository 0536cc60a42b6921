/*
 * Maps a driver to the data-source keys the setup dialogs can offer for it. ForDriver looks up the
 * driver's registered attributes, reduces its library path to a bare lower-case file name and
 * picks a key table by searching that name for known fragments. The result is a plain value with
 * no link back to the driver, and IsFileKey then answers from its lists alone.
 */
#include "driverkeys.h"

#include "velconn/velmodbc.h"

#include "platform/text.h"

#include <wx/filename.h>

namespace VELM::ODBC
{
namespace
{
// From the drivers' own documentation (libsqliteodbc's README, psqlodbc's configuration options).
const wchar_t* const SQLITE_KEYS[] = {
    L"Database", L"Timeout",   L"StepAPI",    L"SyncPragma", L"NoTXN",       L"NoWCHAR",
    L"NoCreat",  L"LongNames", L"ShortNames", L"FKSupport",  L"JournalMode", L"BigInt",
    L"JDConv",   L"LoadExt",   L"TraceFile",  L"PWD",
};
const wchar_t* const POSTGRES_KEYS[] = {
    L"Servername",
    L"Port",
    L"Database",
    L"Username",
    L"Password",
    L"SSLmode",
    L"ReadOnly",
    L"UseDeclareFetch",
    L"Fetch",
    L"Protocol",
    L"ConnSettings",
    L"Pqopt",
    L"ShowSystemTables",
    L"ShowOidColumn",
    L"FakeOidIndex",
    L"RowVersioning",
    L"UpdatableCursors",
    L"UseServerSidePrepare",
    L"LowerCaseIdentifier",
    L"TextAsLongVarchar",
    L"UnknownsAsLongVarchar",
    L"BoolsAsChar",
    L"MaxVarcharSize",
    L"MaxLongVarcharSize",
    L"UnknownSizes",
    L"ByteaAsLongVarBinary",
    L"LFConversion",
    L"BI",
    L"Parse",
    L"ExtraSysTablePrefixes",
    L"KeepaliveTime",
    L"KeepaliveInterval",
    L"NumericAS",
    L"OptionalErrors",
    L"BatchSize",
    L"IgnoreTimeout",
    L"Socket",
    L"Debug",
    L"CommLog",
};

// Returns the library's file name without folder and last extension, in lower case so that the
// searches in ForDriver can ignore case. "Driver = /usr/lib/psqlODBCW.so" gives "psqlodbcw".
// Without a "Driver" entry the result is empty and matches no known library.
wxString DriverLibrary(const wxString& driver)
{
    CStringArray attributes;
    GetDriverInfo(driver, attributes);
    for (const wxString& attribute : attributes)
    {
        const wxString key = attribute.BeforeFirst(L'=').Strip(wxString::both);
        if (platform::EqualsNoCase(key, L"Driver"))
            return wxFileName(attribute.AfterFirst(L'=').Strip(wxString::both)).GetName().Lower();
    }
    return {};
}
} // namespace

bool CDriverKeys::IsFileKey(const wxString& key) const
{
    // Key names are compared without regard to case, so a typed "database" is found as "Database".
    for (const wxString& fileKey : fileKeys)
    {
        if (platform::EqualsNoCase(fileKey, key))
            return true;
    }
    return false;
}

CDriverKeys CDriverKeys::ForDriver(const wxString& driver)
{
    CDriverKeys known;
    const wxString library = DriverLibrary(driver);
    if (library.Contains(L"sqlite"))
    {
        known.keys.assign(std::begin(SQLITE_KEYS), std::end(SQLITE_KEYS));
        known.fileKeys = {L"Database"};
        // Without it the driver fetches the whole result into memory before the first row.
        known.newSourceDefaults = {{L"StepAPI", L"1"}};
    }
    else if (library.Contains(L"psqlodbc") || library.Contains(L"odbcpsql"))
    {
        // No file keys are set here: "Database" is a file for SQLite but a name on the server for
        // PostgreSQL, so the same key must be judged per driver.
        known.keys.assign(std::begin(POSTGRES_KEYS), std::end(POSTGRES_KEYS));
        // A cursor fetched in blocks; without it the driver holds the whole result in memory.
        known.newSourceDefaults = {{L"UseDeclareFetch", L"1"}, {L"Fetch", L"10000"}};
    }
    // For any other library all three lists are still empty.
    return known;
}

bool IsPasswordKey(const wxString& key)
{
    // Both spellings are needed, since the SQLite table uses "PWD" and the PostgreSQL table
    // "Password".
    return platform::EqualsNoCase(key, L"Password") || platform::EqualsNoCase(key, L"PWD");
}
} // namespace VELM::ODBC

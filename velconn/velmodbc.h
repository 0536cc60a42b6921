#pragma once
// Free functions over the ODBC driver manager and installer: the machine's data sources and
// drivers, the folder of file data sources, the data-source picker, and diagnostics as texts.
// They keep no state between calls. UI thread only (the picker is a dialog; the rest share the
// per-user profile). Output arrays are appended to unless a function says otherwise.

#include "velconn/vdsn.h"

#include "platform/odbc.h"

#include <vector>

class wxWindow;

namespace VELM::ODBC
{
using CSQLDiagRec = platform::OdbcDiagnostic;

// The diagnostic records of the handle with a non-empty message, read from record 1 until the
// first call that does not succeed; a null handle gives none.
void Error(SQLSMALLINT handleType, SQLHANDLE handle, std::vector<CSQLDiagRec>& out);
// The messages of the same records, in record order.
void Error(SQLSMALLINT handleType, SQLHANDLE handle, CStringArray& out);

// User data sources, then system data sources (both in the driver manager's order and, with a
// driver filter, only those whose driver description equals it exactly), then every file data
// source of the file-data-source folder. Always true.
bool GetDataSources(std::vector<CVDSN>& out, const wxString& driverFilter = {});
// The driver description of a user or system data source (any other type searches both), the
// name compared ignoring case. False with `driver` unchanged when the driver manager listed
// nothing; false with `driver` empty when no entry matched.
bool GetDriverByDataSource(const CVDSN& dsn, CString& driver);
// The "key=value" attribute texts of every installed driver whose description equals `driver`
// exactly. True when the driver manager could be asked.
bool GetDriverInfo(const wxString& driver, CStringArray& out);
// The installed drivers' descriptions in the installer's order; true when the installer answered.
bool GetDriverNames(CStringArray& out);
// Full paths of the ".dsn" files (extension in any case) in the file-data-source folder, sorted by
// name. Always true.
bool GetFileDSN(CStringArray& out);
// The file-data-source folder, first found wins: the user's choice in the profile (see
// SetFileDSNPath), odbcinst.ini's [ODBC] FileDSNPath, the documents folder.
bool GetFileDSNPath(CString& path);
// Stores the user's choice in the profile; false when it was not written ("noregistry").
bool SetFileDSNPath(const CString& path);
// Up to eight pending installer errors as "message (Code: n)".
void GetInstallerError(CStringArray& out);

// Shows the data-source picker (user, system and file data sources, installed drivers), preselecting
// the entry that `connect` names. On OK `connect` becomes the chosen entry's "DSN=…", "FILEDSN=<path>"
// or "DRIVER=…" followed by the other attributes `connect` held, and the result is true; on cancel
// `connect` is unchanged and the result false. No connection is opened.
bool SelectDSN(wxWindow* parent, CString& connect);

// False for SQL_ERROR and SQL_INVALID_HANDLE; every other return counts as succeeded.
inline bool ODBC_SUCCEEDED(int rc)
{
    return rc != SQL_ERROR && rc != SQL_INVALID_HANDLE;
}
} // namespace VELM::ODBC

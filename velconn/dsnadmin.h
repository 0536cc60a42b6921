#pragma once
// Data-source administration: wx dialogs of ours standing where the ODBC installer's and the
// drivers' setup dialogs stood (unixODBC has neither). Each keeps the contract of the installer
// call it replaces: true on success; false with the reasons queued for GetInstallerError (installer
// error codes, German texts), or with nothing queued when the person cancelled. UI thread only.

#include <wx/string.h>

#include <odbcinst.h>

class wxWindow;

namespace VELM::ODBC
{
// In place of SQLConfigDataSource. request: ODBC_ADD_DSN, ODBC_ADD_SYS_DSN (the setup dialog for
// `driver`, prefilled from the attributes), ODBC_CONFIG_DSN, ODBC_CONFIG_SYS_DSN (the setup dialog
// for the source named by "DSN="), ODBC_REMOVE_DSN, ODBC_REMOVE_SYS_DSN (no dialog). attributes:
// "KEY=value" entries separated by null characters, as the installer takes them ("DSN=name" alone
// needs no separator). A system request first makes sure the system odbc.ini can be written, and
// says so in a message box when it cannot. When the person cancels after a refusal was shown, that
// refusal is queued.
bool ConfigDataSource(wxWindow* parent, WORD request, const wxString& driver, const wxString& attributes);

// In place of the driver manager's "SAVEFILE=" prompt: asks for a file name and the attributes and
// writes the ".dsn" file into the file-data-source folder. Nothing connects.
bool CreateFileDSN(wxWindow* parent, const wxString& driver);
// Edits the attributes of an existing ".dsn" file and writes it again.
bool ConfigFileDSN(wxWindow* parent, const wxString& path);

// In place of SQLCreateDataSource: asks for the kind of source and the driver (preselected when
// given), then shows the setup dialog for it. True when a source was created.
bool CreateDataSource(wxWindow* parent, const wxString& driver = {});

// In place of SQLManageDataSources: the administrator with the user, system and file data sources
// and the installed drivers. True once it was shown and closed.
bool ManageDataSources(wxWindow* parent);
} // namespace VELM::ODBC

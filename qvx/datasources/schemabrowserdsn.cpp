// The schema browser's data-source administration: new user, system and file data sources for a
// driver item, deleting and configuring a data-source item. The dialogs are velconn's
// (dsnadmin.h), which answer as the ODBC installer would.

#include "schemabrowserbar.h"

#include "schemabrowsermenus.h"
#include "vconnections.h"

#include "shell/appservices.h"
#include "shell/qorvexapp.h"

#include "velconn/dsnadmin.h"
#include "velconn/velmodbc.h"
#include "velkit/core/vreport.h"
#include "velkit/ui/vtreectrl.h"

#include "platform/launcher.h"
#include "platform/messagebox.h"
#include "platform/windowids.h"

#include <wx/arrstr.h>
#include <wx/event.h>
#include <wx/filename.h>

#include <unistd.h>

using namespace SchemaBrowserCommand;

namespace
{
// The installer's pending errors joined with ";", empty when there are none (a cancel).
wxString JoinedInstallerErrors()
{
    CStringArray errors;
    VELM::ODBC::GetInstallerError(errors);
    return wxJoin(errors, L';', L'\0');
}

// One installer request: the data-source list is read again when it was carried out, else its
// errors are reported as one.
void ConfigureDataSource(wxWindow* parent, WORD request, const wxString& driver, const wxString& attributes)
{
    if (VELM::ODBC::ConfigDataSource(parent, request, driver, attributes))
        theDSNManager.Refresh();
    else
        ReportError(JoinedInstallerErrors());
}

// The ".dsn" file of a file data source: a bare name lies in the file-data-source folder.
wxString FileDSNPath(const CVDSN& dsn)
{
    if (!wxFileName(dsn.GetDSN()).GetPath().empty())
        return dsn.GetDSN();
    CString folder;
    VELM::ODBC::GetFileDSNPath(folder);
    return wxFileName(folder, dsn.GetDSN()).GetFullPath();
}

// A connected data source is disconnected first, asking the person; false when it stays connected.
bool DisconnectFirst(const CVDSN& dsn)
{
    CVConnections* connections = AppServices::GetConnections();
    if (!connections || !connections->IsConnected(dsn))
        return true;
    CQorvexApp* app = CQorvexApp::Get();
    return app && app->Disconnect(dsn, true);
}

// The driver of a user or system data source, or empty.
CString DriverOf(const CVDSN& dsn)
{
    CString driver;
    return VELM::ODBC::GetDriverByDataSource(dsn, driver) ? driver : CString();
}

void ReportDSNError(const CVDSN& dsn, const wxString& text)
{
    CVReport report(REPORT_ERROR);
    report.m_strSource = dsn.GetAsString();
    report.m_strText = text;
    SendReport(report);
}
} // namespace

void CSchemaBrowserBar::BindDSNCommands()
{
    for (int command : {ID_NEW_USER_DSN, ID_NEW_SYSTEM_DSN, ID_NEW_FILE_DSN})
        BindPaneCommand(command, [this, command] { OnNewDSN(command); });
    BindPaneCommand(ID_DELETE_DSN, [this] { OnDeleteDSN(); });
    BindPaneCommand(ID_EDIT_DSN, [this] { OnEditDSN(); });
}

void CSchemaBrowserBar::OnNewDSN(int commandId)
{
    const wxTreeItemId item = SelectedItem();
    if (!item.IsOk())
        return;
    const wxString driver = m_pTree->GetItemText(item);
    if (commandId != ID_NEW_FILE_DSN)
    {
        ConfigureDataSource(this, commandId == ID_NEW_USER_DSN ? ODBC_ADD_DSN : ODBC_ADD_SYS_DSN, driver,
                            wxString());
        return;
    }
    // The file lands in the file-data-source folder; the list shows it after the next refresh.
    if (VELM::ODBC::CreateFileDSN(this, driver))
        return;
    CStringArray errors;
    VELM::ODBC::GetInstallerError(errors);
    for (const CString& error : errors)
    {
        CVReport report(REPORT_ERROR);
        report.m_strText = error;
        report.m_strContext = driver;
        SendReport(report);
    }
}

void CSchemaBrowserBar::OnDeleteDSN()
{
    const CVDSN dsn = GetItemDSN(SelectedItem());
    if (!dsn.IsValid())
        return;
    if (!DisconnectFirst(dsn))
    {
        ReportDSNError(dsn, wxString::Format(L"Die Datei-DSN '%s' kann nicht gelöscht werden, da noch eine "
                                             L"Verbindung zur Datenquelle besteht.",
                                             dsn.GetDSN()));
        return;
    }
    if (dsn.IsFileDSN() || dsn.IsMyFileDSN())
    {
        // Not wxRemoveFile: its log message would come as a second box beside the report.
        if (::unlink(FileDSNPath(dsn).fn_str()) != 0)
        {
            ReportDSNError(
                dsn, wxString::Format(L"Die Datei-DSN '%s' konnte nicht gelöscht werden.", dsn.GetDSN()));
            return;
        }
        theDSNManager.RemoveDSN(dsn);
        return;
    }
    const CString driver = DriverOf(dsn);
    if (driver.empty())
    {
        ReportDSNError(dsn,
                       wxString::Format(L"Der Treiber zur Datenquelle '%s' konnte nicht ermittelt werden.",
                                        dsn.GetDSN()));
        return;
    }
    const wxString question =
        wxString::Format(L"Möchten Sie die %s-DSN '%s' (Treiber: %s) wirklich löschen?",
                         dsn.IsUserDSN() ? L"Benutzer" : L"System", dsn.GetDSN(), driver);
    if (platform::ShowMessageBox(question, wxYES_NO | wxICON_QUESTION) != platform::IDYES)
        return;
    ConfigureDataSource(this, dsn.IsUserDSN() ? ODBC_REMOVE_DSN : ODBC_REMOVE_SYS_DSN, driver,
                        L"DSN=" + dsn.GetDSN());
}

void CSchemaBrowserBar::OnEditDSN()
{
    const CVDSN dsn = GetItemDSN(SelectedItem());
    if (!dsn.IsValid())
        return;
    if (!DisconnectFirst(dsn))
        return;
    if (dsn.IsFileDSN())
    {
        // The desktop's application for the file's type (a text file), never $EDITOR: that is
        // usually a terminal program.
        const wxString path = FileDSNPath(dsn);
        if (!platform::GetLauncher().OpenDocument(path))
            ReportError(wxString::Format(L"Die Datei '%s' konnte nicht geöffnet werden.", path));
        return;
    }
    if (const CString driver = DriverOf(dsn); !driver.empty())
        ConfigureDataSource(this, dsn.IsUserDSN() ? ODBC_CONFIG_DSN : ODBC_CONFIG_SYS_DSN, driver,
                            L"DSN=" + dsn.GetDSN());
}

/*
 * Binds the data-source commands to the main frame and carries them out through the application,
 * its connections and the data-source manager. The constructor registers each handler, with an
 * update rule where the command is not always available. The handlers work on the application's
 * active data source, asking for it anew at each call, so nothing is cached here. Those that
 * change the set of data sources end by refreshing theDSNManager, whose counts the status bar
 * shows.
 */
#include "odbccommands.h"

#include "dsnmanager.h"
#include "maincommands.h"
#include "mainframe.h"
#include "qorvexapp.h"

#include "datasources/logindlg.h"
#include "datasources/sqlgetinfodlg.h"
#include "datasources/sqlinfodlg.h"

#include "velconn/dsnadmin.h"
#include "velconn/velmodbc.h"
#include "velkit/core/vpathname.h"

#include "platform/messagebox.h"
#include "platform/windowids.h"

using namespace MainCommand;

namespace
{
// The active data source when it is connected, else an invalid one.
CVDSN ConnectedActiveDSN()
{
    // Without an application object the result is an invalid source, which disables the commands
    // that depend on it.
    CQorvexApp* app = CQorvexApp::Get();
    if (!app)
        return CVDSN();
    const CVDSN dsn = app->GetActiveDSN();
    return dsn.IsValid() && app->m_Connections.IsConnected(dsn) ? dsn : CVDSN();
}

bool IsBatchMode()
{
    const CQorvexApp* app = CQorvexApp::Get();
    return app && app->IsBatchMode();
}
} // namespace

// The handlers capture this object, so it must exist for as long as the frame can dispatch these
// commands.
CODBCCommands::CODBCCommands(CMainFrame& frame) : m_Frame(frame)
{
    m_Frame.BindCommand(
        ID_CONNECT, [this] { Connect(); }, [](wxUpdateUIEvent& event) { event.Enable(!IsBatchMode()); });
    m_Frame.BindCommand(
        ID_DISCONNECT, [this] { Disconnect(); },
        [](wxUpdateUIEvent& event) { event.Enable(ConnectedActiveDSN().IsValid() && !IsBatchMode()); });
    m_Frame.BindCommand(ID_ODBC_ADMINISTRATOR, [this] { ManageDataSources(); });
    m_Frame.BindCommand(ID_INDICATOR_DSN, [this] { ManageDataSources(); });
    m_Frame.BindCommand(ID_NEW_DSN, [this] { CreateDataSource(); });
    m_Frame.BindCommand(ID_FILE_DSN_FOLDER, [this] { ChooseFileDSNFolder(); });
    m_Frame.BindCommand(ID_REFRESH, [this] { Refresh(); });
    // Shared by the two information dialogs, which need an open connection to have something to
    // ask.
    const auto whileConnected = [](wxUpdateUIEvent& event) { event.Enable(ConnectedActiveDSN().IsValid()); };
    m_Frame.BindCommand(
        ID_DATA_TYPES,
        [this]
        {
            CSQLInfoDlg dialog(&m_Frame);
            dialog.DoModal();
        },
        whileConnected);
    m_Frame.BindCommand(
        ID_GET_INFO,
        [this]
        {
            CSQLGetInfoDlg dialog(&m_Frame);
            dialog.DoModal();
        },
        whileConnected);
    m_Frame.BindCommand(ID_NOT_AVAILABLE,
                        []
                        {
                            platform::ShowMessageBox(
                                L"Diese Funktion ist in der vorliegenden Version nicht verfügbar.",
                                wxOK | wxICON_INFORMATION);
                        });
    // Bound to an empty handler, so the command is accepted and does nothing.
    m_Frame.BindCommand(ID_NOTHING, [] {});
}

void CODBCCommands::Connect()
{
    CQorvexApp* app = CQorvexApp::Get();
    if (!app)
        return;
    const CVDSN dsn = app->GetActiveDSN();
    // Null when no parameters are saved for the source; the dialog then starts from the data
    // source alone.
    const CVConnectionInfo* saved = app->m_Connections.FindConnectionInfo(dsn);
    std::unique_ptr<CLoginDlg> dialog =
        saved ? std::make_unique<CLoginDlg>(*saved, &m_Frame) : std::make_unique<CLoginDlg>(dsn, &m_Frame);
    if (dialog->DoModal() != platform::IDOK)
        return;
    // A reference into the dialog, which therefore has to live until the end of this method.
    const CVConnectionInfo& typed = dialog->m_ConnectionInfo;
    // The user may have picked another source in the dialog, so the typed one is checked, not the
    // active one. If it is connected already, its saved parameters stay untouched.
    if (app->m_Connections.IsConnected(typed.m_DSN))
        return;
    // The open uses what was typed.
    app->m_Connections.SetConnectionInfo(typed);
    app->Connect(typed, true);
}

void CODBCCommands::Disconnect()
{
    if (CQorvexApp* app = CQorvexApp::Get())
        app->Disconnect(app->GetActiveDSN(), true);
}

void CODBCCommands::ManageDataSources()
{
    // The list is read again only when the call reports success; CreateDataSource below works the
    // same way.
    if (VELM::ODBC::ManageDataSources(&m_Frame))
        theDSNManager.Refresh();
}

void CODBCCommands::CreateDataSource()
{
    if (VELM::ODBC::CreateDataSource(&m_Frame))
        theDSNManager.Refresh();
}

void CODBCCommands::ChooseFileDSNFolder()
{
    CString start;
    // The current folder is where the selection starts.
    VELM::ODBC::GetFileDSNPath(start);
    CVPathName folder(start);
    if (!folder.SelectPath(&m_Frame, L"Wählen Sie den Speicherort für Datei-DSN aus:"))
        return;
    // Cancelling above or failing here leaves early, so the message and the refresh follow only a
    // folder that was really set.
    if (!VELM::ODBC::SetFileDSNPath(folder.GetPath()))
        return;
    ReportMessage(wxString::Format(L"Der Pfad für Datei-DSN wurde auf '%s' festgelegt.", folder.GetPath()));
    theDSNManager.Refresh();
}

void CODBCCommands::Refresh()
{
    CQorvexApp* app = CQorvexApp::Get();
    if (!app)
        return;
    const CVDSN dsn = app->GetActiveDSN();
    // The schema is read again only for an open database, but the views are updated in either
    // case.
    if (CVDatabase* database = app->m_Connections.FindDatabase(dsn); database && database->IsOpen())
        database->RefreshSchema();
    app->UpdateAllViews(nullptr, 0, nullptr);
}

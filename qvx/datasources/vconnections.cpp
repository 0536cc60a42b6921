/*
 * Opens and closes ODBC connections and keeps the login data behind them, in two maps that share
 * one key, the upper-cased display text of the data source. Connect goes from the map lookup
 * through an optional login dialog to a modal progress dialog whose process opens the database,
 * and registers a new database only once it is open. Saved infos are loaded from the configuration
 * file, supply the login values, receive the DBMS facts after a connect and are written back as a
 * whole section.
 */
#include "vconnections.h"

#include "databaseprocess.h"
#include "logindlg.h"
#include "processdlg.h"

#include "shell/appservices.h"
#include "shell/optionsmanager.h"

#include "velkit/core/qvxconfig.h"
#include "velkit/xml/xmlnodes.h"

#include "platform/windowids.h"

#include <wx/app.h>

CVConnections::CVConnections() = default;

CVConnections::~CVConnections()
{
    // Disconnect erases the entry it finds, so each round shrinks the map. The erase here covers a
    // database whose data source no longer leads to its key; without it the loop would not end.
    // The data source is copied because Disconnect destroys the database that holds it.
    while (!m_Databases.empty())
    {
        CVDSN dsn = m_Databases.begin()->second->GetDSN();
        if (!Disconnect(dsn))
            m_Databases.erase(m_Databases.begin());
    }
}

namespace
{
constexpr const wchar_t* CONNECT_HEADER = L"Verbindungsaufbau...";
constexpr const wchar_t* CONNECT_TEXT = L"Stelle Verbindung mit Datenquelle '%s' her. Bitte warten.";
constexpr const wchar_t* CONNECT_DONE = L"Verbindung erfolgreich hergestellt.";
constexpr const wchar_t* PROGRESS_FAILED = L"Der Fortschrittsdialog konnte nicht geöffnet werden.";

wxWindow* MainWindow()
{
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}
} // namespace

bool CVConnections::Connect(CVDSN& dsn, bool noLoginDialog)
{
    m_Report.m_strSource = dsn.GetAsString();
    const COptionsLogInOut& options = AppServices::GetOptions().LogInOut;
    const CString key = KeyOf(dsn);
    // Owns a new database until it is registered: a cancelled login, a failed open or an exception
    // destroys it and leaves the map as it was.
    std::unique_ptr<CVDatabase> created;
    CVDatabase* database = nullptr;
    try
    {
        if (const auto found = m_Databases.find(key); found != m_Databases.end())
        {
            // An open connection is left alone and gives false without a report; a registered but
            // closed one is opened again in place.
            if (found->second->IsOpen())
                return false;
            database = found->second.get();
        }
        else
        {
            created = std::make_unique<CVDatabase>(dsn);
            created->m_dwLoginTimeout = options.LoginTimeout;
            database = created.get();
        }

        // The dialog and the connect work on this local info, so the saved one changes only
        // through SetConnectionInfo. Copy replaces m_DSN too, but the shared key means the display
        // texts differ at most in ASCII letter case.
        CVConnectionInfo info(dsn);
        if (const CVConnectionInfo* saved = FindConnectionInfo(dsn))
            info.Copy(*saved);
        // Linux has no driver prompt: the login dialog stands in for it, its values for this connect
        // only; with "OpenDB" 0 they are kept. The data source is fixed here ("..." is off).
        if (!noLoginDialog && options.OpenDB != 2)
        {
            CLoginDlg login(info, MainWindow());
            login.EnableBrowse(false);
            if (login.DoModal() != platform::IDOK)
                return false;
            info.Copy(login.m_ConnectionInfo);
            // Done before the connect, so the entered values are kept even if it then fails.
            if (options.OpenDB == 0)
                SetConnectionInfo(info);
        }
        DWORD openOptions = CVDatabase::noOdbcDialog;
        if (info.m_bCursorLib)
            openOptions |= CVDatabase::useCursorLib;

        // The process gets a bare pointer; ownership stays with "created" or the map while the
        // dialog runs.
        CProcessDlg progress(std::make_unique<CVDatabaseProcess>(database, info, openOptions), MainWindow(),
                             options.LoginTimeout);
        progress.m_strHeader = CONNECT_HEADER;
        progress.m_strText = FormatString(CONNECT_TEXT, dsn.GetDSN());
        const int result = progress.DoModal();
        // A message counts as a failure even with IDOK. A result other than IDOK without a message
        // is reported as a progress dialog that could not be opened.
        if (result != platform::IDOK || !progress.GetMessage().empty())
        {
            m_Report.SetError(progress.GetMessage().empty() ? CString(PROGRESS_FAILED)
                                                            : progress.GetMessage());
            SendReport(true);
            return false;
        }
        if (!database->IsOpen())
            return false; // a login that came to nothing, without an error of its own
        if (created)
            m_Databases[key] = std::move(created);
        // Must follow the registration, since it looks the database up in the map. Without a saved
        // info it does nothing.
        UpdateConnectionInfo(dsn);
        m_Report.SetInfo(CONNECT_DONE);
        SendReport(true);
        return true;
    }
    catch (const platform::OdbcError& error)
    {
        m_Report.SetError(error.Text());
        SendReport(true);
        return false;
    }
}

bool CVConnections::Disconnect(CVDSN& dsn)
{
    const auto found = m_Databases.find(KeyOf(dsn));
    if (found == m_Databases.end())
        return false;
    m_Report.m_strSource = dsn.GetAsString();
    try
    {
        found->second->Close();
        m_Report.SetInfo(L"Verbindung erfolgreich beendet.");
    }
    catch (const platform::OdbcError& error)
    {
        m_Report.SetError(error.Text());
    }
    SendReport(true);
    // Runs after a failed close as well: the error is reported, yet the database is deleted and
    // the result is true.
    m_Databases.erase(found);
    return true;
}

CVDatabase* CVConnections::FindDatabase(const CVDSN& dsn) const
{
    if (!dsn.IsValid())
        return nullptr;
    const auto found = m_Databases.find(KeyOf(dsn));
    return found == m_Databases.end() ? nullptr : found->second.get();
}

bool CVConnections::IsConnected(const CVDSN& dsn) const
{
    // Registration is the test here, not IsOpen; an invalid data source is not sorted out first as
    // in FindDatabase.
    return m_Databases.count(KeyOf(dsn)) != 0;
}

CVConnectionInfo* CVConnections::FindConnectionInfo(const CVDSN& dsn) const
{
    const auto found = m_ConnectionInfos.find(KeyOf(dsn));
    return found == m_ConnectionInfos.end() ? nullptr : found->second.get();
}

void CVConnections::SetConnectionInfo(const CVConnectionInfo& info)
{
    if (!info.m_DSN.IsValid())
        return;
    // Indexing creates an empty entry for a new key. An existing object is overwritten in place,
    // so pointers from FindConnectionInfo stay valid.
    std::unique_ptr<CVConnectionInfo>& saved = m_ConnectionInfos[KeyOf(info.m_DSN)];
    if (saved)
        saved->Copy(info);
    else
        saved = std::make_unique<CVConnectionInfo>(info);
}

void CVConnections::UpdateConnectionInfo(const CVDSN& dsn)
{
    CVDatabase* database = FindDatabase(dsn);
    CVConnectionInfo* info = FindConnectionInfo(dsn);
    if (database && info)
        database->WriteInfo(info->m_Info);
}

CString CVConnections::MakeKey(const wxString& displayText)
{
    // "Orders" and "ORDERS" share a key, while "ä" and "Ä" stay different.
    return platform::AsciiUpper(displayText);
}

void CVConnections::LoadConnectionInfos(const wchar_t* configPath)
{
    CQvxConfig config(configPath, true);
    if (!config.Open())
        return;
    if (std::unique_ptr<Domkit::CXmlNode> section = config.GetNode(L"connections", false))
    {
        const std::unique_ptr<Domkit::CXmlNodes> children = section->GetChildren();
        for (int i = 0; children && i < children->GetCount(); ++i)
        {
            auto info = std::make_unique<CVConnectionInfo>();
            // Replaces the whole object, so an earlier pointer to that info is dead afterwards;
            // infos the file does not name stay. std::move is only a cast, so KeyOf still reads
            // the info before the assignment empties it.
            if (info->ReadXml(children->GetItem(i)))
                m_ConnectionInfos[KeyOf(info->m_DSN)] = std::move(info);
        }
    }
    config.Close();
}

void CVConnections::SaveConnectionInfos(const wchar_t* configPath)
{
    CQvxConfig config(configPath, false);
    if (!config.Open())
        return;
    std::unique_ptr<Domkit::CXmlNode> section = config.GetNode(L"connections", true);
    if (!section || section->IsNull())
        return;
    // The section is rebuilt from the map, so a data source no longer in the map disappears from
    // the file.
    section->RemoveChildren();
    // The element name must be "dsn", because WriteXml turns down any other.
    for (const auto& [key, info] : m_ConnectionInfos)
        info->WriteXml(section->NewChild(L"dsn"));
    config.SetModified(true);
    config.Close();
}

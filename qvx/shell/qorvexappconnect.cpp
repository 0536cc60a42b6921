// Connect, disconnect and the active data source: every connection the person or a script opens or
// closes goes through these operations of the application, which tell the observers and keep the
// data-source macros and the list of known database products current.

#include "qorvexapp.h"

#include "dsnmanager.h"
#include "reporting.h"

#include "velkit/core/csvstring.h"
#include "velkit/core/vmakros.h"

#include "platform/messagebox.h"
#include "platform/windowids.h"

namespace
{
constexpr const wchar_t* ALREADY_CONNECTED = L"Es besteht bereits eine Verbindung zur Datenquelle '%s'.";
constexpr const wchar_t* NO_DATA_SOURCE =
    L"Die Verbindungszeichenfolge nennt keine Datenquelle (DSN oder FILEDSN).";
constexpr const wchar_t* PRODUCTS_PATH = L"systems;dbms";
constexpr const wchar_t* PRODUCTS_ATTRIBUTE = L"products";
constexpr const wchar_t* DEFAULT_DBMS_PRODUCTS = L"Oracle;ACCESS;EXCEL;Microsoft SQL Server";

// The DBMS macros from the open database, or all three empty without one.
void SetDbmsMakros(const CVDatabase* database)
{
    KT::MAKROS::SetMakroText(L"$(.DBMS)", database ? database->m_strDBMS : CString());
    KT::MAKROS::SetMakroText(L"$(.DBMS_VERSION)", database ? database->m_strDBMSVersion : CString());
    KT::MAKROS::SetMakroText(L"$(.ODBC_VERSION)", database ? database->m_strODBCVersion : CString());
}

} // namespace

bool CQorvexApp::Connect(const CVConnectionInfo& info, bool noLoginDialog)
{
    CVDSN dsn = info.m_DSN;
    if (!dsn.IsValid() || m_Connections.IsConnected(dsn))
    {
        ReportInfo(FormatString(ALREADY_CONNECTED, dsn.GetAsString()));
        return false;
    }
    return OpenAndAnnounce(dsn, noLoginDialog, true);
}

bool CQorvexApp::ConnectDSN(const CVDSN& dsn, bool noLoginDialog)
{
    return Connect(CVConnectionInfo(dsn), noLoginDialog);
}

bool CQorvexApp::ConnectString(const wchar_t* connectionText, bool noLoginDialog)
{
    // The text may hold a password: it is never repeated in a report.
    CVDSN dsn = CVDSN::FromConnectString(connectionText ? connectionText : L"");
    if (!dsn.IsValid())
    {
        ReportError(NO_DATA_SOURCE);
        return false;
    }
    if (m_Connections.IsConnected(dsn))
    {
        ReportInfo(FormatString(ALREADY_CONNECTED, dsn.GetDSN()));
        return false;
    }
    return OpenAndAnnounce(dsn, noLoginDialog, false);
}

bool CQorvexApp::OpenAndAnnounce(CVDSN& dsn, bool noLoginDialog, bool keepConnection)
{
    if (!m_Connections.Connect(dsn, noLoginDialog))
        return false;
    // Still unconnected after a connect that did not fail (a login that came to nothing): the
    // property pane's hint for that source joins with the main frame's panes.
    if (!m_Connections.IsConnected(dsn))
        return true;
    theDSNManager.NotifyDSNConnected(&dsn);
    if (const CVDatabase* database = m_Connections.FindDatabase(dsn))
    {
        if (keepConnection)
            SetDbmsMakros(database);
        AddDbmsProduct(database->m_strDBMS);
    }
    if (keepConnection)
        m_Connections.SaveConnectionInfos();
    return true;
}

bool CQorvexApp::Disconnect(const CVDSN& dsn, bool ask)
{
    CVDSN target = dsn.GetDSN().empty() ? GetActiveDSN() : dsn;
    if (!m_Connections.IsConnected(target))
        return false;
    if (ask && !m_bScriptExit && m_Options.LogInOut.QuitConnections != 1)
    {
        const CString question =
            FormatString(L"Möchten Sie die Verbindung zur Datenquelle '%s' nun trennen?", target.GetDSN());
        if (platform::ShowMessageBox(question, wxYES_NO | wxICON_QUESTION) != platform::IDYES)
            return false;
    }
    if (!m_Connections.Disconnect(target))
        return false;
    theDSNManager.NotifyDSNDisconnected(&target);
    return true;
}

CVDSN CQorvexApp::GetActiveDSN() const
{
    CString text;
    CVDSN dsn;
    if (!KT::MAKROS::GetMakroValue(L".ActiveDSN", text) || text.empty() || !dsn.Create(text))
        return CVDSN();
    return dsn;
}

bool CQorvexApp::SetActiveDSN(const CVDSN& dsn)
{
    SetStatusPane4Text(dsn.GetDSN());
    SetDbmsMakros(m_Connections.FindDatabase(dsn));
    return KT::MAKROS::SetMakroText(L".ActiveDSN", dsn.GetAsString());
}

void CQorvexApp::AddDbmsProduct(const CString& dbmsName)
{
    if (dbmsName.empty())
        return;
    CCSVString products(GetXmlProfileString(PRODUCTS_PATH, PRODUCTS_ATTRIBUTE, DEFAULT_DBMS_PRODUCTS), L';');
    if (products.Find(dbmsName, false) >= 0)
        return;
    products.Append(dbmsName);
    WriteXmlProfileString(PRODUCTS_PATH, PRODUCTS_ATTRIBUTE, products.GetInputStr());
}

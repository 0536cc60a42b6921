/*
 * Fills a registry of titled sections with name-value items when a hint is constructed; the reader
 * then just fetches the finished list. Each section must be opened before its items are appended.
 * Items added through AddItem have their value masked for passwords first.
 */
#include "hint.h"

#include "passwordmask.h"

#include "shell/appservices.h"

#include "datasources/vconnections.h"

#include "velconn/velmodbc.h"
#include "velkit/core/qvxconfig.h"

wxIMPLEMENT_DYNAMIC_CLASS(CHint, wxObject);

void CHint::AddItem(const wxString& name, const wxString& value)
{
    m_Registry.Append(name + L"=" + MaskPasswords(value), L'=');
}

CHintRoot::CHintRoot(const wchar_t* text, bool withConfiguration)
{
    m_Registry.AddNewSection(L"Allgemeines");
    AddItem(L"Bezeichnung", text ? text : L"");
    if (!withConfiguration)
        return;
    // A configuration that does not open ends the hint after the first section, with no error
    // shown.
    CQvxConfig config(nullptr, false);
    if (!config.Open())
        return;
    m_Registry.AddNewSection(L"Details zur Konfiguration (qvx.config)");
    AddItem(L"Erstellt von", config.GetCreatedBy());
    AddItem(L"Erstellt am", config.GetCreated());
    AddItem(L"Zuletzt geändert von", config.GetModifiedBy());
    AddItem(L"Zuletzt geändert am", config.GetModified());
    config.Close();
}

CHintDSN::CHintDSN(const CVDSN& dsn) : m_DSN(dsn)
{
    const CVConnections* connections = AppServices::GetConnections();
    const bool connected = connections && connections->IsConnected(dsn);
    m_Registry.AddNewSection(L"Verbindung");
    AddItem(L"DSN", dsn.GetDSN());
    AddItem(L"Type", dsn.GetTypeName());
    AddItem(L"Status", connected ? L"verbunden" : L"nicht verbunden");
    if (connected)
    {
        // Schema and catalog are left out when no database object is found for the connection.
        if (const CVDatabase* database = connections->FindDatabase(dsn))
        {
            AddItem(L"Schema", database->GetSchemaName());
            AddItem(L"Catalog", database->GetCatalog());
        }
    }
    m_Registry.AddNewSection(L"DBMS Product Information");
    // Asked for without regard to the connection state. When there are facts they replace the
    // driver lookup below, which adds no item if it fails.
    const CVConnectionInfo* info = connections ? connections->FindConnectionInfo(dsn) : nullptr;
    if (info && !info->m_Info.IsEmpty())
    {
        m_Registry.Append(info->m_Info);
        return;
    }
    CString driver;
    if (VELM::ODBC::GetDriverByDataSource(dsn, driver))
        AddItem(L"ODBC Treiber", driver);
}

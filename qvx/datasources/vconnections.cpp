#include "vconnections.h"

#include "velkit/core/qvxconfig.h"
#include "velkit/xml/xmlnodes.h"

CVConnections::CVConnections() = default;

CVConnections::~CVConnections()
{
    while (!m_Databases.empty())
    {
        CVDSN dsn = m_Databases.begin()->second->GetDSN();
        if (!Disconnect(dsn))
            m_Databases.erase(m_Databases.begin());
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
    section->RemoveChildren();
    for (const auto& [key, info] : m_ConnectionInfos)
        info->WriteXml(section->NewChild(L"dsn"));
    config.SetModified(true);
    config.Close();
}

/*
 * Holds the stored queries in a map from name to CQuery, each with one default text and its
 * variants by DBMS, and copies them from and to one section of the configuration file. Load
 * empties the map and refills it through Set, which joins elements of one name into one query.
 * Set, Remove and Find work on the map alone, so a change reaches the file with the next Save. A
 * query emptied by Remove stays in the map, which is why the reading methods test for empty texts.
 */
#include "querymanager2.h"

#include "configsection.h"
#include "velkit/core/qvxconfig.h"
#include "velkit/core/vreport.h"

namespace
{
constexpr const wchar_t* SECTION = L"queries";

// A null dbms marks the default text. Rows with the same name end up in one query: the eight rows
// below give three, "Zählen" with a default text and a variant, the other two with variants alone.
struct BuiltInQuery
{
    const wchar_t* name;
    const wchar_t* dbms;
    const wchar_t* sql;
};

// Oracle knows no "rowcount" pseudo-column: its first rows come by ROWNUM.
constexpr BuiltInQuery BUILT_IN_QUERIES[] = {
    {L"Zählen", nullptr, L"SELECT count(*) FROM $(.TableName)"},
    {L"Zählen", L"EXCEL", L"SELECT count(*) FROM [$(.TableName)]"},
    {L"Zeitvergleich", L"ACCESS", L"SELECT Date() AS SRVDATE, Time() AS SRVTIME"},
    {L"Zeitvergleich", L"Microsoft SQL Server", L"SELECT GETDATE() AS SRVDATE, GETDATE() AS SRVTIME"},
    {L"Zeitvergleich", L"Oracle", L"SELECT SYSDATE FROM dual"},
    {L"Oberste 10 Zeilen", L"ACCESS", L"SELECT TOP 10 * FROM $(.TableName)"},
    {L"Oberste 10 Zeilen", L"Microsoft SQL Server", L"SELECT TOP 10 * FROM $(.TableName)"},
    {L"Oberste 10 Zeilen", L"Oracle", L"SELECT * FROM $(.TableName) WHERE ROWNUM <= 10"},
};

void AppendQueryElement(Domkit::CXmlNode& section, const CString& name, const wchar_t* dbms,
                        const CString& sql)
{
    const auto element = section.NewChild(L"query");
    element->SetAttribute(L"name", name);
    // The default text is written without the attribute; Load reads a missing attribute as an
    // empty DBMS, which stands for the default text again.
    if (dbms)
        element->SetAttribute(L"dbms", dbms);
    element->SetValue(sql);
}
} // namespace

CString CQueryManager2::GetConfigPath()
{
    return CQvxConfig().GetPath();
}

int CQueryManager2::Load()
{
    RemoveAll();
    CQvxConfig config;
    if (config.Open())
    {
        const auto children = config.GetChildren(SECTION);
        for (int index = 0; index < children->GetCount(); ++index)
        {
            const auto element = children->GetItem(index);
            const CString name = element->GetAttribute(L"name", L"");
            const CString dbms = element->GetAttribute(L"dbms", L"");
            const CString sql = element->GetValue();
            if (!name.empty() && !sql.empty())
                Set(name.wc_str(), sql.wc_str(), dbms.wc_str());
        }
        // Reading ends before AddDefaultQueries below may rewrite the same file.
        config.Close();
    }
    // This also holds when the file could not be opened: the map is empty then, so the built-in
    // queries are added.
    std::vector<CQuery*> queries;
    if (GetQueries(queries) == 0 && !AddDefaultQueries())
        ReportError(wxString::Format(L"Die gespeicherten Abfragen konnten nicht in '%s' gespeichert werden.",
                                     GetConfigPath()));
    return 1;
}

int CQueryManager2::Save()
{
    return RewriteConfigSection(SECTION,
                                [this](Domkit::CXmlNode& section)
                                {
                                    for (const auto& [name, query] : m_Queries)
                                    {
                                        if (!query->m_strSQL.empty())
                                            AppendQueryElement(section, name, nullptr, query->m_strSQL);
                                        // The default text and the variants are tested separately,
                                        // so a query without a default text still saves its
                                        // variants.
                                        for (const auto& [dbms, sql] : query->m_Variants)
                                        {
                                            if (!dbms.empty() && !sql.empty())
                                                AppendQueryElement(section, name, dbms.wc_str(), sql);
                                        }
                                    }
                                })
               ? 1
               : 0;
}

int CQueryManager2::AddDefaultQueries()
{
    for (const BuiltInQuery& query : BUILT_IN_QUERIES)
        Set(query.name, query.sql, query.dbms);
    return Save();
}

bool CQueryManager2::Set(const wchar_t* name, const wchar_t* sql, const wchar_t* dbms)
{
    if (!name)
        return false;
    if (const auto found = m_Queries.find(name); found != m_Queries.end())
    {
        // An existing query is changed in place, even one emptied by Remove, so pointers from
        // GetQueries stay valid.
        found->second->SetSQL(sql, dbms);
        return true;
    }
    if (!sql)
        return false;
    // The query is built first because IsEmpty decides whether it is worth storing; an empty one
    // is dropped here.
    auto query = std::make_unique<CQuery>(name, sql, dbms);
    if (query->IsEmpty())
        return false;
    m_Queries.emplace(name, std::move(query));
    return true;
}

bool CQueryManager2::Remove(const wxString& name, const wchar_t* dbms)
{
    const auto found = m_Queries.find(name);
    if (found == m_Queries.end())
        return false;
    CQuery& query = *found->second;
    // Only one text goes: removing the default text of "Zählen" keeps its EXCEL variant.
    if (IsDefaultDBMS(dbms))
        query.m_strSQL.clear();
    else if (query.m_Variants.erase(dbms) == 0)
        return false;
    return true;
}

bool CQueryManager2::Find(const wxString& name, const wchar_t* dbms, CString& sql, bool& isDefault) const
{
    const auto found = m_Queries.find(name);
    if (found == m_Queries.end() || found->second->IsEmpty())
        return false;
    const CQuery& query = *found->second;
    isDefault = false;
    if (!IsDefaultDBMS(dbms))
    {
        // Example: "Zählen" for EXCEL gives the variant, while for Oracle it falls through to the
        // default text with isDefault true. "Zeitvergleich" for EXCEL has neither and gives false.
        if (const auto variant = query.m_Variants.find(dbms);
            variant != query.m_Variants.end() && !variant->second.empty())
        {
            sql = variant->second;
            return true;
        }
        if (query.m_strSQL.empty())
            return false;
    }
    sql = query.m_strSQL;
    isDefault = true;
    return !sql.empty();
}

int CQueryManager2::GetQueries(std::vector<CQuery*>& queries) const
{
    for (const auto& [name, query] : m_Queries)
    {
        if (!query->IsEmpty())
            queries.push_back(query.get());
    }
    // Entries the caller already had in the array count too. The pointers become invalid when
    // RemoveAll or Load clears the map.
    return int(queries.size());
}

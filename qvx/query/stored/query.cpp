/*
 * Stores the texts of a query so that no variant repeats the default text, whichever of them is
 * set first.
 */
#include "query.h"

#include <cwchar>

bool IsDefaultDBMS(const wchar_t* dbms)
{
    return !dbms || !*dbms || std::wcscmp(dbms, ALL_DBMS_LABEL) == 0;
}

CQuery::CQuery(const wxString& name, const wchar_t* sql, const wchar_t* dbms) : m_strName(name)
{
    SetSQL(sql, dbms);
}

void CQuery::SetSQL(const wchar_t* sql, const wchar_t* dbms)
{
    if (IsDefaultDBMS(dbms))
    {
        // A null text empties the default, whereas for a particular DBMS null changes nothing.
        m_strSQL = sql ? sql : L"";
        std::erase_if(m_Variants, [this](const auto& variant) { return variant.second == m_strSQL; });
    }
    else if (sql && m_strSQL == sql)
        m_Variants.erase(dbms);
    else if (sql)
        m_Variants[dbms] = sql;
}

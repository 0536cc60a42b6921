/*
 * Keeps one snippet's texts and chooses between them: a DBMS without its own variant gets the
 * default text.
 */
#include "sqlsnippet.h"

CSqlSnippet::CSqlSnippet(const wchar_t* name, const wchar_t* sql)
    : m_strName(name ? name : L""), m_strSQL(sql ? sql : L"")
{
}

CString CSqlSnippet::GetSQL(const wchar_t* dbms) const
{
    if (dbms && *dbms)
    {
        if (const auto variant = m_Variants.find(dbms);
            variant != m_Variants.end() && !variant->second.empty())
            return variant->second;
    }
    return m_strSQL;
}

bool CSqlSnippet::SetSQL(const wchar_t* sql, const wchar_t* dbms)
{
    // A refusal leaves the earlier text in place; an empty value cannot erase it.
    if (!sql || !*sql)
        return false;
    if (dbms && *dbms)
        m_Variants[dbms] = sql;
    else
        m_strSQL = sql;
    return true;
}

/*
 * Reads the primary key of one table through the ODBC driver, one row for each key column.
 * PrimaryKeys() sends the request and Fields() says which member takes which result column. Rows
 * are then compared and hashed by column, position and key name on top of the base class's part.
 */
#include "odbcprimarykey.h"

wxIMPLEMENT_DYNAMIC_CLASS(CODBCPrimaryKey, CVODBCObject);

const std::vector<catalog::Field<CODBCPrimaryKey>>& CODBCPrimaryKey::Fields()
{
    static const std::vector<catalog::Field<CODBCPrimaryKey>> fields = {
        {1, &CODBCPrimaryKey::m_strCatalog},
        {2, &CODBCPrimaryKey::m_strSchema},
        {3, &CODBCPrimaryKey::m_strName},
        {4, &CODBCPrimaryKey::m_strColumnName, L"ODBC 1.0", L"ColumnName",
         L"Column name. The driver returns an empty string for a column that does not have a name."},
        {5, &CODBCPrimaryKey::m_nKeySeq, L"ODBC 1.0", L"KeySeq",
         L"Column sequence number in key (starting with 1)."},
        {6, &CODBCPrimaryKey::m_strPKName, L"ODBC 1.0", L"PKName",
         L"Primary key name. NULL if not applicable to the data source."},
    };
    return fields;
}

// ODBC requires the table name and takes it literally, not as a search pattern, so table.name must
// not be empty and one call covers one table.
bool CODBCPrimaryKey::PrimaryKeys(const QualifiedName& table)
{
    m_strName = table.name;
    std::vector<std::vector<SQLWCHAR>> args;
    return Check(SQLPrimaryKeysW(GetStatement(), Argument(table.catalog, args), SQL_NTS,
                                 Argument(table.schema, args), SQL_NTS, Argument(m_strName, args), SQL_NTS));
}

bool CODBCPrimaryKey::IsEqual(const CVODBCObject& other) const
{
    const auto* key = dynamic_cast<const CODBCPrimaryKey*>(&other);
    // The position counts too: the same column as number 1 and as number 2 of a key gives two
    // unequal rows.
    return key && CVODBCObject::IsEqual(other) && m_strColumnName == key->m_strColumnName &&
           m_nKeySeq == key->m_nKeySeq && m_strPKName == key->m_strPKName;
}

std::size_t CODBCPrimaryKey::HashKey() const
{
    // Must keep using the members IsEqual() compares, the position included.
    return catalog::KeyHash() << CVODBCObject::HashKey() << m_strColumnName << long(m_nKeySeq) << m_strPKName;
}

CString CODBCPrimaryKey::GetApiDescription() const
{
    return CString::Format(L"ODBCAPI=SQLPrimaryKeys;TableName=%s", m_strName);
}

CString CODBCPrimaryKey::GetMacroValue(const wchar_t* name) const
{
    CString value = CVODBCObject::GetMacroValue(name);
    // The view is built even when the base class has already answered, so the name must not be
    // null.
    const std::wstring_view macro(name);
    if (value.empty() && (macro == L"$(.ColumnName)" || macro == L"$(.PrimaryKeyName)"))
        value = m_strColumnName;
    return value;
}

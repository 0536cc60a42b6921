/*
 * Reads table rows through the ODBC catalog call SQLTables. Tables stores the search name and type
 * in the row's own fields and runs the query, and Fields ties result column numbers to members.
 * Equality, hash and the text forms are all built from those same members.
 */
#include "odbctable.h"

wxIMPLEMENT_DYNAMIC_CLASS(CODBCTable, CVODBCObject);

const std::vector<catalog::Field<CODBCTable>>& CODBCTable::Fields()
{
    static const std::vector<catalog::Field<CODBCTable>> fields = {
        {1, &CODBCTable::m_strCatalog},
        {2, &CODBCTable::m_strSchema},
        {3, &CODBCTable::m_strName},
        {4, &CODBCTable::m_strTableType, L"Tabelle", L"Table Type",
         L"Table type name: \"TABLE\", \"VIEW\", \"SYSTEM TABLE\", \"GLOBAL TEMPORARY\", \"LOCAL "
         L"TEMPORARY\", "
         L"\"ALIAS\", \"SYNONYM\" or a type name specific to the data source."},
        {5, &CODBCTable::m_strRemarks, L"Tabelle", L"Remarks", L"A description of the table."},
    };
    return fields;
}

bool CODBCTable::Tables(const wchar_t* name, const wchar_t* type)
{
    m_strName = name ? name : L"";
    m_strTableType = type ? type : L"";
    // Holds the character buffers handed to the call by pointer, so it has to live until
    // SQLTablesW returns.
    std::vector<std::vector<SQLWCHAR>> args;
    return Check(SQLTablesW(GetStatement(), CatalogArgument(args), SQL_NTS, SchemaArgument(args), SQL_NTS,
                            Argument(m_strName, args), SQL_NTS, Argument(m_strTableType, args), SQL_NTS));
}

bool CODBCTable::IsEqual(const CVODBCObject& other) const
{
    const auto* table = dynamic_cast<const CODBCTable*>(&other);
    // A row of another class fails the cast and counts as unequal.
    return table && CVODBCObject::IsEqual(other) && m_strTableType == table->m_strTableType &&
           m_strRemarks == table->m_strRemarks;
}

std::size_t CODBCTable::HashKey() const
{
    // Hashes what IsEqual compares, so equal rows get equal hashes; a field added to one belongs
    // in the other.
    return catalog::KeyHash() << CVODBCObject::HashKey() << m_strTableType << m_strRemarks;
}

void CODBCTable::ToString(CString& text) const
{
    // Replaces the caller's text instead of appending to it.
    text.clear();
    text += CString::Format(L"Catalog=%s;", m_strCatalog);
    text += CString::Format(L"Schema=%s;", m_strSchema);
    text += CString::Format(L"TableName=%s;", m_strName);
    text += CString::Format(L"TableType=%s;", m_strTableType);
    text += CString::Format(L"Remarks=%s;", m_strRemarks);
}

CString CODBCTable::GetApiDescription() const
{
    return CString::Format(L"ODBCAPI=SQLTables;TableName=%s;TableType=%s", m_strName, m_strTableType);
}

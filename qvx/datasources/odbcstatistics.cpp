/*
 * Reads the indexes and size statistics of one table through the ODBC driver. Statistics() sends
 * the request, and Fields() maps the 13 result columns to members with their captions and help
 * texts. The result mixes two kinds of row: one may describe the table itself, the others each
 * describe one column of an index, and m_nType tells which kind a row is. Index name, position and
 * column name identify a row within its table.
 */
#include "odbcstatistics.h"

wxIMPLEMENT_DYNAMIC_CLASS(CODBCStatistics, CVODBCObject);

// Cardinality and Pages change meaning with Type: for SQL_TABLE_STAT they count the table's rows
// and pages, otherwise the index's unique values and pages. Code that reads either must look at
// m_nType first.
const std::vector<catalog::Field<CODBCStatistics>>& CODBCStatistics::Fields()
{
    constexpr const wchar_t* group = L"Index";
    static const std::vector<catalog::Field<CODBCStatistics>> fields = {
        {1, &CODBCStatistics::m_strCatalog},
        {2, &CODBCStatistics::m_strSchema},
        {3, &CODBCStatistics::m_strName},
        {4, &CODBCStatistics::m_nNonUnique, group, L"NonUnique",
         L"SQL_TRUE if the index values can be nonunique, SQL_FALSE if they must be unique; NULL if TYPE is "
         L"SQL_TABLE_STAT."},
        {5, &CODBCStatistics::m_strIndexQualifier, group, L"IndexQualifier",
         L"The identifier that qualifies the index name in a DROP INDEX; NULL if the data source has none or "
         L"TYPE is SQL_TABLE_STAT."},
        {6, &CODBCStatistics::m_strIndexName, group, L"IndexName",
         L"Index name; NULL is returned if TYPE is SQL_TABLE_STAT."},
        {7, &CODBCStatistics::m_nType, group, L"Type",
         L"SQL_TABLE_STAT for statistics of the table, else the kind of index: SQL_INDEX_BTREE, "
         L"SQL_INDEX_CLUSTERED, SQL_INDEX_CONTENT, SQL_INDEX_HASHED or SQL_INDEX_OTHER."},
        {8, &CODBCStatistics::m_nOrdinalPosition, group, L"OrdinalPosition",
         L"Column sequence number in the index, starting with 1; NULL if TYPE is SQL_TABLE_STAT."},
        {9, &CODBCStatistics::m_strColumnName, group, L"ColumnName",
         L"Column name, or the expression a column is based on (an empty string when it cannot be "
         L"determined); NULL if TYPE is SQL_TABLE_STAT."},
        {10, &CODBCStatistics::m_strAscOrDesc, group, L"AscOrDesc",
         L"Sort sequence of the column: \"A\" ascending, \"D\" descending; NULL if the data source does not "
         L"support it or TYPE is SQL_TABLE_STAT."},
        {11, &CODBCStatistics::m_nCardinality, group, L"Cardinality",
         L"The number of rows of the table if TYPE is SQL_TABLE_STAT, else the number of unique values in "
         L"the index; NULL if not available."},
        {12, &CODBCStatistics::m_nPages, group, L"Pages",
         L"The number of pages that store the table if TYPE is SQL_TABLE_STAT, else the index; NULL if not "
         L"available or not applicable."},
        {13, &CODBCStatistics::m_strFilterCondition, group, L"FilterCondition",
         L"The filter condition of a filtered index (an empty string when it cannot be determined); NULL "
         L"for other indexes and if TYPE is SQL_TABLE_STAT."},
    };
    return fields;
}

// ODBC requires the table name and takes it literally, so table.name must not be empty. Passing
// SQL_INDEX_UNIQUE as the last argument limits the result to unique indexes, and SQL_INDEX_ALL
// returns them all.
bool CODBCStatistics::Statistics(const QualifiedName& table, SQLUSMALLINT unique)
{
    m_strName = table.name;
    std::vector<std::vector<SQLWCHAR>> args;
    // SQL_QUICK asks for cardinality and page counts only if the server has them at hand, so they
    // can be NULL or out of date. SQL_ENSURE would demand current values at the price of a slower
    // call.
    return Check(SQLStatisticsW(GetStatement(), Argument(table.catalog, args), SQL_NTS,
                                Argument(table.schema, args), SQL_NTS, Argument(m_strName, args), SQL_NTS,
                                unique, SQL_QUICK));
}

bool CODBCStatistics::IsEqual(const CVODBCObject& other) const
{
    const auto* row = dynamic_cast<const CODBCStatistics*>(&other);
    // An index over two columns gives two rows with the same index name and positions 1 and 2,
    // hence the position and column name in the comparison. Cardinality and pages stay out, so a
    // row remains equal to itself after the table has grown.
    return row && CVODBCObject::IsEqual(other) && m_strIndexName == row->m_strIndexName &&
           m_nOrdinalPosition == row->m_nOrdinalPosition && m_strColumnName == row->m_strColumnName;
}

std::size_t CODBCStatistics::HashKey() const
{
    // Built from the members IsEqual() compares; the changing counts must stay out here as well.
    return catalog::KeyHash() << CVODBCObject::HashKey() << m_strIndexName << long(m_nOrdinalPosition)
                              << m_strColumnName;
}

CString CODBCStatistics::GetApiDescription() const
{
    return CString::Format(L"ODBCAPI=SQLStatistics;TableName=%s", m_strName);
}

CString CODBCStatistics::GetMacroValue(const wchar_t* name) const
{
    // The index and column names serve only as a fallback when the base class gives an empty
    // value.
    CString value = CVODBCObject::GetMacroValue(name);
    if (!value.empty())
        return value;
    const std::wstring_view macro(name);
    if (macro == L"$(.IndexName)")
        return m_strIndexName;
    if (macro == L"$(.ColumnName)")
        return m_strColumnName;
    // Reached with an empty value when the macro is none of those known here.
    return value;
}

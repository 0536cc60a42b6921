/*
 * Lists the parameters, return values and result columns of stored procedures through the ODBC
 * driver. ProcedureColumns() sends the request, and Fields() maps the 19 result columns to
 * members, including two that are read without being displayed. The procedure's catalog, schema
 * and name have members of their own here, which GetQualifiedName() hands out in place of the base
 * class's.
 */
#include "odbcprocedurecolumn.h"

wxIMPLEMENT_DYNAMIC_CLASS(CODBCProcedureColumn, CVODBCObject);

const std::vector<catalog::Field<CODBCProcedureColumn>>& CODBCProcedureColumn::Fields()
{
    // Shown without descriptions; COLUMN_TYPE and NUM_PREC_RADIX are not shown.
    constexpr const wchar_t* group = L"IDC_GENERAL";
    using Row = CODBCProcedureColumn;
    // The entry for column 5 has no caption but has to stay: IsEqual() and HashKey() depend on the
    // column type it loads.
    static const std::vector<catalog::Field<Row>> fields = {
        {1, &Row::m_strProcedureCat, group, L"Procedure catalog identifier"},
        {2, &Row::m_strProcedureSchem, group, L"Procedure schema identifier"},
        {3, &Row::m_strProcedureName, group, L"Procedure identifier"},
        {4, &Row::m_strColumnName, group, L"Column name"},
        {5, &Row::m_nColumnType},
        {6, &Row::m_nDataType, group, L"Data type"},
        {7, &Row::m_strTypeName, group, L"Type name"},
        {8, &Row::m_nColumnSize, group, L"ColumnSize"},
        {9, &Row::m_nBufferLength, group, L"BufferLength"},
        {10, &Row::m_nDecimalDigits, group, L"DecimalDigits"},
        {11, &Row::m_nNumPrecRadix},
        {12, &Row::m_nNullable, group, L"Nullable"},
        {13, &Row::m_strRemarks, group, L"Remarks"},
        {14, &Row::m_strColumnDef, group, L"ColumnDef"},
        {15, &Row::m_nSqlDataType, group, L"SQLDataType"},
        {16, &Row::m_nSqlDatetimeSub, group, L"SQLDateTimeSub"},
        {17, &Row::m_nCharOctetLength, group, L"CharOctetLength"},
        {18, &Row::m_nOrdinalPosition, group, L"OrdinalPosition"},
        {19, &Row::m_strIsNullable, group, L"IsNullable"},
    };
    return fields;
}

// Schema, procedure and column are search patterns to ODBC by default, so rows of several
// procedures can come back from one call; the catalog is a plain name.
bool CODBCProcedureColumn::ProcedureColumns(const QualifiedName& procedure, const wchar_t* column)
{
    m_strProcedureName = procedure.name;
    m_strColumnName = column ? column : L"";
    std::vector<std::vector<SQLWCHAR>> args;
    return Check(SQLProcedureColumnsW(
        GetStatement(), Argument(procedure.catalog, args), SQL_NTS, Argument(procedure.schema, args), SQL_NTS,
        Argument(m_strProcedureName, args), SQL_NTS, Argument(m_strColumnName, args), SQL_NTS));
}

QualifiedName CODBCProcedureColumn::GetQualifiedName() const
{
    // The order is fixed by QualifiedName, which is filled by position: catalog, schema, name.
    return {m_strProcedureCat, m_strProcedureSchem, m_strProcedureName};
}

bool CODBCProcedureColumn::IsEqual(const CVODBCObject& other) const
{
    const auto* column = dynamic_cast<const CODBCProcedureColumn*>(&other);
    // The column type separates entries that share a name: a procedure may have an input parameter
    // "id" and also return a result column "id".
    return column && CVODBCObject::IsEqual(other) && m_strColumnName == column->m_strColumnName &&
           m_nColumnType == column->m_nColumnType;
}

std::size_t CODBCProcedureColumn::HashKey() const
{
    // Name and type enter the hash just as they enter IsEqual(), so equal rows hash alike.
    return catalog::KeyHash() << CVODBCObject::HashKey() << m_strColumnName << long(m_nColumnType);
}

CString CODBCProcedureColumn::GetApiDescription() const
{
    return CString::Format(L"ODBCAPI=SQLProcedureColumns;ProcedureName=%s", m_strProcedureName);
}

/*
 * Asks the ODBC driver for the columns of a table and describes each row that comes back.
 * Columns() runs the request on the object's statement, and Fields() ties each result column
 * number to a member, its caption and its help text. Request and row share the name members, so a
 * new call to Columns() overwrites the table and column name held before. Equality, hash, text and
 * macro values are computed from these members and the base class's part.
 */
#include "odbccolumn.h"

// wxWidgets creates the object without arguments here, which works because the constructor's
// database parameter has a default.
wxIMPLEMENT_DYNAMIC_CLASS(CODBCColumn, CVODBCObject);

namespace
{
// Result columns 4 to 12 are grouped under this caption, 13 to 18 under the next one.
constexpr const wchar_t* ODBC1 = L"ODBC 1.0";
constexpr const wchar_t* ODBC3 = L"ODBC 3.0";
} // namespace

// The list is built on the first call and shared by later ones, so the returned reference stays
// valid. Entries 1 to 3 fill base-class members and bring no caption of their own.
const std::vector<catalog::Field<CODBCColumn>>& CODBCColumn::Fields()
{
    static const std::vector<catalog::Field<CODBCColumn>> fields = {
        {1, &CODBCColumn::m_strCatalog},
        {2, &CODBCColumn::m_strSchema},
        {3, &CODBCColumn::m_strName},
        {4, &CODBCColumn::m_strColumnName, ODBC1, L"ColumnName",
         L"Column name. The driver returns an empty string for a column that does not have a name."},
        {5, &CODBCColumn::m_nDataType, ODBC1, L"DataType",
         L"SQL data type: an ODBC SQL data type or a driver-specific one. For datetime and interval data "
         L"types, the concise data type."},
        {6, &CODBCColumn::m_strTypeName, ODBC1, L"TypeName", L"Data source-dependent data type name."},
        {7, &CODBCColumn::m_nColumnSize, ODBC1, L"ColumnSize",
         L"For character types the maximum length in characters; for datetime types the number of "
         L"characters needed to display the value; for numeric types the number of digits or bits, as "
         L"NUM_PREC_RADIX says."},
        {8, &CODBCColumn::m_nBufferLength, ODBC1, L"BufferLength",
         L"The length in bytes of data transferred by SQLGetData, SQLFetch or SQLFetchScroll when "
         L"SQL_C_DEFAULT is specified."},
        {9, &CODBCColumn::m_nDecimalDigits, ODBC1, L"DecimalDigits",
         L"The number of significant digits to the right of the decimal point; NULL where not applicable."},
        {10, &CODBCColumn::m_nNumPrecRadix, ODBC1, L"NumPrecRedix",
         L"For numeric data types 10 or 2: COLUMN_SIZE and DECIMAL_DIGITS count decimal digits or bits. "
         L"NULL where not applicable."},
        {11, &CODBCColumn::m_nNullable, ODBC1, L"Nullable",
         L"SQL_NO_NULLS if the column cannot hold NULL values, SQL_NULLABLE if it can, "
         L"SQL_NULLABLE_UNKNOWN if this is not known."},
        {12, &CODBCColumn::m_strRemarks, ODBC1, L"Remarks", L"A description of the column."},
        {13, &CODBCColumn::m_strColumnDef, ODBC3, L"ColumnDef",
         L"The default value of the column: the word NULL when NULL was specified, TRUNCATED when it "
         L"cannot be shown without truncation, NULL when no default was specified."},
        {14, &CODBCColumn::m_nSqlDataType, ODBC3, L"SqlDataType",
         L"SQL data type as in the SQL_DESC_TYPE field of the IRD; for datetime and interval data types "
         L"the non-concise type (SQL_DATETIME or SQL_INTERVAL)."},
        {15, &CODBCColumn::m_nSqlDatetimeSub, ODBC3, L"SqlDatetimeSub",
         L"The subtype code for datetime and interval data types; NULL for other data types."},
        {16, &CODBCColumn::m_nCharOctetLength, ODBC3, L"CharOctetLenth",
         L"The maximum length in bytes of a character or binary data type column; NULL for other types."},
        {17, &CODBCColumn::m_nOrdinalPosition, ODBC3, L"OrdinalPosition",
         L"The ordinal position of the column in the table, starting with 1."},
        {18, &CODBCColumn::m_strIsNullable, ODBC3, L"IsNullable",
         L"\"NO\" if the column cannot hold NULLs, \"YES\" if it can, an empty string if this is not known."},
    };
    return fields;
}

// By default ODBC reads schema, table and column as search patterns here, so an underscore that
// reaches the driver matches any single character; the catalog is a plain name.
bool CODBCColumn::Columns(const QualifiedName& table, const wchar_t* column)
{
    m_strName = table.name;
    m_strColumnName = column ? column : L"";
    // Holds the buffers behind the pointers passed below, so it must live until the ODBC call
    // returns.
    std::vector<std::vector<SQLWCHAR>> args;
    return Check(SQLColumnsW(GetStatement(), Argument(table.catalog, args), SQL_NTS,
                             Argument(table.schema, args), SQL_NTS, Argument(m_strName, args), SQL_NTS,
                             Argument(m_strColumnName, args), SQL_NTS));
}

bool CODBCColumn::IsEqual(const CVODBCObject& other) const
{
    // The cast gives null for an object of another class, and the && chain then stops before using
    // it. Two rows that differ only in ColumnSize count as equal.
    const auto* column = dynamic_cast<const CODBCColumn*>(&other);
    return column && CVODBCObject::IsEqual(other) && m_strColumnName == column->m_strColumnName &&
           m_strTypeName == column->m_strTypeName;
}

std::size_t CODBCColumn::HashKey() const
{
    // Takes the same members as IsEqual(), since equal objects must have equal hashes; change both
    // together.
    return catalog::KeyHash() << CVODBCObject::HashKey() << m_strColumnName << m_strTypeName;
}

void CODBCColumn::ToString(CString& text) const
{
    // The old content is dropped, whereas CODBCProcedures::ToString() appends. The result is one
    // line such as
    // "Catalog=;Schema=dbo;TableName=orders;ColumnName=id;TypeName=int;ColumnSize=10;".
    text.clear();
    text += CString::Format(L"Catalog=%s;", m_strCatalog);
    text += CString::Format(L"Schema=%s;", m_strSchema);
    text += CString::Format(L"TableName=%s;", m_strName);
    text += CString::Format(L"ColumnName=%s;", m_strColumnName);
    text += CString::Format(L"TypeName=%s;", m_strTypeName);
    text += CString::Format(L"ColumnSize=%d;", int(m_nColumnSize));
}

CString CODBCColumn::GetApiDescription() const
{
    return CString::Format(L"ODBCAPI=SQLColumns,TableName=%s,ColumnName=%s", m_strName, m_strColumnName);
}

CString CODBCColumn::GetMacroValue(const wchar_t* name) const
{
    // The base class answers first; the column name is used only when that answer is empty. The
    // macro is compared as a whole, with "$(." and ")", and case matters. The name must not be
    // null, as a wstring_view cannot be built from a null pointer.
    CString value = CVODBCObject::GetMacroValue(name);
    if (value.empty() && std::wstring_view(name) == L"$(.ColumnName)")
        value = m_strColumnName;
    return value;
}

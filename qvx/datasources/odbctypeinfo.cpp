/*
 * Reads the data source's type list through SQLGetTypeInfo, one object standing for one row.
 * GetTypeInfo runs the query on the object's statement, Fields ties result columns 1 to 19 to
 * members, and the two text methods print what those members hold at the time.
 */
#include "odbctypeinfo.h"

wxIMPLEMENT_DYNAMIC_CLASS(CODBCTypeInfo, CVODBCObject);

const std::vector<catalog::Field<CODBCTypeInfo>>& CODBCTypeInfo::Fields()
{
    using Row = CODBCTypeInfo;
    // Built once, on the first call, and shared by all rows. The numbers are result column
    // positions, so a wrong one would put a value in the wrong member.
    static const std::vector<catalog::Field<Row>> fields = {
        {1, &Row::m_strTypeName},         {2, &Row::m_nDataType},        {3, &Row::m_nColumnSize},
        {4, &Row::m_strLiteralPrefix},    {5, &Row::m_strLiteralSuffix}, {6, &Row::m_strCreateParams},
        {7, &Row::m_nNullable},           {8, &Row::m_nCaseSensitive},   {9, &Row::m_nSearchable},
        {10, &Row::m_nUnsignedAttribute}, {11, &Row::m_nFixedPrecScale}, {12, &Row::m_nAutoUniqueValue},
        {13, &Row::m_strLocalTypeName},   {14, &Row::m_nMinimumScale},   {15, &Row::m_nMaximumScale},
        {16, &Row::m_nSqlDataType},       {17, &Row::m_nSqlDatetimeSub}, {18, &Row::m_nNumPrecRadix},
        {19, &Row::m_nIntervalPrecision},
    };
    return fields;
}

bool CODBCTypeInfo::GetTypeInfo(SQLSMALLINT type)
{
    // Check turns the ODBC return code into the bool result.
    return Check(SQLGetTypeInfoW(GetStatement(), type));
}

void CODBCTypeInfo::ToString(CString& text) const
{
    // Text already in the string is kept. The numbers are cast to int because SQLINTEGER is a long
    // on some platforms, while %d expects an int.
    text += CString::Format(L"TypeName=%s\n", m_strTypeName);
    text += CString::Format(L"DataType=%d\n", int(m_nDataType));
    text += CString::Format(L"ColumnSize=%d\n", int(m_nColumnSize));
    text += CString::Format(L"LiteralPrefix=%s\n", m_strLiteralPrefix);
    text += CString::Format(L"LiteralSuffix=%s\n", m_strLiteralSuffix);
    text += CString::Format(L"CreateParams=%s\n", m_strCreateParams);
    text += CString::Format(L"Nullable=%d\n", int(m_nNullable));
    text += CString::Format(L"CaseSensitive=%d\n", int(m_nCaseSensitive));
    text += CString::Format(L"Searchable=%d\n", int(m_nSearchable));
    text += CString::Format(L"UnsignedAttribute=%d\n", int(m_nUnsignedAttribute));
    text += CString::Format(L"FixedPrecScale=%d\n", int(m_nFixedPrecScale));
    text += CString::Format(L"AutoUniqueValue=%d\n", int(m_nAutoUniqueValue));
    text += CString::Format(L"LocalTypeName=%s\n", m_strLocalTypeName);
    text += CString::Format(L"MinimumScale=%d\n", int(m_nMinimumScale));
    text += CString::Format(L"MaximumScale=%d\n", int(m_nMaximumScale));
    text += CString::Format(L"SQLDataType=%d\n", int(m_nSqlDataType));
    text += CString::Format(L"SQLDateTimeSub=%d\n", int(m_nSqlDatetimeSub));
    text += CString::Format(L"NumPrecRadix=%d\n", int(m_nNumPrecRadix));
    text += CString::Format(L"IntervalPrecision=%d", int(m_nIntervalPrecision));
}

CString CODBCTypeInfo::GetApiDescription() const
{
    // Names the type held in the row, not the type number asked for, so the name is empty while
    // the row is.
    return CString::Format(L"ODBCAPI=SQLGetTypeInfo;TypeName=%s", m_strTypeName);
}

#pragma once
// A row of SQLGetTypeInfo: one data type of the data source. The base's catalog, schema and name
// stay empty, so every two type rows are equal.

#include "vcatalogrow.h"

class CODBCTypeInfo : public CVCatalogRow<CODBCTypeInfo>
{
public:
    explicit CODBCTypeInfo(CVDatabase* database = nullptr) : CVCatalogRow(database) {}
    // A copy of a fetched row, taking over its owner.
    CODBCTypeInfo(const CODBCTypeInfo& row) : CVCatalogRow(nullptr) { CopyFrom(row); }
    CODBCTypeInfo& operator=(const CODBCTypeInfo&) = delete;

    // SQLGetTypeInfoW for one SQL type, or SQL_ALL_TYPES.
    bool GetTypeInfo(SQLSMALLINT type);

    // Appends one line per field; the last line has no line break.
    void ToString(CString& text) const override;
    CString GetApiDescription() const override;

    // Shown in the property grid only through the (empty) base group.
    static const std::vector<catalog::Field<CODBCTypeInfo>>& Fields();
    static constexpr bool ShowsBaseGroup = true;

    CString m_strTypeName;
    SQLINTEGER m_nDataType = 0;
    SQLINTEGER m_nColumnSize = 0;
    CString m_strLiteralPrefix;
    CString m_strLiteralSuffix;
    CString m_strCreateParams;
    SQLINTEGER m_nNullable = 0;
    SQLINTEGER m_nCaseSensitive = 0;
    SQLINTEGER m_nSearchable = 0;
    SQLINTEGER m_nUnsignedAttribute = 0;
    SQLINTEGER m_nFixedPrecScale = 0;
    SQLINTEGER m_nAutoUniqueValue = 0;
    CString m_strLocalTypeName;
    SQLINTEGER m_nMinimumScale = 0;
    SQLINTEGER m_nMaximumScale = 0;
    SQLINTEGER m_nSqlDataType = 0;
    SQLINTEGER m_nSqlDatetimeSub = 0;
    SQLINTEGER m_nNumPrecRadix = 0;
    SQLINTEGER m_nIntervalPrecision = 0;

private:
    wxDECLARE_DYNAMIC_CLASS(CODBCTypeInfo);
};

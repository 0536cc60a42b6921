#pragma once
// A row of SQLColumns: one column of a table.

#include "vcatalogrow.h"

class CODBCColumn : public CVCatalogRow<CODBCColumn>
{
public:
    explicit CODBCColumn(CVDatabase* database = nullptr) : CVCatalogRow(database) {}

    // SQLColumnsW over the table's catalog and schema (none when empty); an empty table name or a
    // null or empty column matches all.
    bool Columns(const QualifiedName& table, const wchar_t* column);

    bool IsEqual(const CVODBCObject& other) const override;
    std::size_t HashKey() const override;
    void ToString(CString& text) const override;
    CString GetApiDescription() const override;
    CString GetName() const override { return m_strColumnName; }
    CString GetMacroValue(const wchar_t* name) const override;

    static const std::vector<catalog::Field<CODBCColumn>>& Fields();
    static constexpr bool ShowsBaseGroup = true;

    CString m_strColumnName;
    SQLSMALLINT m_nDataType = 0;
    CString m_strTypeName;
    SQLINTEGER m_nColumnSize = 0;
    SQLINTEGER m_nBufferLength = 0;
    SQLSMALLINT m_nDecimalDigits = 0;
    SQLSMALLINT m_nNumPrecRadix = 0;
    SQLSMALLINT m_nNullable = 0;
    CString m_strRemarks;
    CString m_strColumnDef;
    SQLSMALLINT m_nSqlDataType = 0;
    SQLSMALLINT m_nSqlDatetimeSub = 0;
    SQLINTEGER m_nCharOctetLength = 0;
    SQLINTEGER m_nOrdinalPosition = 0;
    CString m_strIsNullable;

private:
    wxDECLARE_DYNAMIC_CLASS(CODBCColumn);
};

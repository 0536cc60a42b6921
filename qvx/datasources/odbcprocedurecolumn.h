#pragma once
// A row of SQLProcedureColumns: one parameter, return value or result column of a procedure.
// Every number starts at -1 (and goes back to it for a NULL).

#include "vcatalogrow.h"

class CODBCProcedureColumn : public CVCatalogRow<CODBCProcedureColumn>
{
public:
    explicit CODBCProcedureColumn(CVDatabase* database = nullptr) : CVCatalogRow(database) {}

    // SQLProcedureColumnsW over the procedure's catalog and schema (none when empty); a null or
    // empty column matches all.
    bool ProcedureColumns(const QualifiedName& procedure, const wchar_t* column);

    bool IsEqual(const CVODBCObject& other) const override;
    std::size_t HashKey() const override;
    CString GetApiDescription() const override;
    CString GetName() const override { return m_strColumnName; }
    // The procedure's catalog, schema and name.
    QualifiedName GetQualifiedName() const override;

    static const std::vector<catalog::Field<CODBCProcedureColumn>>& Fields();
    static constexpr bool ShowsBaseGroup = false;

    CString m_strProcedureCat;
    CString m_strProcedureSchem;
    CString m_strProcedureName;
    CString m_strColumnName;
    SQLINTEGER m_nColumnType = -1;
    SQLINTEGER m_nDataType = -1;
    CString m_strTypeName;
    SQLINTEGER m_nColumnSize = -1;
    SQLINTEGER m_nBufferLength = -1;
    SQLINTEGER m_nDecimalDigits = -1;
    SQLINTEGER m_nNumPrecRadix = -1;
    SQLINTEGER m_nNullable = -1;
    CString m_strRemarks;
    CString m_strColumnDef;
    SQLINTEGER m_nSqlDataType = -1;
    SQLINTEGER m_nSqlDatetimeSub = -1;
    SQLINTEGER m_nCharOctetLength = -1;
    SQLINTEGER m_nOrdinalPosition = -1;
    CString m_strIsNullable;

protected:
    SQLINTEGER InitialNumber() const override { return -1; }

private:
    wxDECLARE_DYNAMIC_CLASS(CODBCProcedureColumn);
};

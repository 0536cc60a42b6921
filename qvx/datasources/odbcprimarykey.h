#pragma once
// A row of SQLPrimaryKeys: one column of a table's primary key.

#include "vcatalogrow.h"

class CODBCPrimaryKey : public CVCatalogRow<CODBCPrimaryKey>
{
public:
    explicit CODBCPrimaryKey(CVDatabase* database = nullptr) : CVCatalogRow(database) {}

    // SQLPrimaryKeysW over the table's catalog and schema (none when empty).
    bool PrimaryKeys(const QualifiedName& table);

    bool IsEqual(const CVODBCObject& other) const override;
    std::size_t HashKey() const override;
    CString GetApiDescription() const override;
    CString GetName() const override { return m_strPKName; }
    CString GetColumnName() const override { return m_strColumnName; }
    CString GetMacroValue(const wchar_t* name) const override;

    static const std::vector<catalog::Field<CODBCPrimaryKey>>& Fields();
    static constexpr bool ShowsBaseGroup = true;

    CString m_strColumnName;
    SQLSMALLINT m_nKeySeq = 0;
    CString m_strPKName;

private:
    wxDECLARE_DYNAMIC_CLASS(CODBCPrimaryKey);
};

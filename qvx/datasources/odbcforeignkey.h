#pragma once
// A row of SQLForeignKeys: one column of a foreign key. The base's catalog, schema and name hold
// the referenced (primary-key) table.

#include "vcatalogrow.h"

// The reference page on SQLForeignKeys, shown as the description of the rule codes.
constexpr const wchar_t* FOREIGN_KEY_RULES_ADDRESS =
    L"https://learn.microsoft.com/en-us/sql/odbc/reference/syntax/sqlforeignkeys-function";

class CODBCForeignKey : public CVCatalogRow<CODBCForeignKey>
{
public:
    explicit CODBCForeignKey(CVDatabase* database = nullptr) : CVCatalogRow(database) {}

    // SQLForeignKeysW with the primary-key table's catalog and schema (none when empty) on both
    // sides. A primary-key table alone gives the foreign keys of the tables of any schema that refer
    // to its primary key.
    bool ForeignKeys(const QualifiedName& primaryKeyTable, const wchar_t* foreignKeyTable);

    bool IsEqual(const CVODBCObject& other) const override;
    std::size_t HashKey() const override;
    CString GetApiDescription() const override;
    CString GetName() const override { return m_strFKName; }
    CString GetColumnName() const override { return m_strFKColumnName; }
    CString GetMacroValue(const wchar_t* name) const override;

    static const std::vector<catalog::Field<CODBCForeignKey>>& Fields();
    static constexpr bool ShowsBaseGroup = true;

    CString m_strPKColumnName;
    CString m_strFKTableCat;
    CString m_strFKTableSchem;
    CString m_strFKTableName;
    CString m_strFKColumnName;
    SQLINTEGER m_nKeySeq = 0;
    SQLINTEGER m_nUpdateRule = 0;
    SQLINTEGER m_nDeleteRule = 0;
    CString m_strFKName;
    CString m_strPKName;
    SQLINTEGER m_nDeferrability = 0;

private:
    wxDECLARE_DYNAMIC_CLASS(CODBCForeignKey);
};

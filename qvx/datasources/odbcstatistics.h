#pragma once
// A row of SQLStatistics: one column of an index, or the statistics of the table itself
// (TYPE SQL_TABLE_STAT, which the schema cache never keeps).

#include "vcatalogrow.h"

class CODBCStatistics : public CVCatalogRow<CODBCStatistics>
{
public:
    explicit CODBCStatistics(CVDatabase* database = nullptr) : CVCatalogRow(database) {}

    // SQLStatisticsW over the table's catalog and schema (none when empty); unique is
    // SQL_INDEX_UNIQUE or SQL_INDEX_ALL, and the statistics are asked for quickly (SQL_QUICK).
    bool Statistics(const QualifiedName& table, SQLUSMALLINT unique);

    bool IsEqual(const CVODBCObject& other) const override;
    std::size_t HashKey() const override;
    CString GetApiDescription() const override;
    CString GetName() const override { return m_strIndexName; }
    CString GetColumnName() const override { return m_strColumnName; }
    CString GetMacroValue(const wchar_t* name) const override;

    static const std::vector<catalog::Field<CODBCStatistics>>& Fields();
    static constexpr bool ShowsBaseGroup = true;

    SQLSMALLINT m_nNonUnique = 0;
    CString m_strIndexQualifier;
    CString m_strIndexName;
    SQLSMALLINT m_nType = 0;
    SQLSMALLINT m_nOrdinalPosition = 0;
    CString m_strColumnName;
    CString m_strAscOrDesc;
    SQLINTEGER m_nCardinality = 0;
    SQLINTEGER m_nPages = 0;
    CString m_strFilterCondition;

private:
    wxDECLARE_DYNAMIC_CLASS(CODBCStatistics);
};

#pragma once
// A row of SQLTables: one table, view or other table-like object of the data source.

#include "vcatalogrow.h"

class CODBCTable : public CVCatalogRow<CODBCTable>
{
public:
    explicit CODBCTable(CVDatabase* database = nullptr) : CVCatalogRow(database) {}
    // A copy of a fetched row, taking over its owner.
    CODBCTable(const CODBCTable& row) : CVCatalogRow(nullptr) { CopyFrom(row); }
    CODBCTable& operator=(const CODBCTable&) = delete;

    // SQLTablesW over the owner's catalog and schema; a null or empty name or type matches all.
    bool Tables(const wchar_t* name, const wchar_t* type);

    bool IsEqual(const CVODBCObject& other) const override;
    std::size_t HashKey() const override;
    void ToString(CString& text) const override;
    CString GetApiDescription() const override;

    static const std::vector<catalog::Field<CODBCTable>>& Fields();
    static constexpr bool ShowsBaseGroup = true;

    CString m_strTableType;
    CString m_strRemarks;

private:
    wxDECLARE_DYNAMIC_CLASS(CODBCTable);
};

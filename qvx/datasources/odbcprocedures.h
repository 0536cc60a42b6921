#pragma once
// A row of SQLProcedures: one procedure or function. The base's catalog, schema and name stay
// empty; the procedure's own are separate fields.

#include "vcatalogrow.h"

class CODBCProcedures : public CVCatalogRow<CODBCProcedures>
{
public:
    explicit CODBCProcedures(CVDatabase* database = nullptr) : CVCatalogRow(database) {}
    // A copy of a fetched row, taking over its owner.
    CODBCProcedures(const CODBCProcedures& row) : CVCatalogRow(nullptr) { CopyFrom(row); }
    CODBCProcedures& operator=(const CODBCProcedures&) = delete;

    // SQLProceduresW over the owner's catalog and schema; a null or empty name matches all.
    bool Procedures(const wchar_t* name);

    bool IsEqual(const CVODBCObject& other) const override;
    std::size_t HashKey() const override;
    // Appends one line per field.
    void ToString(CString& text) const override;
    CString GetApiDescription() const override;
    CString GetName() const override { return m_strProcedureName; }
    QualifiedName GetQualifiedName() const override;
    CString GetMacroValue(const wchar_t* name) const override;

    // NUM_INPUT_PARAMS, NUM_OUTPUT_PARAMS and NUM_RESULT_SETS (columns 4 to 6) are not read.
    static const std::vector<catalog::Field<CODBCProcedures>>& Fields();
    static constexpr bool ShowsBaseGroup = false;

    CString m_strProcedureCat;
    CString m_strProcedureSchem;
    CString m_strProcedureName;
    CString m_strRemarks;
    SQLINTEGER m_nProcedureType = 0;

private:
    wxDECLARE_DYNAMIC_CLASS(CODBCProcedures);
};

/*
 * Lists stored procedures and functions through the ODBC driver and describes each one.
 * Procedures() takes only a name and gets catalog and schema from the object's owner, unlike the
 * other requests here, which receive a qualified name. The returned row fills the m_strProcedure
 * members, and the comparison, hash, text, macro and qualified name functions read those.
 */
#include "odbcprocedures.h"

wxIMPLEMENT_DYNAMIC_CLASS(CODBCProcedures, CVODBCObject);

const std::vector<catalog::Field<CODBCProcedures>>& CODBCProcedures::Fields()
{
    constexpr const wchar_t* group = L"IDC_GENERAL";
    // The first number is the position in the driver's result set, not in this list, which is why
    // 7 can follow 3.
    static const std::vector<catalog::Field<CODBCProcedures>> fields = {
        {1, &CODBCProcedures::m_strProcedureCat, group, L"Procedure catalog identifier",
         L"Procedure catalog identifier; NULL if not applicable to the data source, an empty string for "
         L"procedures without a catalog."},
        {2, &CODBCProcedures::m_strProcedureSchem, group, L"Procedure schema identifier",
         L"Procedure schema identifier; NULL if not applicable to the data source, an empty string for "
         L"procedures without a schema."},
        {3, &CODBCProcedures::m_strProcedureName, group, L"Procedure identifier", L"Procedure identifier."},
        {7, &CODBCProcedures::m_strRemarks, group, L"Remarks", L"A description of the procedure."},
        {8, &CODBCProcedures::m_nProcedureType, group, L"Procedure Type",
         L"SQL_PT_UNKNOWN if it cannot be determined whether the procedure returns a value, "
         L"SQL_PT_PROCEDURE for a procedure without a return value, SQL_PT_FUNCTION for a function with "
         L"one."},
    };
    return fields;
}

bool CODBCProcedures::Procedures(const wchar_t* name)
{
    // The requested name is kept in the member a row also uses, so GetApiDescription() shows the
    // request until a row replaces it.
    m_strProcedureName = name ? name : L"";
    std::vector<std::vector<SQLWCHAR>> args;
    return Check(SQLProceduresW(GetStatement(), CatalogArgument(args), SQL_NTS, SchemaArgument(args), SQL_NTS,
                                Argument(m_strProcedureName, args), SQL_NTS));
}

QualifiedName CODBCProcedures::GetQualifiedName() const
{
    return {m_strProcedureCat, m_strProcedureSchem, m_strProcedureName};
}

bool CODBCProcedures::IsEqual(const CVODBCObject& other) const
{
    const auto* procedure = dynamic_cast<const CODBCProcedures*>(&other);
    // The procedure's three names are compared explicitly because the base class's own name
    // members stay empty for this class. Remarks and type do not count, so overloads that share
    // all three names are equal.
    return procedure && CVODBCObject::IsEqual(other) && m_strProcedureCat == procedure->m_strProcedureCat &&
           m_strProcedureSchem == procedure->m_strProcedureSchem &&
           m_strProcedureName == procedure->m_strProcedureName;
}

std::size_t CODBCProcedures::HashKey() const
{
    // The same three names as in IsEqual(); adding a member to only one of the two would break
    // hashed lookups.
    return catalog::KeyHash() << CVODBCObject::HashKey() << m_strProcedureCat << m_strProcedureSchem
                              << m_strProcedureName;
}

void CODBCProcedures::ToString(CString& text) const
{
    // Nothing is cleared first, so a caller that wants this row alone must pass an empty text.
    text += CString::Format(L"ProcedureCat=%s\n", m_strProcedureCat);
    text += CString::Format(L"ProcedureSchem=%s\n", m_strProcedureSchem);
    text += CString::Format(L"ProcedureName=%s\n", m_strProcedureName);
    text += CString::Format(L"Remarks=%s\n", m_strRemarks);
    // The type is written as its numeric code: a function (SQL_PT_FUNCTION) gives
    // "ProcedureType=2". The cast makes the argument match %d whatever type SQLINTEGER is on the
    // platform.
    text += CString::Format(L"ProcedureType=%d\n", int(m_nProcedureType));
}

CString CODBCProcedures::GetApiDescription() const
{
    return CString::Format(L"ODBCAPI=SQLProcedures;ProcedureName=%s", m_strProcedureName);
}

CString CODBCProcedures::GetMacroValue(const wchar_t* name) const
{
    CString value = CVODBCObject::GetMacroValue(name);
    // Gives the bare name without catalog and schema, and only when the base class returned
    // nothing.
    if (value.empty() && std::wstring_view(name) == L"$(.ProcedureName)")
        value = m_strProcedureName;
    return value;
}

#pragma once
// A stored query: a name, a default SQL text for every DBMS and variants for particular DBMS
// products (keys compared with case). The texts keep their macros unexpanded.

#include "platform/text.h"

#include <map>

// The entry that stands for all DBMS in the stored-query dialogs.
inline constexpr const wchar_t* ALL_DBMS_LABEL = L"< Default >";
// The default of the profile value "systems;dbms" / "products".
inline constexpr const wchar_t* DEFAULT_DBMS_PRODUCTS = L"Oracle;ACCESS;EXCEL;Microsoft SQL Server";

// True for null, an empty text or ALL_DBMS_LABEL (exact comparison).
bool IsDefaultDBMS(const wchar_t* dbms);
inline bool IsDefaultDBMS(const wxString& dbms)
{
    return IsDefaultDBMS(dbms.wc_str());
}

class CQuery
{
public:
    CQuery() = default;
    CQuery(const wxString& name, const wchar_t* sql, const wchar_t* dbms);

    // For the default DBMS the default text becomes sql and every variant equal to it goes; for a
    // DBMS, a text equal to the default removes that DBMS's variant (a variant never repeats the
    // default), any other non-null text becomes the variant.
    void SetSQL(const wchar_t* sql, const wchar_t* dbms);
    // No default text and no variant.
    bool IsEmpty() const { return m_strSQL.empty() && m_Variants.empty(); }

    CString m_strName;
    CString m_strSQL;
    // DBMS name → SQL, ordered with case.
    std::map<CString, CString> m_Variants;
};

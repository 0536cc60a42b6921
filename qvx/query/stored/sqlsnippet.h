#pragma once
// A named SQL or QVX-SL fragment: a default text and variants for particular DBMS products (keys
// compared with case). A snippet never stores an empty text.

#include "platform/text.h"

#include <map>

class CSqlSnippet
{
public:
    // Null texts count as empty.
    CSqlSnippet(const wchar_t* name, const wchar_t* sql);

    // The DBMS's non-empty variant when there is one, otherwise the default text (maybe empty).
    CString GetSQL(const wchar_t* dbms) const;
    // FALSE for an empty text; the default text for an empty DBMS, else the DBMS's variant.
    bool SetSQL(const wchar_t* sql, const wchar_t* dbms);

    const CString& GetName() const { return m_strName; }
    const CString& GetDefaultSQL() const { return m_strSQL; }
    // DBMS name → SQL, ordered with case.
    const std::map<CString, CString>& GetVariants() const { return m_Variants; }

private:
    CString m_strName;
    CString m_strSQL;
    std::map<CString, CString> m_Variants;
};

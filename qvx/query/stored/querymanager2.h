#pragma once
// The stored queries of the section "queries" of the configuration file, held in memory while a
// stored-query dialog works on them: ordered by name (with case), written back as a whole section.
// UI thread only.

#include "query.h"

#include <memory>
#include <vector>

class CQueryManager2
{
public:
    // Reads the section (a file that cannot be read gives no queries). Elements without a name or a
    // text are skipped. When no query was stored, the built-in queries are created and saved; a
    // failing save of them is reported. Always 1.
    int Load();
    // Rewrites the section: per query a "query" element with the default text, then one per variant
    // with its "dbms". 1 when written; 0 when the file cannot be opened for writing or saved.
    int Save();
    // Adds the built-in queries; the result of Save.
    int AddDefaultQueries();

    // A query of that name gets the text (CQuery::SetSQL), TRUE. Otherwise a new query is stored
    // when name and sql are not null and it is not empty.
    bool Set(const wchar_t* name, const wchar_t* sql, const wchar_t* dbms);
    // The default text is emptied for the default DBMS, else the DBMS's variant removed. FALSE when
    // there is no such query or variant. An emptied query stays but is neither listed nor saved.
    bool Remove(const wxString& name, const wchar_t* dbms);
    // The text for the DBMS: its variant, else the default text (isDefault set). FALSE when there is
    // no such non-empty query or no text applies.
    bool Find(const wxString& name, const wchar_t* dbms, CString& sql, bool& isDefault) const;
    // Appends every non-empty query in name order; the array's size. The queries stay owned here.
    int GetQueries(std::vector<CQuery*>& queries) const;
    void RemoveAll() { m_Queries.clear(); }

    // The configuration file Load and Save use.
    static CString GetConfigPath();

private:
    std::map<CString, std::unique_ptr<CQuery>> m_Queries;
};

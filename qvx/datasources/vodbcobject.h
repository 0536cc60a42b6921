#pragma once
// The base of the catalog row classes: one object is at once a cursor over one ODBC catalog
// function on one connection and one row of its result set. Opening it allocates a statement and
// binds the row class's fields; every fetch overwrites them with the next row. The schema cache
// keeps copies (CopyFrom) of the rows; copies hold no statement and no buffers.
//
// A cursor belongs to the thread that reads with it (the connect worker during an open, else the
// UI thread); its reports only reach the macros (it has no target window), and off the UI thread
// they are queued like every other report.

#include "velkit/core/vobject.h"

#include <sql.h>
#include <sqlext.h>

#include <cstddef>
#include <memory>
#include <vector>

class CVDatabase;
class wxPGProperty;

namespace platform
{
class OdbcStatement;
}

// A table or procedure as its catalog row names it: the catalog and schema as the driver reported
// them (empty where it reported none) and the name. Every catalog call about the object passes all
// three, and the schema cache files the object's rows under them, so a name that two schemas hold
// stays two objects.
struct QualifiedName
{
    CString catalog;
    CString schema;
    CString name;
    bool operator==(const QualifiedName&) const = default;
};

class CVODBCObject;
// Borrowed pointers to catalog objects, as the cache's getters hand them out.
using CVODBCObjectArray = std::vector<CVODBCObject*>;
// Property-grid groups of one object: each wxPropertyCategory followed by its items. The caller
// owns them; appended to a grid in this order (wxPropertyGrid::Append of each release()), every
// item lands in the category before it. (A category detached from a grid takes no children.)
using CVPropertyGroups = std::vector<std::unique_ptr<wxPGProperty>>;

class CVODBCObject : public CVObject
{
public:
    // Without an owner the object can never open; with one, its reports name the owner's data
    // source as their source.
    explicit CVODBCObject(CVDatabase* database = nullptr);
    ~CVODBCObject() override;
    CVODBCObject(const CVODBCObject&) = delete;
    CVODBCObject& operator=(const CVODBCObject&) = delete;

    CVDatabase* GetDatabase() const { return m_pDatabase; }

    // Same row class only. Base: catalog, schema and name, compared with case.
    virtual bool IsEqual(const CVODBCObject& other) const;
    // A hash over exactly the fields IsEqual compares, so equal objects hash alike.
    virtual std::size_t HashKey() const;
    // Judges a return code: TRUE for SQL_SUCCESS and SQL_SUCCESS_WITH_INFO (whose diagnostics are
    // reported as information), FALSE for everything else (SQL_ERROR's diagnostics reported as
    // errors). After a failure every Check answers FALSE until the next Open.
    virtual bool Check(SQLRETURN rc);
    virtual void ToString(CString& text) const;
    virtual CString GetApiDescription() const;
    virtual CString GetName() const;
    virtual CString GetColumnName() const;
    // The table (foreign keys: the referenced table) or procedure the row belongs to. Base: the
    // catalog, schema and name fields.
    virtual QualifiedName GetQualifiedName() const;
    virtual void FillPropertyGrid(CVPropertyGroups& groups) const;
    // The value of an object macro such as "$(.TableName)"; empty for names the class has none for.
    virtual CString GetMacroValue(const wchar_t* name) const;
    // Base: allocates the statement; row classes then bind their columns. FALSE without an owner,
    // with a statement already held, or when the statement cannot be allocated (not reported).
    virtual bool Open();
    // TRUE when the fields hold a new row; a NULL column empties its text or puts its number back
    // to the class's initial value.
    virtual bool Fetch();
    // Frees the statement and the bindings; TRUE when none was held.
    virtual bool Close();
    virtual SQLRETURN BindLong(SQLUSMALLINT column, SQLINTEGER* field, SQLLEN* cell);
    virtual SQLRETURN BindShort(SQLUSMALLINT column, SQLSMALLINT* field, SQLLEN* cell);
    // Binds a buffer of 255 characters and the terminator; a longer value arrives cut to 255.
    virtual SQLRETURN BindString(SQLUSMALLINT column, CString& field, SQLLEN* cell);

    // Copies a row of the same class: owner and texts, never the statement or the bindings.
    void CopyFrom(const CVODBCObject& source);

    SQLRETURN GetLastResult() const { return m_nLastResult; }
    bool HasStatement() const { return m_Statement != nullptr; }

    // Result columns 1 to 3 of the table-related functions; empty in the other classes.
    CString m_strCatalog;
    CString m_strSchema;
    CString m_strName;

protected:
    // The statement while one is held, else SQL_NULL_HSTMT.
    SQLHSTMT GetStatement() const;
    // Makes one length cell per result column up to the highest bound one; the cells stay in place
    // until Close.
    void PrepareCells(SQLUSMALLINT highestColumn);
    SQLLEN* Cell(SQLUSMALLINT column);
    // What a number field holds before the first row and after a NULL.
    virtual SQLINTEGER InitialNumber() const { return 0; }
    // A catalog argument: null for a null or empty text, else the UTF-16 text (kept in args).
    static SQLWCHAR* Argument(const CString& text, std::vector<std::vector<SQLWCHAR>>& args);
    // The owner's current catalog and schema as arguments of a catalog call.
    SQLWCHAR* CatalogArgument(std::vector<std::vector<SQLWCHAR>>& args) const;
    SQLWCHAR* SchemaArgument(std::vector<std::vector<SQLWCHAR>>& args) const;

private:
    // The length cells and bound buffers of an open cursor; row copies have none.
    struct Bindings;
    Bindings& Bound();
    void ReportDiagnostics();
    void TakeFetchedValues();

    CVDatabase* m_pDatabase = nullptr;
    SQLRETURN m_nLastResult = 0;
    std::unique_ptr<Bindings> m_pBindings;
    // Last, so a statement still held is freed before the buffers bound to it.
    std::unique_ptr<platform::OdbcStatement> m_Statement;

    wxDECLARE_DYNAMIC_CLASS(CVODBCObject);
};

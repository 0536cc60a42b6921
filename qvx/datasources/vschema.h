#pragma once
// The catalog cache of one connection: its tables and procedures, and per table the columns,
// index rows, primary-key rows and foreign-key rows, per procedure its columns, as copies of
// catalog rows. A table or procedure is named by its row's catalog, schema and name
// (QualifiedName): its rows are asked for with all three and filed under them, so tables of one
// name in two schemas each keep their own. Tables and procedures are loaded by every RefreshAll;
// the other kinds on first demand through the getters. Every load announces what it found again
// (changed), what is new (added) and what is gone (removed, before the row is deleted) through the
// data-source hub.
//
// The cache owns every row; getters append borrowed pointers. An observer must drop a pointer when
// its row is announced removed, a table's columns when the table is, a procedure's columns when
// the procedure is, and every pointer into the cache when the database disconnects (Clear
// announces nothing).
//
// One thread at a time: the connect worker runs RefreshAll at the end of an open, everything else
// runs on the UI thread. Off the UI thread the hub queues the announcements, and a removed row is
// deleted only after its announcement was replayed.

#include "odbccolumn.h"
#include "odbcforeignkey.h"
#include "odbcprimarykey.h"
#include "odbcprocedurecolumn.h"
#include "odbcprocedures.h"
#include "odbcstatistics.h"
#include "odbctable.h"

#include "vschemadiff.h"

#include "velkit/core/vmapstringtoobarray.h"

#include <unordered_map>

class CVSchema
{
public:
    explicit CVSchema(CVDatabase* database);
    virtual ~CVSchema();
    CVSchema(const CVSchema&) = delete;
    CVSchema& operator=(const CVSchema&) = delete;

    // The catalog and schema argument of every catalog call; null when empty. Setting them changes
    // the next calls only.
    const wchar_t* GetCatalog() const;
    const wchar_t* GetSchemaName() const;
    void SetCatalog(const wxString& catalog) { m_strCatalog = catalog; }
    void SetSchemaName(const wxString& schema) { m_strSchema = schema; }

    // Tables, then the columns, index rows, primary and foreign keys of every table that has such
    // rows cached, then procedures, then the columns of every procedure that has some cached. Once
    // the columns of all tables were loaded by one call, their refresh is one such call too, which
    // also takes the columns of the tables that are new since.
    void RefreshAll();
    // Tables and procedures: null arguments cover all, and the catalog call runs over the
    // connection's catalog and schema. The others run over the table's (procedure's) own; an empty
    // table name in RefreshColumns covers every table in one catalog call over the connection's,
    // which takes only the columns of the cached tables (a driver also answers for relations its
    // table list leaves out: system schemas, indexes).
    // The BOOL refreshes answer FALSE for an empty table (procedure) name or a cursor that cannot
    // be opened, TRUE otherwise (even when the catalog call failed).
    void RefreshTables(const wchar_t* name, const wchar_t* type);
    bool RefreshColumns(const QualifiedName& table, const wchar_t* column);
    bool RefreshStatistics(const QualifiedName& table, SQLUSMALLINT unique);
    bool RefreshPrimaryKeys(const QualifiedName& table);
    // The foreign keys of other tables that refer to this table's primary key.
    bool RefreshForeignKeys(const QualifiedName& table);
    void RefreshProcedures(const wchar_t* name);
    bool RefreshProcedureColumns(const QualifiedName& procedure);

    // Getters append to out and answer its new size. Table and procedure names compare ignoring
    // ASCII case, a table name is looked up by key, not by a walk over all tables. The rows of a
    // table are those cached under exactly its catalog, schema and name, the columns of a procedure
    // those under its schema and name (drivers name its catalog and theirs apart). Those with a
    // refresh flag load first when nothing is cached under the name or the flag is set; an empty
    // table (procedure) name appends nothing and loads nothing, except in GetColumns: there it
    // appends all cached columns, table by table in key order, and loads the columns of every table
    // (one catalog call) first unless they were loaded so before (or the flag is set).
    size_t GetTables(CVODBCObjectArray& out, const wchar_t* name) const;
    size_t GetTableNames(CStringArray& out, const wchar_t* name) const;
    size_t GetColumns(CVODBCObjectArray& out, const QualifiedName& table, const wchar_t* column,
                      bool refresh);
    size_t GetColumnNames(CStringArray& out, const QualifiedName& table, const wchar_t* column, bool refresh);
    size_t GetStatistics(CVODBCObjectArray& out, const QualifiedName& table, SQLUSMALLINT unique,
                         bool refresh);
    size_t GetPrimaryKeys(CVODBCObjectArray& out, const QualifiedName& table, bool refresh);
    size_t GetForeignKeys(CVODBCObjectArray& out, const QualifiedName& table, bool refresh);
    size_t GetProcedures(CVODBCObjectArray& out, const wchar_t* name) const;
    size_t GetProcedureColumns(CVODBCObjectArray& out, const QualifiedName& procedure, const wchar_t* column,
                               bool refresh);

    // The cached table of exactly this catalog, schema and name, or null.
    const CODBCTable* FindTable(const QualifiedName& table) const;
    // A table named by its name alone, as a person writes it: the cached table of that name (one
    // of exactly that spelling before one that differs in case, the first in cache order among
    // equals); a name no cached table has stands alone (no catalog, no schema).
    QualifiedName ResolveTableName(const wxString& name) const;

    // "{ CALL name(<column, type, size>, …) }" over the procedure's parameters (result columns and
    // the return value left out), loading them first when none are cached; empty for null. The
    // procedure is named as a generated statement names a table (CVDatabase::QuoteTableName: with
    // its schema), and every "$(" of the catalog's names is written as the runner's literal "$!(".
    CString GetCallStatement(const CODBCProcedures* procedure);

    // Deletes every cached row without announcing anything; catalog and schema stay.
    void Clear();

    // How many cached rows the getters have looked at so far: the work a lookup costs, for tests.
    size_t GetExaminedRowCount() const { return m_nExaminedRows; }
    // How many times columns were asked of the driver so far, on the UI thread and on others: the
    // work the column loads cost, for tests. Read it on the UI thread once other threads are done.
    struct CatalogCalls
    {
        size_t onUiThread = 0;
        size_t elsewhere = 0;
    };
    CatalogCalls GetColumnCalls() const { return m_ColumnCalls; }

private:
    // Keeps m_TablesByName in step with the table array.
    void IndexTable(CODBCTable* table);
    void UnindexTable(const CODBCTable* table);
    // The cached tables of a name (ignoring ASCII case), in cache order; null when there are none.
    const std::vector<CODBCTable*>* TablesNamed(const wxString& name) const;
    // Whether a table of exactly the row's catalog, schema and name is cached; a refresh's own test,
    // not counted among the examined rows.
    bool HoldsTableOf(const CVODBCObject& row) const;
    // Appends the rows (skipping slots emptied by a running refresh) that pass the test, counting
    // each row looked at.
    template <typename Rows, typename Test>
    size_t Append(CVODBCObjectArray& out, const Rows* rows, Test test) const;

    // Deletes a table with the columns cached under it (not announced); its index and key rows stay
    // for their own refreshes.
    void RemoveTable(std::unique_ptr<CODBCTable> table);
    // Deletes a procedure with the columns cached under it (not announced).
    void RemoveProcedure(std::unique_ptr<CODBCProcedures> procedure);
    // Deletes a row now on the UI thread; elsewhere after everything queued so far was replayed.
    static void Dispose(std::unique_ptr<CVODBCObject> row);
    template <typename Row> static void DisposeAll(std::vector<std::unique_ptr<Row>> rows);
    template <typename Row> static void ClearMap(CVMapStringToObArray<Row>& map);

    CVDatabase* m_pDatabase;
    CString m_strSchema;
    CString m_strCatalog;
    std::vector<std::unique_ptr<CODBCTable>> m_Tables;
    // The tables by name in ASCII lower case, each list in cache order.
    std::unordered_map<CString, std::vector<CODBCTable*>, catalog::TextHash> m_TablesByName;
    // The columns of all tables were loaded by one catalog call since the last Clear.
    bool m_bAllColumns = false;
    mutable size_t m_nExaminedRows = 0;
    CatalogCalls m_ColumnCalls;
    // Each kept under one key made of its table's catalog, schema and name (a procedure's columns:
    // of its schema and name, as drivers name the catalog of a procedure and of its columns apart).
    CVMapStringToObArray<CODBCColumn> m_Columns;
    CVMapStringToObArray<CODBCStatistics> m_Statistics;
    CVMapStringToObArray<CODBCPrimaryKey> m_PrimaryKeys;
    CVMapStringToObArray<CODBCForeignKey> m_ForeignKeys; // under the referenced table
    std::vector<std::unique_ptr<CODBCProcedures>> m_Procedures;
    CVMapStringToObArray<CODBCProcedureColumn> m_ProcedureColumns;
};

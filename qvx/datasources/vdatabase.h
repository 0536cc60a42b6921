#pragma once
// One ODBC connection of the program: the data source it belongs to, the DBMS facts read right
// after the connection opened, the driver's keyword list and identifier quote, the per-connection
// schema cache, and a report holding the diagnostics of the last statement it ran itself.
//
// The connections registry creates, registers, closes and deletes the objects; the connect worker
// opens them (OpenEx runs on the worker thread: it sends no report and touches no macro or
// observer); everything else runs on the UI thread. No lock: the UI thread does not touch a
// database whose open is under way.

#include "velconn/vdsn.h"
#include "velkit/core/vreport.h"
#include "vschema.h"

#include "platform/odbc.h"

#include <memory>
#include <optional>
#include <vector>

class CVConnectionInfo;
class CVODBCObject;
class CVRegistry;

class CVDatabase
{
public:
    // Open options (the bits of the connect's option word).
    static constexpr DWORD openExclusive = 1;
    static constexpr DWORD openReadOnly = 2;
    static constexpr DWORD useCursorLib = 4;
    static constexpr DWORD noOdbcDialog = 8;
    static constexpr DWORD forceOdbcDialog = 16;

    explicit CVDatabase(const CVDSN& dsn);
    virtual ~CVDatabase();
    CVDatabase(const CVDatabase&) = delete;
    CVDatabase& operator=(const CVDatabase&) = delete;

    // Connects without any prompt (a login prompt is the caller's, on the UI thread): the login
    // time-out (unless negative) and, with useCursorLib, the cursor library "if needed" (else the
    // driver's cursors) are set first. Then reads the DBMS facts; a fact that cannot be read leaves
    // its member as it was. True when open. Throws platform::OdbcError when the connect fails.
    virtual bool OpenEx(const wxString& connectString, DWORD options = 0);
    // Empties the schema cache, then closes the connection; the DBMS strings stay.
    virtual void Close();
    // Throws the diagnostics of the current statement (else of the connection) as
    // platform::OdbcError.
    [[noreturn]] virtual void ThrowDBException(SQLRETURN rc);

    bool IsOpen() const { return m_hdbc != SQL_NULL_HDBC; }
    // The open connection for readers and catalog cursors; null while closed.
    platform::OdbcConnection* GetConnection() const { return m_pConnection.get(); }
    const CVDSN& GetDSN() const { return m_DSN; }

    // Runs one statement without reading a result set. True when it ran; affectedRows is the driver's
    // row count (-1 when unknown, 0 for a statement that touched no rows, SQL_NO_DATA). On failure
    // m_Report, "$(.ErrorText)" and "$(.ErrorCode)" hold the last diagnostic record.
    // With resultSet given, a statement that turns out to return a result set (result columns) is
    // left open for reading and handed over there, affectedRows being the driver's row count of the
    // statement before any row is read (-1 when it gives none); it is not run again.
    bool ExecuteDirect(const wxString& sql, int& affectedRows,
                       std::optional<platform::OdbcStatement>* resultSet = nullptr);
    // Judges a return code of the own statement: fills m_Report (and the error macros for
    // SQL_ERROR) from its diagnostics; true when the code counts as success. After a failure every
    // further check fails until the next ExecuteDirect.
    bool CheckStmt(SQLRETURN rc);

    // A name as a generated statement writes it: in identifier quotes when the driver has a quote
    // and the option "Quotes" is on or the name is no regular identifier (ASCII letter or '_', then
    // letters, digits, '_'); a quote inside is doubled. Else the name unchanged. Either way it is
    // written with the runner's escape (KT::MAKROS::EscapeMakroKeys), so the runner sends exactly
    // the name and no macro turns it into another one.
    CString QuoteIdentifier(const wxString& name) const;
    // A table as a generated statement names it: "schema.table", each part written by
    // QuoteIdentifier, for a catalog row with a schema; the table alone for one without.
    CString QuoteTableName(const wxString& schema, const wxString& table) const;
    // "DBMS", "DBMS Version", "ODBC Treiber" (the data source's driver, "N/A" when not found) and
    // "ODBC Version", in this order.
    void WriteInfo(CVRegistry& info) const;

    // The schema cache: the getters hand out the cache's rows (it keeps owning them). A table or
    // procedure is named as its catalog row names it (CODBCTable::GetQualifiedName); a name alone,
    // as a person writes it, is first resolved (ResolveTableName). RefreshSchema reloads tables and
    // procedures and every kind loaded before, announcing the changes.
    CVSchema& GetSchema() { return m_Schema; }
    void RefreshSchema();
    void SetSchemaFromConnectionInfo(const CVConnectionInfo& info);
    const wchar_t* GetCatalog() const;
    const wchar_t* GetSchemaName() const;
    bool GetTables(std::vector<CVODBCObject*>& out, const wchar_t* tableName = nullptr,
                   const wchar_t* tableType = nullptr);
    bool GetTableNames(CStringArray& out, const wchar_t* tableName = nullptr,
                       const wchar_t* tableType = nullptr);
    // The cached table of that name (see CVSchema::ResolveTableName).
    QualifiedName ResolveTableName(const wxString& name) const { return m_Schema.ResolveTableName(name); }
    // An empty table name: the columns of every table.
    bool GetColumns(std::vector<CVODBCObject*>& out, const QualifiedName& table,
                    const wchar_t* column = nullptr, bool refresh = false);
    bool GetColumnNames(CStringArray& out, const QualifiedName& table, const wchar_t* column = nullptr,
                        bool refresh = false);
    bool GetStatistics(std::vector<CVODBCObject*>& out, const QualifiedName& table, SQLUSMALLINT unique);
    bool GetPrimaryKeys(std::vector<CVODBCObject*>& out, const QualifiedName& table);
    bool GetForeignKeys(std::vector<CVODBCObject*>& out, const QualifiedName& table);
    bool GetProcedures(std::vector<CVODBCObject*>& out, const wchar_t* procedure = nullptr);
    bool GetProcedureColumns(std::vector<CVODBCObject*>& out, const QualifiedName& procedure);
    bool GetTypeNames(CStringArray& out, SQLSMALLINT sqlType);
    bool GetColumnTypeInfo(const QualifiedName& table, const wxString& column, CString& out);

    // Not null while the connection is open: the test of "open" everywhere.
    SQLHDBC m_hdbc = SQL_NULL_HDBC;
    // Seconds; set by the registry before the first open. Negative: the driver's own time-out.
    int m_dwLoginTimeout = 15;
    // The statement of a running ExecuteDirect; null otherwise.
    SQLHSTMT m_hstmt = SQL_NULL_HSTMT;

    // The last code CheckStmt stored; 0 at construction and at the start of every ExecuteDirect.
    SQLRETURN m_nLastResult = SQL_SUCCESS;
    // The options of the last OpenEx.
    DWORD m_dwOptions = 0;
    // SQLGetInfo answers of the last successful open; Close keeps them.
    CString m_strDBMS;        // SQL_DBMS_NAME
    CString m_strDBMSVersion; // SQL_DBMS_VER
    CString m_strODBCVersion; // SQL_ODBC_VER
    CString m_strKeywords;    // SQL_KEYWORDS, commas replaced by blanks, lower case
    CString m_strQuoteChar;   // SQL_IDENTIFIER_QUOTE_CHAR
    // Diagnostics of the last own statement (not sent; callers send or copy it).
    CVReport m_Report{REPORT_INFO};

private:
    void ReadInfo();

    const CVDSN m_DSN;
    std::unique_ptr<platform::OdbcEnvironment> m_pEnvironment;
    std::unique_ptr<platform::OdbcConnection> m_pConnection;
    CVSchema m_Schema{this};
};

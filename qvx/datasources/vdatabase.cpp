/*
 * Holds one ODBC connection, runs single statements on it, writes names for generated SQL and
 * passes catalog questions on to its schema cache. OpenEx builds the connection in local objects,
 * takes them over once connected, then reads the DBMS facts and loads the cache; Close empties the
 * cache before it drops the connection. ExecuteDirect, CheckStmt and ThrowDBException share
 * m_hstmt, the current statement, and m_nLastResult makes the first failure stick until the next
 * statement. QuoteIdentifier depends on the quote character read at the open.
 */
#include "vdatabase.h"

#include "odbctypeinfo.h"
#include "vconnectioninfo.h"

#include "qvx/shell/appservices.h"
#include "qvx/shell/optionsmanager.h"
#include "velconn/velmodbc.h"
#include "velkit/core/vmakros.h"
#include "velkit/core/vregistry.h"

#include "platform/odbctext.h"

CVDatabase::CVDatabase(const CVDSN& dsn) : m_DSN(dsn) {}

CVDatabase::~CVDatabase()
{
    // In a destructor this virtual call reaches this class's Close, not an override in a derived
    // class.
    Close();
}

bool CVDatabase::OpenEx(const wxString& connectString, DWORD options)
{
    // Stored even when the connection is already open. Of the option bits only useCursorLib is
    // acted on below.
    m_dwOptions = options;
    // Already open: the registry never asks, and opening twice would drop the live connection.
    if (IsOpen())
        return true;
    // Both stay local until the connect has succeeded: if it throws, they are destroyed,
    // connection first, and the members still say closed.
    auto environment = std::make_unique<platform::OdbcEnvironment>();
    auto connection = std::make_unique<platform::OdbcConnection>(*environment);
    // ODBC takes the login time-out and the cursor choice into account only when they are set
    // before connecting.
    if (m_dwLoginTimeout >= 0)
        connection->SetAttribute(SQL_ATTR_LOGIN_TIMEOUT, SQLULEN(m_dwLoginTimeout));
    connection->SetAttribute(SQL_ATTR_ODBC_CURSORS,
                             (options & useCursorLib) ? SQL_CUR_USE_IF_NEEDED : SQL_CUR_USE_DRIVER);
    connection->Connect(connectString);
    m_pEnvironment = std::move(environment);
    m_pConnection = std::move(connection);
    // From here on IsOpen is true. The two reads below come last because they need the connection
    // in its member.
    m_hdbc = m_pConnection->get();
    ReadInfo();
    RefreshSchema();
    return true;
}

void CVDatabase::ReadInfo()
{
    // The version is asked for only when the name was answered.
    if (auto name = m_pConnection->GetInfoText(SQL_DBMS_NAME))
    {
        m_strDBMS = *name;
        if (auto version = m_pConnection->GetInfoText(SQL_DBMS_VER))
            m_strDBMSVersion = *version;
    }
    if (auto version = m_pConnection->GetInfoText(SQL_ODBC_VER))
        m_strODBCVersion = *version;
    if (auto quote = m_pConnection->GetInfoText(SQL_IDENTIFIER_QUOTE_CHAR))
        m_strQuoteChar = *quote;
    if (auto keywords = m_pConnection->GetInfoText(SQL_KEYWORDS))
    {
        // The driver's list is comma-separated: "ABS,ACTION" is kept as "abs action".
        keywords->Replace(L",", L" ");
        m_strKeywords = platform::AsciiLower(*keywords);
    }
}

void CVDatabase::Close()
{
    // The order matters: the cache goes first, while the connection still exists, and the
    // connection goes before its environment, which ODBC does not free while a connection is
    // allocated on it. The destructor runs this again after an explicit Close; the resets then
    // find nothing to release.
    m_Schema.Clear();
    m_hdbc = SQL_NULL_HDBC;
    m_pConnection.reset();
    m_pEnvironment.reset();
}

void CVDatabase::ThrowDBException(SQLRETURN rc)
{
    // m_hstmt is set only while ExecuteDirect works, so outside of it the connection's diagnostics
    // are read.
    if (m_hstmt)
        throw platform::OdbcError(rc, platform::ReadDiagnostics(SQL_HANDLE_STMT, m_hstmt), L"ODBC-Fehler");
    throw platform::OdbcError(rc, platform::ReadDiagnostics(SQL_HANDLE_DBC, m_hdbc), L"ODBC-Fehler");
}

bool CVDatabase::ExecuteDirect(const wxString& sql, int& affectedRows,
                               std::optional<platform::OdbcStatement>* resultSet)
{
    affectedRows = -1;
    // Lifts the lock a failure of the previous statement left in CheckStmt.
    m_nLastResult = SQL_SUCCESS;
    if (!m_hdbc || !SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, m_hdbc, &m_hstmt)))
    {
        m_hstmt = SQL_NULL_HSTMT;
        return false;
    }
    // Owns the handle from here; m_hstmt is only a second name for it, through which CheckStmt
    // reads diagnostics. It therefore has to be nulled once the handle is freed or handed over.
    platform::OdbcStatement statement(m_hstmt);
    std::vector<SQLWCHAR> text = platform::ToSqlText(sql);
    SQLRETURN rc = SQLExecDirectW(m_hstmt, sql.empty() ? nullptr : text.data(), SQL_NTS);
    bool ok = true;
    SQLSMALLINT columns = 0;
    // Tested before CheckStmt, which would count this code as a failure and store it.
    if (rc == SQL_NO_DATA)
    {
        // ODBC 3 answers an UPDATE or DELETE that touched no rows with SQL_NO_DATA: it ran.
        m_Report.SetOk();
        affectedRows = 0;
    }
    else if (!CheckStmt(rc))
        ok = false;
    else if (resultSet && CheckStmt(SQLNumResultCols(m_hstmt, &columns)) && columns > 0)
    {
        // Asked before the first fetch, while the count is still the statement's own.
        SQLLEN rows = -1;
        // Not passed through CheckStmt: a driver that gives no count here is no error, and
        // affectedRows stays -1.
        if (SQL_SUCCEEDED(SQLRowCount(m_hstmt, &rows)))
            affectedRows = int(rows);
        // The caller now owns the open statement. Clearing m_hstmt keeps later diagnostics from
        // reading a handle that belongs to someone else.
        resultSet->emplace(std::move(statement));
        m_hstmt = SQL_NULL_HSTMT;
        return true;
    }
    else
    {
        // A query lands here too when no resultSet was given, and its rows go with the statement.
        // After a failed column count CheckStmt refuses at once, so affectedRows stays -1 while
        // the statement still counts as run.
        SQLLEN rows = -1;
        if (CheckStmt(SQLRowCount(m_hstmt, &rows)))
            affectedRows = int(rows);
    }
    const SQLRETURN freed = statement.Free();
    // CheckStmt starts by resetting m_Report, so after a failure it would wipe the error the
    // caller needs. Its answer is not used: trouble in freeing does not change the result.
    if (ok)
        CheckStmt(freed);
    m_hstmt = SQL_NULL_HSTMT;
    return ok;
}

bool CVDatabase::CheckStmt(SQLRETURN rc)
{
    m_Report.SetOk();
    // Judges the stored code, not the new one. After SQL_ERROR or SQL_NO_DATA the call ends here
    // with a reset report and reads no diagnostics.
    if (m_nLastResult != SQL_SUCCESS && m_nLastResult != SQL_SUCCESS_WITH_INFO)
        return false;
    m_nLastResult = rc;
    if (rc == SQL_SUCCESS)
        return true;
    if (rc == SQL_NO_DATA)
        return false;
    if (rc != SQL_ERROR && rc != SQL_SUCCESS_WITH_INFO)
        return true;
    // Records are handled in turn, so with several of them the report and the macros end up with
    // the last one.
    for (const platform::OdbcDiagnostic& record : platform::ReadDiagnostics(SQL_HANDLE_STMT, m_hstmt))
    {
        const CString text = wxString::Format(L"SQL-State %s: %s (Database)", record.state, record.message);
        if (rc == SQL_SUCCESS_WITH_INFO)
            m_Report.SetInfo(text);
        else
        {
            m_Report.SetError(text);
            KT::MAKROS::SetMakroText(L".ErrorText", text);
            KT::MAKROS::SetMakroText(L".ErrorCode", wxString::Format(L"%d", int(record.nativeError)));
        }
    }
    return rc == SQL_SUCCESS_WITH_INFO;
}

namespace
{
// An ASCII letter or '_' first, then ASCII letters, digits and '_'.
bool IsRegularIdentifier(const wxString& name)
{
    // Ranges are spelled out so that only ASCII counts, whatever the locale: "Kunde_1" is regular,
    // "1Kunde" and "Größe" are not.
    auto isLetter = [](wxUniChar c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (name.empty() || !isLetter(name[0]))
        return false;
    for (wxUniChar c : name)
        if (!isLetter(c) && !(c >= '0' && c <= '9'))
            return false;
    return true;
}
} // namespace

CString CVDatabase::QuoteIdentifier(const wxString& name) const
{
    // Only the text to be written is escaped; the tests below look at the name itself, so escape
    // characters do not influence the quoting.
    const wxString literal = KT::MAKROS::EscapeMakroKeys(name);
    if (m_strQuoteChar.empty())
        return literal;
    const bool holdsQuote = name.find(m_strQuoteChar) != wxString::npos;
    // Any other name stays bare only when it cannot end the identifier or start another token.
    if (!AppServices::GetOptions().SQL.Quotes && !holdsQuote && IsRegularIdentifier(name))
        return literal;
    // With the quote character '"' the name my"tab becomes "my""tab". ODBC reports a blank when
    // the driver has no identifier quotes; the Strip test then prevents blanks inside the name
    // from being doubled.
    wxString inner = literal;
    // A quote inside the name is doubled, else it would end the identifier early.
    if (holdsQuote && !m_strQuoteChar.Strip(wxString::both).empty())
        inner.Replace(m_strQuoteChar, m_strQuoteChar + m_strQuoteChar);
    return m_strQuoteChar + inner + m_strQuoteChar;
}

CString CVDatabase::QuoteTableName(const wxString& schema, const wxString& table) const
{
    if (schema.empty())
        return QuoteIdentifier(table);
    // Each part is quoted by itself; quoting the joined text would give a single identifier with a
    // dot in it.
    return QuoteIdentifier(schema) + L"." + QuoteIdentifier(table);
}

void CVDatabase::WriteInfo(CVRegistry& info) const
{
    CString driver;
    // The driver comes from the data source and the other facts from members that Close keeps, so
    // the connection itself is not asked. A lookup that succeeds with an empty name also gives
    // "N/A".
    if (!VELM::ODBC::GetDriverByDataSource(m_DSN, driver) || driver.empty())
        driver = L"N/A";
    info.SetValue(L"DBMS", m_strDBMS);
    info.SetValue(L"DBMS Version", m_strDBMSVersion);
    info.SetValue(L"ODBC Treiber", driver);
    info.SetValue(L"ODBC Version", m_strODBCVersion);
}

// ---- Schema cache --------------------------------------------------------------------------------

void CVDatabase::RefreshSchema()
{
    m_Schema.RefreshAll();
}

void CVDatabase::SetSchemaFromConnectionInfo(const CVConnectionInfo& info)
{
    m_Schema.SetSchemaName(info.m_strSchema);
    m_Schema.SetCatalog(info.m_strCatalog);
}

const wchar_t* CVDatabase::GetCatalog() const
{
    return m_Schema.GetCatalog();
}

const wchar_t* CVDatabase::GetSchemaName() const
{
    return m_Schema.GetSchemaName();
}

// The table type is not used: the cache holds every type.
bool CVDatabase::GetTables(std::vector<CVODBCObject*>& out, const wchar_t* tableName, const wchar_t*)
{
    // The result is true even when nothing matches, so callers have to look at the list.
    m_Schema.GetTables(out, tableName);
    return true;
}

bool CVDatabase::GetTableNames(CStringArray& out, const wchar_t* tableName, const wchar_t*)
{
    m_Schema.GetTableNames(out, tableName);
    return true;
}

bool CVDatabase::GetColumns(std::vector<CVODBCObject*>& out, const QualifiedName& table,
                            const wchar_t* column, bool refresh)
{
    m_Schema.GetColumns(out, table, column, refresh);
    return true;
}

bool CVDatabase::GetColumnNames(CStringArray& out, const QualifiedName& table, const wchar_t* column,
                                bool refresh)
{
    m_Schema.GetColumnNames(out, table, column, refresh);
    return true;
}

bool CVDatabase::GetStatistics(std::vector<CVODBCObject*>& out, const QualifiedName& table,
                               SQLUSMALLINT unique)
{
    m_Schema.GetStatistics(out, table, unique, false);
    return true;
}

bool CVDatabase::GetPrimaryKeys(std::vector<CVODBCObject*>& out, const QualifiedName& table)
{
    // The list may already hold rows. With 2 on entry, a cache result of 3 means keys were found
    // and a result of 2 means none; unlike the other cache getters, this one answers false then.
    const size_t before = out.size();
    return m_Schema.GetPrimaryKeys(out, table, false) > before;
}

bool CVDatabase::GetForeignKeys(std::vector<CVODBCObject*>& out, const QualifiedName& table)
{
    // Same comparison as in GetPrimaryKeys, so rows that were already there do not count as
    // foreign keys.
    const size_t before = out.size();
    return m_Schema.GetForeignKeys(out, table, false) > before;
}

bool CVDatabase::GetProcedures(std::vector<CVODBCObject*>& out, const wchar_t* procedure)
{
    m_Schema.GetProcedures(out, procedure);
    return true;
}

bool CVDatabase::GetProcedureColumns(std::vector<CVODBCObject*>& out, const QualifiedName& procedure)
{
    m_Schema.GetProcedureColumns(out, procedure, nullptr, false);
    return true;
}

bool CVDatabase::GetTypeNames(CStringArray& out, SQLSMALLINT sqlType)
{
    CODBCTypeInfo cursor(this);
    // False only when the cursor does not open. A type query that fails gives true with no names
    // added, so callers must also test for an empty list.
    if (!cursor.Open())
        return false;
    if (cursor.GetTypeInfo(sqlType))
        while (cursor.Fetch())
        {
            CString text;
            // The text is made from a copy of the cursor at its current row, while the original
            // goes on fetching.
            CODBCTypeInfo(cursor).ToString(text);
            out.Add(text);
        }
    cursor.Close();
    return true;
}

bool CVDatabase::GetColumnTypeInfo(const QualifiedName& table, const wxString& column, CString& out)
{
    std::vector<CVODBCObject*> columns;
    GetColumns(columns, table, column.wc_str());
    // Exactly one match is required: with none or several the type would be ambiguous. The cache
    // hands out base class pointers, hence the cast to reach the data type.
    const auto* found = columns.size() == 1 ? dynamic_cast<const CODBCColumn*>(columns.front()) : nullptr;
    if (!found)
        return false;
    CStringArray types;
    if (!GetTypeNames(types, found->m_nDataType) || types.empty())
        return false;
    // Several DBMS types can share one SQL type code; the first one listed is taken.
    out = types[0];
    return true;
}

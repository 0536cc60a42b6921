#pragma once
// A forward-only, read-only result set of one directly executed statement. Every failure of the
// driver is thrown as OdbcError (return code and diagnostics).

#include "odbc.h"

#include <string>
#include <vector>

namespace platform
{
struct OdbcFieldInfo
{
    wxString name;
    SQLSMALLINT sqlType = 0;
    SQLULEN precision = 0;
    SQLSMALLINT scale = 0;
    SQLSMALLINT nullability = SQL_NULLABLE_UNKNOWN;
};

class Recordset
{
public:
    enum class Reading
    {
        // Fields arrive in bound buffers with each fetch, or field by field where the driver
        // refuses bound buffers.
        Bound,
        // One call per field, whatever the driver offers: the plain way, which the bound one must
        // match text for text.
        FieldByField
    };

    // Executes the statement without preparing it and fetches the first row. A statement without
    // a result set (no columns) opens at its end.
    Recordset(const OdbcConnection& connection, const wxString& sql, Reading reading = Reading::Bound);
    // The result set of a statement that has already been executed on the connection: fetches its
    // first row and owns the statement from here on.
    Recordset(const OdbcConnection& connection, OdbcStatement executed, Reading reading = Reading::Bound);
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    int GetODBCFieldCount() const { return int(m_fields.size()); }
    // Throws std::out_of_range outside 0 .. count - 1.
    const OdbcFieldInfo& GetODBCFieldInfo(int index) const;

    bool IsEOF() const { return m_eof; }
    void MoveNext();

    // The current row's field as text, or null for SQL NULL. Values of any length come back whole.
    // The text stays valid until the next call; read each column once per row, in increasing order
    // (drivers need not allow more).
    const wchar_t* GetFieldText(int index);
    // Whether the fields arrive in bound buffers with each fetch (a driver that can read a bound
    // column again, for values longer than their buffer), rather than one call per field.
    bool IsBound() const { return !m_indicators.empty(); }

    // Ends the result set early; the destructor frees the statement either way.
    void Close() noexcept;

private:
    void Bind(const OdbcConnection& connection);
    void Fetch();
    // The field read by SQLGetData into m_text, from its start.
    const wchar_t* ReadWhole(int index);

    OdbcStatement m_statement;
    std::vector<OdbcFieldInfo> m_fields;
    bool m_eof = true;
    // Reused for every field, so a read allocates only when a value is longer than any before it.
    std::vector<SQLWCHAR> m_units;
    std::wstring m_text;
    // With bound fields: one buffer of BOUND_UNITS per column, side by side, and their indicators.
    std::vector<SQLWCHAR> m_bound;
    std::vector<SQLLEN> m_indicators;
};
} // namespace platform

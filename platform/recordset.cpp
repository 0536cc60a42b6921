#include "recordset.h"

#include "odbctext.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace platform
{
namespace
{
// Large enough for the usual value in one call; longer ones are read on in further calls.
constexpr size_t FIRST_CHUNK_UNITS = 256;
constexpr size_t MAX_NAME_UNITS = 0x4000;
// A bound field's buffer, terminator included: the usual value fits; a longer one is read again whole.
constexpr size_t BOUND_UNITS = FIRST_CHUNK_UNITS;

OdbcFieldInfo DescribeColumn(SQLHSTMT statement, SQLUSMALLINT column)
{
    OdbcFieldInfo info;
    std::vector<SQLWCHAR> name(128, 0);
    for (;;)
    {
        SQLSMALLINT nameLength = 0;
        const SQLRETURN rc =
            SQLDescribeColW(statement, column, name.data(), SQLSMALLINT(name.size()), &nameLength,
                            &info.sqlType, &info.precision, &info.scale, &info.nullability);
        Check(rc, SQL_HANDLE_STMT, statement, "SQLDescribeCol");
        // Some drivers cut a long name without saying so (SQL_SUCCESS, the cut length), so a name
        // that filled the buffer is asked for again with more room.
        const bool filled = size_t(nameLength) + 1 >= name.size();
        if (!filled || name.size() >= MAX_NAME_UNITS)
        {
            // Nor is the length the name's: for a driver without wide calls (SQLite) the driver
            // manager gives the name's length in UTF-8 bytes, one too many for each extra byte of a
            // letter beyond ASCII. The name ends at its terminator.
            const auto last = name.end() - 1;
            info.name =
                FromSqlText(name.data(), size_t(std::find(name.begin(), last, SQLWCHAR(0)) - name.begin()));
            return info;
        }
        name.assign(std::max(name.size() * 2, size_t(nameLength) + 1), 0);
    }
}

// Forward-only and read-only are the statement's defaults; the text goes to the driver as it
// stands, without preparing.
OdbcStatement ExecuteDirect(const OdbcConnection& connection, const wxString& sql)
{
    OdbcStatement statement(connection);
    std::vector<SQLWCHAR> text = ToSqlText(sql);
    const SQLHSTMT handle = statement.get();
    Check(SQLExecDirectW(handle, text.data(), SQL_NTS), SQL_HANDLE_STMT, handle, "SQLExecDirect");
    return statement;
}
} // namespace

Recordset::Recordset(const OdbcConnection& connection, const wxString& sql, Reading reading)
    : Recordset(connection, ExecuteDirect(connection, sql), reading)
{
}

Recordset::Recordset(const OdbcConnection& connection, OdbcStatement executed, Reading reading)
    : m_statement(std::move(executed)), m_units(FIRST_CHUNK_UNITS)
{
    const SQLHSTMT handle = m_statement.get();
    SQLSMALLINT columns = 0;
    Check(SQLNumResultCols(handle, &columns), SQL_HANDLE_STMT, handle, "SQLNumResultCols");
    m_fields.reserve(size_t(columns));
    for (SQLSMALLINT column = 1; column <= columns; ++column)
        m_fields.push_back(DescribeColumn(handle, SQLUSMALLINT(column)));
    if (columns > 0)
    {
        if (reading == Reading::Bound)
            Bind(connection);
        Fetch();
    }
}

// Every field is fetched into a buffer of its own with the row, saving the driver manager and the
// driver a call per field; a value longer than its buffer is read again from its start with
// SQLGetData, which the driver must allow on bound columns (SQL_GD_BOUND). Drivers that do not, or
// refuse a binding, are read field by field. A fetch brings one row, not a block: drivers fail a
// block whole when one of its rows fails, and the rows before the failing one must still arrive.
void Recordset::Bind(const OdbcConnection& connection)
{
    SQLUINTEGER extensions = 0;
    if (!SQL_SUCCEEDED(
            SQLGetInfo(connection.get(), SQL_GETDATA_EXTENSIONS, &extensions, sizeof extensions, nullptr)) ||
        !(extensions & SQL_GD_BOUND))
        return;
    const SQLHSTMT handle = m_statement.get();
    m_bound.resize(m_fields.size() * BOUND_UNITS);
    m_indicators.resize(m_fields.size());
    for (size_t column = 0; column < m_fields.size(); ++column)
    {
        if (!SQL_SUCCEEDED(SQLBindCol(handle, SQLUSMALLINT(column + 1), SQL_C_WCHAR,
                                      &m_bound[column * BOUND_UNITS], SQLLEN(BOUND_UNITS * sizeof(SQLWCHAR)),
                                      &m_indicators[column])))
        {
            SQLFreeStmt(handle, SQL_UNBIND);
            m_bound.clear();
            m_indicators.clear();
            return;
        }
    }
}

const OdbcFieldInfo& Recordset::GetODBCFieldInfo(int index) const
{
    if (index < 0 || size_t(index) >= m_fields.size())
        throw std::out_of_range("field index out of range");
    return m_fields[size_t(index)];
}

void Recordset::Fetch()
{
    const SQLRETURN rc = SQLFetch(m_statement.get());
    m_eof = rc == SQL_NO_DATA;
    Check(rc, SQL_HANDLE_STMT, m_statement.get(), "SQLFetch");
}

void Recordset::MoveNext()
{
    if (!m_eof)
        Fetch();
}

const wchar_t* Recordset::GetFieldText(int index)
{
    if (index < 0 || size_t(index) >= m_fields.size())
        throw std::out_of_range("field index out of range");
    if (!IsBound())
        return ReadWhole(index);
    const SQLLEN indicator = m_indicators[size_t(index)];
    if (indicator == SQL_NULL_DATA)
        return nullptr;
    // A value that filled its buffer (or of unknown length) may have been cut.
    if (indicator == SQL_NO_TOTAL || indicator < 0 || size_t(indicator) / sizeof(SQLWCHAR) >= BOUND_UNITS)
        return ReadWhole(index);
    m_text.clear();
    AppendFromSqlText(&m_bound[size_t(index) * BOUND_UNITS], size_t(indicator) / sizeof(SQLWCHAR), m_text);
    return m_text.c_str();
}

// Reads the value in pieces: each call fills what room is left (less the terminator) and says
// how much remained before it, so the buffer grows to the value's own length, never to a size the
// driver declares for the column. The UTF-16 is converted once it is whole, so a surrogate pair
// split between two pieces stays one character.
const wchar_t* Recordset::ReadWhole(int index)
{
    const SQLHSTMT handle = m_statement.get();
    size_t filled = 0;
    for (;;)
    {
        const size_t room = m_units.size() - filled - 1;
        SQLLEN remaining = 0;
        const SQLRETURN rc = SQLGetData(handle, SQLUSMALLINT(index + 1), SQL_C_WCHAR, m_units.data() + filled,
                                        SQLLEN((room + 1) * sizeof(SQLWCHAR)), &remaining);
        if (rc == SQL_NO_DATA)
            break;
        Check(rc, SQL_HANDLE_STMT, handle, "SQLGetData");
        if (remaining == SQL_NULL_DATA)
            return nullptr;
        const bool truncated = rc == SQL_SUCCESS_WITH_INFO &&
                               (remaining == SQL_NO_TOTAL || size_t(remaining) / sizeof(SQLWCHAR) > room);
        if (!truncated)
        {
            filled += std::min(size_t(remaining) / sizeof(SQLWCHAR), room);
            break;
        }
        filled += room;
        const size_t rest =
            remaining == SQL_NO_TOTAL ? m_units.size() : size_t(remaining) / sizeof(SQLWCHAR) - room;
        m_units.resize(filled + rest + 1);
    }
    m_text.clear();
    AppendFromSqlText(m_units.data(), filled, m_text);
    return m_text.c_str();
}

void Recordset::Close() noexcept
{
    SQLCloseCursor(m_statement.get());
    m_eof = true;
}
} // namespace platform

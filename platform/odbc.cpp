// The connect is the one narrow call here (see Connect); without this the UNICODE that wxWidgets
// defines would turn it into the wide call.
#define SQL_NOUNICODEMAP
#include "odbc.h"

#include "odbctext.h"

#include <algorithm>
#include <cstring>

namespace platform
{
namespace
{
wxString JoinMessages(const std::vector<OdbcDiagnostic>& diagnostics, const wxString& fallback)
{
    wxString text;
    for (const OdbcDiagnostic& record : diagnostics)
    {
        if (!text.empty())
            text += L'\n';
        text += record.message;
    }
    return text.empty() ? fallback : text;
}
} // namespace

std::vector<OdbcDiagnostic> ReadDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle)
{
    std::vector<OdbcDiagnostic> records;
    if (!handle)
        return records;
    for (SQLSMALLINT record = 1;; ++record)
    {
        SQLWCHAR state[6] = {};
        SQLINTEGER nativeError = 0;
        SQLSMALLINT length = 0;
        // Ask for the length first, so long driver messages come back whole.
        SQLRETURN rc = SQLGetDiagRecW(handleType, handle, record, state, &nativeError, nullptr, 0, &length);
        if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO)
            break;
        std::vector<SQLWCHAR> message(size_t(length) + 1, 0);
        rc = SQLGetDiagRecW(handleType, handle, record, state, &nativeError, message.data(),
                            SQLSMALLINT(message.size()), &length);
        if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO)
            break;
        if (length > 0)
            records.push_back({record, FromSqlText(state), nativeError, FromSqlText(message.data())});
    }
    return records;
}

OdbcError::OdbcError(SQLRETURN rc, std::vector<OdbcDiagnostic> diagnostics, const wxString& fallbackText)
    : std::runtime_error(JoinMessages(diagnostics, fallbackText).utf8_string()), m_rc(rc),
      m_diagnostics(std::move(diagnostics)), m_text(JoinMessages(m_diagnostics, fallbackText))
{
}

wxString OdbcError::State() const
{
    return m_diagnostics.empty() ? wxString() : m_diagnostics.front().state;
}

void Check(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle, const char* what)
{
    if (OdbcSucceeded(rc))
        return;
    const wxString fallback = rc == SQL_INVALID_HANDLE ? wxString::Format(L"%s: invalid handle", what)
                                                       : wxString::Format(L"%s failed", what);
    throw OdbcError(
        rc, rc == SQL_INVALID_HANDLE ? std::vector<OdbcDiagnostic>{} : ReadDiagnostics(handleType, handle),
        fallback);
}

OdbcEnvironment::OdbcEnvironment()
{
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_handle)))
        throw OdbcError(SQL_ERROR, {}, L"SQLAllocHandle(ENV) failed");
    const SQLRETURN rc =
        SQLSetEnvAttr(m_handle, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!SQL_SUCCEEDED(rc))
    {
        OdbcError error(rc, ReadDiagnostics(SQL_HANDLE_ENV, m_handle), L"SQLSetEnvAttr(ODBC_VERSION) failed");
        SQLFreeHandle(SQL_HANDLE_ENV, m_handle);
        throw error;
    }
}

OdbcEnvironment::~OdbcEnvironment() noexcept
{
    SQLFreeHandle(SQL_HANDLE_ENV, m_handle);
}

OdbcConnection::OdbcConnection(const OdbcEnvironment& environment)
{
    const SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_DBC, environment.get(), &m_handle);
    if (!SQL_SUCCEEDED(rc))
        throw OdbcError(rc, ReadDiagnostics(SQL_HANDLE_ENV, environment.get()),
                        L"SQLAllocHandle(DBC) failed");
}

OdbcConnection::~OdbcConnection() noexcept
{
    Disconnect();
    SQLFreeHandle(SQL_HANDLE_DBC, m_handle);
}

void OdbcConnection::SetAttribute(SQLINTEGER attribute, SQLULEN value)
{
    const SQLRETURN rc = SQLSetConnectAttrW(m_handle, attribute, reinterpret_cast<SQLPOINTER>(value), 0);
    Check(rc, SQL_HANDLE_DBC, m_handle, "SQLSetConnectAttr");
}

wxString OdbcConnection::Connect(const wxString& connectionText)
{
    // Narrow: the driver manager looks "DSN=" and "DRIVER=" up in the ini files' own bytes, and a
    // driver reading its data source's settings does the same (see ToNarrowText).
    std::string input = ToNarrowText(connectionText);
    // The most a SQLSMALLINT length can ask for: a completed text is never cut short of it.
    std::vector<SQLCHAR> output(32767, 0);
    SQLSMALLINT outputLength = 0;
    SQLRETURN rc =
        SQLDriverConnect(m_handle, nullptr, reinterpret_cast<SQLCHAR*>(input.data()), SQL_NTS, output.data(),
                         SQLSMALLINT(output.size()), &outputLength, SQL_DRIVER_NOPROMPT);
    Check(rc == SQL_NO_DATA ? SQL_ERROR : rc, SQL_HANDLE_DBC, m_handle, "SQLDriverConnect");
    m_connected = true;
    // A driver whose completion did not fit (its own buffer or ours) leaves it cut or empty; the text
    // that connected is whole and connects again.
    const size_t length = std::strlen(reinterpret_cast<const char*>(output.data()));
    if (length == 0 || outputLength < 0 || size_t(outputLength) > length)
        return connectionText;
    return FromNarrowText(reinterpret_cast<const char*>(output.data()), length);
}

std::optional<wxString> OdbcConnection::GetInfoText(SQLUSMALLINT infoType) const
{
    // The probe passes no buffer at all: the driver manager then has nothing to overrun.
    SQLSMALLINT bytes = 0;
    SQLRETURN rc = SQLGetInfoW(m_handle, infoType, nullptr, 0, &bytes);
    if (rc == SQL_NO_DATA)
        return wxString();
    if (!SQL_SUCCEEDED(rc))
        return std::nullopt;
    constexpr size_t MAX_UNITS = 32766 / sizeof(SQLWCHAR);
    size_t units = std::min(MAX_UNITS, size_t(std::max<SQLSMALLINT>(bytes, 0)) / sizeof(SQLWCHAR) + 1);
    for (;;)
    {
        // Room for a terminator beyond the capacity given, in case a driver writes one more unit.
        std::vector<SQLWCHAR> value(units + 1, 0);
        rc = SQLGetInfoW(m_handle, infoType, value.data(), SQLSMALLINT(units * sizeof(SQLWCHAR)), &bytes);
        if (rc == SQL_NO_DATA)
            return wxString();
        if (!SQL_SUCCEEDED(rc))
            return std::nullopt;
        const size_t needed = size_t(std::max<SQLSMALLINT>(bytes, 0)) / sizeof(SQLWCHAR);
        // Some driver managers report the narrow length in the probe; read again when cut.
        if (needed >= units && units < MAX_UNITS)
        {
            units = std::min(MAX_UNITS, std::max(needed + 1, units * 2));
            continue;
        }
        return FromSqlText(value.data());
    }
}

void OdbcConnection::Disconnect() noexcept
{
    if (m_connected)
        SQLDisconnect(m_handle);
    m_connected = false;
}

OdbcStatement::OdbcStatement(const OdbcConnection& connection)
{
    const SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_STMT, connection.get(), &m_handle);
    Check(rc, SQL_HANDLE_DBC, connection.get(), "SQLAllocHandle(STMT)");
}

OdbcStatement::~OdbcStatement() noexcept
{
    Free();
}

SQLRETURN OdbcStatement::Free() noexcept
{
    if (!m_handle)
        return SQL_SUCCESS;
    const SQLRETURN rc = SQLFreeHandle(SQL_HANDLE_STMT, m_handle);
    m_handle = SQL_NULL_HSTMT;
    return rc;
}
} // namespace platform

#pragma once
// Owners of the ODBC handles and the one way ODBC failures travel: every call's return code goes
// through Check, which on failure reads the handle's diagnostics into an OdbcError.

#include <sql.h>
#include <sqlext.h>
#include <wx/string.h>

#include <optional>
#include <stdexcept>
#include <vector>

namespace platform
{
// A call succeeded: SQL_SUCCESS, SQL_SUCCESS_WITH_INFO or SQL_NO_DATA. SQL_INVALID_HANDLE and
// SQL_ERROR are failures.
inline bool OdbcSucceeded(SQLRETURN rc)
{
    return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO || rc == SQL_NO_DATA;
}

struct OdbcDiagnostic
{
    int record = -1;
    wxString state; // SQLSTATE, five characters
    SQLINTEGER nativeError = 0;
    wxString message;
};

// Records 1, 2, … until the first call that does not answer SQL_SUCCESS or SQL_SUCCESS_WITH_INFO;
// records with an empty message are skipped. A null handle gives none.
std::vector<OdbcDiagnostic> ReadDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle);

class OdbcError : public std::runtime_error
{
public:
    OdbcError(SQLRETURN rc, std::vector<OdbcDiagnostic> diagnostics, const wxString& fallbackText);

    SQLRETURN ReturnCode() const { return m_rc; }
    const std::vector<OdbcDiagnostic>& Diagnostics() const { return m_diagnostics; }
    // The first record's SQLSTATE, or empty.
    wxString State() const;
    // The messages of all records joined by line feeds (the fallback text when there are none).
    wxString Text() const { return m_text; }

private:
    SQLRETURN m_rc;
    std::vector<OdbcDiagnostic> m_diagnostics;
    wxString m_text;
};

// Throws OdbcError when rc is a failure; `what` names the call when the driver says nothing.
void Check(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle, const char* what);

class OdbcEnvironment
{
public:
    // ODBC 3 behaviour; throws OdbcError when the driver manager refuses.
    OdbcEnvironment();
    ~OdbcEnvironment() noexcept;
    OdbcEnvironment(const OdbcEnvironment&) = delete;
    OdbcEnvironment& operator=(const OdbcEnvironment&) = delete;
    SQLHENV get() const { return m_handle; }

private:
    SQLHENV m_handle = SQL_NULL_HENV;
};

class OdbcConnection
{
public:
    explicit OdbcConnection(const OdbcEnvironment& environment);
    ~OdbcConnection() noexcept; // disconnects when connected, then frees
    OdbcConnection(const OdbcConnection&) = delete;
    OdbcConnection& operator=(const OdbcConnection&) = delete;
    SQLHDBC get() const { return m_handle; }

    // A connection attribute such as SQL_ATTR_LOGIN_TIMEOUT or SQL_ATTR_ODBC_CURSORS; those that
    // govern the connect must be set before Connect. Throws OdbcError.
    void SetAttribute(SQLINTEGER attribute, SQLULEN value);
    // SQLDriverConnect without a prompt; returns the completed connection text, or the given text
    // where the driver could not complete it whole. Throws OdbcError.
    wxString Connect(const wxString& connectionText);
    // A text answer of SQLGetInfoW read whole: the length is asked first, then a buffer of that
    // size is filled (a fixed buffer may be overrun by the driver manager for ANSI drivers).
    // SQL_NO_DATA gives an empty text; nothing when the driver cannot answer.
    std::optional<wxString> GetInfoText(SQLUSMALLINT infoType) const;
    void Disconnect() noexcept;
    bool IsConnected() const { return m_connected; }

private:
    SQLHDBC m_handle = SQL_NULL_HDBC;
    bool m_connected = false;
};

class OdbcStatement
{
public:
    explicit OdbcStatement(const OdbcConnection& connection);
    // Takes over a statement handle allocated elsewhere (null: none).
    explicit OdbcStatement(SQLHSTMT handle) noexcept : m_handle(handle) {}
    OdbcStatement(OdbcStatement&& other) noexcept : m_handle(other.m_handle)
    {
        other.m_handle = SQL_NULL_HSTMT;
    }
    ~OdbcStatement() noexcept;
    OdbcStatement(const OdbcStatement&) = delete;
    OdbcStatement& operator=(const OdbcStatement&) = delete;
    SQLHSTMT get() const { return m_handle; }
    // Frees the handle now and gives SQLFreeHandle's code, for callers that judge it; afterwards
    // the statement holds no handle.
    SQLRETURN Free() noexcept;

private:
    SQLHSTMT m_handle = SQL_NULL_HSTMT;
};
} // namespace platform

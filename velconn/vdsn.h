#pragma once
// CVDSN names one ODBC data source: its name and its kind. It is a plain value, copied everywhere,
// with five textual forms that other parts of the program rely on: the type name, the display text
// (also parsed back into a value, and upper-cased the key of the saved connections), the ODBC
// connection text, the script command that connects or disconnects it, and the archive form.

#include "platform/archive.h"
#include "platform/text.h"

class CVDSN
{
public:
    static constexpr int DSN_NONE = -1;
    static constexpr int DSN_USER = 0;
    static constexpr int DSN_SYSTEM = 1;
    // The name is the path of the ".dsn" file as the caller gave it.
    static constexpr int DSN_FILE = 2;
    static constexpr int DSN_MYFILE = 3;

    CVDSN() = default;
    // Stored as given, without any test; any type outside the constants behaves as DSN_NONE.
    CVDSN(const wxString& name, int type) : m_strDSN(name), m_nType(type) {}
    // Parses a display text into a default value (see Create).
    explicit CVDSN(const wxString& text) { Create(text); }

    // Takes the name and type from a display text whose type prefix matches exactly at its start
    // (tried in the order system, user, file, further file); without a match nothing changes.
    // True when the name is not empty afterwards.
    bool Create(const wxString& text);
    void Set(const wxString& name, int type);
    void Reset();

    const CString& GetDSN() const { return m_strDSN; }
    int GetType() const { return m_nType; }
    bool IsUserDSN() const { return m_nType == DSN_USER; }
    bool IsSystemDSN() const { return m_nType == DSN_SYSTEM; }
    bool IsFileDSN() const { return m_nType == DSN_FILE; }
    bool IsMyFileDSN() const { return m_nType == DSN_MYFILE; }
    bool IsValid() const { return !m_strDSN.empty(); }

    // "Benutzer-DSN", "System-DSN", "Datei-DSN", "Weitere Datei-DSN", else empty.
    static CString GetTypeName(int type);
    CString GetTypeName() const { return GetTypeName(m_nType); }
    // "[type name]: ".
    static CString GetPrefix(int type);
    CString GetPrefix() const { return GetPrefix(m_nType); }

    // Prefix and name; empty for an empty name.
    CString GetAsString() const;
    // "FILEDSN=path" for a file data source, "DSN=name" for every other type; a name holding ';',
    // '{' or '}' is brace-quoted.
    CString GetConnectString() const;
    // The data source a connection text names: its "DSN" value as a system data source (the text
    // does not tell a user data source from a system one), else its "FILEDSN" value as a file data
    // source; an invalid value when it names neither. Brace-quoted values are read whole.
    static CVDSN FromConnectString(const wxString& text);
    // CONNECT|DISCONNECT, the type keyword and the quoted name (its double quotes escaped as \");
    // empty for an empty name.
    CString GetAsQVXSLCmd(bool connect) const;

    bool operator==(const CVDSN& other) const = default; // names compared with case
    bool operator!=(const CVDSN& other) const = default;

    // The name as a text, then the type as a 32-bit integer. Loading throws platform::ArchiveError.
    void Serialize(platform::Archive& archive);

private:
    CString m_strDSN;
    int m_nType = DSN_NONE;
};

CVDSN USER_DSN(const wxString& name);
CVDSN SYSTEM_DSN(const wxString& name);
// DSN_SYSTEM when `system` is not 0, else DSN_USER.
CVDSN REGISTRY_DSN(const wxString& name, int system);

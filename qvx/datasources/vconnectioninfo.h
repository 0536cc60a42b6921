#pragma once
// The saved parameters of one data source's connection: user id, password (remembered only when
// asked, and then only in the protected form), the cursor-library flag, the schema and catalog the
// schema cache works in, and the DBMS facts of the last connect. One "dsn" element of the section
// "connections" of the configuration file. UI thread only (the connect worker gets its own copy).

#include "velconn/vdsn.h"
#include "velkit/core/vobject.h"
#include "velkit/core/vregistry.h"

#include <memory>

namespace Domkit
{
class CXmlNode;
}

class CVConnectionInfo : public CVObject
{
public:
    // The cursor-library flag starts as the option "LoadCursorLib".
    CVConnectionInfo();
    explicit CVConnectionInfo(const CVDSN& dsn);
    CVConnectionInfo(const CVConnectionInfo& other);
    CVConnectionInfo& operator=(const CVConnectionInfo& other);
    ~CVConnectionInfo() override = default;

    // Takes over every field of the other.
    void Copy(const CVConnectionInfo& other);

    // Read and write one "dsn" element; the node is released when they return. FALSE, changing
    // nothing, for a missing node or one not named "dsn". A stored password that cannot be opened
    // reads as empty with one warning naming the data source, and its stored text is written back
    // unchanged until a new password is given. A password that cannot be protected is not written
    // (warning): never in the clear.
    virtual bool ReadXml(std::unique_ptr<Domkit::CXmlNode> node);
    virtual bool WriteXml(std::unique_ptr<Domkit::CXmlNode> node);

    // The data source's connect string, then ";UID=" and ";PWD=" with their values when not empty,
    // each value brace-quoted when it holds ';', '{' or '}'. A file data source named by its bare
    // file name is taken from the file-data-source folder, so "FILEDSN=" is always absolute.
    CString GetConnectString() const;

    // The password in the clear, in memory only. Setting one forgets a stored text that could not
    // be opened.
    const CString& GetPassword() const { return m_strPWD; }
    void SetPassword(const CString& password);

    CString m_strUID;
    int m_bSavePWD = 0;
    int m_bCursorLib = 1;
    CVDSN m_DSN;
    CString m_strSchema;
    CString m_strCatalog;
    // "DBMS", "DBMS Version", "ODBC Treiber", "ODBC Version" of the last connect since the start.
    CVRegistry m_Info;

private:
    CString ReadPassword(const CString& stored);
    // The "pwd" attribute's text, or nothing when no password can be written.
    bool StoredPassword(CString& stored);

    CString m_strPWD;
    // A stored password this user cannot open (another key, another system): kept as read.
    CString m_strUnopenedPWD;

    wxDECLARE_DYNAMIC_CLASS(CVConnectionInfo);
};

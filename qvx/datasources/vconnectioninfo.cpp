/*
 * Moves one data source's saved login between its XML element and memory, and turns it into an
 * ODBC connect string. ReadXml and WriteXml are counterparts, with ReadPassword and StoredPassword
 * translating the password between its stored and its clear form. The password state lives in two
 * members: the clear text, and a stored text that could not be opened; reading or setting a
 * password fills at most one of them.
 */
#include "vconnectioninfo.h"

#include "qvx/shell/appservices.h"
#include "qvx/shell/optionsmanager.h"
#include "qvx/shell/scramble.h"
#include "velconn/velmodbc.h"
#include "velkit/xml/xmlnode.h"

#include "platform/odbctext.h"
#include "platform/protectedtext.h"

#include <wx/filename.h>

wxIMPLEMENT_DYNAMIC_CLASS(CVConnectionInfo, CVObject);

namespace
{
// The start of every value the Windows data protection wrote (its Base64 blob header).
const wchar_t* const WINDOWS_PROTECTED_PREFIX = L"AQAAANCMnd8BFdERjHoAwE/Cl+s";
} // namespace

CVConnectionInfo::CVConnectionInfo() : m_bCursorLib(AppServices::GetOptions().LogInOut.LoadCursorLib) {}

CVConnectionInfo::CVConnectionInfo(const CVDSN& dsn) : CVConnectionInfo()
{
    m_DSN = dsn;
}

CVConnectionInfo::CVConnectionInfo(const CVConnectionInfo& other) : CVObject(other)
{
    Copy(other);
}

CVConnectionInfo& CVConnectionInfo::operator=(const CVConnectionInfo& other)
{
    if (this != &other)
        Copy(other);
    return *this;
}

void CVConnectionInfo::Copy(const CVConnectionInfo& other)
{
    m_strUID = other.m_strUID;
    m_strPWD = other.m_strPWD;
    // Travels with the clear password, so a copy that is saved later still writes the unopened
    // text back.
    m_strUnopenedPWD = other.m_strUnopenedPWD;
    m_bSavePWD = other.m_bSavePWD;
    m_bCursorLib = other.m_bCursorLib;
    m_DSN = other.m_DSN;
    m_strSchema = other.m_strSchema;
    m_strCatalog = other.m_strCatalog;
    m_Info = other.m_Info;
}

void CVConnectionInfo::SetPassword(const CString& password)
{
    m_strPWD = password;
    m_strUnopenedPWD.clear();
}

bool CVConnectionInfo::ReadXml(std::unique_ptr<Domkit::CXmlNode> node)
{
    if (!node || node->IsNull() || node->GetName() != L"dsn")
        return false;
    // Set before the password is read, because ReadPassword names the data source in its warning.
    m_DSN.Set(node->GetValue(), node->GetAttribute(L"type", 0));
    m_strUID = node->GetAttribute(L"uid", L"");
    m_bSavePWD = node->GetAttribute(L"savepwd", 0);
    m_strPWD.clear();
    m_strUnopenedPWD.clear();
    // Without the flag a "pwd" attribute is ignored here, and the next WriteXml removes it.
    if (m_bSavePWD)
        m_strPWD = ReadPassword(node->GetAttribute(L"pwd", L""));
    m_bCursorLib = node->GetAttribute(L"cursorlib", 1);
    m_strSchema = node->GetAttribute(L"schema", L"");
    m_strCatalog = node->GetAttribute(L"catalog", L"");
    return true;
}

CString CVConnectionInfo::ReadPassword(const CString& stored)
{
    if (stored.empty())
        return CString();
    const bool ours = platform::IsProtectedText(stored);
    // Text in neither protected form is taken as scrambled. The prefix test keeps a Windows blob
    // out of UnscrambleText, which would make a wrong password of it; if it is not "ours" either,
    // it goes straight to the warning.
    if (!ours && !stored.StartsWith(WINDOWS_PROTECTED_PREFIX))
        return UnscrambleText(stored, 1);
    if (ours)
    {
        if (std::optional<wxString> password = platform::UnprotectText(stored))
            return *password;
    }
    m_strUnopenedPWD = stored;
    m_Report.m_strSource = m_DSN.GetAsString();
    m_Report.SetWarning(wxString::Format(
        L"Das gespeicherte Kennwort der Datenquelle '%s' kann nicht geöffnet werden; es bleibt leer.",
        m_DSN.GetDSN()));
    SendReport(true);
    return CString();
}

bool CVConnectionInfo::StoredPassword(CString& stored)
{
    // With both members empty this yields an empty attribute, which ReadPassword reads back as no
    // password, without a warning.
    if (m_strPWD.empty())
    {
        stored = m_strUnopenedPWD;
        return true;
    }
    if (std::optional<wxString> protectedText = platform::ProtectText(m_strPWD))
    {
        stored = *protectedText;
        return true;
    }
    m_Report.m_strSource = m_DSN.GetAsString();
    m_Report.SetWarning(wxString::Format(
        L"Das Kennwort der Datenquelle '%s' kann nicht geschützt werden und wird nicht gespeichert.",
        m_DSN.GetDSN()));
    SendReport(true);
    return false;
}

bool CVConnectionInfo::WriteXml(std::unique_ptr<Domkit::CXmlNode> node)
{
    if (!node || node->IsNull() || node->GetName() != L"dsn")
        return false;
    node->SetValue(m_DSN.GetDSN());
    node->SetAttribute(L"type", m_DSN.GetType());
    node->SetAttribute(L"uid", m_strUID);
    node->SetAttribute(L"savepwd", m_bSavePWD ? 1 : 0);
    CString stored;
    // StoredPassword runs only when the password is to be kept, so no warning appears otherwise.
    // The removal also drops an attribute the node already had.
    if (m_bSavePWD && StoredPassword(stored))
        node->SetAttribute(L"pwd", stored);
    else
        node->RemoveAttribute(L"pwd");
    node->SetAttribute(L"cursorlib", m_bCursorLib ? 1 : 0);
    // ReadXml does not take this back, so a loaded info has no facts until a connect fills them.
    node->SetAttribute(L"info", m_Info.GetAsString());
    for (const auto& [name, value] :
         {std::pair{L"schema", &m_strSchema}, std::pair{L"catalog", &m_strCatalog}})
    {
        if (value->empty())
            node->RemoveAttribute(name);
        else
            node->SetAttribute(name, *value);
    }
    return true;
}

CString CVConnectionInfo::GetConnectString() const
{
    // A copy, so the absolute path goes into the connect string only and m_DSN keeps the name as
    // saved.
    CVDSN dsn = m_DSN;
    if (dsn.IsFileDSN())
    {
        wxFileName file(dsn.GetDSN());
        CString folder;
        // A bare "a.dsn" with the folder "/etc/dsn" becomes "/etc/dsn/a.dsn". When no folder is
        // found, the second MakeAbsolute takes the current directory as the base.
        if (file.IsRelative() && VELM::ODBC::GetFileDSNPath(folder))
            file.MakeAbsolute(folder);
        file.MakeAbsolute();
        dsn.Set(file.GetFullPath(), dsn.GetType());
    }
    CString text = dsn.GetConnectString();
    if (!m_strUID.empty())
        text += L";UID=" + platform::QuoteConnectionValue(m_strUID);
    // An unquoted ';' would end the value early: the password "a;b" has to go out as "PWD={a;b}".
    if (!m_strPWD.empty())
        text += L";PWD=" + platform::QuoteConnectionValue(m_strPWD);
    return text;
}

/*
 * Converts one data source between its value and its textual forms. The display text is a
 * bracketed type name followed by the name; Create recognises the type by comparing against the
 * same GetPrefix text that GetAsString writes, so a changed type name alters both directions at
 * once. Connection texts are quoted and split by the platform helpers, and Serialize handles
 * saving and loading in one method.
 */
#include "vdsn.h"

#include "platform/odbctext.h"

bool CVDSN::Create(const wxString& text)
{
    // No prefix is the start of another, so at most one can match. "[Datei-DSN]: Sales" fails the
    // first two tests and yields the name "Sales" with DSN_FILE.
    for (const int type : {DSN_SYSTEM, DSN_USER, DSN_FILE, DSN_MYFILE})
    {
        const CString prefix = GetPrefix(type);
        if (text.StartsWith(prefix))
        {
            Set(text.Mid(prefix.length()), type);
            break;
        }
    }
    // This tests the name, not the match: an object that already held a name still gives true when
    // the text has no known prefix.
    return IsValid();
}

void CVDSN::Set(const wxString& name, int type)
{
    m_strDSN = name;
    m_nType = type;
}

void CVDSN::Reset()
{
    Set(wxString(), DSN_NONE);
}

CString CVDSN::GetTypeName(int type)
{
    switch (type)
    {
    case DSN_USER:
        return L"Benutzer-DSN";
    case DSN_SYSTEM:
        return L"System-DSN";
    case DSN_FILE:
        return L"Datei-DSN";
    case DSN_MYFILE:
        return L"Weitere Datei-DSN";
    default:
        return {};
    }
}

CString CVDSN::GetPrefix(int type)
{
    // Concatenated, not formatted: the schema browser keys every catalog notification by this text.
    return L"[" + GetTypeName(type) + L"]: ";
}

CString CVDSN::GetAsString() const
{
    return IsValid() ? GetPrefix() + m_strDSN : CString();
}

CString CVDSN::GetConnectString() const
{
    return (IsFileDSN() ? L"FILEDSN=" : L"DSN=") + platform::QuoteConnectionValue(m_strDSN);
}

CVDSN CVDSN::FromConnectString(const wxString& text)
{
    wxString dsn, fileDsn;
    // The first non-empty value of each key is kept, and DSN wins wherever it stands:
    // "FILEDSN=a.dsn;DSN=Sales" gives the system data source "Sales".
    for (const auto& [key, value] : platform::SplitConnectionText(text))
    {
        if (key.CmpNoCase(L"DSN") == 0 && dsn.empty())
            dsn = value;
        else if (key.CmpNoCase(L"FILEDSN") == 0 && fileDsn.empty())
            fileDsn = value;
    }
    if (!dsn.empty())
        return CVDSN(dsn, DSN_SYSTEM);
    if (!fileDsn.empty())
        return CVDSN(fileDsn, DSN_FILE);
    return CVDSN();
}

CString CVDSN::GetAsQVXSLCmd(bool connect) const
{
    if (!IsValid())
        return {};
    wxString keyword;
    switch (m_nType)
    {
    case DSN_SYSTEM:
        keyword = L"SYSTEM_DSN";
        break;
    case DSN_USER:
        keyword = L"USER_DSN";
        break;
    case DSN_FILE:
        keyword = L"FILE_DSN";
        break;
    }
    // The script tokeniser turns \" back into a quote; unescaped, a quote would end the name.
    wxString name = m_strDSN;
    name.Replace(L"\"", L"\\\"");
    return wxString::Format(L"%s %s \"%s\"", connect ? L"CONNECT" : L"DISCONNECT", keyword, name);
}

void CVDSN::Serialize(platform::Archive& archive)
{
    if (archive.IsStoring())
        archive << m_strDSN << std::int32_t(m_nType);
    else
    {
        // Read both before changing anything, so a short archive leaves the value as it was.
        CString name;
        std::int32_t type = DSN_NONE;
        archive >> name >> type;
        Set(name, type);
    }
}

CVDSN USER_DSN(const wxString& name)
{
    return CVDSN(name, CVDSN::DSN_USER);
}

CVDSN SYSTEM_DSN(const wxString& name)
{
    return CVDSN(name, CVDSN::DSN_SYSTEM);
}

CVDSN REGISTRY_DSN(const wxString& name, int system)
{
    return CVDSN(name, system ? CVDSN::DSN_SYSTEM : CVDSN::DSN_USER);
}

/*
 * Loads the configuration document, hands out its nodes and saves it with fresh stamps. Open
 * decides between three cases: a readable file is loaded, an existing but unreadable one is
 * refused, and a missing one leads a writable object to Create. Nodes may be asked for only after
 * Open succeeded. Changes stay in memory until Close, which writes them only if the modified flag
 * is set.
 */
#include "qvxconfig.h"

#include "csvstring.h"
#include "platform/clock.h"
#include "vmakros.h"
#include "vreport.h"

#include <wx/utils.h>

#include <cwchar>
#include <set>
#include <unistd.h>

namespace
{
constexpr const wchar_t* ROOT_NAME = L"qvx.config";

// The stamp attributes leave the user out when the system cannot name one.
void StampUser(Domkit::CXmlNode& root, const wchar_t* attribute, CString& field)
{
    const wxString user = wxGetUserId();
    if (user.empty())
        return;
    root.SetAttribute(attribute, user);
    field = user;
}

bool PathExists(const wxString& path)
{
    return ::access(path.utf8_str(), F_OK) == 0;
}

// The damaged files reported in this run. Every reader and writer of the start opens the file: one
// report each would stack up as many error boxes. A file that loaded again is reported anew.
std::set<wxString>& ReportedDamagedFiles()
{
    // One set for the whole process, shared by all configuration objects, since each use
    // constructs its own.
    static std::set<wxString> paths;
    return paths;
}
} // namespace

CQvxConfig::CQvxConfig(const wchar_t* path, bool readOnly)
    : m_strPath(path ? CString(path) : KT::MAKROS::Makro(L"$(.ConfigDir)/qvx.config")), m_bReadOnly(readOnly)
{
}

CString CQvxConfig::GetTime()
{
    const platform::LocalTime now = platform::GetClock().Now();
    return wxString::Format(L"%02d.%02d.%04d %02d:%02d:%02d", now.day, now.month, now.year, now.hour,
                            now.minute, now.second);
}

bool CQvxConfig::Open()
{
    if (m_xml.Open(m_strPath))
    {
        const auto root = m_xml.GetRoot();
        // A missing attribute or text without leading digits counts as 0.
        m_nCount = std::wcstoll(root->GetAttribute(L"ctn", L"0").wc_str(), nullptr, 10);
        m_strCreated = root->GetAttribute(L"created", L"");
        m_strCreatedBy = root->GetAttribute(L"createdby", L"");
        m_strModified = root->GetAttribute(L"modified", L"");
        m_strModifiedBy = root->GetAttribute(L"modifiedby", L"");
        ReportedDamagedFiles().erase(m_strPath);
        return true;
    }
    if (PathExists(m_strPath))
    {
        // A new document here would be saved over the person's file at the next Close.
        if (ReportedDamagedFiles().insert(m_strPath).second)
            ReportError(wxString::Format(
                L"Die Konfigurationsdatei '%s' kann nicht gelesen werden (sie ist beschädigt "
                L"oder nicht lesbar). Sie bleibt unverändert; Einstellungen werden nicht "
                L"in ihr gespeichert.",
                m_strPath));
        return false;
    }
    // Reached only when the path was not found. A read-only object fails here without a report.
    return !m_bReadOnly && Create();
}

bool CQvxConfig::Create()
{
    if (!m_xml.Create(ROOT_NAME))
        return false;
    // Set directly so that Close writes the new document even if the caller changes nothing in it.
    m_bModified = true;
    const auto root = m_xml.GetRoot();
    m_strCreated = GetTime();
    root->SetAttribute(L"created", m_strCreated);
    StampUser(*root, L"createdby", m_strCreatedBy);
    root->SetAttribute(L"ctn", int(m_nCount));
    return true;
}

bool CQvxConfig::Close()
{
    // Also the way out after a failed Open, which leaves the flag unset: nothing is written and
    // the answer is true.
    if (!m_bModified || m_bReadOnly)
    {
        m_xml.Close();
        return true;
    }
    if (!m_xml.IsOpen())
        return false;
    const auto root = m_xml.GetRoot();
    root->SetAttribute(L"modified", GetTime());
    // The new stamps go into the document only; the getters keep answering what Open read.
    CString modifiedBy;
    StampUser(*root, L"modifiedby", modifiedBy);
    // Written as it stands. IncCount raises it but does not set the modified flag, so a raised
    // count alone is not saved.
    root->SetAttribute(L"ctn", m_nCount);
    if (!m_xml.SaveFormatted(m_strPath.wc_str(), L"UTF-8"))
        return false;
    m_xml.Close();
    return true;
}

std::unique_ptr<Domkit::CXmlNode> CQvxConfig::GetNode(const wxString& name, bool create)
{
    return m_xml.GetRoot()->GetChild(name, create);
}

std::unique_ptr<Domkit::CXmlNodes> CQvxConfig::GetChildren(const wxString& name)
{
    // May add the child even in a read-only object; it then exists in memory only, because Close
    // does not save.
    return GetNode(name, true)->GetChildren();
}

std::unique_ptr<Domkit::CXmlNode> CQvxConfig::Find(const wxString& path, bool create)
{
    const CCSVString names(path, L';');
    std::unique_ptr<Domkit::CXmlNode> node = m_xml.GetRoot();
    if (names.GetSize() == 0)
        return std::make_unique<Domkit::CXmlNode>();
    for (const wxString& name : names.GetArray())
    {
        // Each step goes down one level: "a;b" looks for a below the root, then b below a. Without
        // create the first missing name ends the walk with its null node.
        node = node->GetChild(name, create);
        if (node->IsNull())
            return node;
    }
    // GetChild goes by local name and could answer a prefixed element, so the full name is
    // compared once more. Only the last step is checked; the names on the way are not.
    return node->GetName() == names.GetTail() ? std::move(node) : std::make_unique<Domkit::CXmlNode>();
}

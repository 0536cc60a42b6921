/*
 * Runs the application's life from start to exit and offers its shared services. Start-up declares
 * the system macros and sets the language; exit deletes six of the macros and then the document
 * manager, before wxWidgets cleans up. Between the two, files are opened through the document
 * manager, and updates go to the views of its documents first and to the main frame's panes after
 * them. The configuration values pass through two helpers that open the file, find the element,
 * hand it to a callback and close the file again, so nothing stays open between calls.
 */
#include "vwinappex.h"

#include "vdocmanager.h"
#include "vmainframe.h"
#include "vupdatehint.h"

#include "velkit/core/qvxconfig.h"
#include "velkit/core/vmakros.h"
#include "velkit/core/vreport.h"

#include "platform/version.h"

#include <wx/filename.h>

#include <functional>

#include <unistd.h>

namespace
{
struct SystemMakro
{
    const wchar_t* name;
    const wchar_t* value;
};

// Declared in this order; null values are computed (the time) or set later (the last report).
constexpr SystemMakro SYSTEM_MAKROS[] = {
    {L".Year", nullptr},
    {L".Month", nullptr},
    {L".Day", nullptr},
    {L".Hour", nullptr},
    {L".Minute", nullptr},
    {L".Second", nullptr},
    {L".Milliseconds", nullptr},
    {L".Homepage", QVX_HOMEPAGE_URL},
    {L".LastMessage", nullptr},
    {L".ErrorText", nullptr},
    {L".ErrorCode", nullptr},
    {L"$(.HelpContextID)", nullptr},
    {L"$(.HelpURL)", QVX_HELP_URL},
};

// Deleted at exit in this order; the time macros stay as long as the macro table.
constexpr const wchar_t* DELETED_MAKROS[] = {
    L".Homepage", L".ErrorText", L".ErrorCode", L".LastMessage", L"$(.HelpContextID)", L"$(.HelpURL)",
};

constexpr const wchar_t* BITNESS = L" (64 Bit)";

// The address of a static object in this code leads to the module that contains it, which may be
// another file than the program itself.
wxString FrameworkLibraryPath()
{
    static const char anchor = 0; // any address inside this library
    return platform::ModulePathOf(&anchor);
}
} // namespace

CVWinAppEx::CVWinAppEx() = default;

// Defined here and not in the header, where CVDocManager is only declared: the unique_ptr needs
// the complete type to delete it.
CVWinAppEx::~CVWinAppEx() = default;

CVWinAppEx* CVWinAppEx::GetRunning()
{
    // The cast also gives null while no application object exists.
    return dynamic_cast<CVWinAppEx*>(wxApp::GetInstance());
}

bool CVWinAppEx::OnInit()
{
    // wxApp::OnInit is left out on purpose: it would parse the command line with wxWidgets' rules.
    return InitInstance();
}

int CVWinAppEx::OnExit()
{
    return ExitInstance();
}

bool CVWinAppEx::InitInstance()
{
    DeclareMakros();
    OnSetLanguage(L"DE");
    return true;
}

int CVWinAppEx::ExitInstance()
{
    DeleteMakros();
    // The documents must go while wxWidgets is still up, so this comes before the base class's
    // OnExit. A later GetDocManager call would create a new manager.
    m_pDocManager.reset();
    return wxApp::OnExit();
}

wxDocument* CVWinAppEx::OpenDocumentFile(const wxString& path)
{
    // wxDOC_SILENT keeps wxWidgets from asking the user for a file name.
    return GetDocManager()->CreateDocument(KT::MAKROS::Makro(path), wxDOC_SILENT);
}

void CVWinAppEx::UpdateAllViews(wxView* sender, std::intptr_t hint, wxObject* object)
{
    // The member is tested directly, because GetDocManager would create a manager just for the
    // broadcast.
    if (m_pDocManager)
    {
        // The record lives on the stack, so a view must not keep its address after the update.
        CVUpdateHint update(hint, object);
        // The order follows the templates: with templates T1 and T2 and documents a (T2), b (T1)
        // and c (T2), the views of b are updated first, then those of a and c.
        for (wxDocTemplate* docTemplate : m_pDocManager->GetTemplatesVector())
        {
            for (wxDocument* document : m_pDocManager->GetDocumentsVector())
            {
                if (document->GetDocumentTemplate() == docTemplate)
                    document->UpdateAllViews(sender, &update);
            }
        }
    }
    // Panes get the number and the object separately, not the record. Without a main frame, only
    // the views are updated.
    if (CVMainFrame* mainFrame = GetMainFrame())
        mainFrame->UpdateAllPanes(sender, hint, object);
}

bool CVWinAppEx::DeclareMakros()
{
    // The call stands before the && so that it runs for every macro: if .Year exists already, the
    // result is false but the other twelve are still declared.
    bool allNew = true;
    for (const SystemMakro& makro : SYSTEM_MAKROS)
        allNew = KT::MAKROS::DeclareMakro(makro.name, makro.value) && allNew;
    return allNew;
}

bool CVWinAppEx::DeleteMakros()
{
    // As in DeclareMakros, a missing macro makes the result false but does not stop the deletion
    // of the rest.
    bool allExisted = true;
    for (const wchar_t* name : DELETED_MAKROS)
        allExisted = KT::MAKROS::DeleteMakro(name) && allExisted;
    return allExisted;
}

bool CVWinAppEx::VerifyPaths(const wchar_t* kind, const wchar_t* path) const
{
    if (!path)
    {
        ReportMessage(FormatString(L"Kein %s angegeben.", kind));
        return false;
    }
    // F_OK tests only that the path exists, not what it is or whether it may be read or written.
    if (access(wxString(path).utf8_str(), F_OK) == 0)
    {
        ReportMessage(FormatString(L"%s: '%s'.", kind, path));
        return true;
    }
    ReportWarning(FormatString(L"Das angegebene %s '%s' existiert nicht.", kind, path));
    return false;
}

bool CVWinAppEx::IsBatchMode() const
{
    return KT::MAKROS::IsMakroSwitchOn(L".BatchMode");
}

namespace
{
// Hands the element at the path of a read-only configuration to read; nothing when the file or the
// element is missing.
void ReadXmlProfile(const CString& path, const std::function<void(const Domkit::CXmlNode&)>& read)
{
    CQvxConfig config;
    if (config.Open())
    {
        // The false keeps a read from creating the element; the callback is then not called and
        // the caller's default stays.
        if (const auto node = config.Find(path, false); node && !node->IsNull())
            read(*node);
    }
    config.Close();
}

// Hands the element at the path, created when missing, to write and saves what it changed.
bool WriteXmlProfile(const CString& path, const std::function<bool(Domkit::CXmlNode&)>& write)
{
    CQvxConfig config(nullptr, false);
    if (!config.Open())
        return false;
    bool written = false;
    // When the callback fails, the configuration is not marked as modified and the result is
    // false.
    if (const auto node = config.Find(path, true); node && !node->IsNull() && write(*node))
    {
        config.SetModified(true);
        written = true;
    }
    // Close stands first so that it runs even when nothing was written; its own failure makes the
    // result false too.
    return config.Close() && written;
}
} // namespace

int CVWinAppEx::GetXmlProfileInt(const CString& path, const wchar_t* attribute, int defaultValue)
{
    // The default covers a missing file or element; it is also passed to GetAttribute, for the
    // attribute itself.
    int value = defaultValue;
    ReadXmlProfile(path,
                   [&](const Domkit::CXmlNode& node) { value = node.GetAttribute(attribute, defaultValue); });
    return value;
}

bool CVWinAppEx::WriteXmlProfileInt(const CString& path, const wchar_t* attribute, int value)
{
    return WriteXmlProfile(path, [&](Domkit::CXmlNode& node) { return node.SetAttribute(attribute, value); });
}

CString CVWinAppEx::GetXmlProfileString(const CString& path, const wchar_t* attribute,
                                        const wchar_t* defaultValue)
{
    // A null default becomes an empty string when the file or the element is missing.
    CString value = defaultValue ? defaultValue : L"";
    ReadXmlProfile(path,
                   [&](const Domkit::CXmlNode& node) { value = node.GetAttribute(attribute, defaultValue); });
    return value;
}

// A null value is written as an empty string; the attribute is not removed.
bool CVWinAppEx::WriteXmlProfileString(const CString& path, const wchar_t* attribute, const wchar_t* value)
{
    return WriteXmlProfile(path, [&](Domkit::CXmlNode& node)
                           { return node.SetAttribute(attribute, value ? value : L""); });
}

CString CVWinAppEx::GetInstallationPath()
{
    const wxString library = FrameworkLibraryPath();
    return library.empty() ? wxString() : wxFileName(library).GetPath();
}

CString CVWinAppEx::GetVersion(const CString& filePath)
{
    const auto version = platform::ReadFileVersion(filePath);
    if (!version)
        return CString(L"n/a") + BITNESS;
    const auto& parts = *version;
    return FormatString(L"%d.%d.%d.%d%s", parts[0], parts[1], parts[2], parts[3], L" ") + BITNESS;
}

CString CVWinAppEx::GetVersion()
{
    return GetVersion(FrameworkLibraryPath());
}

void CVWinAppEx::SetUserToolCommands(int first, int last)
{
    m_nFirstUserTool = first;
    m_nLastUserTool = last;
}

// Both ends belong to the range: with 100 to 102, 102 is a tool and 103 is not. The initial range,
// 0 to -1, holds no command.
bool CVWinAppEx::IsUserToolCommand(int command) const
{
    return command >= m_nFirstUserTool && command <= m_nLastUserTool;
}

void CVWinAppEx::ParseCommandLine(CVCommandLineInfo& info) const
{
    CStringArray arguments;
    // Starts at 1 because argv[0] is the program's name; with argc 3, two arguments are passed on.
    for (int i = 1; i < argc; ++i)
        arguments.push_back(argv[i]);
    info.ParseCommandLine(arguments);
}

bool CVWinAppEx::ProcessShellCommand(const CVCommandLineInfo& info)
{
    switch (info.m_nShellCommand)
    {
    case CVCommandLineInfo::FileNew:
        GetDocManager()->CreateNewDocument();
        // Success is judged by whether a top window exists, not by the document that was created.
        return GetTopWindow() != nullptr;
    case CVCommandLineInfo::FileOpen:
        return OpenDocumentFile(info.m_strFileName) != nullptr;
    case CVCommandLineInfo::FileNothing:
        break;
    }
    return true;
}

CVDocManager* CVWinAppEx::GetDocManager()
{
    if (!m_pDocManager)
        m_pDocManager = std::make_unique<CVDocManager>();
    return m_pDocManager.get();
}

CVMainFrame* CVWinAppEx::GetMainFrame() const
{
    // Gives null before a main frame exists or when the top window is of another class, so callers
    // must test the result.
    return wxDynamicCast(GetTopWindow(), CVMainFrame);
}

#include "qorvexapp.h"

#include "aboutdlg.h"
#include "appservices.h"
#include "mainframe.h"
#include "windowstate.h"

#include "query/datetimedlg.h"
#include "query/sqlchildframe.h"
#include "query/sqldoc.h"
#include "query/sqlview.h"

#include "velkit/core/vcommands.h"
#include "velkit/core/vmakros.h"
#include "velkit/core/vregistershelltype.h"
#include "velkit/core/vreport.h"
#include "velkit/ui/vdocmanager.h"
#include "velkit/ui/vmultidoctemplate.h"

#include "platform/atomicfile.h"
#include "platform/folders.h"
#include "platform/messages.h"
#include "platform/profile.h"
#include "platform/programlocale.h"
#include "platform/readysignal.h"
#include "platform/terminate.h"
#include "platform/windowids.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <cerrno>

#include <unistd.h>

namespace
{
constexpr unsigned IDR_QUERY = 128;
// Both script extensions open as query windows; new scripts are saved as ".qsl".
constexpr const wchar_t* QUERY_DOC_STRING = L"Qorvex\nAbfrage\nQVX\nQVX-SL Skript-Dateien (*.qsl;*.qvxql)\n"
                                            L".qsl;.qvxql\nQVX-SL-Skript\nQVX-SL Skriptdatei";
constexpr const wchar_t* MAIN_TITLE = L"Qorvex (64 bit)";
constexpr unsigned ID_TOGGLE_LANGUAGE = 33037;
constexpr int ID_TOOLS_FIRST = 32936;
constexpr int ID_TOOLS_LAST = 32941;
// The script extensions the desktop should open with this program.
constexpr const wchar_t* SCRIPT_EXTENSIONS[] = {L".qsl", L".qvxql"};
// The text export plug-in, installed beside the program's libraries (the default plug-in folder).
constexpr const wchar_t* SHIPPED_PLUGIN = L"$(.PluginDir)/veldump.so";

constexpr const wchar_t* MAKROS_SECTION = L"Makros";
constexpr const wchar_t* SETTINGS_SECTION = L"Settings";
constexpr const wchar_t* RECENT_SECTION = L"Recent File List";

// The folder and product macros, in declaration order.
constexpr const wchar_t* FOLDER_MAKROS[] = {L".ConfigDir", L".WorkingDir", L".MediaDir",
                                            L".PluginDir", L".QVX",        L".QVX_VERSION"};

struct RuntimeMakro
{
    const wchar_t* name;
    const wchar_t* value;
};

// Declared in this order; ".PreferredDSN" and ".AutoStart" take their values at start.
constexpr RuntimeMakro RUNTIME_MAKROS[] = {
    {L"$(.PreferredDSN)", L""},       {L"$(.ActiveDSN)", L""},      {L"$(.DBMS)", L""},
    {L"$(.DBMS_VERSION)", L""},       {L"$(.ODBC_VERSION)", L""},   {L"$(.TableName)", L""},
    {L"$(.ColumnName)", L""},         {L"$(.DocumentName)", L""},   {L"$(.AffectedRows)", L"0"},
    {L"$(.AffectedRowsTotal)", L"0"}, {L"$(.RunningTime)", L""},    {L"$(.IndexName)", L""},
    {L"$(.ProcedureName)", L""},      {L"$(.PrimaryKeyName)", L""}, {L"$(.ForeignKeyName)", L""},
    {L"$(.BatchMode)", L"Off"},       {L"$(.AutoStart)", L"Off"},
};

CString ProfileString(const wchar_t* section, const wchar_t* name, const CString& defaultValue)
{
    wxString value;
    return platform::Profile::ReadString(section, name, value) ? CString(value) : defaultValue;
}

bool IsExistingPath(const CString& path)
{
    return !path.empty() && access(path.utf8_str(), F_OK) == 0;
}

bool IsWritableFolder(const CString& folder)
{
    return !folder.empty() && wxFileName::DirExists(folder) && access(folder.utf8_str(), W_OK) == 0;
}

void LoadRecentFiles(wxFileHistory& history)
{
    // Oldest first, so the newest ends on top.
    for (int index = int(CVDocManager::RECENT_FILES); index >= 1; --index)
    {
        wxString file;
        if (platform::Profile::ReadString(RECENT_SECTION, wxString::Format(L"File%d", index), file) &&
            !file.empty())
            history.AddFileToHistory(file);
    }
}

void SaveRecentFiles(const wxFileHistory& history)
{
    for (size_t index = 0; index < CVDocManager::RECENT_FILES; ++index)
    {
        const wxString name = wxString::Format(L"File%d", int(index + 1));
        if (index < history.GetCount())
            platform::Profile::WriteString(RECENT_SECTION, name, history.GetHistoryFile(index));
        else
            platform::Profile::DeleteValue(RECENT_SECTION, name);
    }
}
} // namespace

CQorvexApp::CQorvexApp()
{
    // wx would derive "Qvx" from the program file; message boxes carry this name in their title.
    SetAppDisplayName(L"Qorvex");
    // The code below the application reaches the registry and the options through these.
    AppServices::SetConnections(&m_Connections);
    AppServices::SetOptions(&m_Options);
    SetSnippetManager(&m_SnippetManager);
}

CQorvexApp::~CQorvexApp()
{
    AppServices::SetConnections(nullptr);
    AppServices::SetOptions(nullptr);
    SetSnippetManager(nullptr);
}

CQorvexApp* CQorvexApp::Get()
{
    return dynamic_cast<CQorvexApp*>(wxApp::GetInstance());
}

bool CQorvexApp::InitInstance()
{
    platform::UseProgramLocale();
    // Reports made before the main window exists reach it once it does.
    platform::HoldUntilMainWindow(true);

    CVCommandLineInfo commandLine;
    ParseCommandLine(commandLine);
    ApplyCommandLine(commandLine);
    m_nAppLook = unsigned(platform::Profile::ReadInt(SETTINGS_SECTION, L"ApplicationLook", 209));

    if (!CVWinAppEx::InitInstance())
        return false;
    // A save killed while it wrote leaves its temporary file (as large as the file saved) behind.
    platform::RemoveAbandonedTemporaryFiles(KT::MAKROS::Makro(L"$(.ConfigDir)"));
    // The date/time dialog first offers the moment the program started.
    CDateTimeDlg::NoteProgramStart();
    // Loaded before the main frame, which reads options while it is built.
    m_Options.LoadAll();
    SetUserToolCommands(ID_TOOLS_FIRST, ID_TOOLS_LAST);
    BindCommands();
    LoadRecentFiles(*GetDocManager()->GetFileHistory());

    AddDocTemplate(new CVMultiDocTemplate(GetDocManager(), IDR_QUERY, QUERY_DOC_STRING, CLASSINFO(CSQLDoc),
                                          CLASSINFO(CSQLChildFrame), CLASSINFO(CSQLView)));

    CMainFrame* mainFrame = CreateMainFrame();
    // Made where it was last closed: moved there only later, a place equal to the toolkit's own
    // default (the top-left corner) would never reach the window manager, which then places it.
    wxRect placement;
    const bool placed = !m_bNoRegistry && CWindowState::ReadPlacement(placement);
    if (!mainFrame->LoadFrame(GetDocManager(), MAIN_TITLE,
                              placed ? placement.GetPosition() : wxDefaultPosition, wxSize(1024, 768)))
    {
        mainFrame->Destroy();
        platform::HoldUntilMainWindow(false);
        return false;
    }
    SetTopWindow(mainFrame);
    platform::SetMainWindow(mainFrame);
    mainFrame->DragAcceptFiles(true);
    mainFrame->Bind(wxEVT_DROP_FILES,
                    [this](wxDropFilesEvent& event)
                    {
                        for (int index = 0; index < event.GetNumberOfFiles(); ++index)
                            OpenDocumentFile(event.GetFiles()[index]);
                    });
    mainFrame->Bind(wxEVT_CLOSE_WINDOW,
                    [this, mainFrame](wxCloseEvent& event)
                    {
                        SaveWindowState(*mainFrame);
                        event.Skip();
                    });
    // A request to end closes the main window the ordinary way, without questions.
    platform::OnTerminateRequest(
        [mainFrame = wxWeakRef<wxWindow>(mainFrame)]
        {
            if (mainFrame)
                mainFrame->Close(true);
        });

    m_Connections.LoadConnectionInfos();
    LoadSnippetsAtStart(m_SnippetManager);
    DeclareRuntimeMacros(true);
    LoadPlugins();

    if (!ProcessShellCommand(commandLine))
        return false;

    UpdateMainTitle();
    if (!LoadWindowState(*mainFrame))
        mainFrame->Show();
    m_Options.Grid.Load();
    m_Options.Editor.Load();

    m_UpdateChecker.SetFeedUrl(ProfileString(SETTINGS_SECTION, L"UpdateFeed", QVX_UPDATE_FEED_URL));
    // The desktop learns the script types once the window is up, and only when no install did.
    CallAfter([this] { RegisterShellTypes(); });

    if (commandLine.m_bNew)
        GetDocManager()->CreateNewDocument();
    platform::SignalReadyAtFirstIdle(*mainFrame);
    return true;
}

int CQorvexApp::ExitInstance()
{
    m_UpdateChecker.Cancel();
    DeclareRuntimeMacros(false);
    m_Connections.SaveConnectionInfos();
    m_Options.SaveAll();
    m_PluginKernel.UnloadPlugins();
    SaveRecentFiles(*GetDocManager()->GetFileHistory());
    platform::HoldUntilMainWindow(false);
    return CVWinAppEx::ExitInstance();
}

void CQorvexApp::ApplyCommandLine(CVCommandLineInfo& commandLine)
{
    // A start without a file opens no document; "-new" asks for one at the end.
    if (commandLine.m_nShellCommand == CVCommandLineInfo::FileNew)
        commandLine.m_nShellCommand = CVCommandLineInfo::FileNothing;
    m_Options.General.ConfigDir = commandLine.m_strConfigDir;
    m_bNoRegistry = commandLine.m_bNoRegistry;
    m_bAutoStart = commandLine.m_bAutoStart;
    platform::Profile::SetEnabled(!m_bNoRegistry);
}

void CQorvexApp::ResolveConfigFolder(CString& folder)
{
    if (IsExistingPath(folder))
        return;
    folder = platform::ConfigHome() + L"/QVX";
    if (wxFileName::DirExists(folder))
        return;
    int error = 0;
    {
        // The report below says it in the program's words; wx's own log message would come up as a
        // second, English message box at the next idle time, even inside a later modal dialog.
        wxLogNull quiet;
        errno = 0;
        if (wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL))
            return;
        error = errno;
    }
    ReportError(
        FormatString(L"Der Pfad '%s' konnte nicht angelegt werden (Fehler-Code: %d).", folder, error));
    // Never a folder the user cannot write: the program's own folder only when it is writable.
    const CString programFolder = wxFileName(GetModulePath()).GetPath();
    folder = IsWritableFolder(programFolder) ? programFolder : CString(platform::HomeFolder());
}

bool CQorvexApp::DeclareMakros()
{
    CVWinAppEx::DeclareMakros();
    using platform::Profile;
    bool allNew = true;

    CString configDir = m_Options.General.ConfigDir;
    if (configDir.empty() && !m_bNoRegistry)
        configDir = ProfileString(MAKROS_SECTION, L"ConfigDir", CString());
    ResolveConfigFolder(configDir);
    // Folders are used as given: a "$(" in a folder's name is no macro.
    allNew = KT::MAKROS::DeclareMakroText(L".ConfigDir", configDir) && allNew;
    VerifyPaths(L"Konfigurationsverzeichnis", configDir.wc_str());

    struct Folder
    {
        const wchar_t* name;
        const wchar_t* makro;
        const wchar_t* kind;
        CString& field;
        CString defaultValue;
    };
    const Folder folders[] = {
        {L"WorkingDir", L".WorkingDir", L"Arbeitsverzeichnis", m_Options.General.WorkingDir, configDir},
        {L"MediaDir", L".MediaDir", L"Medienverzeichnis", m_Options.General.MediaDir,
         platform::DocumentsFolder()},
        {L"PluginDir", L".PluginDir", L"Pluginverzeichnis", m_Options.General.PluginDir,
         GetInstallationPath()},
    };
    for (const Folder& folder : folders)
    {
        folder.field = m_bNoRegistry ? folder.defaultValue
                                     : ProfileString(MAKROS_SECTION, folder.name, folder.defaultValue);
        allNew = KT::MAKROS::DeclareMakroText(folder.makro, folder.field) && allNew;
        VerifyPaths(folder.kind, folder.field.wc_str());
    }

    allNew = KT::MAKROS::DeclareMakroText(L".QVX", GetModulePath()) && allNew;
    allNew = KT::MAKROS::DeclareMakro(L".QVX_VERSION", GetVersion()) && allNew;
    return allNew;
}

bool CQorvexApp::DeleteMakros()
{
    CVWinAppEx::DeleteMakros();
    if (!m_bNoRegistry)
        platform::Profile::WriteString(MAKROS_SECTION, L"ConfigDir", KT::MAKROS::Makro(L"$(.ConfigDir)"));
    bool allExisted = true;
    for (const wchar_t* name : FOLDER_MAKROS)
        allExisted = KT::MAKROS::DeleteMakro(name) && allExisted;
    return allExisted;
}

bool CQorvexApp::DeclareRuntimeMacros(bool declare)
{
    bool all = true;
    for (const RuntimeMakro& makro : RUNTIME_MAKROS)
    {
        if (!declare)
        {
            all = KT::MAKROS::DeleteMakro(makro.name) && all;
            continue;
        }
        CString value = makro.value;
        if (wxString(makro.name) == L"$(.PreferredDSN)")
        {
            // A data source's name is used as it is.
            const CString preferred = ProfileString(SETTINGS_SECTION, L"PreferredDSN", CString());
            all = KT::MAKROS::DeclareMakroText(makro.name, preferred) && all;
            continue;
        }
        if (wxString(makro.name) == L"$(.AutoStart)")
            value = m_bAutoStart ? L"On" : L"Off";
        all = KT::MAKROS::DeclareMakro(makro.name, value) && all;
    }
    return all;
}

bool CQorvexApp::LoadWindowState(CMainFrame& frame)
{
    if (m_bNoRegistry)
        return false;
    return CWindowState::Load(frame, frame.GetDockingManager());
}

bool CQorvexApp::SaveWindowState(CMainFrame& frame)
{
    if (m_bNoRegistry)
        return true;
    return CWindowState::Save(frame, frame.GetDockingManager());
}

void CQorvexApp::AddDocTemplate(wxDocTemplate* docTemplate)
{
    if (auto* queryTemplate = dynamic_cast<CVMultiDocTemplate*>(docTemplate);
        queryTemplate && !m_pDocTemplate)
        m_pDocTemplate = queryTemplate;
    // A template built on this manager has added itself already.
    const wxDocTemplateVector templates = GetDocManager()->GetTemplatesVector();
    if (std::find(templates.begin(), templates.end(), docTemplate) == templates.end())
        GetDocManager()->AssociateTemplate(docTemplate);
}

CMainFrame* CQorvexApp::CreateMainFrame()
{
    return new CMainFrame;
}

CString CQorvexApp::GetModulePath()
{
    return platform::ExecutablePath();
}

void CQorvexApp::UpdateMainTitle()
{
    if (wxWindow* mainFrame = GetTopWindow())
        mainFrame->SetLabel(MAIN_TITLE);
}

void CQorvexApp::OnAppAbout()
{
    CAboutDlg about(GetTopWindow());
    about.DoModal();
}

void CQorvexApp::OnToggleLanguage()
{
    OnSetLanguage(GetLanguage().GetLanguage().CmpNoCase(L"DE") == 0 ? L"EN" : L"DE");
}

void CQorvexApp::BindCommands()
{
    using platform::WindowId;
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnAppAbout(); }, WindowId(ID_APP_ABOUT));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnToggleLanguage(); }, WindowId(ID_TOGGLE_LANGUAGE));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent& event) { GetDocManager()->OnPageSetup(event); },
        WindowId(ID_FILE_PRINT_SETUP));
}

void CQorvexApp::RegisterShellTypes()
{
    CVRegisterShellType shellType;
    std::vector<wxString> missing;
    for (const wchar_t* extension : SCRIPT_EXTENSIONS)
    {
        if (!shellType.IsRegistered(extension))
            missing.push_back(extension);
    }
    if (!missing.empty())
        shellType.RegisterAll(missing);
}

void CQorvexApp::LoadPlugins()
{
    m_PluginKernel.Load();
    // Until the plug-in manager saves a list (even an empty one), the plug-in that ships with the
    // program is loaded and active when it is there.
    if (!m_PluginKernel.FoundList() && wxFileName::FileExists(KT::MAKROS::Makro(SHIPPED_PLUGIN)))
        m_PluginKernel.LoadPlugin(SHIPPED_PLUGIN, true);
}

CSQLDoc* CQorvexApp::NewQueryWindow(const CVDSN& dsn, const wchar_t* text, bool run)
{
    if (!m_pDocTemplate)
        return nullptr;
    auto* document = wxDynamicCast(m_pDocTemplate->CreateDocument(wxString(), wxDOC_NEW), CSQLDoc);
    if (!document)
        return nullptr;
    // The new-document step of "Datei > Neu" too, which names the window ("Abfrage2"; without it
    // the window and its save question said "unnamed").
    document->SetDocumentName(m_pDocTemplate->GetDocumentName());
    if (!document->OnNewDocument())
    {
        document->DeleteAllViews();
        return nullptr;
    }
    document->SetDSN(dsn, true);
    document->SetText(text ? CString(text) : CString(), true, run);
    return document;
}

int CQorvexApp::SetDSNOfActiveDocument(const CVDSN& dsn)
{
    wxDocManager* manager = GetDocManager();
    if (auto* document = manager ? wxDynamicCast(manager->GetCurrentDocument(), CSQLDoc) : nullptr)
        document->SetDSN(dsn, true);
    return 0;
}

#pragma once
// The application object of the program. It owns the long-lived services (connections registry,
// plug-in kernel, options, snippets, update checker), runs the start-up and the shut-down, declares the
// program's folder, product and run-time macros and keeps the rule of "-noregistry": then the
// registry profile is neither read nor written. Connecting, disconnecting and the active data
// source are its operations too (qorvexappconnect.cpp). UI thread only.
//
// The program's main file only instantiates it (wxIMPLEMENT_APP); tests construct it themselves.

#include "shell/optionsmanager.h"
#include "shell/updatechecker.h"

#include "datasources/vconnections.h"
#include "query/stored/sqlsnippetmanager.h"

#include "velkit/core/vpluginkernel.h"
#include "velkit/ui/vwinappex.h"

class CMainFrame;
class CSQLDoc;
class CVMultiDocTemplate;
class wxDocTemplate;

class CQorvexApp : public CVWinAppEx
{
public:
    CQorvexApp();
    ~CQorvexApp() override;

    // The running application object when it is a CQorvexApp; null otherwise.
    static CQorvexApp* Get();

    bool InitInstance() override;
    int ExitInstance() override;

    // Folder resolution and the six folder and product macros; true when all six were new.
    bool DeclareMakros() override;
    // The framework's macros, the configuration folder written to the profile (unless
    // "-noregistry"), then the six macros; true when all six existed.
    bool DeleteMakros() override;
    // Declares the run-time macros (declare) or deletes them (!declare), in declaration order; true
    // when every one was new or existed.
    bool DeclareRuntimeMacros(bool declare);
    // Step 3 of the start: the switches "cd", "noregistry" and "autostart" taken over; a start
    // without a file opens no document.
    void ApplyCommandLine(CVCommandLineInfo& commandLine);

    // Window state (placement, docking layout) in the profile; nothing under "-noregistry".
    bool LoadWindowState(CMainFrame& frame);
    bool SaveWindowState(CMainFrame& frame);

    // Creates the document manager on first use and adds the template to it.
    virtual void AddDocTemplate(wxDocTemplate* docTemplate);

    // Full path of the program file; empty when it cannot be found.
    static CString GetModulePath();
    // The main window's title.
    void UpdateMainTitle();
    void OnAppAbout();
    // "DE" (any case) becomes "EN", anything else "DE".
    void OnToggleLanguage();

    // Connect, disconnect and the active data source (qorvexappconnect.cpp).
    bool Connect(const CVConnectionInfo& info, bool noLoginDialog);
    bool ConnectDSN(const CVDSN& dsn, bool noLoginDialog);
    bool ConnectString(const wchar_t* connectionText, bool noLoginDialog);
    bool Disconnect(const CVDSN& dsn, bool ask);
    CVDSN GetActiveDSN() const;
    bool SetActiveDSN(const CVDSN& dsn);

    // A new untitled query window on the data source with the text handed over (run: run it once
    // the window stands); null when there is no template or the window cannot be made.
    CSQLDoc* NewQueryWindow(const CVDSN& dsn, const wchar_t* text, bool run);
    // The active query window's data source, its views told. Always 0.
    int SetDSNOfActiveDocument(const CVDSN& dsn);

    CUpdateChecker& GetUpdateChecker() { return m_UpdateChecker; }

    unsigned m_nAppLook = 209;
    CVConnections m_Connections;
    CVPluginKernel m_PluginKernel;
    bool m_bNoRegistry = false;
    bool m_bScriptExit = false;
    bool m_bAutoStart = false;
    CVMultiDocTemplate* m_pDocTemplate = nullptr; // owned by the document manager
    COptionsManager m_Options;
    // The one snippet manager, read at start; GetSnippetManager hands it out.
    CSqlSnippetManager m_SnippetManager;

protected:
    // The main frame of step 10, not yet created.
    virtual CMainFrame* CreateMainFrame();

private:
    void BindCommands();
    void ResolveConfigFolder(CString& folder);
    void RegisterShellTypes();
    void LoadPlugins();
    // Connects and, when the source is now connected, tells the observers and adds its DBMS to the
    // products; keepConnection also sets the DBMS macros and saves the connection parameters.
    bool OpenAndAnnounce(CVDSN& dsn, bool noLoginDialog, bool keepConnection);
    void AddDbmsProduct(const CString& dbmsName);

    CUpdateChecker m_UpdateChecker;
};

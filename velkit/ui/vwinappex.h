#pragma once
// The application base of the program and of every tool built on the framework. It adds to
// wxWidgets' application: the framework's system macros, the user-interface language and its
// listeners, a batch-mode test, an update broadcast that reaches the views and the docking panes,
// folder checks that report to the log, and small values kept in the configuration file.
// Everything here runs on the UI thread.
//
// wxWidgets' OnInit runs InitInstance and its OnExit runs ExitInstance; a derived application
// overrides those two. The command line is the program's own (CVCommandLineInfo), not wxWidgets'.
// The language part (GetLanguage, OnSetLanguage, Register, Unregister) is CVLanguageHost's.

#include "vcommandlineinfo.h"

#include "velkit/core/vlanguage.h"

#include "platform/text.h"

#include <wx/app.h>

#include <cstdint>
#include <memory>
#include <vector>

class CVDocManager;
class CVMainFrame;
class wxDocument;
class wxView;

class CVWinAppEx : public wxApp, public CVLanguageHost
{
public:
    CVWinAppEx();
    ~CVWinAppEx() override;

    // The running application object when it is a CVWinAppEx; null otherwise.
    static CVWinAppEx* GetRunning();

    bool OnInit() override;
    int OnExit() override;

    // Declares the macros (DeclareMakros) and selects the language "DE"; true.
    virtual bool InitInstance();
    // Deletes the macros (DeleteMakros) and the document manager with its documents; the exit code.
    virtual int ExitInstance();
    // Expands the macros in the path, then opens the file, or activates the window that has it open
    // already; null when it cannot be opened.
    virtual wxDocument* OpenDocumentFile(const wxString& path);

    // Every view of every document (templates in order), then every docking pane of the main frame.
    virtual void UpdateAllViews(wxView* sender, std::intptr_t hint, wxObject* object);
    // The thirteen system macros; true only when every one was new.
    virtual bool DeclareMakros();
    // Deletes the system macros but the seven time macros; true only when all six existed.
    virtual bool DeleteMakros();
    // Reports on a folder the program relies on; kind names it in the report. True when it exists.
    virtual bool VerifyPaths(const wchar_t* kind, const wchar_t* path) const;
    // True while the macro ".BatchMode" exists with a value other than "Off" (any case).
    virtual bool IsBatchMode() const;

    // Small values in the configuration file: an attribute of the element at a ';'-separated path
    // below the root ("systems;dbms", "products"). A read gives the default when the file or the
    // element is missing; a write creates missing elements and saves, false when the file cannot be
    // opened or written. Nothing is reported.
    virtual int GetXmlProfileInt(const CString& path, const wchar_t* attribute, int defaultValue);
    virtual bool WriteXmlProfileInt(const CString& path, const wchar_t* attribute, int value);
    virtual CString GetXmlProfileString(const CString& path, const wchar_t* attribute,
                                        const wchar_t* defaultValue);
    virtual bool WriteXmlProfileString(const CString& path, const wchar_t* attribute, const wchar_t* value);

    // The folder of the framework library; empty when it cannot be determined.
    static CString GetInstallationPath();
    // "1.2.3.4  (64 Bit)" from the file's version record, "n/a (64 Bit)" without one.
    static CString GetVersion(const CString& filePath);
    // The version of the framework library.
    static CString GetVersion();

    // The commands of the user tools (first to last); a toolbar shows such a tool's label as its tip.
    void SetUserToolCommands(int first, int last);
    bool IsUserToolCommand(int command) const;

    // The program's arguments (after its name) parsed into info.
    void ParseCommandLine(CVCommandLineInfo& info) const;
    // Carries out the command line's shell command; false when a named file cannot be opened or
    // there is no main window after a new document.
    bool ProcessShellCommand(const CVCommandLineInfo& info);
    // The document manager, created on first use; owned by the application.
    CVDocManager* GetDocManager();
    // The registered top window when it is the framework's main frame; null otherwise.
    CVMainFrame* GetMainFrame() const;

private:
    std::unique_ptr<CVDocManager> m_pDocManager;
    int m_nFirstUserTool = 0;
    int m_nLastUserTool = -1;
};

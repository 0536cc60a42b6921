#pragma once
// One loaded plug-in library, the exports every plug-in library defines, and the failure of a
// load. UI thread only.
//
// A plug-in is a shared library that links this library and exports QVXPRegister (and, for its
// version, QVXPVersion) as declared below; the kernel opens it with RTLD_NOW | RTLD_LOCAL. The
// classes a plug-in derives from (CVPluginObject, CVRecordsetObserver) and the kernel it registers
// with are shared between this library and the plug-in, so both must be built from the same
// headers with the same compiler.

#include "platform/text.h"

#include <memory>
#include <stdexcept>

class CVPluginKernel;
class CVPluginObject;
class CVRecordsetObserver;

// A library's product version, most significant part first.
struct QVXPModuleVersion
{
    unsigned short parts[4];
};

extern "C"
{
    // Required. Creates the plug-in object, adds it to kernel.GetRecordsetServer() (which owns it
    // from then on) and returns it. Null is allowed: the library then stays loaded without object.
    __attribute__((visibility("default"))) CVPluginObject* QVXPRegister(CVPluginKernel& kernel);
    // Optional: a library without it shows no version.
    __attribute__((visibility("default"))) QVXPModuleVersion QVXPVersion();
}

class CVPluginException : public std::runtime_error
{
public:
    // detail: what the system loader said, shown as the report's detail; may be empty.
    explicit CVPluginException(const wxString& text, const wxString& detail = wxString());
    // "Plugin '<path>' konnte nicht geladen werden."
    static CVPluginException LoadFailed(const wxString& path, const wxString& detail = wxString());

    // Sends the text as an error report to the main window.
    void ReportError() const;

private:
    CString m_strText;
    CString m_strDetail;
};

class CVPlugin
{
public:
    // Loads the library at the path, given as configured: macros are expanded, and a relative
    // result is taken relative to "$(.PluginDir)" (never to the current folder). Throws
    // CVPluginException "Plugin '…' konnte nicht geladen werden." or "'…' ist kein QVX-Plugin."
    // with the path as given.
    explicit CVPlugin(const wchar_t* path);
    // Copies share the library; it is released when the last copy goes. Releasing never deletes
    // the plug-in object (the server does that first).
    CVPlugin(const CVPlugin&) = default;
    CVPlugin& operator=(const CVPlugin&) = default;
    virtual ~CVPlugin();

    // These forward to the plug-in object. Without one: Activate and IsActive answer 0, the dialogs
    // show "Der Dialog ist nicht verfügbar." and answer 2.
    virtual int Activate(int active);
    virtual int IsActive() const;
    virtual int DoAboutDlg();
    virtual int DoSettingsDlg();

    // Calls the library's QVXPRegister with the kernel and keeps the object it returns (not owned).
    CVPluginObject* Register(CVPluginKernel& kernel);
    CVPluginObject* GetPluginObject() const { return m_pObject; }

    // An observer from the plug-in object (null without object). Each observer handed out counts
    // as alive until it comes back through DeleteObserver; while any is alive the kernel keeps the
    // library loaded.
    CVRecordsetObserver* CreateObserver();
    // The object's answer (0 without object); the observer no longer counts as alive either way.
    int DeleteObserver(CVRecordsetObserver* observer);
    // The observers handed out by this library (through any copy) that are still alive.
    int GetObserverCount() const;

    // The path as given.
    const CString& GetPath() const { return m_strPath; }
    // The full file name of the loaded library.
    CString GetModuleName() const;
    // "major.minor.release.build " (with the trailing blank) from the library's QVXPVersion;
    // empty when it has none.
    CString GetModuleVersion() const;

private:
    struct Library;

    std::shared_ptr<Library> m_library;
    CString m_strPath;
    CVPluginObject* m_pObject = nullptr;
};

/*
 * Opens a plug-in library, forwards calls to its object and turns load failures into an exception
 * that can be reported. The constructor resolves the path, opens the library and insists on
 * QVXPRegister; Register must follow to obtain the object, and without one the forwarding calls
 * use their fallbacks. Handle, entry points and live observers sit in one Library shared by all
 * copies, so the library is closed with the last copy and observers are counted across copies.
 */
#include "vplugin.h"

#include "vmakros.h"
#include "vpluginobject.h"
#include "vreport.h"

#include <wx/defs.h>
#include <wx/filename.h>

#include <algorithm>
#include <dlfcn.h>
#include <link.h>
#include <vector>

namespace
{
using RegisterFunction = CVPluginObject* (*)(CVPluginKernel&);
using VersionFunction = QVXPModuleVersion (*)();

// dlerror hands out the pending message and clears it, so a second call in a row gives an empty
// text.
CString LoaderError()
{
    const char* error = dlerror();
    return error ? wxString::FromUTF8(error) : wxString();
}

// The file the configured path names; empty when a relative path has no plug-in folder to
// resolve against.
CString ResolvePath(const wxString& path)
{
    const CString expanded = KT::MAKROS::Makro(path);
    if (expanded.empty() || wxIsAbsolutePath(expanded))
        return expanded;
    const CString folder = KT::MAKROS::Makro(L"$(.PluginDir)");
    if (folder.empty() || !wxIsAbsolutePath(folder))
        return {};
    // Joins with exactly one slash: "/opt/p" and "/opt/p/" both turn "x.so" into "/opt/p/x.so".
    return folder.EndsWith(L"/") ? folder + expanded : folder + L"/" + expanded;
}
} // namespace

struct CVPlugin::Library
{
    Library(void* module, RegisterFunction registerFunction)
        : handle(module), registerPlugin(registerFunction),
          version(reinterpret_cast<VersionFunction>(dlsym(module, "QVXPVersion")))
    {
    }
    ~Library() { dlclose(handle); }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    void* handle;
    RegisterFunction registerPlugin;
    VersionFunction version;
    // Kept here and not in CVPlugin, so an observer made through one copy can be given back
    // through another.
    std::vector<CVRecordsetObserver*> liveObservers;
};

// ---- CVPluginException -------------------------------------------------------------------------

CVPluginException::CVPluginException(const wxString& text, const wxString& detail)
    : std::runtime_error(text.utf8_string()), m_strText(text), m_strDetail(detail)
{
}

CVPluginException CVPluginException::LoadFailed(const wxString& path, const wxString& detail)
{
    return CVPluginException(FormatString(L"Plugin '%s' konnte nicht geladen werden.", path), detail);
}

void CVPluginException::ReportError() const
{
    CVReport report;
    report.SetError(m_strText, m_strDetail.wc_str());
    SendReport(report);
}

// ---- CVPlugin ----------------------------------------------------------------------------------

CVPlugin::CVPlugin(const wchar_t* path) : m_strPath(path ? path : L"")
{
    const CString file = ResolvePath(m_strPath);
    void* module = file.empty() ? nullptr : dlopen(file.utf8_str(), RTLD_NOW | RTLD_LOCAL);
    // With an empty file name dlopen never ran, so a message from the loader would belong to
    // something else; the detail stays empty.
    if (!module)
        throw CVPluginException::LoadFailed(m_strPath, file.empty() ? CString() : LoaderError());
    // Clears any older message, so that LoaderError below speaks of the dlsym call.
    dlerror();
    auto registerFunction = reinterpret_cast<RegisterFunction>(dlsym(module, "QVXPRegister"));
    if (!registerFunction)
    {
        // Fetched before dlclose, which may replace the loader's message with its own.
        const CString detail = LoaderError();
        dlclose(module);
        throw CVPluginException(FormatString(L"'%s' ist kein QVX-Plugin.", m_strPath), detail);
    }
    m_library = std::make_shared<Library>(module, registerFunction);
}

CVPlugin::~CVPlugin() = default;

int CVPlugin::Activate(int active)
{
    return m_pObject ? m_pObject->Activate(active) : 0;
}

int CVPlugin::IsActive() const
{
    return m_pObject ? m_pObject->IsActive() : 0;
}

int CVPlugin::DoAboutDlg()
{
    return m_pObject ? m_pObject->DoAboutDlg() : CVPluginObject::ShowDialogNotAvailable(wxICON_INFORMATION);
}

int CVPlugin::DoSettingsDlg()
{
    return m_pObject ? m_pObject->DoSettingsDlg()
                     : CVPluginObject::ShowDialogNotAvailable(wxICON_INFORMATION);
}

CVPluginObject* CVPlugin::Register(CVPluginKernel& kernel)
{
    // Only this copy learns of the object; a copy made before Register still has none.
    m_pObject = m_library->registerPlugin(kernel);
    return m_pObject;
}

CVRecordsetObserver* CVPlugin::CreateObserver()
{
    CVRecordsetObserver* observer = m_pObject ? m_pObject->CreateObserver(this) : nullptr;
    if (observer)
        m_library->liveObservers.push_back(observer);
    return observer;
}

int CVPlugin::DeleteObserver(CVRecordsetObserver* observer)
{
    const int result = m_pObject ? m_pObject->DeleteObserver(observer) : 0;
    auto& live = m_library->liveObservers;
    // Compares the pointer only, so the observer is not touched after the object has dealt with
    // it. An unknown pointer leaves the count as it is.
    const auto entry = std::find(live.begin(), live.end(), observer);
    if (entry != live.end())
        live.erase(entry);
    return result;
}

int CVPlugin::GetObserverCount() const
{
    return int(m_library->liveObservers.size());
}

CString CVPlugin::GetModuleName() const
{
    link_map* map = nullptr;
    if (dlinfo(m_library->handle, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name)
        return {};
    return wxString::FromUTF8(map->l_name);
}

CString CVPlugin::GetModuleVersion() const
{
    if (!m_library->version)
        return {};
    const QVXPModuleVersion version = m_library->version();
    return FormatString(L"%d.%d.%d.%d%s", int(version.parts[0]), int(version.parts[1]), int(version.parts[2]),
                        int(version.parts[3]), L" ");
}

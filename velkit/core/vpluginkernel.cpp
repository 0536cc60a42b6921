/*
 * Keeps the loaded plug-in libraries in step with the server that holds their objects and with the
 * configuration. Load hands the stored entries to LoadPlugin, which records the server objects
 * added meanwhile; entries that fail go to a separate list, so Save can write them back. Both ways
 * of unloading remove the server objects first and then erase the entry, which gives up the
 * kernel's hold on the library. Live observers prevent this, even at destruction.
 */
#include "vpluginkernel.h"

#include "qvxconfig.h"
#include "vfilename.h"
#include "vpluginobject.h"
#include "vreport.h"

#include <algorithm>
#include <optional>
#include <set>

namespace
{
constexpr const wchar_t* SECTION = L"plugins";

// The library's file name without folder and extension: the name the list and the file show.
CString BaseName(const wxString& path)
{
    return CVFileName(path).GetFileName();
}

void AppendEntry(Domkit::CXmlNode& section, const wxString& file, bool activated)
{
    const std::unique_ptr<Domkit::CXmlNode> plugin = section.NewChild(L"plugin");
    plugin->SetAttribute(L"name", BaseName(file));
    plugin->SetAttribute(L"file", file);
    plugin->SetAttribute(L"activated", activated);
}
} // namespace

CVPluginKernel::CVPluginKernel() = default;

CVPluginKernel::~CVPluginKernel()
{
    UnloadPlugins();
    // What is left has observers alive somewhere: its object and library must stay for them.
    for (auto& [path, entry] : m_plugins)
        (void)entry.plugin.release();
}

CVPlugin* CVPluginKernel::Find(const wchar_t* path) const
{
    const auto entry = m_plugins.find(path ? path : L"");
    return entry == m_plugins.end() ? nullptr : entry->second.plugin.get();
}

bool CVPluginKernel::Forget(const wxString& path)
{
    // Removes every entry with this path; the comparison is exact, so another spelling of the same
    // file stays.
    return std::erase_if(m_notLoaded, [&](const Remembered& remembered) { return remembered.file == path; }) >
           0;
}

int CVPluginKernel::Load()
{
    // Reset first, so the answer is false when the configuration cannot be opened.
    m_bFoundList = false;
    CQvxConfig config;
    if (!config.Open())
        return 1;
    const std::unique_ptr<Domkit::CXmlNode> section = config.GetNode(SECTION, false);
    m_bFoundList = !section->IsNull();
    const std::unique_ptr<Domkit::CXmlNodes> children = section->GetChildren();
    for (int index = 0; index < children->GetCount(); ++index)
    {
        const std::unique_ptr<Domkit::CXmlNode> child = children->GetItem(index);
        const CString file = child->GetAttribute(L"file", L"");
        const bool activated = child->GetAttribute(L"activated", false);
        // A second entry of a path that failed is neither tried nor reported again.
        const bool failedBefore =
            std::any_of(m_notLoaded.begin(), m_notLoaded.end(),
                        [&](const Remembered& remembered) { return remembered.file == file; });
        if (file.empty() || failedBefore)
            continue;
        if (!LoadPlugin(file.wc_str(), activated))
            m_notLoaded.push_back({file, activated});
    }
    config.Close();
    return 1;
}

int CVPluginKernel::LoadPlugin(const wchar_t* path, bool activate)
{
    const CString key = path ? path : L"";
    // A known path counts as success at once; its activation is left alone, whatever activate
    // says.
    if (m_plugins.contains(key))
        return 1;
    std::unique_ptr<CVPlugin> plugin;
    // Objects are appended to the server, so those from this index on belong to this library: with
    // 2 before and 3 after registering, the new one is at index 2.
    const int known = m_server.GetCount();
    std::optional<CVPluginException> failure;
    try
    {
        plugin = std::make_unique<CVPlugin>(key.wc_str());
        plugin->Register(*this);
        // Without a plug-in object this has no effect, and IsActive stays 0, so Save stores such a
        // plug-in as not activated.
        plugin->Activate(activate);
    }
    catch (const CVPluginException& thrown)
    {
        // Copied as a plain CVPluginException, so the failure can still be reported once the
        // library is released.
        failure = thrown;
    }
    catch (const std::exception& thrown)
    {
        failure = CVPluginException::LoadFailed(key, wxString::FromUTF8(thrown.what()));
    }
    catch (...)
    {
        failure = CVPluginException::LoadFailed(key);
    }
    // Past the catch blocks the exception object is gone, whose code may lie in the library.
    if (failure)
    {
        // What the library added before it failed runs its code: it goes before the library does.
        while (m_server.GetCount() > known)
            m_server.RemovePlugin(m_server.GetAt(m_server.GetCount() - 1));
        plugin.reset();
        failure->ReportError();
        return 0;
    }
    Entry entry{std::move(plugin), {}};
    for (int index = known; index < m_server.GetCount(); ++index)
        entry.objects.push_back(m_server.GetAt(index));
    m_plugins.emplace(key, std::move(entry));
    // A path that failed earlier and loads now leaves the failed list; otherwise Save would write
    // it twice.
    Forget(key);
    return 1;
}

bool CVPluginKernel::MayRelease(const Entry& entry) const
{
    // Observers are checked first, since they run the library's code whatever its objects answer.
    // After that the returned object and each object recorded at registration must agree.
    if (entry.plugin->GetObserverCount() > 0)
        return false;
    const CVPluginObject* object = entry.plugin->GetPluginObject();
    if (object && !object->CanBeRemoved())
        return false;
    return std::all_of(entry.objects.begin(), entry.objects.end(),
                       [](const CVPluginObject* registered)
                       { return !registered || registered->CanBeRemoved(); });
}

int CVPluginKernel::UnloadPlugin(const wchar_t* path)
{
    const auto entry = m_plugins.find(path ? path : L"");
    if (entry == m_plugins.end() || !MayRelease(entry->second))
        return 0;
    // The objects' destructors lie in the library, so they must run before the entry that holds it
    // is erased.
    for (CVPluginObject* object : entry->second.objects)
        m_server.RemovePlugin(object);
    m_plugins.erase(entry);
    return 1;
}

int CVPluginKernel::UnloadPlugins()
{
    std::set<CVPluginObject*> kept;
    for (const auto& [path, entry] : m_plugins)
    {
        if (entry.plugin->GetObserverCount() > 0)
            kept.insert(entry.objects.begin(), entry.objects.end());
    }
    // Collected first and removed afterwards, because removing while walking by index would shift
    // the remaining objects and skip some.
    std::vector<CVPluginObject*> doomed;
    for (int index = 0; index < m_server.GetCount(); ++index)
    {
        if (!kept.contains(m_server.GetAt(index)))
            doomed.push_back(m_server.GetAt(index));
    }
    for (CVPluginObject* object : doomed)
        m_server.RemovePlugin(object);
    // Erasing an entry destroys its CVPlugin, so this has to come after the objects are removed.
    std::erase_if(m_plugins, [](const auto& item) { return item.second.plugin->GetObserverCount() == 0; });
    return 1;
}

int CVPluginKernel::ActivatePlugin(const wchar_t* path, int active)
{
    if (CVPlugin* plugin = Find(path))
        plugin->Activate(active);
    return 1;
}

int CVPluginKernel::IsPluginActive(const wchar_t* path) const
{
    const CVPlugin* plugin = Find(path);
    return plugin ? plugin->IsActive() : 0;
}

int CVPluginKernel::DoAboutDlg(const wchar_t* path)
{
    if (CVPlugin* plugin = Find(path))
        plugin->DoAboutDlg();
    return 1;
}

int CVPluginKernel::DoSettingsDlg(const wchar_t* path)
{
    if (CVPlugin* plugin = Find(path))
        plugin->DoSettingsDlg();
    return 1;
}

int CVPluginKernel::GetPluginList(CStringArray& list) const
{
    for (const auto& [path, entry] : m_plugins)
        list.Add(FormatString(L"%s\t%s\t%s\t%d", BaseName(path), entry.plugin->GetModuleVersion(), path,
                              entry.plugin->IsActive() ? 1 : 0));
    return int(list.size());
}

int CVPluginKernel::GetNotLoadedList(CStringArray& list) const
{
    // The double tab leaves the version column empty, so these lines have the same four columns as
    // those of GetPluginList.
    for (const Remembered& remembered : m_notLoaded)
        list.Add(FormatString(L"%s\t\t%s\t%d", BaseName(remembered.file), remembered.file,
                              remembered.activated ? 1 : 0));
    return int(list.size());
}

int CVPluginKernel::ForgetNotLoaded(const wchar_t* path)
{
    return Forget(path ? path : L"") ? 1 : 0;
}

void CVPluginKernel::GetNextPlugin(Position& position, CString& path, CVPlugin*& plugin) const
{
    // The position must not be at the end. It moves on before the caller acts, so unloading the
    // plug-in just returned leaves it valid, as erasing from a map affects only the erased entry's
    // iterator.
    path = position->first;
    plugin = position->second.plugin.get();
    ++position;
}

int CVPluginKernel::Save()
{
    CQvxConfig config(nullptr, false);
    if (!config.Open())
        return 1;
    const std::unique_ptr<Domkit::CXmlNode> section = config.GetNode(SECTION, true);
    // The section is rebuilt from memory, so an entry that is neither loaded nor remembered as
    // failed disappears from it.
    section->RemoveChildren();
    for (const auto& [path, entry] : m_plugins)
        AppendEntry(*section, path, entry.plugin->IsActive() != 0);
    for (const Remembered& remembered : m_notLoaded)
        AppendEntry(*section, remembered.file, remembered.activated);
    config.SetModified(true);
    config.Close();
    return 1;
}

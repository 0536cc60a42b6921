/*
 * Registers one plug-in object with the kernel's recordset server and keeps count of the observers
 * it hands out. CreateObserver enters each new one in a list, DeleteObserver takes it out again,
 * and CanBeRemoved answers from whether that list is empty. The defaults page made with the object
 * outlasts every run of the settings sheet.
 */
#include "textexportplugin.h"

#include "aboutdlg.h"
#include "textexport.h"

#include "platform/version.h"
#include "velkit/core/vpluginkernel.h"
#include "velkit/ui/vpropertysheet.h"

#include <algorithm>

// This library's own version record (qvx_add_version).
extern "C" const platform::VersionRecord qvx_version_record;

CTextExportPlugin::CTextExportPlugin()
    : CVPluginObject(L"Text Export"), m_pDefaults(std::make_unique<CTextExportPP>())
{
}

CTextExportPlugin::~CTextExportPlugin() = default;

CVRecordsetObserver* CTextExportPlugin::CreateObserver(CVPlugin* plugin)
{
    (void)CVPluginObject::CreateObserver(plugin);
    m_observers.push_back(new CTextExport(plugin));
    return m_observers.back();
}

int CTextExportPlugin::DeleteObserver(CVRecordsetObserver* observer)
{
    // Only the pointer is forgotten here; the observer frees itself. One that is not in the list,
    // such as one already handed back, answers 0.
    const auto entry = std::find(m_observers.begin(), m_observers.end(), observer);
    if (entry == m_observers.end())
        return 0;
    m_observers.erase(entry);
    return 1;
}

int CTextExportPlugin::DoSettingsDlg()
{
    CVPropertySheet sheet(L"Eigenschaften (Defaults)");
    sheet.AddPage(m_pDefaults.get());
    return sheet.DoModal();
}

int CTextExportPlugin::DoAboutDlg()
{
    CAboutDlg about;
    return about.DoModal();
}

int CTextExportPlugin::CanBeRemoved() const
{
    return m_observers.empty() ? 1 : 0;
}

CVPluginObject* QVXPRegister(CVPluginKernel& kernel)
{
    auto* plugin = new CTextExportPlugin;
    kernel.GetRecordsetServer().AddPlugin(plugin);
    return plugin;
}

QVXPModuleVersion QVXPVersion()
{
    const platform::FileVersion& parts = qvx_version_record.parts;
    return {{parts[0], parts[1], parts[2], parts[3]}};
}

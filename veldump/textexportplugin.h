#pragma once
// The text export plug-in's object: it hands one CTextExport observer to each query window, keeps
// the defaults every new observer starts from, and shows the defaults sheet and the About box for
// the plug-in manager. Owned by the kernel's server from QVXPRegister on. UI thread only.

#include "textexportpp.h"

#include "velkit/core/vpluginobject.h"

#include <memory>
#include <vector>

class CTextExportPlugin : public CVPluginObject
{
public:
    CTextExportPlugin();
    // Deletes no observer: each deletes itself when its window goes.
    ~CTextExportPlugin() override;

    CVRecordsetObserver* CreateObserver(CVPlugin* plugin) override;
    int DeleteObserver(CVRecordsetObserver* observer) override;
    // "Eigenschaften (Defaults)": the values confirmed there seed the observers made afterwards.
    int DoSettingsDlg() override;
    int DoAboutDlg() override;
    // 1 exactly when no observer is alive.
    int CanBeRemoved() const override;

    const CTextExportPP& GetDefaults() const { return *m_pDefaults; }

private:
    // Not owned.
    std::vector<CVRecordsetObserver*> m_observers;
    std::unique_ptr<CTextExportPP> m_pDefaults;
};

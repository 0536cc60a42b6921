#pragma once
// The plug-in manager: lists the plug-ins of the kernel (and, after them, those configured but not
// loadable at start), and adds, removes, activates, deactivates and configures them by their path.
// Every refill of the list tells the data-source observers that the plug-ins changed. Changes are
// saved when the dialog closes, whichever way. UI thread only.

#include "velkit/ui/vdialog.h"

class CVPluginKernel;
class wxListCtrl;
class wxListEvent;

class CPluginsDlg : public CVDialog
{
public:
    enum : int
    {
        IDD = 361,
        IDC_ACTIVATE = 1070,
        IDC_LIST = 1116,
        IDC_ADD = 1117,
        IDC_REMOVE = 1118,
        IDC_DEACTIVATE = 1119,
        IDC_OPTIONS = 1120,
        IDC_INFO = 1121,
    };
    // The list's columns; column 2 (the module path as stored) names the plug-in to the kernel.
    enum : int
    {
        COL_NAME = 0,
        COL_VERSION = 1,
        COL_MODULE = 2,
        COL_ACTIVE = 3,
    };

    // The kernel outlives the dialog.
    explicit CPluginsDlg(CVPluginKernel& kernel, wxWindow* parent = nullptr);

    // The path as the kernel stores it: a path inside the expanded plug-in folder gets that prefix
    // replaced by "$(.PluginDir)"; any other path, and every path while the folder is empty, stays
    // whole.
    static CString StoredPath(const wxString& path, const wxString& pluginFolder);

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    // Closing by any way saves what changed: nothing else saves the kernel's state before the
    // program ends.
    void SaveSettings() override;

private:
    // Refills the list, keeps the selected plug-in selected (by path, without case) and notifies.
    void Refresh();
    void UpdateButtons();
    long GetSelectedRow() const;
    bool IsNotLoaded(long row) const { return row >= m_nLoaded; }
    // The selected row's path (column 2); false with the message box when nothing is selected.
    bool GetSelectedPath(CString& path, long* row = nullptr) const;

    void OnAdd();
    void OnRemove();
    void OnActivate(int active);
    void OnOptions();
    void OnInfo();

    CVPluginKernel& m_kernel;
    wxListCtrl* m_pList = nullptr;
    // Rows from here on are plug-ins that could not be loaded.
    long m_nLoaded = 0;
    bool m_bChanged = false;
};

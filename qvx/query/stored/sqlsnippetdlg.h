#pragma once
// The snippet list (dialog 368 "SQL-Snippets verwalten"): shows the application's snippets and
// offers opening the configuration file, importing another file's snippets and reloading. The
// snippets themselves are edited by hand in the file. UI thread only.

#include "velkit/ui/vdialog.h"

#include <vector>

class CSqlSnippet;
class CSqlSnippetManager;
class wxListBox;

class CSqlSnippetDlg : public CVDialog
{
public:
    static constexpr unsigned IDD = 368;
    static constexpr int IDC_LIST = 1116;
    static constexpr int IDC_OPEN_CONFIG = 1137;
    static constexpr int IDC_IMPORT = 1136;
    static constexpr int IDC_RELOAD = 1070;

    // Works on the application's manager (GetSnippetManager).
    explicit CSqlSnippetDlg(wxWindow* parent);

protected:
    void CreateControls() override;
    bool OnInitDialog() override;

private:
    void FillList();
    void OnOpenConfig();
    void OnImport();
    void OnReload();

    CSqlSnippetManager& m_Manager;
    std::vector<CSqlSnippet*> m_Snippets; // borrowed from the manager
    wxListBox* m_pList = nullptr;
};

#pragma once
// "Anpassen": the five toolbars shown, hidden or put back in their places, and the user's external
// tools edited (label, program, arguments with a macro picker, folder). UI thread only.

#include "usertools.h"

#include "velkit/ui/vdialog.h"

class CMainFrame;
class wxCheckListBox;
class wxListBox;
class wxTextCtrl;

class CCustomizeDlg : public CVDialog
{
public:
    enum : unsigned
    {
        IDD = 32775,
    };

    CCustomizeDlg(CMainFrame& frame, const CUserTools& tools);

    // The tools as edited; valid after OK.
    CUserTools m_Tools;

protected:
    void CreateControls() override;
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

private:
    wxWindow* CreateToolbarPage(wxWindow* parent);
    wxWindow* CreateToolsPage(wxWindow* parent);
    void ShowTool(int index);
    void StoreTool();
    void FillToolList();

    CMainFrame& m_Frame;
    wxCheckListBox* m_pToolbars = nullptr;
    wxListBox* m_pToolList = nullptr;
    wxTextCtrl* m_pLabel = nullptr;
    wxTextCtrl* m_pCommand = nullptr;
    wxTextCtrl* m_pArguments = nullptr;
    wxTextCtrl* m_pFolder = nullptr;
    int m_nShownTool = -1;
};

#pragma once
// "Fenster": the open query windows, to activate, save or close. UI thread only.

#include "velkit/ui/vdialog.h"

class wxAuiMDIParentFrame;
class wxListBox;

class CWindowListDlg : public CVDialog
{
public:
    enum : unsigned
    {
        IDD = 131,
    };

    explicit CWindowListDlg(wxAuiMDIParentFrame& frame);

protected:
    void CreateControls() override;

private:
    void Fill();
    // The window of the selected row, or null.
    wxWindow* Selected() const;
    void SendToSelected(int windowId);

    wxAuiMDIParentFrame& m_Frame;
    wxListBox* m_pList = nullptr;
    std::vector<wxWindow*> m_Windows;
};

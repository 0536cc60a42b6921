#pragma once
// "Fenster": the open query windows, to activate, save or close. It takes the keyboard when it
// shows, also where no window manager gives it. UI thread only.

#include "velkit/ui/vdialog.h"

#include <wx/weakref.h>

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
    // Enter, a double-click or "Aktivieren": the selected window becomes the active one, its editor
    // taking the keys, and the dialog ends.
    void ActivateSelected();
    // A key that reaches the list after the choice, typed right after Enter, goes on to the chosen
    // window's editor.
    void HandOnKey(wxKeyEvent& event);

    wxAuiMDIParentFrame& m_Frame;
    wxListBox* m_pList = nullptr;
    std::vector<wxWindow*> m_Windows;
    wxWeakRef<wxWindow> m_pChosenEditor; // set by the choice
};

#pragma once
// A combo box for a toolbar, with find-as-you-type: typing selects the first item that equals the
// typed text (case ignored), else the first that starts with it, searching on from the item after
// the current one, and leaves the typed text in the edit field. Choosing an item from the list
// makes its text the box's text and sends the box's command id up as a wxEVT_COMBOBOX event.
// UI thread only.

#include <wx/combobox.h>

class CVToolbarComboBox : public wxComboBox
{
public:
    CVToolbarComboBox() = default;
    // id is the command id; style as wxComboBox (wxCB_DROPDOWN or wxCB_READONLY).
    CVToolbarComboBox(wxWindow* toolbar, wxWindowID id, int width, long style = wxCB_DROPDOWN);

    bool Create(wxWindow* toolbar, wxWindowID id, int width, long style = wxCB_DROPDOWN);

    // The item chosen last from the list; -1 before any.
    int GetChosenIndex() const { return m_nChosen; }

private:
    void OnEditChange(wxCommandEvent& event);
    void OnChoose(wxCommandEvent& event);
    int FindFrom(int start, bool exact, const wxString& text) const;

    int m_nChosen = -1;
    bool m_bSelecting = false;

    wxDECLARE_DYNAMIC_CLASS(CVToolbarComboBox);
};

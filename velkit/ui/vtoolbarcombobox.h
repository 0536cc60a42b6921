#pragma once
// A combo box for a toolbar, with find-as-you-type: typing selects the first item that equals the
// typed text (case ignored), else the first that starts with it, searching on from the item after
// the current one, and leaves the typed text in the edit field. Choosing an item from the list
// makes its text the box's text and sends a wxEVT_COMBOBOX event up to its parents; the box's
// window id is the window id of its command (platform/windowids.h). UI thread only.

#include <wx/combobox.h>

class CVToolbarComboBox : public wxComboBox
{
public:
    CVToolbarComboBox() = default;
    // style as wxComboBox: wxCB_DROPDOWN or wxCB_READONLY.
    CVToolbarComboBox(wxWindow* toolbar, int commandId, int width, long style = wxCB_DROPDOWN);

    bool Create(wxWindow* toolbar, int commandId, int width, long style = wxCB_DROPDOWN);

    int GetCommandId() const { return m_nCommandId; }
    // The item chosen last from the list; -1 before any.
    int GetChosenIndex() const { return m_nChosen; }
    // The item that typed text found last; -1 before any. (GTK's own selection
    // follows the edit field, which holds the typed text, so the box keeps the match itself.)
    int GetMatchIndex() const { return m_nMatch; }

private:
    void OnEditChange(wxCommandEvent& event);
    void OnChoose(wxCommandEvent& event);
    int FindFrom(int start, bool exact, const wxString& text) const;

    int m_nCommandId = 0;
    int m_nChosen = -1;
    int m_nMatch = -1;
    bool m_bSelecting = false;

    wxDECLARE_DYNAMIC_CLASS(CVToolbarComboBox);
};

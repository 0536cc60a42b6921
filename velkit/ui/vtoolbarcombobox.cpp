/*
 * Adds find-as-you-type to a combo box. OnEditChange looks for the typed text with FindFrom,
 * selects the match and restores the typed letters; OnChoose records a pick from the list and
 * copies its text to the edit field. Both set m_bSelecting while they change the box themselves,
 * so a text event raised by that does not start another search.
 */
#include "vtoolbarcombobox.h"

#include "platform/text.h"
#include "platform/windowids.h"

wxIMPLEMENT_DYNAMIC_CLASS(CVToolbarComboBox, wxComboBox);

CVToolbarComboBox::CVToolbarComboBox(wxWindow* toolbar, int commandId, int width, long style)
{
    Create(toolbar, commandId, width, style);
}

bool CVToolbarComboBox::Create(wxWindow* toolbar, int commandId, int width, long style)
{
    m_nCommandId = commandId;
    if (!wxComboBox::Create(toolbar, platform::WindowId(commandId), wxString(), wxDefaultPosition,
                            wxSize(width, -1), 0, nullptr, style))
        return false;
    Bind(wxEVT_TEXT, &CVToolbarComboBox::OnEditChange, this);
    Bind(wxEVT_COMBOBOX, &CVToolbarComboBox::OnChoose, this);
    return true;
}

int CVToolbarComboBox::FindFrom(int start, bool exact, const wxString& text) const
{
    const int count = static_cast<int>(GetCount());
    for (int step = 0; step < count; ++step)
    {
        // Wraps past the end: with 5 items and start 3 the order is 3, 4, 0, 1, 2. An empty list
        // never gets here, so the modulo cannot divide by zero.
        const int index = (start + step) % count;
        const wxString item = GetString(index);
        if (exact ? platform::EqualsNoCase(item, text) : platform::StartsWithNoCase(item, text))
            return index;
    }
    return wxNOT_FOUND;
}

void CVToolbarComboBox::OnEditChange(wxCommandEvent& event)
{
    event.Skip();
    if (m_bSelecting || HasFlag(wxCB_READONLY) || GetCount() == 0)
        return;
    const wxString typed = GetValue();
    if (typed.empty())
        return;
    const int current = GetSelection() != wxNOT_FOUND ? GetSelection() : m_nMatch;
    // With neither a selection nor an earlier match, -1 + 1 starts at item 0; after the last of 5
    // items, (4 + 1) % 5 does too.
    const int start = (current + 1) % static_cast<int>(GetCount());
    // The full exact pass comes first, so typing "ab" finds "ab" even when "abc" is nearer.
    int found = FindFrom(start, true, typed);
    if (found == wxNOT_FOUND)
        found = FindFrom(start, false, typed);
    if (found == wxNOT_FOUND)
        return;
    m_nMatch = found;
    // Selecting puts the whole item text into the edit field; the typed letters go back.
    m_bSelecting = true;
    SetSelection(found);
    ChangeValue(typed);
    SetInsertionPointEnd();
    m_bSelecting = false;
}

void CVToolbarComboBox::OnChoose(wxCommandEvent& event)
{
    m_nChosen = GetSelection();
    if (m_nChosen != wxNOT_FOUND)
    {
        m_bSelecting = true;
        ChangeValue(GetString(m_nChosen));
        m_bSelecting = false;
        SetFocus();
    }
    event.Skip();
}

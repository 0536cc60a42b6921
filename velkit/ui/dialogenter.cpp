#include "dialogenter.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

namespace
{
// The list control the window with the keyboard belongs to: a drawn list control gives the
// keyboard to the window inside it that shows the rows.
wxListCtrl* ListCtrlOf(wxWindow& focus)
{
    if (auto* list = dynamic_cast<wxListCtrl*>(&focus))
        return list;
    return dynamic_cast<wxListCtrl*>(focus.GetParent());
}

// Offers Enter in a list to the list's own action on its current row (its item activation, as a
// double click would): true when the dialog gave the list one. A list without one, or without a
// current row, leaves Enter to the default button, as Windows does.
bool ActivateCurrentRow(wxWindow& focus)
{
    if (wxListCtrl* list = ListCtrlOf(focus))
    {
        const long row = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
        if (row < 0)
            return false;
        wxListEvent activate(wxEVT_LIST_ITEM_ACTIVATED, list->GetId());
        activate.SetEventObject(list);
        activate.SetIndex(row);
        return list->ProcessWindowEvent(activate);
    }
    if (auto* list = dynamic_cast<wxListBox*>(&focus))
    {
        wxArrayInt rows;
        if (list->GetSelections(rows) == 0)
            return false;
        wxCommandEvent activate(wxEVT_LISTBOX_DCLICK, list->GetId());
        activate.SetEventObject(list);
        activate.SetInt(rows[0]);
        activate.SetString(list->GetString(unsigned(rows[0])));
        return list->ProcessWindowEvent(activate);
    }
    return false;
}

// Whether the control with the keyboard keeps Enter for itself: a multi-line field or one that
// asks for Enter, a check box, a button (pressed as the key is released). A single-line field, a
// choice, a list, the header band or a window of the dialog's own leave it to the default button.
// Without a window manager the toolkit hands the dialog the keys without telling it which of its
// controls has the focus: the focus is then outside the dialog, and the toolkit presses the
// default button too.
bool KeepsEnter(const wxTopLevelWindow& dialog, wxWindow* focus)
{
    if (!focus || wxGetTopLevelParent(focus) != &dialog)
        return false;
    if (const auto* field = dynamic_cast<const wxTextCtrl*>(focus))
        return field->IsMultiLine() || field->HasFlag(wxTE_PROCESS_ENTER);
    return dynamic_cast<const wxControl*>(focus) && !dynamic_cast<const wxChoice*>(focus) &&
           !dynamic_cast<const wxListBox*>(focus) && !ListCtrlOf(*focus);
}
} // namespace

namespace KT::DialogEnter
{
bool IsEnter(const wxKeyEvent& event)
{
    return (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) &&
           event.GetModifiers() == wxMOD_NONE;
}

bool Act(wxTopLevelWindow& dialog)
{
    wxWindow* focus = wxWindow::FindFocus();
    if (focus && wxGetTopLevelParent(focus) == &dialog && ActivateCurrentRow(*focus))
        return true;
    if (KeepsEnter(dialog, focus))
        return false;
    auto* button = dynamic_cast<wxButton*>(dialog.GetDefaultItem());
    if (!button || !button->IsEnabled() || !button->IsShown())
        return false;
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
    return true;
}
} // namespace KT::DialogEnter

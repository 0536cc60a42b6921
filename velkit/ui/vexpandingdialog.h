#pragma once
// A dialog with a collapsible advanced part. The marker control frames the basic part; every
// control whose rectangle lies outside the marker belongs to the advanced part and is disabled
// while the dialog is collapsed. The dialog opens collapsed; the toggle button switches. UI thread
// only.

#include "vdialog.h"

class wxSizerItem;

class CExpandingDialog : public CVDialog
{
public:
    // markerId and buttonId are control numbers; the button shows collapsedText while collapsed and,
    // with switchBack, expandedText while expanded; without switchBack the first expansion is final
    // and disables the button.
    CExpandingDialog(unsigned templateId, wxWindow* parent, int markerId, int buttonId,
                     const wxString& collapsedText, const wxString& expandedText, bool switchBack,
                     const wxString& caption = wxString());

    // True when the dialog ends in the requested state (also when it was in it already); false
    // after a veto of OnDialogExpanding or when the marker or the button is missing.
    bool Expand(bool expand);
    bool IsExpanded() const { return m_bExpanded; }

protected:
    bool OnInitDialog() override;
    // Asked before a change, with the current state; false vetoes it.
    virtual bool OnDialogExpanding(bool /*expanded*/) { return true; }
    // Told after a change, with the new state.
    virtual void OnDialogExpanded(bool /*expanded*/) {}

private:
    void OnClickAdvanced();
    void ExpandBox(bool expand);
    // The layout entry that holds the marker, so hiding it can keep its place.
    wxSizerItem* LayoutItem(wxWindow* marker) const;

    wxString m_strCollapsedText;
    wxString m_strExpandedText;
    int m_nMarkerId;
    int m_nButtonId;
    bool m_bExpanded = true;
    bool m_bSwitchBack;
    // The client size before the first collapse, kept for the life of the dialog.
    wxSize m_fullSize = wxDefaultSize;
};

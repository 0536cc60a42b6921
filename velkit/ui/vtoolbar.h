#pragma once
// The framework's toolbar. A tool's tooltip is worked out whenever the pointer reaches the tool, so
// it always follows the current language and keys:
// - a tool with a command id that is a user tool shows its label;
// - any other tool with a command id, and any tool without a label, shows part 1 of the translated
//   command text (KT::Lang::Trans of the id, parts separated by '\n'), part 0 being its description;
// - every other tool shows its label without '&';
// - an empty tip shows no tooltip; a command's default key from the accelerator table (the main
//   frame's, else its active child frame's) follows the tip as " (Strg+N)".
// Command updates reach the toolbar's parents in turn, so a toolbar inside a pane is updated by the
// pane's handlers. UI thread only.

#include <wx/aui/auibar.h>

class CVToolbar : public wxAuiToolBar
{
public:
    CVToolbar(wxWindow* parent, wxWindowID id = wxID_ANY, long style = wxAUI_TB_DEFAULT_STYLE);

    // The tip and description of a tool (by its window id, platform/windowids.h) by the rules above; false
    // when it shows no tooltip.
    bool GetToolTipTexts(int toolId, wxString& tip, wxString& description) const;

    // For every toolbar: tooltips at all, and the key after the tip. Both on by default.
    static void SetShowToolTips(bool show) { s_bShowToolTips = show; }
    static void SetShowShortcutKeys(bool show) { s_bShowShortcutKeys = show; }

private:
    bool GetToolTipTexts(const wxAuiToolBarItem& tool, wxString& tip, wxString& description) const;
    void OnPointerMotion(wxMouseEvent& event);

    static bool s_bShowToolTips;
    static bool s_bShowShortcutKeys;
};

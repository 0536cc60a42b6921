/*
 * Works out a tool's tooltip while the pointer moves over it. OnPointerMotion finds the tool, lets
 * GetToolTipTexts choose the tip and description, and stores both on the tool before the base
 * class's motion handler reads them. The shortcut in the tip comes from FindDefaultKey, which
 * starts at the toolbar's top-level window. Two static switches, shared by all toolbars, turn off
 * the tips or just the keys.
 */
#include "vtoolbar.h"

#include "vchildframe.h"
#include "vmainframe.h"
#include "vwinappex.h"

#include "velkit/core/vlanguage.h"

#include "platform/windowids.h"

bool CVToolbar::s_bShowToolTips = true;
bool CVToolbar::s_bShowShortcutKeys = true;

namespace
{
// The command's default key in the main frame's table, else in its active child frame's.
const CVAcceleratorTable::Entry* FindDefaultKey(wxWindow* window, int command)
{
    // A toolbar whose top-level window is not a CVMainFrame, such as one in a dialog, gets no key
    // in its tips.
    auto* mainFrame = wxDynamicCast(wxGetTopLevelParent(window), CVMainFrame);
    if (!mainFrame)
        return nullptr;
    if (const CVAcceleratorTable::Entry* entry = mainFrame->GetAccelerators().FindDefault(command))
        return entry;
    auto* child = wxDynamicCast(mainFrame->GetActiveChild(), CVChildFrame);
    return child ? child->GetAccelerators().FindDefault(command) : nullptr;
}
} // namespace

CVToolbar::CVToolbar(wxWindow* parent, wxWindowID id, long style)
    : wxAuiToolBar(parent, id, wxDefaultPosition, wxDefaultSize, style)
{
    // Bound handlers run before the toolbar's own, which shows the tip of the tool it finds.
    Bind(wxEVT_MOTION, &CVToolbar::OnPointerMotion, this);
}

bool CVToolbar::GetToolTipTexts(int toolId, wxString& tip, wxString& description) const
{
    const wxAuiToolBarItem* tool = FindTool(toolId);
    if (!tool)
    {
        tip.clear();
        description.clear();
        return false;
    }
    return GetToolTipTexts(*tool, tip, description);
}

bool CVToolbar::GetToolTipTexts(const wxAuiToolBarItem& tool, wxString& tip, wxString& description) const
{
    tip.clear();
    description.clear();
    // Separators, spacers and controls have no tip of the toolbar's.
    if (!s_bShowToolTips || (tool.GetKind() != wxITEM_NORMAL && tool.GetKind() != wxITEM_CHECK &&
                             tool.GetKind() != wxITEM_RADIO && tool.GetKind() != wxITEM_DROPDOWN))
        return false;

    const bool hasCommand = tool.GetId() != 0 && tool.GetId() != wxID_ANY;
    // The tool carries a window id, while user tools, translations and accelerators are looked up
    // by program id.
    const auto command = platform::ProgramId(tool.GetId());
    if (hasCommand || tool.GetLabel().empty())
    {
        const CVWinAppEx* app = CVWinAppEx::GetRunning();
        if (hasCommand && app && app->IsUserToolCommand(command))
            tip = tool.GetLabel();
        else
        {
            // The escape character L'\0' turns off wxSplit's default backslash escaping, so a
            // backslash in the text stays as it is. A text without '\n' yields a description but
            // no tip.
            const CStringArray parts = wxSplit(KT::Lang::Trans(static_cast<unsigned>(command)), L'\n', L'\0');
            description = parts.size() > 0 ? parts[0] : wxString();
            tip = parts.size() > 1 ? parts[1] : wxString();
        }
    }
    else
    {
        tip = tool.GetLabel();
        tip.Replace(L"&", L"");
    }
    // The description may already be filled here although the result is false.
    if (tip.empty())
        return false;

    if (hasCommand && s_bShowShortcutKeys)
    {
        if (const CVAcceleratorTable::Entry* key = FindDefaultKey(const_cast<CVToolbar*>(this), command))
            tip += L" (" + CVAcceleratorTable::KeyText(*key) + L")";
    }
    return true;
}

void CVToolbar::OnPointerMotion(wxMouseEvent& event)
{
    if (wxAuiToolBarItem* tool = FindToolByPosition(event.GetX(), event.GetY()))
    {
        wxString tip, description;
        // The result can be ignored: without a tooltip the tip is empty, and storing it clears one
        // left from an earlier motion, for example after tips were switched off.
        GetToolTipTexts(*tool, tip, description);
        tool->SetShortHelp(tip);
        tool->SetLongHelp(description);
    }
    // Without Skip the base handler would not run, and neither hover highlight nor tip would
    // appear.
    event.Skip();
}

/*
 * Collapses a dialog by shrinking its client area to the marker's rectangle and disabling the
 * controls outside it, and expands it by undoing both. A button click and a caller of Expand take
 * the same path: OnDialogExpanding may veto, ExpandBox changes the window, and OnDialogExpanded is
 * told. After construction, m_bExpanded and m_fullSize are written by ExpandBox alone.
 */
#include "vexpandingdialog.h"

#include "platform/windowids.h"

#include <wx/display.h>
#include <wx/sizer.h>

#include <algorithm>

CExpandingDialog::CExpandingDialog(unsigned templateId, wxWindow* parent, int markerId, int buttonId,
                                   const wxString& collapsedText, const wxString& expandedText,
                                   bool switchBack, const wxString& caption)
    : CVDialog(templateId, parent, caption), m_strCollapsedText(collapsedText),
      m_strExpandedText(expandedText), m_nMarkerId(markerId), m_nButtonId(buttonId), m_bSwitchBack(switchBack)
{
}

bool CExpandingDialog::OnInitDialog()
{
    CVDialog::OnInitDialog();
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClickAdvanced(); }, platform::WindowId(m_nButtonId));
    // m_bExpanded starts as true, so this call really collapses; as it bypasses Expand, neither
    // hook is called.
    ExpandBox(false);
    return true;
}

void CExpandingDialog::OnClickAdvanced()
{
    Expand(!m_bExpanded);
}

bool CExpandingDialog::Expand(bool expand)
{
    if (expand == m_bExpanded)
        return true;
    if (!OnDialogExpanding(m_bExpanded))
        return false;
    ExpandBox(expand);
    if (wxWindow* button = GetDlgItem(m_nButtonId))
        button->Navigate();
    OnDialogExpanded(m_bExpanded);
    // ExpandBox returns silently when the marker or the button is missing, which shows only in
    // this comparison.
    return m_bExpanded == expand;
}

wxSizerItem* CExpandingDialog::LayoutItem(wxWindow* marker) const
{
    wxSizer* layout = GetSizer();
    if (!layout)
        return nullptr;
    if (wxSizerItem* item = layout->GetItem(marker, true))
        return item;
    // A static box is no item of its own; its box sizer is, and hides with it.
    wxSizer* box = marker->GetContainingSizer();
    return box ? layout->GetItem(box, true) : nullptr;
}

void CExpandingDialog::ExpandBox(bool expand)
{
    wxWindow* button = GetDlgItem(m_nButtonId);
    wxWindow* marker = GetDlgItem(m_nMarkerId);
    if (expand == m_bExpanded || !button || !marker)
        return;
    wxRect frame;
    GetDlgItemRect(m_nMarkerId, frame);
    for (wxWindow* child : GetChildren())
    {
        if (child == marker || child->IsTopLevel())
            continue;
        // A control that overlaps the marker even partly counts as basic and keeps its state.
        if (!child->GetRect().Intersects(frame))
            child->Enable(expand);
    }
    if (!expand)
    {
        if (m_fullSize == wxDefaultSize)
        {
            m_fullSize = GetClientSize();
            // The marker's place stays in the layout, so hiding it moves nothing.
            if (wxSizerItem* item = LayoutItem(marker))
                item->SetFlag(item->GetFlag() | wxRESERVE_SPACE_EVEN_IF_HIDDEN);
            marker->Hide();
        }
        // GetRight is the last column inside the rectangle: a marker at x 7, 200 wide, ends at 206
        // and needs a client width of 207.
        SetClientSize(frame.GetRight() + 1, frame.GetBottom() + 1);
        button->SetLabel(m_strCollapsedText);
        m_bExpanded = false;
        return;
    }
    SetClientSize(m_fullSize.x - 3, m_fullSize.y);
    // Keep the grown dialog on its display.
    const wxRect area = wxDisplay(this).GetClientArea();
    wxRect rect = GetScreenRect();
    if (!area.Contains(rect))
    {
        // On a display spanning 0 to 1919, a dialog 600 wide at 1500 moves to 1319. The outer max
        // wins when the dialog is larger than the display, so its top left corner stays in view.
        rect.x = std::max(area.x, std::min(rect.x, area.GetRight() - rect.width));
        rect.y = std::max(area.y, std::min(rect.y, area.GetBottom() - rect.height));
        Move(rect.GetPosition());
    }
    if (m_bSwitchBack)
        button->SetLabel(m_strExpandedText);
    else
        button->Disable();
    m_bExpanded = true;
}

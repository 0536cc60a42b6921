/*
 * Draws a background colour and an icon under or beside the text of status bar panes. SetAt stores
 * a pane's look, widens the pane when needed and repaints; DrawFieldText fetches that look through
 * LookOf whenever the base class paints the pane. Looks refer to icons by their index in m_Icons,
 * which AddBitmap only appends to, so a stored index stays valid.
 */
#include "vstatusbar.h"

#include <wx/dc.h>

namespace
{
constexpr int ICON_SIZE = 16;
constexpr int ICON_GAP = 2;
} // namespace

const wxColour CVStatusBar::MASK_COLOUR(0xFF, 0x00, 0xFF);

CVStatusBar::CVStatusBar(wxWindow* parent, wxWindowID id, long style) : wxStatusBar(parent, id, style) {}

int CVStatusBar::AddBitmap(const wxBitmap& bitmap)
{
    if (!bitmap.IsOk() || bitmap.GetWidth() < ICON_SIZE || bitmap.GetHeight() < ICON_SIZE)
        return -1;
    // The mask goes on the cut-out copy, which takes ownership of it.
    wxBitmap image = bitmap.GetSubBitmap(wxRect(0, 0, ICON_SIZE, ICON_SIZE));
    image.SetMask(new wxMask(image, MASK_COLOUR));
    wxIcon icon;
    icon.CopyFromBitmap(image);
    if (!icon.IsOk())
        return -1;
    m_Icons.push_back(icon);
    return static_cast<int>(m_Icons.size()) - 1;
}

int CVStatusBar::SetAt(int pane, const wxString& text, int iconIndex, const wxColour& background)
{
    if (pane < 0 || pane >= GetFieldsCount())
        return 0;
    // Looks grow on demand: a first call for pane 2 makes three entries, 0 and 1 with the default
    // look. Panes beyond the end have no entry, and LookOf returns null for them.
    if (static_cast<size_t>(pane) >= m_PaneLooks.size())
        m_PaneLooks.resize(pane + 1);
    PaneLook& look = m_PaneLooks[pane];
    look.icon = iconIndex >= 0 && static_cast<size_t>(iconIndex) < m_Icons.size() ? iconIndex : -1;
    look.background = background;
    WidenToFit(pane, text, look.icon >= 0);
    SetStatusText(text, pane);
    // A new icon or colour needs a repaint even when the text stays the same; Update paints it
    // without waiting for the event loop.
    Refresh();
    Update();
    return 0;
}

void CVStatusBar::WidenToFit(int pane, const wxString& text, bool withIcon)
{
    const int width = GetStatusWidth(pane);
    if (text.empty() || width <= 0) // a variable pane takes what the fixed ones leave
        return;
    // At 100% scaling a text 50 pixels wide needs 50 + 12 = 62, and with an icon 20 more, 82.
    const int needed = GetTextExtent(text).x + FromDIP(12) + (withIcon ? ICON_SIZE + 2 * ICON_GAP : 0);
    if (needed <= width)
        return;
    // SetStatusWidths replaces the widths of the whole bar, so the other panes' values are copied
    // first; negative ones stay variable.
    std::vector<int> widths(GetFieldsCount());
    for (int each = 0; each < GetFieldsCount(); ++each)
        widths[each] = GetStatusWidth(each);
    widths[pane] = needed;
    SetStatusWidths(GetFieldsCount(), widths.data());
}

int CVStatusBar::GetPaneIcon(int pane) const
{
    const PaneLook* look = LookOf(pane);
    return look ? look->icon : -1;
}

wxColour CVStatusBar::GetPaneBackground(int pane) const
{
    const PaneLook* look = LookOf(pane);
    return look ? look->background : wxColour();
}

const CVStatusBar::PaneLook* CVStatusBar::LookOf(int pane) const
{
    if (pane < 0 || static_cast<size_t>(pane) >= m_PaneLooks.size())
        return nullptr;
    return &m_PaneLooks[pane];
}

void CVStatusBar::DrawFieldText(wxDC& dc, const wxRect& rect, int pane, int textHeight)
{
    wxRect textRect = rect;
    if (const PaneLook* look = LookOf(pane))
    {
        if (look->background.IsOk())
        {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(look->background));
            dc.DrawRectangle(rect);
        }
        if (look->icon >= 0)
        {
            dc.DrawIcon(m_Icons[look->icon], rect.x + ICON_GAP, rect.y + (rect.height - ICON_SIZE) / 2);
            textRect.x += ICON_SIZE + 2 * ICON_GAP;
            textRect.width -= ICON_SIZE + 2 * ICON_GAP;
        }
    }
    // The base draws the text last, so the fill cannot cover it, and in what the icon leaves free.
    wxStatusBar::DrawFieldText(dc, textRect, pane, textHeight);
}

/*
 * Draws the band as a child window from stored texts, sizes and colours. The setters may run
 * before Init, as they only store values until a native window exists and ask GetHandle before
 * they touch it. Init makes room for the band, creates it and binds OnPaint, which works out the
 * whole layout again at each repaint. WrapText is handed its measuring function, so it needs
 * neither a window nor a DC of its own.
 */
#include "dialogheader.h"

#include <wx/arrstr.h>
#include <wx/control.h>
#include <wx/dcbuffer.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>

namespace
{
// Metrics the toolkit may not know (-1 under some window managers) fall back to Windows' values.
int Metric(wxSystemMetric metric, int fallback)
{
    const int value = wxSystemSettings::GetMetric(metric);
    return value > 0 ? value : fallback;
}
} // namespace

// No native window is made here; that is left to Init. The background colour is read once, while
// the shadow and text colours are asked for at each paint.
CDialogHeader::CDialogHeader()
    : m_nIconWidth(Metric(wxSYS_ICON_X, 32)), m_nIconHeight(Metric(wxSYS_ICON_Y, 32)),
      m_nBottomEdge(Metric(wxSYS_EDGE_X, 2)), m_background(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW))
{
}

void CDialogHeader::SetHeaderText(const wxBitmapBundle& icon, const wxString& title,
                                  const wxString& description)
{
    m_icon = icon;
    m_strTitle = title;
    m_strDescription = description;
    if (GetHandle())
        Refresh();
}

void CDialogHeader::SetHeaderHeight(int height)
{
    // With a 32-pixel icon and the default sizes the icon needs 32 + 1 + 10 = 43 and the texts 15
    // + 13 + 1 + 10 + 2 = 41, so a request for 20 gives 43.
    const int iconNeeds = m_nIconHeight + m_nRightInset + 2 * m_nMargin;
    const int textNeeds = m_nTitleFontHeight + m_nDescriptionFontHeight + m_nRightInset + 2 * m_nMargin + 2;
    m_nHeaderHeight = std::max({height, iconNeeds, textNeeds});
    if (GetHandle())
    {
        SetMinSize(wxSize(-1, m_nHeaderHeight));
        Refresh();
    }
}

void CDialogHeader::Init(wxWindow* dialog)
{
    if (!dialog || !dialog->GetHandle())
        return;
    m_pDialog = dialog;
    // Before Create this only settles the stored height, which MoveControls and Create then both
    // use.
    SetHeaderHeight(m_nHeaderHeight);
    // The controls move before the band exists, so the band is the one child that keeps its place.
    MoveControls(dialog);
    Create(dialog, wxID_ANY, wxPoint(0, 0), wxSize(dialog->GetClientSize().x, m_nHeaderHeight),
           wxBORDER_SIMPLE | wxFULL_REPAINT_ON_RESIZE);
    SetMinSize(wxSize(-1, m_nHeaderHeight));
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CDialogHeader::OnPaint, this);
    if (wxSizer* content = dialog->GetSizer())
    {
        auto* outer = new wxBoxSizer(wxVERTICAL);
        outer->Add(this, 0, wxEXPAND);
        // The false keeps the old sizer alive, since it becomes the lower part of the new one;
        // deleting it here would leave content dangling.
        dialog->SetSizer(outer, false);
        outer->Add(content, 1, wxEXPAND);
    }
}

void CDialogHeader::MoveControls(wxWindow* dialog)
{
    if (dialog->GetSizer())
        return; // the sizer puts the band above them
    // Top-level children, such as dialogs opened from this one, are placed on the screen and not
    // in the client area, so they stay where they are.
    for (wxWindow* child : dialog->GetChildren())
        if (!child->IsTopLevel())
            child->Move(child->GetPosition() + wxPoint(0, m_nHeaderHeight));
    dialog->SetClientSize(dialog->GetClientSize() + wxSize(0, m_nHeaderHeight));
}

wxFont CDialogHeader::MakeFont(wxFontWeight weight, int height) const
{
    wxFont font = m_pDialog ? m_pDialog->GetFont() : GetFont();
    font.SetWeight(weight);
    font.SetPixelSize(wxSize(0, height));
    return font;
}

void CDialogHeader::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxRect client = GetClientRect();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(m_background));
    dc.DrawRectangle(wxRect(client.x, client.y, client.width, client.height - m_nBottomEdge));
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    // GetBottom is the last row inside: with a client height of 60 and an edge of 2 the background
    // fills rows 0 to 57 and the edge rows 58 and 59.
    dc.DrawRectangle(wxRect(client.x, client.GetBottom() - m_nBottomEdge + 1, client.width, m_nBottomEdge));

    const bool hasIcon = m_icon.IsOk();
    if (hasIcon)
        dc.DrawBitmap(m_icon.GetBitmap(wxSize(m_nIconWidth, m_nIconHeight)), m_nMargin, m_nMargin, true);

    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    wxRect title(client.x + m_nTitleIndent, client.y + m_nMargin, 0, m_nTitleFontHeight);
    int shift = 0;
    // With the defaults the texts start at 10 + 5 + 32 = 47, with or without an icon, so titles
    // line up across dialogs.
    if (hasIcon || m_bReserveIconSpace)
        shift = m_nMargin + m_nIconWidth;
    title.x += shift;
    int right = client.GetRight() - m_nRightInset - m_nMargin;
    // Centred text gives up the icon's share on the right too, so that it is centred in the band
    // and not in the space beside the icon.
    if (m_nAlignment == wxALIGN_CENTER_HORIZONTAL)
        right -= shift;
    title.width = std::max(0, right - title.x);
    // The font must be set before the text is measured: Ellipsize here and WrapText below both use
    // the DC's current font.
    dc.SetFont(MakeFont(wxFONTWEIGHT_BOLD, m_nTitleFontHeight));
    dc.DrawLabel(wxControl::Ellipsize(m_strTitle, dc, wxELLIPSIZE_END, title.width), title, m_nAlignment);

    wxRect description(title.x, title.GetBottom() + 1, title.width, client.GetBottom() - title.GetBottom());
    if (m_nAlignment == wxALIGN_LEFT)
    {
        description.x += m_nDescriptionIndent;
        description.width -= m_nDescriptionIndent;
    }
    else if (m_nAlignment == wxALIGN_RIGHT)
        description.width -= m_nDescriptionIndent;
    dc.SetFont(MakeFont(wxFONTWEIGHT_NORMAL, m_nDescriptionFontHeight));
    // Word-wrapped into the band below the title, as many whole lines as it holds.
    const int lineHeight = std::max(1, dc.GetCharHeight());
    // A description 40 pixels high, less an edge of 2, holds two lines of 16. At least one line is
    // drawn even when the band is too low.
    const int lines = std::max(1, (description.height - m_nBottomEdge) / lineHeight);
    wxRect line(description.x, description.y, description.width, lineHeight);
    for (const wxString& text : WrapText(m_strDescription, description.width, lines,
                                         [&dc](const wxString& part) { return dc.GetTextExtent(part).x; }))
    {
        dc.DrawLabel(text, line, m_nAlignment);
        line.y += lineHeight;
    }
}

std::vector<wxString> CDialogHeader::WrapText(const wxString& text, int width, int maxLines,
                                              const std::function<int(const wxString&)>& textWidth)
{
    const auto fit = [&](wxString line)
    {
        if (textWidth(line) <= width)
            return line;
        // Stops at an empty line as well, so a width too small even for the dots gives the dots
        // alone.
        while (!line.empty() && textWidth(line + L"...") > width)
            line.RemoveLast();
        return line.Trim() + L"...";
    };
    std::vector<wxString> lines;
    if (maxLines <= 0)
        return lines;
    // The null escape character switches off wxSplit's escaping; otherwise a backslash before a
    // blank would join two words.
    const wxArrayString words = wxSplit(text, L' ', L'\0');
    wxString current;
    for (size_t index = 0; index < words.size(); ++index)
    {
        if (words[index].empty())
            continue;
        const wxString longer = current.empty() ? words[index] : current + L" " + words[index];
        // The first word of a line is taken even when it is too wide, and fit cuts it later.
        if (current.empty() || textWidth(longer) <= width)
        {
            current = longer;
            continue;
        }
        // At one unit per character, width 10 and two lines, "alpha beta gamma delta" gives "alpha
        // beta" and then "gamma d...".
        if (int(lines.size()) + 1 == maxLines)
        {
            // The last line takes the rest, cut with the ellipsis.
            for (; index < words.size(); ++index)
                current += L" " + words[index];
            break;
        }
        lines.push_back(fit(current));
        current = words[index];
    }
    if (!current.empty())
        lines.push_back(fit(current));
    return lines;
}

#pragma once
// A status bar whose panes show an icon and a background colour besides their text. The bar keeps
// its own icons; panes refer to them by index. UI thread only.

#include <wx/icon.h>
#include <wx/statusbr.h>

#include <vector>

class CVStatusBar : public wxStatusBar
{
public:
    // Colour that becomes transparent when a bitmap is made an icon.
    static const wxColour MASK_COLOUR;

    CVStatusBar() = default;
    CVStatusBar(wxWindow* parent, wxWindowID id = wxID_ANY, long style = wxSTB_DEFAULT_STYLE);

    // Makes the top left 16x16 of the bitmap an icon (magenta transparent) and keeps it; its index,
    // or -1 when the bitmap is invalid or smaller.
    int AddBitmap(const wxBitmap& bitmap);
    // Sets text, icon and background of a pane and repaints the bar at once. An icon index outside
    // the kept icons clears the pane's icon; an invalid colour restores the default background. A
    // pane index outside the bar does nothing. A pane of fixed width widens to fit the text and
    // icon; it does not shrink again, so the bar does not jump while a text counts up. Always 0.
    int SetAt(int pane, const wxString& text, int iconIndex, const wxColour& background);

    // The icon index a pane shows, -1 for none.
    int GetPaneIcon(int pane) const;
    // The pane's own background; invalid for the default.
    wxColour GetPaneBackground(int pane) const;

protected:
    void DrawFieldText(wxDC& dc, const wxRect& rect, int pane, int textHeight) override;

private:
    struct PaneLook
    {
        int icon = -1;
        wxColour background;
    };
    const PaneLook* LookOf(int pane) const;
    void WidenToFit(int pane, const wxString& text, bool withIcon);

    std::vector<wxIcon> m_Icons;
    std::vector<PaneLook> m_PaneLooks;
};

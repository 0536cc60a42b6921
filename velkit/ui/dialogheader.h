#pragma once
// The band across the top of a framework dialog: icon, bold title and description on the window
// colour. The dialog's controls keep their layout below it: with a sizer the band is put above
// the dialog's sizer, without one every control moves down by the band's height. Internal to
// CVDialog; UI thread only.

#include <wx/bmpbndl.h>
#include <wx/font.h>
#include <wx/window.h>

#include <functional>
#include <vector>

class CDialogHeader : public wxWindow
{
public:
    CDialogHeader();

    // Stores the texts and repaints when the band exists.
    void SetHeaderText(const wxBitmapBundle& icon, const wxString& title, const wxString& description);
    // The band's height becomes the requested one, but never less than the icon or the two text
    // lines need with their margins.
    void SetHeaderHeight(int height);
    int GetHeaderHeight() const { return m_nHeaderHeight; }
    // Creates the band at the top of the dialog and grows the dialog by its height; nothing without
    // a dialog window.
    void Init(wxWindow* dialog);

    // The text broken at blanks into at most maxLines lines no wider than width (textWidth measures
    // a line); what does not fit ends the last line with "...", as a word too long for any line
    // ends its own.
    static std::vector<wxString> WrapText(const wxString& text, int width, int maxLines,
                                          const std::function<int(const wxString&)>& textWidth);

private:
    void MoveControls(wxWindow* dialog);
    // The dialog's font with the weight and pixel height.
    wxFont MakeFont(wxFontWeight weight, int height) const;
    void OnPaint(wxPaintEvent& event);

    wxWindow* m_pDialog = nullptr;
    int m_nTitleFontHeight = 15;
    int m_nDescriptionFontHeight = 13;
    int m_nHeaderHeight = 60;
    int m_nIconWidth;
    int m_nIconHeight;
    int m_nBottomEdge;
    int m_nRightInset = 1;
    int m_nMargin = 5;
    int m_nTitleIndent = 10;
    int m_nDescriptionIndent = 10;
    int m_nAlignment = wxALIGN_LEFT;
    bool m_bReserveIconSpace = true;
    wxBitmapBundle m_icon;
    wxString m_strTitle;
    wxString m_strDescription;
    wxColour m_background;
};

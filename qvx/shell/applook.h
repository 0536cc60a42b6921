#pragma once
// The looks of the user interface (commands 205-219) as colour schemes of the docking panes and the
// window tabs. 205-207 dock with a rectangle hint, the others with the transparent ("smart") one;
// 211-214 keep the Office 2007 style last chosen with 215-218 (blue at first). UI thread only.

#include <wx/colour.h>

class wxAuiManager;
class wxAuiNotebook;

class CAppLook
{
public:
    enum : unsigned
    {
        FIRST = 205,
        LAST = 219,
        DEFAULT = 209,
        OFFICE2007_BLUE = 215,
        OFFICE2007_BLACK = 216,
        OFFICE2007_SILVER = 217,
        OFFICE2007_AQUA = 218,
    };

    // The look's colours on the docking manager (and the tabs when given); false for an id outside
    // 205-219, which changes nothing.
    bool Apply(unsigned look, wxAuiManager& docking, wxAuiNotebook* tabs);

    unsigned GetLook() const { return m_nLook; }
    unsigned GetOffice2007Style() const { return m_nOfficeStyle; }
    // The caption colour of the look last applied.
    const wxColour& GetCaptionColour() const { return m_CaptionColour; }
    // Whether the look docks with the transparent hint.
    static bool IsSmartDocking(unsigned look) { return look >= 208; }

private:
    unsigned m_nLook = DEFAULT;
    unsigned m_nOfficeStyle = OFFICE2007_BLUE;
    wxColour m_CaptionColour;
};

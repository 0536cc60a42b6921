/*
 * Turns a look number into colours, docking hints and tab art. Apply checks the number, picks a
 * row of the colour table, and writes it to the docking manager's art provider and flags, then to
 * the tabs. The last Office 2007 style is remembered between calls, so one and the same number
 * from 211-214 can give different colours at different times.
 */
#include "applook.h"

#include <wx/aui/auibook.h>
#include <wx/aui/dockart.h>
#include <wx/aui/framemanager.h>
#include <wx/settings.h>

namespace
{
struct Scheme
{
    unsigned look;
    unsigned long caption;  // active caption, 0xRRGGBB
    unsigned long inactive; // inactive caption
    unsigned long background;
};

const Scheme SCHEMES[] = {
    {205, 0x0A246A, 0x808080, 0xD4D0C8}, {206, 0x316AC5, 0xA0A0A0, 0xF0F0F0},
    {207, 0x0054E3, 0x7A96DF, 0xECE9D8}, {208, 0x3A6EA5, 0x9DB9EB, 0xDCE6F4},
    {209, 0x3D5277, 0x9DA2AB, 0xEEEEF2}, {210, 0x4D6082, 0xB7C3D7, 0xE9ECEE},
    {215, 0x15428B, 0xC4D9F2, 0xD5E4F2}, {216, 0x3B3B3B, 0x8A8A8A, 0x535353},
    {217, 0x5E6A80, 0xC8CDD6, 0xDDE1E7}, {218, 0x4F7B8C, 0xC0D8DE, 0xD9E7EA},
    {219, 0x3A78B5, 0xB9D1EA, 0xEEF3FA},
};

// 0x0A246A gives red 10, green 36 and blue 106.
wxColour ColourOf(unsigned long value)
{
    return wxColour((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

const Scheme& SchemeOf(unsigned look)
{
    for (const Scheme& scheme : SCHEMES)
    {
        if (scheme.look == look)
            return scheme;
    }
    // Apply maps 211-214 to 215-218 first, so each look it accepts has a row of its own; this
    // fallback serves other numbers.
    return SCHEMES[0];
}
} // namespace

bool CAppLook::Apply(unsigned look, wxAuiManager& docking, wxAuiNotebook* tabs)
{
    if (look < FIRST || look > LAST)
        return false;
    if (look >= OFFICE2007_BLUE && look <= OFFICE2007_AQUA)
        m_nOfficeStyle = look;
    // 211-214: the Office 2007 look in the style it has.
    const Scheme& scheme = SchemeOf(look >= 211 && look <= 214 ? m_nOfficeStyle : look);
    // The number asked for is kept, not the style it was mapped to: after 217, look 212 takes the
    // colours of 217 but GetLook returns 212.
    m_nLook = look;
    m_CaptionColour = ColourOf(scheme.caption);

    wxAuiDockArt* art = docking.GetArtProvider();
    art->SetColour(wxAUI_DOCKART_ACTIVE_CAPTION_COLOUR, m_CaptionColour);
    art->SetColour(wxAUI_DOCKART_ACTIVE_CAPTION_GRADIENT_COLOUR, m_CaptionColour.ChangeLightness(130));
    art->SetColour(wxAUI_DOCKART_ACTIVE_CAPTION_TEXT_COLOUR, *wxWHITE);
    art->SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_COLOUR, ColourOf(scheme.inactive));
    art->SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_GRADIENT_COLOUR,
                   ColourOf(scheme.inactive).ChangeLightness(120));
    art->SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_TEXT_COLOUR,
                   look == OFFICE2007_BLACK ? *wxWHITE : *wxBLACK);
    art->SetColour(wxAUI_DOCKART_BACKGROUND_COLOUR, ColourOf(scheme.background));
    art->SetColour(wxAUI_DOCKART_SASH_COLOUR, ColourOf(scheme.background));
    art->SetMetric(wxAUI_DOCKART_GRADIENT_TYPE, look >= 208 ? wxAUI_GRADIENT_VERTICAL : wxAUI_GRADIENT_NONE);

    // The old hint bits are cleared first so that just one hint style is left; the manager's other
    // flags stay as they were.
    unsigned flags = docking.GetFlags() & ~(wxAUI_MGR_RECTANGLE_HINT | wxAUI_MGR_TRANSPARENT_HINT |
                                            wxAUI_MGR_VENETIAN_BLINDS_HINT);
    flags |= IsSmartDocking(look) ? wxAUI_MGR_TRANSPARENT_HINT | wxAUI_MGR_ALLOW_ACTIVE_PANE
                                  : wxAUI_MGR_RECTANGLE_HINT | wxAUI_MGR_ALLOW_ACTIVE_PANE;
    docking.SetFlags(flags);

    if (tabs)
    {
        // The notebook takes ownership of the art provider, so it is not deleted here.
        auto* tabArt = new wxAuiGenericTabArt;
        tabArt->SetActiveColour(ColourOf(scheme.background));
        tabArt->SetColour(ColourOf(scheme.inactive));
        tabs->SetArtProvider(tabArt);
        tabs->Refresh();
    }
    // The new colours and flags become visible with this call.
    docking.Update();
    return true;
}

#pragma once
// The pieces of printing an editor's text: page margins in the units of the page setup, the header
// and footer texts and bands, and one page of styled text. UI thread only.

#include "platform/clock.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxDC;
class wxStyledTextCtrl;

namespace SciPrint
{
// Left, top, right and bottom, in 1/100 mm when metric, else in 1/1000 inch (or in pixels once
// converted).
struct Margins
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool IsZero() const { return !left && !top && !right && !bottom; }
    bool operator==(const Margins&) const = default;
};

// The user's locale measures in metres (LC_MEASUREMENT).
bool UserWantsMetric();

// One margin in device pixels at the given pixels per inch, rounded to the nearest pixel.
int MarginToPixels(int margin, int pixelsPerInch, bool metric);
// All four: left and right with the horizontal resolution, top and bottom with the vertical one.
Margins MarginsToPixels(const Margins& margins, const wxSize& pixelsPerInch, bool metric);
// The page setup dialog works in whole millimetres.
Margins FromMillimetres(const Margins& millimetres, bool metric);
Margins ToMillimetres(const Margins& margins, bool metric);

// The drawing rectangle less one pixel on the right and bottom, inset by the margins in pixels.
wxRect TextRect(const wxRect& drawRect, const Margins& pixels);

// "<title> - Gedruckt am <date and time in the locale's format>".
wxString HeaderText(const wxString& title, const platform::LocalTime& when);
// "Seite <page>".
wxString FooterText(int page);

// A band two text heights high at the top (header) or bottom (footer) of the text rectangle, with
// the text and a rule (only with draw); the text rectangle shrinks by the band either way. The font
// is the DC's current one.
void DrawHeader(wxDC& dc, wxRect& textRect, const wxString& text, bool draw);
void DrawFooter(wxDC& dc, wxRect& textRect, const wxString& text, bool draw);

// Lays out (and with draw, paints) the editor's text from start towards end into the text
// rectangle; the position after the last character that fits. The DC is both the drawing and
// the measuring device.
int FormatPage(wxStyledTextCtrl& editor, wxDC& dc, bool draw, const wxRect& textRect, const wxRect& pageRect,
               int start, int end);
} // namespace SciPrint

/*
 * Turns margins into pixels and takes a page's text rectangle step by step down to the area for
 * the body text. TextRect insets the drawing area, DrawHeader and DrawFooter each cut their band
 * off it, and FormatPage fills what is left. The bands must therefore be taken off before the text
 * is laid out, and in the same way for measuring and painting, or the page breaks would differ.
 * Margins carry no unit of their own, so the same metric flag has to go with them through every
 * conversion.
 */
#include "sciprint.h"

#include <wx/datetime.h>
#include <wx/dc.h>
#include <wx/stc/stc.h>

#include <clocale>
#include <langinfo.h>
#include <locale.h>

namespace SciPrint
{
namespace
{
constexpr int HUNDREDTHS_MM_PER_INCH = 2540;
constexpr int THOUSANDTHS_PER_INCH = 1000;
constexpr int RULE_OFFSET = 5;

// value * numerator / denominator, rounded half away from zero (as MulDiv).
int MulDiv(int value, int numerator, int denominator)
{
    // The product is formed in 64 bits, as it may exceed an int before the division. The
    // denominator must be positive. A margin of 2000 (20 mm) at 300 pixels per inch gives 600000 /
    // 2540, rounded to 236; -5 / 2 gives -3.
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

int UnitsPerInch(bool metric)
{
    return metric ? HUNDREDTHS_MM_PER_INCH : THOUSANDTHS_PER_INCH;
}

int MillimetresToUnits(int millimetres, bool metric)
{
    // An inch is 25.4 mm, kept in whole numbers as 10000 / 254. 25 mm become 984 thousandths, and
    // UnitsToMillimetres turns these back into 25.
    return metric ? millimetres * 100 : MulDiv(millimetres, THOUSANDTHS_PER_INCH * 10, 254);
}

int UnitsToMillimetres(int units, bool metric)
{
    return metric ? MulDiv(units, 1, 100) : MulDiv(units, 254, THOUSANDTHS_PER_INCH * 10);
}
} // namespace

bool UserWantsMetric()
{
    // glibc answers 1 for metric and 2 for US customary units.
    const locale_t locale = newlocale(LC_MEASUREMENT_MASK, "", nullptr);
    if (!locale)
        return true;
    const char* measurement = nl_langinfo_l(_NL_MEASUREMENT_MEASUREMENT, locale);
    // The answer is a number in the first byte, not a digit character. It is read before
    // freelocale, as the string belongs to the locale object.
    const bool metric = !measurement || measurement[0] != 2;
    freelocale(locale);
    return metric;
}

int MarginToPixels(int margin, int pixelsPerInch, bool metric)
{
    return MulDiv(margin, pixelsPerInch, UnitsPerInch(metric));
}

Margins MarginsToPixels(const Margins& margins, const wxSize& pixelsPerInch, bool metric)
{
    return {MarginToPixels(margins.left, pixelsPerInch.x, metric),
            MarginToPixels(margins.top, pixelsPerInch.y, metric),
            MarginToPixels(margins.right, pixelsPerInch.x, metric),
            MarginToPixels(margins.bottom, pixelsPerInch.y, metric)};
}

Margins FromMillimetres(const Margins& millimetres, bool metric)
{
    return {MillimetresToUnits(millimetres.left, metric), MillimetresToUnits(millimetres.top, metric),
            MillimetresToUnits(millimetres.right, metric), MillimetresToUnits(millimetres.bottom, metric)};
}

Margins ToMillimetres(const Margins& margins, bool metric)
{
    return {UnitsToMillimetres(margins.left, metric), UnitsToMillimetres(margins.top, metric),
            UnitsToMillimetres(margins.right, metric), UnitsToMillimetres(margins.bottom, metric)};
}

wxRect TextRect(const wxRect& drawRect, const Margins& pixels)
{
    // For columns 0 to 999 and margins of 100 the text runs from 100 to 898, both included.
    const int right = drawRect.GetRight() - 1 - pixels.right;    // inclusive
    const int bottom = drawRect.GetBottom() - 1 - pixels.bottom; // inclusive
    const int left = drawRect.GetLeft() + pixels.left;
    const int top = drawRect.GetTop() + pixels.top;
    return wxRect(wxPoint(left, top), wxPoint(right, bottom));
}

wxString HeaderText(const wxString& title, const platform::LocalTime& when)
{
    // LocalTime's months are taken as counting from 1, those of wxDateTime from 0.
    const wxDateTime time(static_cast<wxDateTime::wxDateTime_t>(when.day),
                          static_cast<wxDateTime::Month>(wxDateTime::Jan + when.month - 1), when.year,
                          static_cast<wxDateTime::wxDateTime_t>(when.hour),
                          static_cast<wxDateTime::wxDateTime_t>(when.minute),
                          static_cast<wxDateTime::wxDateTime_t>(when.second));
    return wxString::Format(L"%s - Gedruckt am %s", title, time.Format(L"%x %X"));
}

wxString FooterText(int page)
{
    return wxString::Format(L"Seite %s", wxString::Format(L"%d", page));
}

void DrawHeader(wxDC& dc, wxRect& textRect, const wxString& text, bool draw)
{
    const int height = dc.GetCharHeight();
    // With a top of 100 and a text height of 30 the text is drawn at 120, the rule at 155, and the
    // body starts at 160.
    const int bandBottom = textRect.GetTop() + 2 * height;
    if (draw)
    {
        dc.SetTextForeground(*wxBLACK);
        dc.SetPen(*wxBLACK_PEN);
        dc.DrawText(text, textRect.GetLeft(), textRect.GetTop() + 2 * height / 3);
        dc.DrawLine(textRect.GetLeft(), bandBottom - RULE_OFFSET, textRect.GetRight(),
                    bandBottom - RULE_OFFSET);
    }
    // SetTop would move the rectangle; the bottom must stay where it is.
    textRect.SetHeight(textRect.GetBottom() + 1 - bandBottom);
    textRect.SetTop(bandBottom);
}

void DrawFooter(wxDC& dc, wxRect& textRect, const wxString& text, bool draw)
{
    const int height = dc.GetCharHeight();
    // One past the last row: for 1000 and a text height of 30 the text is drawn at 960, the rule
    // at 945, and the body ends at row 939.
    const int bottom = textRect.GetBottom() + 1;
    const int bandTop = bottom - 2 * height;
    if (draw)
    {
        dc.SetTextForeground(*wxBLACK);
        dc.SetPen(*wxBLACK_PEN);
        dc.DrawText(text, textRect.GetLeft(), bottom - 4 * height / 3);
        dc.DrawLine(textRect.GetLeft(), bandTop + RULE_OFFSET, textRect.GetRight(), bandTop + RULE_OFFSET);
    }
    textRect.SetBottom(bandTop - 1);
}

int FormatPage(wxStyledTextCtrl& editor, wxDC& dc, bool draw, const wxRect& textRect, const wxRect& pageRect,
               int start, int end)
{
    // The result serves as the start of the next page.
    return editor.FormatRange(draw, start, end, &dc, &dc, textRect, pageRect);
}
} // namespace SciPrint

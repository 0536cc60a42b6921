/*
 * Checks the arithmetic and texts of a printed page on fixed numbers: margins turn from page-setup
 * units into device pixels, millimetres turn into those units and back, and the drawing rectangle
 * shrinks to the text rectangle. The metric flag picks the unit in both conversions, so a margin
 * must be read back with the flag it was made with. The header and footer checks are tied to the
 * German wording.
 */
#include "velkit/ui/sciprint.h"

#include <gtest/gtest.h>

TEST(SciPrintTest, MarginsBecomeDevicePixels)
{
    struct Case
    {
        int margin;
        int pixelsPerInch;
        bool metric;
        int pixels;
    };
    const Case cases[] = {
        {2540, 96, true, 96},   {1000, 96, false, 96}, {1000, 300, true, 118}, {500, 600, false, 300},
        {2000, 600, true, 472}, {1, 96, true, 0},      {0, 600, false, 0},
    };
    // Metric margins count hundredths of a millimetre, the others thousandths of an inch: 1000 *
    // 300 / 2540 gives 118 pixels, 500 * 600 / 1000 gives 300.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.margin);
        EXPECT_EQ(SciPrint::MarginToPixels(c.margin, c.pixelsPerInch, c.metric), c.pixels);
    }
    // Left and right follow the horizontal resolution, top and bottom the vertical one.
    EXPECT_EQ(SciPrint::MarginsToPixels({1000, 1000, 2000, 500}, wxSize(100, 300), false),
              (SciPrint::Margins{100, 300, 200, 150}));
}

TEST(SciPrintTest, PageSetupMillimetresRoundTrip)
{
    const SciPrint::Margins millimetres{25, 10, 0, 7};
    EXPECT_EQ(SciPrint::FromMillimetres(millimetres, true), (SciPrint::Margins{2500, 1000, 0, 700}));
    // The conversion rounds instead of cutting off: 10 mm are 393.7 thousandths of an inch and
    // become 394.
    EXPECT_EQ(SciPrint::FromMillimetres(millimetres, false), (SciPrint::Margins{984, 394, 0, 276}));
    for (const bool metric : {true, false})
        EXPECT_EQ(SciPrint::ToMillimetres(SciPrint::FromMillimetres(millimetres, metric), metric),
                  millimetres);
}

TEST(SciPrintTest, TextRectIsTheDrawingRectLessOnePixelAndTheMargins)
{
    const wxRect draw(0, 0, 800, 1000);
    EXPECT_EQ(SciPrint::TextRect(draw, {}), wxRect(0, 0, 799, 999));
    // Width is 800 - 1 - 10 - 30 = 759, height is 1000 - 1 - 20 - 40 = 939.
    EXPECT_EQ(SciPrint::TextRect(draw, {10, 20, 30, 40}), wxRect(10, 20, 759, 939));
    EXPECT_EQ(SciPrint::TextRect(wxRect(5, 7, 100, 100), {}), wxRect(5, 7, 99, 99));
}

TEST(SciPrintTest, HeaderAndFooterTexts)
{
    platform::LocalTime when;
    when.year = 2024, when.month = 3, when.day = 5, when.hour = 14, when.minute = 7, when.second = 9;
    const wxString header = SciPrint::HeaderText(L"Abfrage1", when);
    EXPECT_TRUE(header.StartsWith(L"Abfrage1 - Gedruckt am ")) << header;
    EXPECT_NE(header.Find(L"14:07:09"), wxNOT_FOUND) << header;
    EXPECT_NE(header.Find(L"05"), wxNOT_FOUND) << header;
    EXPECT_EQ(SciPrint::HeaderText(L"50%s", when).Left(4), L"50%s") << "the title is no format";
    EXPECT_EQ(SciPrint::FooterText(1), L"Seite 1");
    EXPECT_EQ(SciPrint::FooterText(12), L"Seite 12");
}

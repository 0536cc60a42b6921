/*
 * Checks the icons, contents and widths of status bar panes, and how a toolbar combo box matches
 * typed text and reports a choice. Both suite names are aliases of one fixture class, whose
 * m_frame is the parent of each control under test. Controls made with new belong to that frame,
 * which destroys them.
 */
#include "uitesting.h"

#include "velkit/ui/vstatusbar.h"
#include "velkit/ui/vtoolbarcombobox.h"

#include <gtest/gtest.h>

#include "platform/windowids.h"

#include <wx/frame.h>

namespace
{
wxBitmap SolidBitmap(int width, int height)
{
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 0x20, 0x80, 0x20);
    return wxBitmap(image);
}

using StatusBar = qvxtest::FrameworkGuiTest;
using ToolbarComboBox = qvxtest::FrameworkGuiTest;
} // namespace

TEST_F(StatusBar, BitmapsBecomeIconsOfSixteenPixels)
{
    CVStatusBar bar(m_frame);
    EXPECT_EQ(bar.AddBitmap(SolidBitmap(16, 16)), 0);
    // A bitmap that is taken returns the next icon index, counted from 0, so the 64-pixel strip
    // uses up one index, not four.
    EXPECT_EQ(bar.AddBitmap(SolidBitmap(64, 16)), 1) << "a strip gives its first image";
    EXPECT_EQ(bar.AddBitmap(SolidBitmap(8, 8)), -1);
    EXPECT_EQ(bar.AddBitmap(wxNullBitmap), -1);
}

TEST_F(StatusBar, SetAtChangesOnlyPanesOfTheBar)
{
    auto* bar = new CVStatusBar(m_frame);
    bar->SetFieldsCount(5);
    m_frame->SetStatusBar(bar);
    ASSERT_EQ(bar->AddBitmap(SolidBitmap(16, 16)), 0);

    EXPECT_EQ(bar->SetAt(2, L"Meldungen", 0, *wxRED), 0);
    EXPECT_EQ(bar->GetStatusText(2), L"Meldungen");
    EXPECT_EQ(bar->GetPaneIcon(2), 0);
    EXPECT_EQ(bar->GetPaneBackground(2), *wxRED);

    bar->SetAt(2, L"Keine", -1, *wxGREEN);
    EXPECT_EQ(bar->GetStatusText(2), L"Keine") << "icon -1 still sets text and colour";
    EXPECT_EQ(bar->GetPaneIcon(2), -1);
    EXPECT_EQ(bar->GetPaneBackground(2), *wxGREEN);

    bar->SetAt(3, L"Fremd", 7, wxNullColour);
    EXPECT_EQ(bar->GetPaneIcon(3), -1) << "an index past the icons shows none";
    EXPECT_FALSE(bar->GetPaneBackground(3).IsOk());

    // With five panes the valid indexes are 0 to 4. SetAt returns 0 for the others too, so only
    // the loop over the texts below shows that no pane was changed.
    for (int pane : {5, -1, 100})
    {
        SCOPED_TRACE(pane);
        EXPECT_EQ(bar->SetAt(pane, L"nie", 0, *wxBLUE), 0);
        EXPECT_EQ(bar->GetPaneIcon(pane), -1);
    }
    for (int pane = 0; pane < 5; ++pane)
        EXPECT_NE(bar->GetStatusText(pane), L"nie");

    qvxtest::Pump(); // paints the icon and the colours
}

TEST_F(StatusBar, AFixedPaneWidensToFitItsTextAndIcon)
{
    auto* bar = new CVStatusBar(m_frame);
    const int widths[] = {-1, 40, 40};
    bar->SetFieldsCount(3, widths);
    m_frame->SetStatusBar(bar);
    ASSERT_EQ(bar->AddBitmap(SolidBitmap(16, 16)), 0);

    const wxString text = L"Zeile 100000, Spalte 100";
    bar->SetAt(1, text, -1, wxNullColour);
    // The width without an icon is the yardstick for the two comparisons that follow, so it must
    // be read before the icon is set.
    const int plain = bar->GetStatusWidth(1);
    EXPECT_GT(plain, bar->GetTextExtent(text).x);
    bar->SetAt(1, text, 0, wxNullColour);
    EXPECT_GT(bar->GetStatusWidth(1), plain) << "room for the icon too";
    bar->SetAt(1, L"1", 0, wxNullColour);
    EXPECT_GT(bar->GetStatusWidth(1), plain) << "a shorter text does not shrink it";
    bar->SetAt(0, text + text + text, -1, wxNullColour);
    EXPECT_EQ(bar->GetStatusWidth(0), -1) << "the variable pane stays variable";
    EXPECT_EQ(bar->GetStatusWidth(2), 40);
}

TEST_F(ToolbarComboBox, TypingSelectsAnItemAndKeepsTheTypedLetters)
{
    auto* combo = new CVToolbarComboBox(m_frame, 32814, 300);
    combo->Append(wxArrayString(4, std::array<wxString, 4>{L"Betamax", L"Alpha", L"Beta", L"Gamma"}.data()));
    const struct
    {
        const wchar_t* typed;
        int selected;
    } cases[] = {
        {L"ga", 3},    // prefix
        {L"beta", 2},  // an exact item wins over an earlier prefix match
        {L"b", 0},     // searching on after the current item, round to the start
        {L"xyz", 0},   // nothing matches: the match stays
        {L"ALPHA", 1}, // case ignored
    };
    // The cases build on each other and must keep their order: "beta" leaves the match at 2, so
    // "b" searches on from Gamma (3) and comes round to Betamax (0), where "xyz" then leaves it.
    // The value must stay as typed, without completion to the item's text.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        combo->SetValue(c.typed);
        EXPECT_EQ(combo->GetMatchIndex(), c.selected);
        EXPECT_EQ(combo->GetValue(), c.typed);
    }
}

TEST_F(ToolbarComboBox, ChoosingAnItemSendsTheCommand)
{
    auto* combo = new CVToolbarComboBox(m_frame, 32814, 300);
    combo->Append(L"Erste");
    combo->Append(L"Zweite");
    EXPECT_EQ(combo->GetChosenIndex(), -1);
    int commands = 0;
    m_frame->Bind(
        wxEVT_COMBOBOX, [&commands](wxCommandEvent&) { ++commands; }, platform::WindowId(32814));

    // SetSelection sends no event, so the event a user's choice would cause is built by hand.
    // ProcessEvent handles it before returning, and it travels up to the frame, whose counter can
    // be checked at once.
    combo->SetSelection(1);
    wxCommandEvent chosen(wxEVT_COMBOBOX, combo->GetId());
    chosen.SetEventObject(combo);
    chosen.SetInt(1);
    combo->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_EQ(combo->GetChosenIndex(), 1);
    EXPECT_EQ(combo->GetValue(), L"Zweite");
    EXPECT_EQ(commands, 1);
}

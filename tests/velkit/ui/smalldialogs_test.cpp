/*
 * Drives the macro list, the string list dialog, the view, the list control and the combo box
 * through real windows under the frame of GuiTest. A modal dialog blocks its caller, so each
 * dialog test first hands AnswerModal a callback and then opens the dialog; the callback inspects
 * the controls and presses the button that ends it. Values seen inside are copied to locals and
 * compared once the dialog has returned. Macros are declared through a MakroScope, since the
 * dialogs read them from shared state.
 */
#include "velkit/ui/vcombobox.h"
#include "velkit/ui/vlistctrl.h"
#include "velkit/ui/vmakrodlg.h"
#include "velkit/ui/vstringarraydlg.h"
#include "velkit/ui/vview.h"

#include "platform/clock.h"
#include "platform/windowids.h"
#include "support/gui_app.h"
#include "support/listtexts.h"
#include "support/person.h"

#include <wx/clipbrd.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>

namespace
{
class SmallDialogsTest : public qvxtest::GuiTest
{
};

// Finds the list by its program number, which WindowId turns into the window's id. The result is
// dereferenced unchecked, so call this while the dialog is open and its controls exist.
wxListCtrl& MakroList(CVMakroDlg& dialog)
{
    return *dynamic_cast<wxListCtrl*>(dialog.FindWindow(platform::WindowId(CVMakroDlg::IDC_MAKRO_LIST)));
}

TEST_F(SmallDialogsTest, MakroListIsSortedAndRefreshed)
{
    // The keys are given out of order and in mixed case, and the null value has to appear as
    // "(NULL)".
    qvxtest::MakroScope makros{{L"zeta", L"26"}, {L"Alpha", L"1"}, {L"beta", nullptr}};
    std::vector<std::pair<wxString, wxString>> shown;
    std::vector<wxString> refreshed;
    qvxtest::AnswerModal<CVMakroDlg>(
        [&](CVMakroDlg& d)
        {
            wxListCtrl& list = MakroList(d);
            // Keys with a leading dot are skipped, so that the comparison covers just the three
            // macros declared above.
            for (long row = 0; row < list.GetItemCount(); ++row)
                if (!list.GetItemText(row).StartsWith(L"$(."))
                    shown.emplace_back(list.GetItemText(row, 0), list.GetItemText(row, 1));
            // The value changes behind the open dialog. The rows in shown were copied before and
            // keep 26; the list has to read 27 after the update button.
            KT::MAKROS::SetMakroValue(L"zeta", L"27");
            qvxtest::PressButton(d, platform::WindowId(CVMakroDlg::IDC_UPDATE));
            for (long row = 0; row < list.GetItemCount(); ++row)
                if (list.GetItemText(row) == L"$(zeta)")
                    refreshed.push_back(list.GetItemText(row, 1));
            qvxtest::PressButton(d, wxID_CANCEL);
        });
    // Cancelling must leave the caller's string as it was, so it starts with a recognisable text.
    CString name = L"unverändert";
    EXPECT_FALSE(KT::MAKROS::SelectMakro(m_frame, name));
    EXPECT_EQ(name, L"unverändert");
    const std::vector<std::pair<wxString, wxString>> expected = {
        {L"$(Alpha)", L"1"}, {L"$(beta)", L"(NULL)"}, {L"$(zeta)", L"26"}};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(refreshed, std::vector<wxString>{L"27"});
}

// Keys and values of every length show whole: the columns grow to the longest, also after a refresh.
TEST_F(SmallDialogsTest, MakroListShowsKeysAndValuesWhole)
{
    qvxtest::MakroScope makros{
        {L"kurz", L"1"}, {L".EinSehrLangerMakroNameDerDieSpalteSprengt", L"/home/anwender/.config/QVX"}};
    // Guards against a dialog that never opens: the checks in the callback would then be skipped
    // without a failure.
    bool inspected = false;
    qvxtest::AnswerModal<CVMakroDlg>(
        [&](CVMakroDlg& d)
        {
            wxListCtrl& list = MakroList(d);
            qvxtest::ExpectTextsShownWhole(list);
            // The short key gets a value far longer than the first one, so widths computed when
            // the dialog opened no longer suffice.
            KT::MAKROS::SetMakroValue(L"kurz", L"/ein/wert/der/erst/nach/dem/aktualisieren/so/lang/ist/dass/"
                                               L"er/über/jede/spalte/hinausreicht.txt");
            qvxtest::PressButton(d, platform::WindowId(CVMakroDlg::IDC_UPDATE));
            qvxtest::ExpectTextsShownWhole(list);
            inspected = true;
            qvxtest::PressButton(d, wxID_CANCEL);
        });
    CString name;
    KT::MAKROS::SelectMakro(m_frame, name);
    EXPECT_TRUE(inspected);
}

TEST_F(SmallDialogsTest, SelectMakroHandsBackTheSelectedKey)
{
    qvxtest::MakroScope makros{{L"Alpha", L"1"}, {L"beta", L"2"}};
    struct Case
    {
        const wchar_t* select; // null: no row selected
        const wchar_t* name;
    };
    // OK without a selected row still counts as success and empties the name, so a caller can't
    // take a true result as proof of a chosen key.
    for (const Case& c : {Case{L"$(beta)", L"$(beta)"}, Case{nullptr, L""}})
    {
        SCOPED_TRACE(c.name);
        qvxtest::AnswerModal<CVMakroDlg>(
            [&](CVMakroDlg& d)
            {
                wxListCtrl& list = MakroList(d);
                if (c.select)
                    list.SetItemState(list.FindItem(-1, c.select), wxLIST_STATE_SELECTED,
                                      wxLIST_STATE_SELECTED);
                qvxtest::PressButton(d, wxID_OK);
            });
        CString name = L"vorher";
        EXPECT_TRUE(KT::MAKROS::SelectMakro(m_frame, name));
        EXPECT_EQ(name, c.name);
    }
}

TEST_F(SmallDialogsTest, SelectMakroFailsInBatchModeWithoutADialog)
{
    // With .AutoStart on, the call has to return by itself. No answer is prepared here, so a
    // dialog that opened would have nobody to close it.
    qvxtest::MakroScope makros{{L".AutoStart", L"On"}};
    CString name = L"vorher";
    EXPECT_FALSE(KT::MAKROS::SelectMakro(m_frame, name));
    EXPECT_EQ(name, L"vorher");
}

TEST_F(SmallDialogsTest, StringArrayDialogSortsAndPreselects)
{
    const CStringArray entries = []
    {
        CStringArray list;
        for (const wchar_t* entry : {L"WHERE", L"SELECT", L"FROMAGE", L"SELF", L"FROM"})
            list.Add(entry);
        return list;
    }();
    struct Case
    {
        const wchar_t* preselection;
        const wchar_t* selected; // empty: no row
    };
    // The first entry in sorted order that begins with the preselection, in any case.
    const Case cases[] = {{L"wh", L"WHERE"}, {L"self", L"SELF"}, {L"from", L"FROM"}, {L"x", L""}, {L"", L""}};
    // "from" has to pick FROM although FROMAGE was added first, and "self" must pass over SELECT.
    // An empty preselection selects no row, although every entry begins with it.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.preselection);
        std::vector<wxString> rows;
        wxString selected;
        qvxtest::AnswerModal<CVStringArrayDlg>(
            [&](CVStringArrayDlg& d)
            {
                auto* list = dynamic_cast<wxListBox*>(
                    d.FindWindow(platform::WindowId(CVStringArrayDlg::IDC_ENTRY_LIST)));
                for (unsigned row = 0; row < list->GetCount(); ++row)
                    rows.push_back(list->GetString(row));
                selected = list->GetStringSelection();
                EXPECT_EQ(d.GetTitle(), L"ODBC Keywords");
                qvxtest::PressButton(d, wxID_CANCEL);
            });
        // The callback above holds references to rows and selected and runs inside DoModal, so
        // both are filled when the comparisons below start.
        CVStringArrayDlg dialog(entries, c.preselection, L"ODBC Keywords", m_frame);
        EXPECT_EQ(dialog.DoModal(), platform::IDCANCEL);
        EXPECT_EQ(rows, (std::vector<wxString>{L"FROM", L"FROMAGE", L"SELECT", L"SELF", L"WHERE"}));
        EXPECT_EQ(selected, c.selected);
        // After Cancel the dialog hands back the preselection exactly as it was passed in, even
        // "x", which matches no entry.
        EXPECT_EQ(dialog.GetSelectedEntry(), c.preselection);
    }
}

TEST_F(SmallDialogsTest, DoubleClickChoosesTheEntry)
{
    CStringArray entries;
    entries.Add(L"beta");
    entries.Add(L"alpha");
    qvxtest::AnswerModal<CVStringArrayDlg>(
        [](CVStringArrayDlg& d)
        {
            auto* list =
                dynamic_cast<wxListBox*>(d.FindWindow(platform::WindowId(CVStringArrayDlg::IDC_ENTRY_LIST)));
            // The dialog sorts its entries, so row 1 is beta although it was added first. The
            // preselected alpha would come back if the double click were ignored.
            list->SetSelection(1);
            // Selecting a row from code sends no event, so the double click is built by hand with
            // the list as its source and passed to the list's own handlers.
            wxCommandEvent click(wxEVT_LISTBOX_DCLICK, list->GetId());
            click.SetEventObject(list);
            click.SetInt(1);
            list->HandleWindowEvent(click);
        });
    CVStringArrayDlg dialog(entries, L"alpha", wxString(), m_frame);
    EXPECT_EQ(dialog.DoModal(), platform::IDOK);
    EXPECT_EQ(dialog.GetSelectedEntry(), L"beta");
}

// Registers itself as the process-wide clock for as long as it lives and takes itself out on
// destruction. Tests move time by changing tick, so measured spans don't depend on the machine's
// speed.
class FixedClock : public platform::Clock
{
public:
    FixedClock() { platform::SetClock(this); }
    ~FixedClock() override { platform::SetClock(nullptr); }
    platform::LocalTime Now() const override { return {}; }
    std::int64_t TickMilliseconds() const override { return tick; }
    std::int64_t tick = 0xFFFFFF00; // the stopwatch is right across the 32-bit wrap too
};

TEST_F(SmallDialogsTest, ViewTimesAndSearchesHelpForItsTitle)
{
    // Declared before the view, so it is destroyed after it.
    FixedClock clock;
    CVView view;
    view.StartTime();
    clock.tick += 250;
    view.StopTime();
    EXPECT_EQ(view.GetElapsedTime(), 250);

    qvxtest::MakroScope makros{{L".Homepage", L"https://qorvex.example"}};
    qvxtest::RecordingLauncher launcher;
    // The help request starts at a grandchild of the frame and has to travel up to the canvas,
    // where the view picks it up. The launcher records the address instead of opening it.
    auto* canvas = new wxWindow(m_frame, wxID_ANY);
    auto* child = new wxWindow(canvas, wxID_ANY);
    view.SetCanvas(canvas);
    wxHelpEvent help(wxEVT_HELP, child->GetId());
    help.SetEventObject(child);
    child->HandleWindowEvent(help);
    EXPECT_EQ(launcher.opened, std::vector<wxString>{L"https://qorvex.example/?s=qvx-sl"});
}

TEST_F(SmallDialogsTest, ViewCopiesItsCanvasToTheClipboard)
{
    CVView view;
    // Without a canvas there is nothing to copy, and the call reports that by its result.
    EXPECT_FALSE(view.CopyToClipboard());
    auto* canvas = new wxWindow(m_frame, wxID_ANY, wxDefaultPosition, wxSize(100, 10));
    view.SetCanvas(canvas);
    canvas->SetClientSize(100, 10);
    EXPECT_FALSE(view.CopyToClipboard()); // 15 pixels are cut off at the bottom: nothing is left
    // 60 - 15 leaves 45 rows of pixels, enough for a picture.
    canvas->SetClientSize(100, 60);
    EXPECT_TRUE(view.CopyToClipboard());
    wxClipboardLocker clipboard;
    EXPECT_TRUE(wxTheClipboard->IsSupported(wxDF_BITMAP));
}

TEST_F(SmallDialogsTest, ListHandsOutSelectedItemDataAndComboTakesAList)
{
    auto* list = new CVListCtrl(m_frame, wxID_ANY);
    list->AppendColumn(L"Name");
    for (long row = 0; row < 4; ++row)
    {
        list->InsertItem(row, wxString::Format(L"%ld", row));
        list->SetItemData(row, 10 + row);
    }
    // Row 3 is selected before row 1, yet the data has to come back in row order: 11, then 13.
    list->SetItemState(3, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    // The vector isn't empty on purpose: the call appends to it and returns its new size, 3, not
    // the number of rows added.
    std::vector<wxUIntPtr> data{99};
    EXPECT_EQ(list->GetSelectedItemData(data), 3u);
    EXPECT_EQ(data, (std::vector<wxUIntPtr>{99, 11, 13}));

    list->SetMarkedRow(2);
    EXPECT_EQ(list->GetItemTextColour(2), *wxBLUE);
    // -1 stands for no marked row and has to give the old row its normal colour back.
    list->SetMarkedRow(-1);
    EXPECT_NE(list->GetItemTextColour(2), *wxBLUE);

    auto* combo = new CVComboBox(m_frame, wxID_ANY);
    CStringArray entries;
    entries.Add(L"b");
    entries.Add(L"a");
    EXPECT_TRUE(combo->Fill(entries));
    EXPECT_EQ(combo->GetCount(), 2u);
    // The combo box keeps the order of the array, so "b" stays in front of "a".
    EXPECT_EQ(combo->GetString(0), L"b");
}
} // namespace

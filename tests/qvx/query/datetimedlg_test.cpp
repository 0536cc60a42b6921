// The date/time dialog (its literals run on both drivers) and the SQL settings page, under Xvfb.

#include "querytesting.h"

#include "qvx/query/datetimedlg.h"
#include "qvx/query/odbcliteral.h"
#include "qvx/query/resultstore.h"
#include "qvx/query/sqlsettingspp.h"

#include "platform/windowids.h"

#include <wx/checkbox.h>
#include <wx/datectrl.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/timectrl.h>

using namespace querytest;

namespace
{
// Drives the date/time dialog and the SQL settings page through their real controls, found by
// numeric id, and compares what they show and return with fixed values. A settable clock replaces
// the system time, so the expected moments are exact. Dialog tests go through RunDialog, which
// opens a new dialog per call; consecutive calls within a test therefore show what is carried from
// one use to the next. The literals are also sent through each database driver and read back from
// a result store. The settings tests build a page from options, show it in a panel and transfer
// its controls with UpdateData.
class FixedClock : public platform::Clock
{
public:
    // Registers this object as the global clock, so it must outlive every reading of the time.
    // Only one may exist at once, because the destructor resets the registration to null whatever
    // is installed.
    explicit FixedClock(platform::LocalTime moment) : now(moment) { platform::SetClock(this); }
    ~FixedClock() override { platform::SetClock(nullptr); }
    platform::LocalTime Now() const override { return now; }
    std::int64_t TickMilliseconds() const override { return 0; }
    // Public so that a test can move the time on while the clock stays registered.
    platform::LocalTime now;
};

// The control must exist below `parent` and be a T, since the result of the cast is dereferenced
// unchecked.
template <typename T> T& Control(wxWindow& parent, int id)
{
    return *wxDynamicCast(parent.FindWindow(platform::WindowId(id)), T);
}

// The state at opening, before the test's own changes. Each run overwrites it, so one object
// serves several runs.
struct Shown
{
    bool date = false;
    bool time = false;
    wxString dateText;
    wxString timeText;
};

// Opens the dialog, notes what it shows, lets `act` change it and ends it with the button.
CString RunDialog(wxWindow* parent, Shown& shown, std::function<void(wxDialog&)> act, int button = wxID_OK)
{
    // The answer is handed over before the dialog exists, because DoModal returns only once the
    // dialog has ended.
    qvxtest::AnswerModal<CDateTimeDlg>(
        [&](CDateTimeDlg& dialog)
        {
            shown.date = Control<wxCheckBox>(dialog, 1066).GetValue();
            shown.time = Control<wxCheckBox>(dialog, 1067).GetValue();
            shown.dateText = Control<wxDatePickerCtrl>(dialog, 1065).GetValue().FormatISODate();
            shown.timeText = Control<wxTimePickerCtrl>(dialog, 1064).GetValue().FormatISOTime();
            act(dialog);
            qvxtest::PressButton(dialog, button);
        });
    CDateTimeDlg dialog(parent);
    // The marker keeps a cancelled dialog apart from one ended with OK and both checks off, which
    // gives an empty string.
    return dialog.DoModal() == platform::IDOK ? dialog.GetODBCLiteral() : CString(L"<cancelled>");
}

class DateTimeDialog : public qvxtest::GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // The clock is a member and thus already installed here, so the noted start is 13:14:15 on
        // 29 February 2024. The tests count on opening with that moment and both checks on,
        // whatever the test before left behind.
        CDateTimeDlg::NoteProgramStart();
    }
    FixedClock m_clock{{2024, 2, 29, 13, 14, 15, 0}};
};

TEST_F(DateTimeDialog, FirstUseOffersBothChecksAndTheStartMoment)
{
    m_clock.now = {2030, 1, 1, 1, 1, 1, 0}; // later than the start
    Shown shown;
    EXPECT_EQ(RunDialog(m_frame, shown, [](wxDialog&) {}), L"{ts '2024-02-29 13:14:15'}");
    EXPECT_TRUE(shown.date);
    EXPECT_TRUE(shown.time);
    EXPECT_EQ(shown.dateText, L"2024-02-29");
    EXPECT_EQ(shown.timeText, L"13:14:15");
}

TEST_F(DateTimeDialog, RemembersTheChecksAndTheMomentForTheNextUse)
{
    Shown shown;
    EXPECT_EQ(RunDialog(m_frame, shown,
                        [](wxDialog& dialog)
                        {
                            Control<wxCheckBox>(dialog, 1066).SetValue(false);
                            Control<wxTimePickerCtrl>(dialog, 1064).SetTime(8, 9, 10);
                        }),
              L"{t '08:09:10'}");
    // Nothing is changed in this run, so the time-only literal can come only from what the first
    // run left.
    EXPECT_EQ(RunDialog(m_frame, shown, [](wxDialog&) {}), L"{t '08:09:10'}");
    EXPECT_FALSE(shown.date);
    EXPECT_TRUE(shown.time);
    // The unchecked date part still keeps its day.
    EXPECT_EQ(shown.dateText, L"2024-02-29");
    EXPECT_EQ(shown.timeText, L"08:09:10");

    // Cancel remembers nothing.
    EXPECT_EQ(RunDialog(
                  m_frame, shown, [](wxDialog& dialog) { Control<wxCheckBox>(dialog, 1066).SetValue(true); },
                  wxID_CANCEL),
              L"<cancelled>");
    // Run only to fill `shown` again; the date check would be on here if the cancelled run had
    // been remembered.
    RunDialog(m_frame, shown, [](wxDialog&) {});
    EXPECT_FALSE(shown.date);
}

TEST_F(DateTimeDialog, TodayAndNowReadTheClockAndBothOffInsertNothing)
{
    m_clock.now = {2025, 12, 24, 18, 30, 5, 0};
    Shown shown;
    EXPECT_EQ(RunDialog(m_frame, shown,
                        [](wxDialog& dialog)
                        {
                            // 1068 takes over the day alone: the time stays at 13:14:15 until 1069
                            // is pressed.
                            qvxtest::PressButton(dialog, platform::WindowId(1068));
                            EXPECT_EQ(Control<wxDatePickerCtrl>(dialog, 1065).GetValue().FormatISODate(),
                                      L"2025-12-24");
                            EXPECT_EQ(Control<wxTimePickerCtrl>(dialog, 1064).GetValue().FormatISOTime(),
                                      L"13:14:15");
                            qvxtest::PressButton(dialog, platform::WindowId(1069));
                        }),
              L"{ts '2025-12-24 18:30:05'}");
    EXPECT_EQ(RunDialog(m_frame, shown,
                        [](wxDialog& dialog)
                        {
                            Control<wxCheckBox>(dialog, 1066).SetValue(false);
                            Control<wxCheckBox>(dialog, 1067).SetValue(false);
                        }),
              L"");
}

TEST_F(DateTimeDialog, TheDatePickerSpansFourDigitYears)
{
    Shown shown;
    EXPECT_EQ(
        RunDialog(m_frame, shown,
                  [](wxDialog& dialog)
                  {
                      wxDateTime low, high;
                      EXPECT_TRUE(Control<wxDatePickerCtrl>(dialog, 1065).GetRange(&low, &high));
                      EXPECT_EQ(low.FormatISODate(), L"0001-01-01");
                      EXPECT_EQ(high.FormatISODate(), L"9999-12-31");
                      Control<wxCheckBox>(dialog, 1067).SetValue(false);
                      // The upper bound itself must be selectable, and with the time check off the
                      // literal takes its date-only form.
                      Control<wxDatePickerCtrl>(dialog, 1065).SetValue(wxDateTime(31, wxDateTime::Dec, 9999));
                  }),
        L"{d '9999-12-31'}");
}

// The literals as the editor inserts them, read back through each driver.
class DateTimeLiterals : public DriverTest
{
};

TEST_P(DateTimeLiterals, RunAndReadBack)
{
    // Hour, minute and second have one digit each, so the expected 07:05:03 also covers the
    // padding with zeros.
    const platform::LocalTime moment{2024, 2, 29, 7, 5, 3, 0};
    CResultStore store(0);
    m_reader.AddObserver(&store);
    struct Case
    {
        CString literal;
        const wchar_t* value;
    };
    const Case cases[] = {{ODBCDateLiteral(moment), L"2024-02-29"},
                          {ODBCTimeLiteral(moment), L"07:05:03"},
                          {ODBCTimestampLiteral(moment, moment), L"2024-02-29 07:05:03"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.literal.utf8_string());
        ASSERT_EQ(Read(L"SELECT " + c.literal + L" AS v"), 1);
        wxString text;
        bool null = true;
        ASSERT_TRUE(store.GetCell(0, 0, text, null));
        // Only the beginning is compared, which leaves a driver free to return more after the
        // seconds.
        EXPECT_TRUE(text.StartsWith(c.value)) << text;
    }
    if (GetParam() == Backend::Postgres)
    {
        // The form without the blank is refused by this driver.
        qvxtest::MessageBoxAnswers quiet;
        int rows = 0;
        EXPECT_EQ(m_reader.Read(m_connection.get(), L"SELECT {d'2024-02-29'}", rows), 0);
    }
    // The store is local while the reader belongs to the fixture, so it is detached before it goes
    // out of scope.
    m_reader.RemoveObserver(&store);
}

INSTANTIATE_TEST_SUITE_P(Drivers, DateTimeLiterals, testing::Values(Backend::Sqlite, Backend::Postgres),
                         BackendName);

class SQLSettingsPage : public qvxtest::GuiTest
{
protected:
    // The panel is a child of the frame, which deletes it; the returned window lies within that
    // panel.
    wxWindow& Show(CSQLSettingsPP& page)
    {
        m_book = new wxPanel(m_frame);
        return *page.CreatePageWindow(m_book);
    }
    COptionsManager m_options;
    wxPanel* m_book = nullptr;
};

TEST_F(SQLSettingsPage, StartsFromTheOptionsOfItsCreationAndHidesTheRepetition)
{
    // Each option gets another value once the page exists, so the controls tell which moment was
    // read: 77 is expected, not 5.
    m_options.Grid.AutoShow = 0;
    m_options.Console.AutoShowLocal = 1;
    m_options.Grid.MaxRows = 77;
    CSQLSettingsPP page(m_options);
    m_options.Grid.AutoShow = 1;
    m_options.Console.AutoShowLocal = 0;
    m_options.Grid.MaxRows = 5;

    wxWindow& window = Show(page);
    EXPECT_EQ(page.GetCaption(), L"Allgemeines");
    EXPECT_FALSE(Control<wxCheckBox>(window, 1066).GetValue());
    EXPECT_TRUE(Control<wxCheckBox>(window, 1067).GetValue());
    EXPECT_EQ(Control<wxTextCtrl>(window, 1138).GetValue(), L"77");
    EXPECT_FALSE(Control<wxCheckBox>(window, 1124).IsShown());
    EXPECT_EQ(page.m_bRepeat, 0);
    EXPECT_EQ(page.m_nRepeatSeconds, 0);

    Control<wxCheckBox>(window, 1066).SetValue(true);
    Control<wxTextCtrl>(window, 1138).SetValue(L"0");
    // Passing true copies the controls into the members. The untouched 1067 stays at 1, and 0 is a
    // valid maximum.
    ASSERT_TRUE(page.UpdateData(true));
    EXPECT_EQ(page.m_bTabularView, 1);
    EXPECT_EQ(page.m_bOutputWindow, 1);
    EXPECT_EQ(page.m_nMaxRows, 0);
}

TEST_F(SQLSettingsPage, EnableRule)
{
    CSQLSettingsPP page(m_options);
    wxWindow& window = Show(page);
    struct Case
    {
        bool repeat;
        bool maximum;
        bool seconds;    // 1122 and 1126
        bool maximumOn;  // 1125
        bool maximumBox; // 1123
    };
    // 1122, 1126 and 1125 follow the repeat check alone, while 1123 needs both checks. In the
    // second row the maximum is checked without repeat, and everything stays disabled.
    const Case cases[] = {{false, false, false, false, false},
                          {false, true, false, false, false},
                          {true, false, true, true, false},
                          {true, true, true, true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "repeat " << c.repeat << ", maximum " << c.maximum);
        Control<wxCheckBox>(window, 1125).SetValue(c.maximum);
        auto& repeat = Control<wxCheckBox>(window, 1124);
        repeat.SetValue(c.repeat);
        // SetValue sends no event in wxWidgets, so the click that triggers the rule is made by
        // hand. 1125 is set beforehand because the rule reads it at that moment.
        wxCommandEvent click(wxEVT_CHECKBOX, repeat.GetId());
        click.SetEventObject(&repeat);
        repeat.ProcessWindowEvent(click);
        EXPECT_EQ(Control<wxTextCtrl>(window, 1122).IsEnabled(), c.seconds);
        EXPECT_EQ(window.FindWindow(platform::WindowId(1126))->IsEnabled(), c.seconds);
        EXPECT_EQ(Control<wxCheckBox>(window, 1125).IsEnabled(), c.maximumOn);
        EXPECT_EQ(Control<wxTextCtrl>(window, 1123).IsEnabled(), c.maximumBox);
    }
}

TEST_F(SQLSettingsPage, NonNumericInputIsRefusedAndThePageStays)
{
    m_options.Grid.MaxRows = 150;
    CSQLSettingsPP page(m_options);
    wxWindow& window = Show(page);
    // A trailing letter, an empty text, a negative number and a number too large for an integer.
    for (const wchar_t* bad : {L"12a", L"", L"-3", L"99999999999999999999999"})
    {
        SCOPED_TRACE(wxString(bad).utf8_string());
        // Made anew in each pass, so exactly one box is counted per input.
        qvxtest::MessageBoxAnswers person({wxOK});
        Control<wxTextCtrl>(window, 1138).ChangeValue(bad);
        EXPECT_FALSE(page.UpdateData(true));
        ASSERT_EQ(person.texts.size(), 1u);
        EXPECT_EQ(person.texts[0], L"Geben Sie eine ganze Zahl ein.");
        // A refused transfer leaves the member at the value it had from the options.
        EXPECT_EQ(page.m_nMaxRows, 150);
    }
    // The same page accepts a valid number after four refusals.
    Control<wxTextCtrl>(window, 1138).ChangeValue(L"250");
    EXPECT_TRUE(page.UpdateData(true));
    EXPECT_EQ(page.m_nMaxRows, 250);
}
} // namespace

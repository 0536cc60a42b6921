/*
 * Carries a date, a time and two check marks between one static record, the dialog's members and
 * its controls. The constructor copies the record into the members, the two transfer methods move
 * the members to the controls and back, and OnOK writes the confirmed choice to the record, from
 * which the next dialog starts. A dialog left without OnOK does not change the record.
 * NoteProgramStart resets it.
 */
#include "datetimedlg.h"

#include "odbcliteral.h"

#include "platform/buttonlabel.h"
#include "platform/windowids.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/datectrl.h>
#include <wx/sizer.h>
#include <wx/timectrl.h>

namespace
{
constexpr int IDD_DATETIME = 342;
constexpr int IDC_TIME = 1064;
constexpr int IDC_DATE = 1065;
constexpr int IDC_DATE_CHECK = 1066;
constexpr int IDC_TIME_CHECK = 1067;
constexpr int IDC_TODAY = 1068;
constexpr int IDC_NOW = 1069;

struct Remembered
{
    bool date = true;
    bool time = true;
    // Tells whether moment has been read from the clock yet.
    bool taken = false;
    platform::LocalTime moment;
};

// The first call reads the clock, later calls return the same record untouched. Callers get a
// reference, so what they write is what the next dialog sees.
Remembered& GetRemembered()
{
    static Remembered remembered;
    if (!remembered.taken)
    {
        remembered.moment = platform::GetClock().Now();
        remembered.taken = true;
    }
    return remembered;
}

// LocalTime counts months from 1 and wxDateTime::Month from 0: March is 3 in the one and 2 in the
// other. Milliseconds are not carried over.
wxDateTime ToDateTime(const platform::LocalTime& time)
{
    return wxDateTime(wxDateTime::wxDateTime_t(time.day), wxDateTime::Month(time.month - 1), time.year,
                      wxDateTime::wxDateTime_t(time.hour), wxDateTime::wxDateTime_t(time.minute),
                      wxDateTime::wxDateTime_t(time.second));
}

platform::LocalTime FromDateTime(const wxDateTime& value)
{
    platform::LocalTime time;
    time.year = value.GetYear();
    time.month = int(value.GetMonth()) + 1;
    time.day = value.GetDay();
    time.hour = value.GetHour();
    time.minute = value.GetMinute();
    time.second = value.GetSecond();
    return time;
}
} // namespace

void CDateTimeDlg::NoteProgramStart()
{
    Remembered& remembered = GetRemembered();
    remembered.date = true;
    remembered.time = true;
    // Read even though GetRemembered may just have done so: an earlier call may have left an older
    // moment in the record.
    remembered.moment = platform::GetClock().Now();
}

CDateTimeDlg::CDateTimeDlg(wxWindow* parent) : CVDialog(IDD_DATETIME, parent, L"Datum und Uhrzeit auswählen")
{
    const Remembered& remembered = GetRemembered();
    m_bDate = remembered.date;
    m_bTime = remembered.time;
    // Both members start as the whole moment. OnOK later takes only the day from m_date and only
    // the time of day from m_time.
    m_date = remembered.moment;
    m_time = remembered.moment;
}

void CDateTimeDlg::CreateControls()
{
    using platform::WindowId;
    m_pDateCheck = new wxCheckBox(this, WindowId(IDC_DATE_CHECK), L"Datum:");
    m_pDate = new wxDatePickerCtrl(this, WindowId(IDC_DATE), wxDefaultDateTime, wxDefaultPosition,
                                   wxDefaultSize, wxDP_DROPDOWN | wxDP_SHOWCENTURY);
    m_pDate->SetRange(wxDateTime(1, wxDateTime::Jan, 1), wxDateTime(31, wxDateTime::Dec, 9999));
    m_pTimeCheck = new wxCheckBox(this, WindowId(IDC_TIME_CHECK), L"Uhrzeit:");
    m_pTime = new wxTimePickerCtrl(this, WindowId(IDC_TIME));
    auto* today = new wxButton(this, WindowId(IDC_TODAY), L"Heute");
    auto* now = new wxButton(this, WindowId(IDC_NOW), L"Jetzt");
    auto* ok = new wxButton(this, wxID_OK, L"OK");
    auto* cancel = new wxButton(this, wxID_CANCEL, platform::CancelLabel());
    ok->SetDefault();

    const int gap = FromDIP(6);
    auto* grid = new wxFlexGridSizer(3, gap, gap);
    grid->AddGrowableCol(1);
    grid->Add(m_pDateCheck, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_pDate, 1, wxEXPAND);
    grid->Add(today, 0, wxEXPAND);
    grid->Add(m_pTimeCheck, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_pTime, 1, wxEXPAND);
    grid->Add(now, 0, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(ok, 0, wxRIGHT, gap);
    buttons->Add(cancel);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 0, wxEXPAND | wxALL, FromDIP(10));
    top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(10));
    SetSizerAndFit(top);

    today->Bind(wxEVT_BUTTON,
                [this](wxCommandEvent&)
                {
                    // Takes in the controls first, since writing all members back would otherwise
                    // undo an edited time or check. With 08:15 just entered, the date changes to
                    // today and 08:15 stays.
                    TransferDataFromWindow();
                    m_date = platform::GetClock().Now();
                    TransferDataToWindow();
                });
    now->Bind(wxEVT_BUTTON,
              [this](wxCommandEvent&)
              {
                  // The same order keeps an edited date and both checks; only the time is
                  // replaced.
                  TransferDataFromWindow();
                  m_time = platform::GetClock().Now();
                  TransferDataToWindow();
              });
}

bool CDateTimeDlg::TransferDataToWindow()
{
    // The controls are null until CreateControls has run; until then there is nothing to fill.
    if (!m_pDate)
        return true;
    m_pDateCheck->SetValue(m_bDate);
    m_pTimeCheck->SetValue(m_bTime);
    m_pDate->SetValue(ToDateTime(m_date));
    m_pTime->SetValue(ToDateTime(m_time));
    return true;
}

bool CDateTimeDlg::TransferDataFromWindow()
{
    if (!m_pDate)
        return true;
    m_bDate = m_pDateCheck->GetValue();
    m_bTime = m_pTimeCheck->GetValue();
    m_date = FromDateTime(m_pDate->GetValue());
    m_time = FromDateTime(m_pTime->GetValue());
    return true;
}

void CDateTimeDlg::OnOK()
{
    // The record below is filled from the members, so they must hold the controls' values before
    // that.
    TransferDataFromWindow();
    Remembered& remembered = GetRemembered();
    remembered.date = m_bDate;
    remembered.time = m_bTime;
    // Joins the two halves: 5 March in m_date and 08:15:30 in m_time are remembered as 5 March,
    // 08:15:30.000, whatever time of day m_date carries.
    remembered.moment = m_date;
    remembered.moment.hour = m_time.hour;
    remembered.moment.minute = m_time.minute;
    remembered.moment.second = m_time.second;
    remembered.moment.milliseconds = 0;
    CVDialog::OnOK();
}

CString CDateTimeDlg::GetODBCLiteral() const
{
    return ODBCLiteral(m_bDate, m_bTime, m_date, m_time);
}

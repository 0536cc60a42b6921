#pragma once
// The dialog "Datum und Uhrzeit auswählen": a date, a time or both for the ODBC literal the editor
// inserts. Its choices (the two checks and the moment) are remembered for the whole program run;
// the first use offers both checks and the moment the program started. Dates run from 0001-01-01
// to 9999-12-31. UI thread only.

#include "platform/clock.h"
#include "velkit/ui/vdialog.h"

class wxCheckBox;
class wxDatePickerCtrl;
class wxTimePickerCtrl;

class CDateTimeDlg : public CVDialog
{
public:
    explicit CDateTimeDlg(wxWindow* parent);

    // The program's start: both checks on and the moment read from the clock. The application
    // calls it at start; until then the first dialog takes the moment.
    static void NoteProgramStart();

    // After OK: the literal of the checked parts (odbcliteral.h); empty with neither checked.
    CString GetODBCLiteral() const;

    bool GetDateCheck() const { return m_bDate; }
    bool GetTimeCheck() const { return m_bTime; }
    const platform::LocalTime& GetDateValue() const { return m_date; }
    const platform::LocalTime& GetTimeValue() const { return m_time; }

protected:
    void CreateControls() override;
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    void OnOK() override;

private:
    bool m_bDate;
    bool m_bTime;
    platform::LocalTime m_date;
    platform::LocalTime m_time;

    wxCheckBox* m_pDateCheck = nullptr;
    wxCheckBox* m_pTimeCheck = nullptr;
    wxDatePickerCtrl* m_pDate = nullptr;
    wxTimePickerCtrl* m_pTime = nullptr;
};

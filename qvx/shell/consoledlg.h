#pragma once
// "Qorvex - Meldungen": one row of the log pane at a time, with its level's icon and title in the
// header band, its time and source below, its text, and buttons to the older ("P") and newer ("N")
// row. UI thread only.

#include "velkit/ui/vdialog.h"

class CConsoleBar;
class wxTextCtrl;

class CConsoleDlg : public CVDialog
{
public:
    enum : unsigned
    {
        IDD = 350,
        IDC_TEXT = 1089,
        IDC_PREVIOUS = 1092,
        IDC_NEXT = 1093,
        IDC_TITLE = 1036,
    };

    explicit CConsoleDlg(CConsoleBar& console);

    // Shows the log's selected row; with none selected, the newest is selected first.
    void ShowSelected();

    CString m_strTime;
    CString m_strSource;
    CString m_strText;
    CString m_strDescription;

protected:
    void CreateControls() override;
    bool OnInitDialog() override;

private:
    void Step(unsigned command);

    CConsoleBar& m_Console;
    wxTextCtrl* m_pText = nullptr;
};

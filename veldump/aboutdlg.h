#pragma once
// The text export plug-in's About box: its banner, what it is for and the version of the plug-in
// library file itself. UI thread only.

#include "velkit/ui/vdialog.h"

class CAboutDlg : public CVDialog
{
public:
    enum : int
    {
        IDD = 4000,
        IDB_BANNER = 4002,
        IDC_VERSION = 5001,
        IDC_TITLE = 5002,
        IDC_TEXT = 5003,
        IDC_HOMEPAGE = 1127,
    };

    explicit CAboutDlg(wxWindow* parent = nullptr);

    // "Version: 1.2.3.4  (64 Bit)" of the library file that holds this code.
    static CString GetVersionText();

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
};

#pragma once
// The About box: product name, the program's version and a link to the product homepage, opened
// through the launcher.

#include "velkit/ui/vdialog.h"

class CAboutDlg : public CVDialog
{
public:
    enum
    {
        IDD = 100,
        IDC_PRODUCT = 1036,
        IDC_VERSION = 1105,
        IDC_HOMEPAGE = 1127,
    };

    explicit CAboutDlg(wxWindow* parent);

    // The program's icon at the size given.
    static wxBitmapBundle AppIcon(int size);

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
};

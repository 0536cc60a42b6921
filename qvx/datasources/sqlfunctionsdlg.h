#pragma once
// "Interface Conformance Level": every ODBC API function with its support by the driver of a
// connected data source, and per conformance level a bar of the supported share. A data source
// that is not connected shows an empty list and empty bars. UI thread only.

#include "velconn/vdsn.h"
#include "velkit/ui/vdialog.h"

class CVListCtrl;
class wxGauge;

class CSQLFunctionsDlg : public CVDialog
{
public:
    enum
    {
        IDD = 359,
        IDC_FUNCTIONS = 1106,
        IDC_CORE = 1107,
        IDC_LEVEL1 = 1108,
        IDC_LEVEL2 = 1109,
        IDC_DSN = 1042,
        IDC_DRIVER = 1111,
    };

    CSQLFunctionsDlg(const CVDSN& dsn, wxWindow* parent);

protected:
    void CreateControls() override;
    bool OnInitDialog() override;

private:
    void FillFunctions();

    CVDSN m_DSN;
    CVListCtrl* m_pList = nullptr;
    wxGauge* m_pLevels[3] = {};
    wxString m_strDSN;
    wxString m_strDriver;
};

#pragma once
// "SQLGetInfo": asks the driver of a connected data source one SQLGetInfo value by its numeric code
// and shows the answer as text, judged "OK …" or "#ERROR …#". UI thread only.

#include "driverinfocontrols.h"
#include "velconn/vdsn.h"

#include "velkit/ui/vdialog.h"

class CVDatabase;

class CSQLGetInfoDlg : public CVDialog
{
public:
    enum
    {
        IDD = 352,
        IDC_DBMS = 1005,
        IDC_HEADER = 1036,
        IDC_DSN = 1042,
        IDC_DBMS_VERSION = 1057,
        IDC_CODE = 1098,
        IDC_ANSWER = 1099,
        IDC_GO = 1100,
    };

    explicit CSQLGetInfoDlg(wxWindow* parent);

    // Runs the query of the code text (button "Go!").
    void OnGo();
    // The answer of SQLGetInfoW for the code as the dialog shows it: the text up to its first zero
    // unit, never beyond the buffer, a numeric answer as the characters its bytes form.
    static wxString Ask(CVDatabase& database, int code);

    CVDSN m_DSN;
    wxString m_strCode;
    wxString m_strAnswer;

protected:
    void CreateControls() override;
    bool OnInitDialog() override;

private:
    DriverInfo::SourceFields m_Source;
};

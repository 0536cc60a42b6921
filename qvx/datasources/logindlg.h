#pragma once
// The login dialog: edits the parameters of one connection before it is opened (data source, user
// id, password, remember password, cursor-library flag and, in the collapsed part, the schema and
// catalog the schema cache works in). It works on its own copy, which the caller reads after OK.
// A password that is not remembered is never shown. In batch mode it is not shown (IDCANCEL).
// UI thread only.

#include "vconnectioninfo.h"

#include "velkit/ui/vexpandingdialog.h"

class CLoginDlg : public CExpandingDialog
{
public:
    enum
    {
        IDD = 333,
        IDC_DSN_NAME = 1042,
        IDC_BROWSE = 1043,
        IDC_UID = 1039,
        IDC_PWD = 1040,
        IDC_REMEMBER_PWD = 1044,
        IDC_USE_CURSORLIB = 1066,
        IDC_SCHEMA = 1128,
        IDC_CATALOG = 1129,
        IDC_ADVANCED = 1136,
        IDC_OPTIONS = 1143,
        IDC_LABEL_DSN = 1140,
        IDC_LABEL_UID = 1141,
        IDC_LABEL_PWD = 1142,
        IDC_LABEL_SCHEMA = 1144,
        IDC_LABEL_CATALOG = 1145,
        IDC_MARKER = 1146,
    };

    CLoginDlg(const CVConnectionInfo& info, wxWindow* parent);
    // New parameters for the data source: empty user id and password, the cursor-library flag from
    // the option "LoadCursorLib".
    CLoginDlg(const CVDSN& dsn, wxWindow* parent);

    // "..." (choose another data source) on or off; a connect fixes the source and turns it off.
    void EnableBrowse(bool enable) { m_bBrowse = enable; }

    CVConnectionInfo m_ConnectionInfo;

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

private:
    void OnBrowseDSN();

    bool m_bBrowse = true;
};

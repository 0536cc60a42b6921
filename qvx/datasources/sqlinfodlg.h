#pragma once
// "Datentypen": the data types the driver of a connected data source offers (SQLGetTypeInfo),
// sorted by name, and the properties of the selected one. Shown in batch mode too. UI thread only.

#include "driverinfocontrols.h"
#include "velconn/vdsn.h"
#include "velkit/core/vstringarray.h"

#include "velkit/ui/vdialog.h"

class CVListCtrl;
class wxListBox;

class CSQLInfoDlg : public CVDialog
{
public:
    enum
    {
        IDD = 338,
        IDC_DBMS = 1005,
        IDC_HEADER = 1036,
        IDC_DSN = 1042,
        IDC_TYPES = 1052,
        IDC_PROPERTIES = 1054,
        IDC_DBMS_VERSION = 1057,
    };

    explicit CSQLInfoDlg(wxWindow* parent);

    // Shows the properties of the type selected in the list box.
    void ShowSelectedType();

    // The type texts (one per SQLGetTypeInfo row, sorted), set by OnInitDialog.
    CVStringArray m_arTypes;
    // Set by the caller before DoModal: the data source (else the active one) and the type to
    // select (the first entry that begins with it, without case; empty selects the first).
    CVDSN m_DSN;
    CString m_strTypeName;

protected:
    void CreateControls() override;
    bool OnInitDialog() override;

private:
    wxListBox* m_pTypes = nullptr;
    CVListCtrl* m_pProperties = nullptr;
    DriverInfo::SourceFields m_Source;
};

#pragma once
// The setup dialog of a user or system data source: name (fixed when configuring), description
// and the driver's attributes. It only asks; the caller writes. UI thread only.

#include "velconn/dsneditdlg.h"

class wxTextCtrl;

class CDSNSetupDlg : public CDSNEditDlg
{
public:
    // `name` empty and `isNew` for a new source; `attributes` may hold "Description".
    CDSNSetupDlg(wxWindow* parent, VELM::ODBC::DsnScope scope, const wxString& driver, const wxString& name,
                 const VELM::ODBC::AttributeList& attributes, bool isNew);

    void SetDSNName(const wxString& name);
    void SetDescription(const wxString& description);
    wxString GetDSNName() const;
    // "Description" (when given) followed by the editor's rows.
    VELM::ODBC::AttributeList GetAttributes();

private:
    bool Validate() override;

    VELM::ODBC::DsnScope m_scope;
    bool m_isNew;
    wxTextCtrl* m_name = nullptr;
    wxTextCtrl* m_description = nullptr;
};

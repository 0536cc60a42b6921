#pragma once
// One stored query text (dialog 316 "Abfrage"): a new one or a change of an existing one, for all
// DBMS or for one. The caller sets name, DBMS and SQL before DoModal; on OK the manager holds the
// change. UI thread only.

#include "velkit/ui/vdialog.h"

class CQueryManager2;
class wxChoice;
class wxTextCtrl;

class CQueryEditDlg : public CVDialog
{
public:
    static constexpr unsigned IDD = 316;
    static constexpr int IDC_SQL = 1006;
    static constexpr int IDC_NAME = 1007;
    static constexpr int IDC_DBMS = 1033;
    static constexpr int IDC_RESET = 1034;
    static constexpr int IDC_HEADER = 1036;
    static constexpr int IDC_DESCRIPTION = 1037;

    // The manager is borrowed and must outlive the dialog.
    CQueryEditDlg(CQueryManager2* manager, bool isNew, wxWindow* parent);

    // Name, SQL or DBMS differ from the values at start (exact comparisons).
    bool IsModified() const;

    CString m_strName;
    CString m_strSQL;
    // The DBMS text; ALL_DBMS_LABEL or empty for the default text.
    CString m_strDBMS;

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    // Checks and stores the text; the dialog stays open for an empty name or SQL and for a text
    // that exists already.
    void OnOK() override;

private:
    void OnReset();
    // Selects the entry equal (with case) to the DBMS text, adding it when the list lacks it.
    void SelectDBMS(const wxString& dbms);
    void TakeControlValues();

    CString m_strStartName;
    CString m_strStartDBMS;
    CString m_strStartSQL;
    CQueryManager2* m_pManager;
    bool m_bNew;
    wxTextCtrl* m_pName = nullptr;
    wxTextCtrl* m_pSQL = nullptr;
    wxChoice* m_pDBMS = nullptr;
};

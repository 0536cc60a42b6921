#pragma once
// The stored-query list (dialog 314 "Gespeicherte Abfragen"): works on its own copy of the queries,
// loaded when it opens, and writes them back only on OK. UI thread only.

#include "querymanager2.h"

#include "velkit/ui/vdialog.h"

class CVListCtrl;

class CQueryManagerDlg : public CVDialog
{
public:
    static constexpr unsigned IDD = 314;
    static constexpr int IDC_LIST = 1000;
    static constexpr int IDC_NEW = 1002;
    static constexpr int IDC_EDIT = 1003;
    static constexpr int IDC_DELETE = 1004;
    static constexpr int IDC_RESET = 1034;

    explicit CQueryManagerDlg(wxWindow* parent);

    // The DBMS a new query starts with when no row is selected.
    CString m_strDBMS;
    bool m_bModified = false;

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    // Saves; a failed save is shown and the dialog stays open.
    void OnOK() override;

private:
    struct Row
    {
        CString name;
        CString dbms; // ALL_DBMS_LABEL for the default text
        CString sql;  // exactly as stored; the list shows it on one line
    };

    // Lists every query text; selects the row with exactly that name and DBMS when a name is given.
    void FillList(const wxString& name = wxString(), const wxString& dbms = wxString());
    // The selected row, or null.
    const Row* GetSelectedRow() const;
    void OnNew();
    void OnEdit();
    void OnDelete();
    void OnReset();
    // Opens the edit dialog on the row's values; true with the list refilled on OK.
    bool RunEditDialog(bool isNew, const CString& name, const CString& dbms, const CString& sql);

    CQueryManager2 m_QueryManager;
    std::vector<Row> m_Rows;
    CVListCtrl* m_pList = nullptr;
};

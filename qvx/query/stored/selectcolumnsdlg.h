#pragma once
// The column picker (dialog 347 "Spalten auswählen"): which columns of a table, in which order and
// with which alias go into a generated statement. The table is named as its catalog row names it,
// and the columns offered are exactly that table's. The constructor already fills m_Columns with
// every column of the table (in the schema cache's order) when its data source has an open
// database, so a caller that does not show the dialog gets them all. UI thread only.

#include "qvx/datasources/vodbcobject.h"
#include "velconn/vdsn.h"
#include "velkit/core/vstringarray.h"
#include "velkit/ui/vdialog.h"

class CVDatabase;
class wxCheckBox;
class wxChoice;
class wxListBox;
class wxTextCtrl;

class CSelectColumnsDlg : public CVDialog
{
public:
    static constexpr unsigned IDD = 347;
    static constexpr int IDC_DONT_SHOW_AGAIN = 1066;
    static constexpr int IDC_MOVE_UP = 1070;
    static constexpr int IDC_MOVE_DOWN = 1071;
    static constexpr int IDC_SORT_DESCENDING = 1072;
    static constexpr int IDC_SORT_ASCENDING = 1073;
    static constexpr int IDC_RELOAD = 1074;
    static constexpr int IDC_TABLE = 1079;
    static constexpr int IDC_AVAILABLE = 1080;
    static constexpr int IDC_CHOSEN = 1081;
    static constexpr int IDC_ADD_SELECTED = 1082;
    static constexpr int IDC_REMOVE_SELECTED = 1083;
    static constexpr int IDC_ADD_ALL = 1084;
    static constexpr int IDC_REMOVE_ALL = 1085;
    static constexpr int IDC_ALIAS = 1088;

    CSelectColumnsDlg(const CVDSN& dsn, const QualifiedName& table, wxWindow* parent);

    // The chosen columns in their order: the result on IDOK; Cancel and a refused OK keep them.
    CVStringArray m_Columns;
    // The table m_Columns belongs to: the one given, until OK takes the one chosen in the list
    // "Tabelle".
    const QualifiedName& GetColumnsTable() const { return m_ColumnsTable; }
    // Check box 1066 "Diesen Dialog nicht mehr anzeigen…"; OK with it ticked switches the option
    // ShowSelectColDlg off and saves it at once.
    int m_bDontShowAgain = 0;
    // 0 hides check box 1066.
    int m_bShowDontShowAgain = 1;
    // The table alias (edit 1088).
    CString m_strAlias;

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    void OnOK() override;

private:
    // The data source's open database, or null.
    CVDatabase* GetDatabase() const;
    // The combo gets every table of the cache, each by its name, with its schema before it where
    // another table has the same name; then LoadColumns of the table (the first one when none was
    // given).
    void LoadTables();
    // Every column of the table goes into the chosen list, in the cache's order.
    void LoadColumns(const QualifiedName& table);
    void OnTableChanged();
    void OnAddSelected() { MoveToChosen(true); }
    void OnAddAll() { MoveToChosen(false); }
    void OnRemoveSelected() { MoveToAvailable(true); }
    void OnRemoveAll() { MoveToAvailable(false); }
    void MoveToChosen(bool selectedOnly);
    void MoveToAvailable(bool selectedOnly);
    void OnMoveUp();
    void OnMoveDown();
    void OnSortAscending() { SortChosen(true); }
    void OnSortDescending() { SortChosen(false); }
    void SortChosen(bool ascending);
    void UpdateButtons();
    // Puts the entry into the available list where it sorts (ignoring case); its index.
    int InsertAvailable(const wxString& column);

    const CVDSN m_DSN;
    QualifiedName m_Table;
    QualifiedName m_ColumnsTable;
    // The table of each combo entry, in the combo's order.
    std::vector<QualifiedName> m_Tables;
    wxChoice* m_pTables = nullptr;
    wxListBox* m_pAvailable = nullptr;
    wxListBox* m_pChosen = nullptr;
    wxTextCtrl* m_pAlias = nullptr;
    wxCheckBox* m_pDontShowAgain = nullptr;
};

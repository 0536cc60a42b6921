#pragma once
// The macro list: every macro of the table with its current value, sorted by key, refreshed by
// "Aktualisieren"; OK hands back the key of the selected row (empty when none is selected).
// KT::MAKROS::SelectMakro shows it. UI thread only.

#include "vdialog.h"

class wxListCtrl;

class CVMakroDlg : public CVDialog
{
public:
    static constexpr unsigned IDD = 5002;
    static constexpr int IDC_MAKRO_LIST = 5020;
    static constexpr int IDC_UPDATE = 5021;

    explicit CVMakroDlg(wxWindow* parent);

    // The key (such as "$(.ConfigDir)") of the row selected at OK; empty when none was.
    const CString& GetSelectedMakro() const { return m_strMakro; }
    // Reads the table again into the list.
    void OnUpdateMakroList();

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

protected:
    void CreateControls() override;

private:
    wxListCtrl* m_pList = nullptr;
    CString m_strMakro;
};

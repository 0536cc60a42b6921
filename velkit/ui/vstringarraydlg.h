#pragma once
// The entry picker: the caller's entries in a sorted list, one of them preselected; OK or a double
// click hands back the chosen entry. The entries are the caller's and must outlive the dialog.
// UI thread only.

#include "vdialog.h"

class wxListBox;

class CVStringArrayDlg : public CVDialog
{
public:
    static constexpr unsigned IDD = 5001;
    static constexpr int IDC_ENTRY_LIST = 5018;

    // An entry that begins with the preselection (any case) is selected when the dialog opens;
    // an empty caption keeps "Wählen Sie einen Eintrag aus:".
    CVStringArrayDlg(const CStringArray& entries, const wxString& preselection, const wxString& caption,
                     wxWindow* parent);

    // The chosen entry; the preselection when nothing was chosen.
    const CString& GetSelectedEntry() const { return m_strSelected; }
    // Opens the dialog at the window's top-left corner; null centres it.
    void SetPositionWindow(wxWindow* window) { m_pPositionWindow = window; }

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

protected:
    void CreateControls() override;
    bool OnInitDialog() override;

private:
    const CStringArray& m_entries;
    CString m_strSelected;
    wxWindow* m_pPositionWindow = nullptr;
    CString m_strTitle;
    wxListBox* m_pList = nullptr;
};

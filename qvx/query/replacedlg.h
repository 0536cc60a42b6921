#pragma once
// The one modeless replace dialog "Ersetzen" of the main window, for the SQL editor view it is
// attached to. It works with the view's search parameters (the find dialog's text and options,
// always downwards): "Weitersuchen" selects the next hit, "Ersetzen" replaces the selection when
// it is a hit and selects the next one, "Alle ersetzen" replaces every hit as one undo step. The
// status line says how many were replaced. A closed view leaves the dialog without a target; it
// then hides. It shows even in batch mode. UI thread only.

#include "velkit/ui/vdialog.h"

#include <wx/docview.h>
#include <wx/weakref.h>

class CSQLView;
class CReplaceDlg;
class wxCheckBox;
class wxComboBox;
class wxStaticText;

// What the main window offers the view: its one replace dialog, made on first use, attached to the
// view and shown; null when it cannot be made. The main frame implements it.
class CReplaceDialogHost
{
public:
    virtual ~CReplaceDialogHost() = default;
    virtual CReplaceDlg* ShowReplaceDialog(CSQLView* view) = 0;
};

class CReplaceDlg : public CVDialog
{
public:
    static constexpr int IDD_REPLACE = 380;
    static constexpr int IDC_FIND_TEXT = 1059;
    static constexpr int IDC_REPLACE_TEXT = 1063;
    static constexpr int IDC_WHOLE_WORD = 1060;
    static constexpr int IDC_MATCH_CASE = 1061;
    static constexpr int IDC_STATUS = 1064;
    static constexpr int IDC_FIND_NEXT = 1065;
    static constexpr int IDC_REPLACE = 1066;
    static constexpr int IDC_REPLACE_ALL = 1067;

    explicit CReplaceDlg(wxWindow* parent);

    // The main window's part: creates the dialog on first use (kept in `dialog`, a child of
    // parent), attaches it to the view and shows it, centred over the parent the first time only;
    // null when it cannot be made.
    static CReplaceDlg* ShowFor(wxWeakRef<CReplaceDlg>& dialog, wxWindow* parent, CSQLView* view);

    // The view becomes the target: caption "Ersetzen in %s" with its document's title, the
    // controls from its search parameters, the status emptied, focus to the search text.
    void Attach(CSQLView* view);
    // The target, or null once its view or editor is gone.
    CSQLView* GetView() const;

protected:
    void CreateControls() override;
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    void OnAfterKickIdle() override;

private:
    void OnFindNext();
    void OnReplace();
    void OnReplaceAll();
    void ShowReplaced(int count);
    void OnUpdateButton(wxUpdateUIEvent& event);

    wxWeakRef<wxView> m_pView; // a CSQLView

    wxWeakRef<wxWindow> m_pEditor;
    wxComboBox* m_pText = nullptr;
    wxComboBox* m_pReplacement = nullptr;
    wxCheckBox* m_pWholeWord = nullptr;
    wxCheckBox* m_pMatchCase = nullptr;
    wxStaticText* m_pStatus = nullptr;
};

#pragma once
// The one modeless find dialog "Suchen" of the main window: it searches the search space it is
// attached to (the editor view, a result grid, the schema browser) with that space's parameters.
// OK searches and stays open; Cancel hides it; F3 inside it searches on from the owner window. It
// shows even in batch mode. UI thread only.

#include "searchspace.h"

#include "velkit/ui/vdialog.h"

class wxCheckBox;
class wxComboBox;

class CFindDlg : public CVDialog
{
public:
    CFindDlg(CSearchSpace* space, wxWindow* parent);
    ~CFindDlg() override;

    // The main window's part: creates the dialog on first use (kept in `dialog`, a child of parent),
    // attaches it to the space and shows it, centred over the parent the first time only; null when
    // it cannot be made.
    static CFindDlg* ShowFor(wxWeakRef<CFindDlg>& dialog, wxWindow* parent, CSearchSpace* space);

    // The space becomes the attached one: caption "Suchen in %s" with the title of the owner's
    // document (a view's canvas) or else the owner's caption; controls from its parameters; focus
    // to the search text.
    void Attach(CSearchSpace* space);
    // When the space is the attached one, the dialog lets go of it and hides.
    void OnSearchSpaceClosed(CSearchSpace* space);
    CSearchSpace* GetSearchSpace() const { return m_pSpace; }

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void OnFindNextKey(wxCommandEvent& event);
    void FocusOwner();
    static wxString OwnerTitle(wxWindow* owner);

    CSearchSpace* m_pSpace; // not owned; the space detaches itself before it goes
    wxComboBox* m_pText = nullptr;
    wxCheckBox* m_pWholeWord = nullptr;
    wxCheckBox* m_pMatchCase = nullptr;
    wxCheckBox* m_pUp = nullptr;
};

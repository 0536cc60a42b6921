#pragma once
// The base of the framework's and the program's dialogs: a wxDialog that is built only when it is
// shown (so batch mode can suppress it before any window exists), with an optional header band, a
// bold copy of its font for captions, a hook for saving settings on OK and Cancel, web help on F1
// and the control operations by control number. UI thread only.
//
// DoModal: while m_bSuppressInBatchMode is set and the macro ".BatchMode" or ".AutoStart" is
// declared with a value other than "Off" (any case), it answers IDCANCEL and creates nothing.
// Otherwise it creates the window, calls CreateControls (the dialog's layout) and OnInitDialog,
// centres the dialog on its parent's top-level window (its owner), shows it modally and answers with the
// Windows result code (platform/windowids.h) of the button that ended it. A dialog object is shown once; a
// second DoModal shows the same window again. OK, Cancel, Escape and the close box all end in OnOK or
// OnCancel, which save settings first; Escape cancels also a dialog without a Cancel button. OK is the
// default button unless CreateControls chose another, so Enter in a single-line field confirms, and so
// does Enter in a list unless the dialog gave the list an action of its own (its item activation).
//
// The modeless form (CreateModeless, then Show) is made once and kept: OK takes the values and
// leaves the dialog open, Cancel hides it. Batch mode does not suppress it.

#include "vhelpprovider.h"

#include "velkit/core/vlanguage.h"

#include <wx/bmpbndl.h>
#include <wx/dialog.h>
#include <wx/weakref.h>

#include <memory>

class CDialogHeader;
class wxButton;

class CVDialog : public wxDialog, public CVHelpProvider, public CVLanguageListener
{
public:
    // templateId becomes the window's id; the caption is the dialog's title.
    CVDialog(unsigned templateId, wxWindow* parent, const wxString& caption = wxString());
    // With a header band showing the icon, the title and the description.
    CVDialog(const wxBitmapBundle& icon, const wxString& headerTitle, const wxString& headerDescription,
             unsigned templateId, wxWindow* parent, const wxString& caption = wxString());
    ~CVDialog() override;

    virtual int DoModal();
    // Creates the window, its controls and OnInitDialog once, for a dialog shown modelessly; false
    // when the window cannot be made. It is not shown.
    bool CreateModeless();

    CString GetHelpTitle() const override { return m_strHelpTitle; }
    int OnSetLanguage(const wxString&) override { return 1; }

    // Called after each idle update of the controls' state.
    virtual void OnAfterKickIdle() {}
    // Called by OnOK and OnCancel before the dialog ends.
    virtual void SaveSettings() {}

    // The control's rectangle in the dialog's client coordinates; false when there is no such
    // control. The others act on the control and answer false when it does not exist.
    bool GetDlgItemRect(int id, wxRect& rect) const;
    bool _EnableWindow(int id, bool enable);
    bool _GetWindowText(int id, CString& text) const;
    bool _SetWindowText(int id, const wxString& text);
    bool _ShowWindow(int id, bool show);

    // The help title F1 searches for; derived dialogs set it in their constructors.
    CString m_strHelpTitle;
    // Cleared by dialogs that must stay usable while a script runs in batch mode.
    bool m_bSuppressInBatchMode = true;

protected:
    // Builds the dialog's controls and sizer; called once, after the window exists.
    virtual void CreateControls() {}
    // Loads the controls from the values (TransferDataToWindow), makes the bold font and puts the
    // header band above the controls; derived dialogs call it first.
    virtual bool OnInitDialog();
    // SaveSettings, then the values from the controls (Validate, TransferDataFromWindow); a modal
    // dialog ends with IDOK when they are taken and stays open otherwise.
    virtual void OnOK();
    // SaveSettings, then a modal dialog ends with IDCANCEL; a modeless one hides.
    virtual void OnCancel();

    // UpdateData(false) loads the controls, UpdateData(true) validates and takes their values.
    bool UpdateData(bool save);
    // New texts for the header band (a dialog built with one); nothing for a dialog without.
    void SetHeaderText(const wxBitmapBundle& icon, const wxString& title, const wxString& description);
    // Gives the control the bold font and, when a text is given, that text.
    void SetHeader(int id, const wchar_t* text = nullptr);
    // An image button: flat, the image for the normal and the hot state, no text, sized to the image,
    // with the tooltip.
    void InitMFCButton(wxButton* button, const wxBitmapBundle& image, const wxString& tooltip);
    // The control with the number, or null.
    wxWindow* GetDlgItem(int id) const;
    const wxFont& GetBoldFont() const { return m_fontBold; }

private:
    static bool IsBatchRunning();
    bool CreateWindowOnce();

    wxWeakRef<wxWindow> m_pParent;
    unsigned m_nTemplateId;
    wxString m_strCaption;
    wxFont m_fontBold;
    CDialogHeader* m_pHeader = nullptr; // a child window once created, owned by the dialog
    bool m_bHeader = false;
    wxBitmapBundle m_headerIcon;
    wxString m_strHeaderTitle;
    wxString m_strHeaderDescription;
};

// The one modeless dialog an owner keeps in `kept` (the main window's find and replace dialogs):
// on first use made by `make` and created (null when it cannot be); then handed to `attach`, shown,
// centred over its parent the first time only and raised.
template <class Dialog, class Make, class Attach>
Dialog* ShowKeptDialog(wxWeakRef<Dialog>& kept, Make make, Attach attach)
{
    const bool first = !kept;
    if (first)
    {
        Dialog* made = make();
        if (!made->CreateModeless())
        {
            made->Destroy();
            return nullptr;
        }
        kept = made;
    }
    attach(*kept);
    kept->Show();
    if (first && kept->GetParent())
        kept->CentreOnParent();
    kept->Raise();
    return kept.get();
}

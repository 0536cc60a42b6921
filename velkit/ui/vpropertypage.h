#pragma once
// A settings page: an object that keeps its values for its owner (a query window, an observer, the
// options) and makes a new window each time a property sheet shows it. CreateControls builds the
// controls on that window; the values travel between object and controls through DoDataExchange.
// Help on F1 searches for the page's caption. UI thread only.

#include "vhelpprovider.h"

#include <wx/font.h>
#include <wx/weakref.h>

class CVPropertyPage : public CVHelpProvider
{
public:
    // templateId becomes the page window's id; the caption is its tab's text.
    CVPropertyPage(unsigned templateId, const wxString& caption);
    ~CVPropertyPage() override;
    CVPropertyPage(const CVPropertyPage&) = delete;
    CVPropertyPage& operator=(const CVPropertyPage&) = delete;

    const CString& GetCaption() const { return m_strCaption; }
    CString GetHelpTitle() const override { return m_strCaption; }
    // The page's window while a sheet shows it; null otherwise.
    wxWindow* GetPageWindow() const { return m_pWindow.get(); }

    // Whether the user changed something that Cancel would discard.
    virtual int IsModified() const { return 0; }
    // Asked when the sheet is cancelled: a modified page asks "Änderungen verwerfen?"; anything but
    // Yes answers false and keeps the sheet open.
    virtual bool OnQueryCancel();
    // Called for every created page when the sheet ends with OK, after every created page gave up
    // its control values; false keeps the sheet open. The default calls OnOK.
    virtual bool OnApply();
    virtual void OnOK() {}
    // Called for every created page when the sheet ends with Cancel, Escape or the close box, after
    // every created page agreed in OnQueryCancel.
    virtual void OnCancel() {}

    // UpdateData(false) loads the controls, UpdateData(true) validates and takes their values;
    // false without a window or when the values are refused.
    bool UpdateData(bool save);

    // Makes the page's window inside a sheet's book: the window, the controls, then OnInitDialog.
    // Called by the sheet; the window belongs to the book.
    wxWindow* CreatePageWindow(wxWindow* book);

    // The control operations of CVDialog, on the page's controls.
    bool _EnableWindow(int id, bool enable);
    bool _GetWindowText(int id, CString& text) const;
    bool _SetWindowText(int id, const wxString& text);
    bool _ShowWindow(int id, bool show);

protected:
    // Builds the controls and their sizer on the page's window.
    virtual void CreateControls(wxWindow* page) = 0;
    // Called once the controls exist: loads them (UpdateData(false)) and makes the bold font;
    // derived pages call it first.
    virtual bool OnInitDialog();
    // Moves the values between the controls and the page; the default runs the controls' validators.
    virtual bool DoDataExchange(bool save);
    // Gives the control the page's bold font.
    void SetHeader(int id);
    wxWindow* GetDlgItem(int id) const;
    const wxFont& GetBoldFont() const { return m_fontBold; }

private:
    unsigned m_nTemplateId;
    CString m_strCaption;
    wxFont m_fontBold;
    wxWeakRef<wxWindow> m_pWindow;
};

#pragma once
// The framework's editor view: its canvas is a wxStyledTextCtrl set up for the program's SQL lexer.
// It loads and saves the document's bytes unchanged, answers the edit commands, and prints the
// text with a header and a footer through wxPrintout. Editor positions are byte positions of the
// UTF-8 text; texts taken from the editor are decoded leniently (see SciText). UI thread only.

#include "sciprint.h"
#include "scistyles.h"
#include "vview.h"

#include <wx/stc/stc.h>

class CVSciDoc;
class CVSciPrintout;

class CVSciView : public CVView
{
    wxDECLARE_DYNAMIC_CLASS(CVSciView);

public:
    // The editor's window id.
    static constexpr int IDC_EDITOR = 1808;

    CVSciView();

    // Creates the editor as the view's canvas inside the view's frame (the client window of a
    // CVChildFrame), with the lexer and keyword list 0, then gives the view its initial update; false when
    // the base fails or there is no frame.
    bool OnCreate(wxDocument* doc, long flags) override;
    // Called once by OnCreate: the initial styles and editor settings, then UpdateSyntaxHighlighter.
    virtual void OnInitialUpdate();
    // A printout of the selection when there is one, else of the whole text; the caller owns it.
    wxPrintout* OnCreatePrintout() override;

    // Null before OnCreate.
    wxStyledTextCtrl* GetCtrl() const { return m_pEditor; }
    CVSciDoc* GetDocument() const;
    // The name the document shows (and prints in the header); empty without a document.
    CString GetDocumentTitle() const;

    // Loading: the editor's bytes become the file's, with undo off on the way; read-only as the
    // file is when the read-only-from-attribute flag is set, else writable; no undo history, save
    // point set, caret at 0. The document empties the editor first. False when the file cannot be read.
    bool LoadFile(const wxString& path);
    // Saving: the editor's bytes, replacing the file as a whole (SciFile::Save).
    bool SaveFile(const wxString& path);

    // Empties the editor and its undo buffer, read-only or not; the editor is writable afterwards.
    virtual void DeleteContents();

    // Printing, called by CVSciPrintout. PaginateTo lays out pages without drawing, from the last
    // known page start up to the printout's current page; true when that page was reached.
    virtual bool PaginateTo(wxDC& dc, CVSciPrintout& info);
    // Prints (or, while paginating, lays out) one page of start..end; the position after the last
    // character that fit.
    virtual int PrintPage(wxDC& dc, CVSciPrintout& info, int start, int end);
    // Each shrinks the text rectangle by its band.
    virtual void PrintHeader(wxDC& dc, CVSciPrintout& info, wxRect& textRect);
    virtual void PrintFooter(wxDC& dc, CVSciPrintout& info, wxRect& textRect);

    // The page setup's margin store; derived views keep the margins where they like.
    virtual void LoadMarginSettings(const CString&) {}
    virtual void SaveMarginSettings(const CString&) {}

    // Editor notifications.
    virtual void OnCharAdded(wxStyledTextEvent&) {}
    virtual void OnDwellStart(wxStyledTextEvent&) {}
    // Closes an open calltip.
    virtual void OnDwellEnd(wxStyledTextEvent& event);
    // Asks whether the read-only text may be changed; yes makes the editor writable.
    virtual void OnModifyAttemptRO(wxStyledTextEvent& event);

    // Derived views set the lexer's keyword lists here.
    virtual void UpdateSyntaxHighlighter() {}

    // The text between two positions (each moved to the start of its character, the end clipped
    // to the text); false, with the text untouched, when start >= end.
    bool GetText(int start, int end, CString& text);
    // Without a selection the text from 10 positions before to 10 after the caret, clipped to the
    // text; with one, the selected text.
    CString GetTextOnCursor();
    // Nothing selected and the text just before the caret equals the given one (ASCII case folded).
    bool InputEquals(const CString& text);
    // Nothing selected, the caret not at the start, and the character before it one of the given.
    bool InputEqualsOnOf(const CString& chars);
    void DefineMarker(int marker, int symbol, COLORREF fore, COLORREF back);
    void SetAStyle(int style, COLORREF fore, COLORREF back, int size = 0, const char* face = nullptr);
    void SetUseROFileAttributeDuringLoading(bool use) { m_bUseROFileAttribute = use; }
    bool GetUseROFileAttributeDuringLoading() const { return m_bUseROFileAttribute; }

    // Page margins in 1/100 mm when metric, else in 1/1000 inch.
    const SciPrint::Margins& GetPageMargins() const { return m_rectMargin; }
    void SetPageMargins(const SciPrint::Margins& margins) { m_rectMargin = margins; }
    bool IsMetric() const { return m_bMetric; }
    static bool UserWantsMetric();

protected:
    // Printing as the print command does it: the print dialog (offering the selection when there is
    // one), then the printout; the chosen printer becomes the application's. Derived views bind it.
    void OnFilePrint(wxCommandEvent& event);
    void OnFilePrintPreview(wxCommandEvent& event);
    void OnFilePageSetup(wxCommandEvent& event);

    bool m_bPrintHeader = true;
    bool m_bPrintFooter = true;
    bool m_bPersistMargins = true;

private:
    void BindCommands();
    // The start of the character at pos, looked up in the editor's bytes around it.
    int CharStart(int pos);

    wxStyledTextCtrl* m_pEditor = nullptr; // the canvas; the view destroys it
    SciPrint::Margins m_rectMargin;
    bool m_bMetric;
    bool m_bUseROFileAttribute = true;
};

// The application's printer and page setup: the document manager's, else one of the process.
wxPageSetupDialogData& GetApplicationPageSetup();

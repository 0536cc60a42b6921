#pragma once
// The output pane "Ausgabe" of a SQL window: every report of the window becomes one line of its
// text, light grey on black in a fixed-pitch font; the user may edit it. As an observer of the
// window's reader it takes the script statement CONSOLE CLEAR, which empties it. UI thread only.
//
// The text is a plain Scintilla editor rather than a multi-line text control: GTK's text view lays
// out every line again whenever its window changes state (a modal dialog disables the main window),
// so a long output made each CONNECT and each appended line slower; Scintilla lays out only the
// lines it shows.

#include "velkit/core/vrecordsetobserver.h"
#include "velkit/ui/vdockablepane.h"

class COptionsManager;
class CVReport;
class wxStyledTextCtrl;

class COutputBar : public CVDockablePane, public CVRecordsetObserver
{
public:
    // options: the application's, read at each report (AutoShowLocal); kept by reference.
    COutputBar(wxWindow* parent, wxWindowID id, const COptionsManager& options);

    // Appends the report's text (CVReport::GetText) on a line of its own and keeps the end in
    // view; an error report shows and activates the pane when AutoShowLocal is on. Answers 1.
    virtual int AppendText(const CVReport& report);
    // The pane's text with every report appended so far; note that its Clear deletes the selection
    // only, ClearAll empties it.
    wxStyledTextCtrl* GetTextCtrl();

    // Whether the tokens form the statement CONSOLE CLEAR: exactly these two words, in any case.
    static bool IsConsoleClear(const CStringArray& tokens);

    // CONSOLE CLEAR empties the pane and answers 1; any other line, a null one included, is not
    // the pane's (2).
    RSRCmdResult OnRSRCmd(CVRecordsetReader* reader, platform::OdbcConnection* database,
                          const wchar_t* line) override;

private:
    // Brings the reports gathered since the last time into the text, with its end in view.
    void Flush();

    const COptionsManager& m_options;
    wxStyledTextCtrl* m_pText = nullptr;
    wxString m_strPending;
    bool m_bFlushQueued = false;
};

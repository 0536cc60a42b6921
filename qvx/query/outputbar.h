#pragma once
// The output pane "Ausgabe" of a SQL window: every report of the window becomes one line of its
// text, light grey on black in a fixed-pitch font; the user may edit it. As an observer of the
// window's reader it takes the script statement CONSOLE CLEAR, which empties it. UI thread only.

#include "velkit/core/vrecordsetobserver.h"
#include "velkit/ui/vdockablepane.h"

class COptionsManager;
class CVReport;
class wxTextCtrl;

class COutputBar : public CVDockablePane, public CVRecordsetObserver
{
public:
    // options: the application's, read at each report (AutoShowLocal); kept by reference.
    COutputBar(wxWindow* parent, wxWindowID id, const COptionsManager& options);

    // Appends the report's text (CVReport::GetText) on a line of its own and keeps the end in
    // view; an error report shows and activates the pane when AutoShowLocal is on. Answers 1.
    virtual int AppendText(const CVReport& report);
    wxTextCtrl* GetTextCtrl() const { return m_pText; }

    // Whether the tokens form the statement CONSOLE CLEAR: exactly these two words, in any case.
    static bool IsConsoleClear(const CStringArray& tokens);

    // CONSOLE CLEAR empties the pane and answers 1; any other line, a null one included, is not
    // the pane's (2).
    RSRCmdResult OnRSRCmd(CVRecordsetReader* reader, platform::OdbcConnection* database,
                          const wchar_t* line) override;

private:
    const COptionsManager& m_options;
    wxTextCtrl* m_pText = nullptr;
};

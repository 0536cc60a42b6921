#pragma once
// The editor view of a query window: the script's text in the SQL editor. It runs and checks the
// text in its frame (runs always start from a one-shot timer, so the command that asked returns to
// the event loop first), inserts names, literals and macros, completes what was typed from
// sixteen triggers, keeps the lexer's keyword lists in step with the document's data source, and
// keeps the frame's data-source combo in step with the list of data sources. Its combo entries
// carry copies of their data sources. UI thread only.

#include "query/searchspace.h"
#include "shell/dsnmanager.h"

#include "velkit/ui/vsciview.h"

#include <wx/menu.h>
#include <wx/timer.h>

#include <memory>

class CSQLChildFrame;
class CSQLDoc;
class CVDatabase;
class CVToolbarComboBox;

class CSQLView : public CVSciView, public CSearchSpace, public CDSNObserver
{
    wxDECLARE_DYNAMIC_CLASS(CSQLView);

public:
    // The one-shot timer that starts a run, and its delay.
    static constexpr int TIMER_RUNSCRIPT = 1808;
    static constexpr int RUN_DELAY_MS = 100;
    static constexpr int LINE_NUMBER_WIDTH = 48;
    static constexpr int MARKER_BOOKMARK = 0;

    CSQLView();
    ~CSQLView() override;

    bool OnCreate(wxDocument* doc, long flags) override;
    void OnInitialUpdate() override;
    void OnActivateView(bool activate, wxView* activeView, wxView* deactiveView) override;
    // Update hints for the document's views leave the editor as it is.
    void OnUpdate(wxView*, wxObject*) override {}
    void OnCharAdded(wxStyledTextEvent& event) override;
    // A calltip with the value of the first macro named around the dwell position.
    void OnDwellStart(wxStyledTextEvent& event) override;
    CString GetHelpTitle() const override;

    // Lists 4 (script words), 5 (script and ODBC words), 0 (column names) and 1 (table names); the
    // last three only while the document's data source has an open database, else emptied.
    void UpdateSyntaxHighlighter() override;
    // The handed-over text becomes the editor's; run starts the run timer.
    virtual void SetText(const CString& text, bool run);
    // The selection, or the whole text, to the frame's runner: a run, or with checkOnly a check.
    // An open completion list closes first.
    void ExecuteText(bool checkOnly = false);
    // explicitCall: Ctrl+Space, which falls back to the table list.
    void ShowAutoCompletion(bool explicitCall);
    // The combo's entries from the ODBC data sources, the active one selected.
    void RefillDataSources();
    // The editor's context menu "Bearbeiten".
    static std::unique_ptr<wxMenu> CreateContextMenu();
    bool FindNext() override;
    // Replacing with the search parameters (whole word, match case; always downwards), refused in
    // a read-only editor. ReplaceSelection replaces the selection when it is exactly a hit and
    // leaves the caret after the new text (1), else changes nothing (0). ReplaceAll replaces every
    // hit of the whole text as one undo step and answers how many.
    bool CanReplace() const;
    int ReplaceSelection(const CString& replacement);
    int ReplaceAll(const CString& replacement);

    CSQLDoc* GetSQLDocument() const;
    CSQLChildFrame* GetSQLFrame() const;
    // The open database of the document's data source, or null.
    CVDatabase* GetDatabase() const;
    wxTimer& GetRunTimer() { return m_RunTimer; }

    void OnSelectDSN(CVDSN* pDSN) override;
    void OnDSNConnected(CVDSN*) override { UpdateSyntaxHighlighter(); }
    void OnDSNDisconnected(CVDSN*) override { UpdateSyntaxHighlighter(); }
    void OnPluginsChanged() override { UpdateSyntaxHighlighter(); }
    void OnDSNAdded(CVDSN* pDSN) override;
    void OnDSNRemoved(CVDSN* pDSN) override;
    void OnTableRemoved(CVDSN* pDSN, CVODBCObject* pObject) override;

    // Lower-cases ASCII letters only, as the lexer compares its words.
    static CString LowerAscii(const CString& text);

private:
    void BindViewCommands();
    // The search text between start and end (backwards when end is before start); the hit becomes
    // the editor's target.
    bool SearchRange(int start, int end);
    // The main window's record keys reach the result grid before the editor would see them; in
    // the editor they keep their own meaning (caret to the start or end, a line up or down).
    void OnEditorCharHook(wxKeyEvent& event);
    void BindInsertCommands();
    CVToolbarComboBox* GetCombo() const;
    void SelectInCombo(const CVDSN& dsn);
    // Replaces the selection with the piece, or inserts it at the caret.
    void InsertPiece(const CString& piece);
    // The column picker's choice, quoted by the database, with the alias, joined by commas.
    void InsertColumns();
    // How a completion list is ordered: as given, or sorted by the editor, which sorts by the rule
    // its case-insensitive search for the typed letters expects.
    enum class ListOrder
    {
        AsGiven,
        Sorted,
    };
    // What a completion list offers: names (of tables, columns, data sources, or fixed words), which
    // must reach the runner's statement as they are, or macro keys, which are there to be expanded.
    enum class ListEntries
    {
        Names,
        MacroKeys,
    };
    // The list shows the entries as they are spelt.
    void ShowList(const CStringArray& entries, ListOrder order, int entered = 0,
                  ListEntries offered = ListEntries::Names);
    // A name chosen from the list goes in with the runner's escape (KT::MAKROS::EscapeMakroKeys)
    // where it holds a macro key, so that "a$(.Year)b" names that table and not "a2026b".
    void OnListChoice(wxStyledTextEvent& event);
    // The completion for the text before the caret; false when no trigger matched.
    bool CompleteTrigger();
    bool CompleteColumns(CVDatabase& database);
    void OnDSNChosen(wxCommandEvent& event);
    void OnComment(wxCommandEvent& event);
    void OnBookmark(int command);
    void OnInsertKeyword(bool odbc);
    void OnContextMenu(wxContextMenuEvent& event);

    wxTimer m_RunTimer;
    // A keyword update after the running catalog refresh is queued.
    bool m_bKeywordUpdateQueued = false;
    // What the completion list shown last offers.
    ListEntries m_ListEntries = ListEntries::Names;
};

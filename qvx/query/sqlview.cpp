/*
 * Connects a query window's editor with the document, the frame and the list of data sources. Text
 * handed over reaches the editor through SetText, and ExecuteText passes it on to the frame,
 * called directly or by the run timer. The document's data source is the shared state: a choice in
 * the combo is written to the document, whose notice comes back to select the entry and recolour
 * the text with that database's names. Activating the window makes the selected entry the
 * application's active data source.
 */
#include "sqlview.h"

#include "gridbar.h"
#include "sqlchildframe.h"
#include "sqldoc.h"

#include "datasources/odbctable.h"
#include "datasources/vdatabase.h"
#include "shell/appservices.h"
#include "shell/optionsmanager.h"
#include "shell/qorvexapp.h"

#include "velconn/velmodbc.h"
#include "velkit/core/vmakros.h"
#include "velkit/core/vreport.h"
#include "velkit/ui/vmainframe.h"
#include "velkit/ui/vtoolbarcombobox.h"

#include <wx/clntdata.h>

#include <algorithm>
#include <string>

wxIMPLEMENT_DYNAMIC_CLASS(CSQLView, CVSciView);

namespace
{
// A combo entry's data source, a copy of its own.
struct DSNEntry : wxClientData
{
    // RefillDataSources makes the entries from a local list that is gone when it returns, so a
    // pointer into it would not do.
    explicit DSNEntry(const CVDSN& source) : dsn(source) {}
    CVDSN dsn;
};

// Whether the key is one the main window's table gives a record command.
bool IsRecordKey(const CVAcceleratorTable& keys, const wxKeyEvent& event)
{
    const int flags = (event.ControlDown() ? wxACCEL_CTRL : 0) | (event.ShiftDown() ? wxACCEL_SHIFT : 0) |
                      (event.AltDown() ? wxACCEL_ALT : 0);
    // The modifiers must match exactly: an entry for Ctrl+Home does not take Ctrl+Shift+Home.
    return std::any_of(keys.GetEntries().begin(), keys.GetEntries().end(),
                       [&](const CVAcceleratorTable::Entry& entry)
                       {
                           return entry.keyCode == event.GetKeyCode() && entry.flags == flags &&
                                  CGridBar::IsRecordCommand(entry.command);
                       });
}

// The editor takes a keyword list as one string of words parted by blanks: "Name" and "ID" become
// "name id".
CString JoinLower(const CStringArray& words)
{
    CString joined;
    for (const CString& word : words)
    {
        if (!joined.empty())
            joined += L' ';
        joined += CSQLView::LowerAscii(word);
    }
    return joined;
}
} // namespace

CSQLView::CSQLView()
{
    // The tick runs what the editor holds at that moment, not the text present when the timer was
    // started.
    m_RunTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ExecuteText(); });
}

CSQLView::~CSQLView()
{
    // The handler holds this, so no tick may come once the view is going.
    m_RunTimer.Stop();
}

CString CSQLView::LowerAscii(const CString& text)
{
    CString lower(text);
    for (auto it = lower.begin(); it != lower.end(); ++it)
    {
        const wchar_t c = *it;
        // Letters outside A to Z stay as they are: "ÄNR" becomes "Änr".
        if (c >= L'A' && c <= L'Z')
            *it = wchar_t(c - L'A' + L'a');
    }
    return lower;
}

bool CSQLView::OnCreate(wxDocument* doc, long flags)
{
    if (!CVSciView::OnCreate(doc, flags))
        return false;
    if (CSQLChildFrame* frame = GetSQLFrame())
        frame->AttachEditor(GetCtrl());
    GetCtrl()->Bind(wxEVT_CONTEXT_MENU, &CSQLView::OnContextMenu, this);
    GetCtrl()->Bind(wxEVT_CHAR_HOOK, &CSQLView::OnEditorCharHook, this);
    GetCtrl()->Bind(wxEVT_STC_AUTOCOMP_SELECTION, &CSQLView::OnListChoice, this);
    BindViewCommands();
    BindInsertCommands();
    return true;
}

CSQLDoc* CSQLView::GetSQLDocument() const
{
    return wxDynamicCast(GetDocument(), CSQLDoc);
}

CSQLChildFrame* CSQLView::GetSQLFrame() const
{
    return wxDynamicCast(GetFrame(), CSQLChildFrame);
}

CVToolbarComboBox* CSQLView::GetCombo() const
{
    CSQLChildFrame* frame = GetSQLFrame();
    return frame ? frame->GetDSNComboButton() : nullptr;
}

CVDatabase* CSQLView::GetDatabase() const
{
    const CSQLDoc* document = GetSQLDocument();
    CVConnections* connections = AppServices::GetConnections();
    if (!document || !connections)
        return nullptr;
    CVDatabase* database = connections->FindDatabase(document->GetDSN());
    // A closed database counts as none, so callers need only test for null.
    return database && database->IsOpen() ? database : nullptr;
}

void CSQLView::OnInitialUpdate()
{
    wxStyledTextCtrl* editor = GetCtrl();
    const COptionsManager& options = AppServices::GetOptions();
    const LogFont& font = options.Editor.Font;
    const int pixelsPerInch = editor->GetDPI().y;
    // A negative height is in pixels and is converted to points with the fraction cut off: -13 at
    // 96 pixels per inch gives 72 * 13 / 96 = 9. A positive height brings the result to zero or
    // below and is then taken as points unchanged; a height of 0 gives 12.
    int points = pixelsPerInch == 0 ? 12 : 72 * -font.lfHeight / pixelsPerInch;
    if (points <= 0)
        points = font.lfHeight > 0 ? font.lfHeight : 12;
    // A copy of its own: utf8_str() hands out the string's conversion cache, which dies with it.
    const std::string face = wxString(font.lfFaceName).utf8_string();
    SetAStyle(wxSTC_STYLE_DEFAULT, RGB(0, 0, 0), RGB(0xFF, 0xFF, 0xFF), points, face.c_str());
    CVSciView::OnInitialUpdate();
    DefineMarker(MARKER_BOOKMARK, wxSTC_MARK_BOOKMARK, RGB(0, 0, 0x80), RGB(0x80, 0xC0, 0xFF));
    // Builds the keyword lists for the data source it gives the document: once, as each build walks
    // the cached columns of every table.
    RefillDataSources();
    editor->SetMarginWidth(0, options.Editor.LineNumbers ? LINE_NUMBER_WIDTH : 0);
    editor->UsePopUp(wxSTC_POPUP_NEVER);
}

void CSQLView::OnActivateView(bool activate, wxView* activeView, wxView* deactiveView)
{
    CVSciView::OnActivateView(activate, activeView, deactiveView);
    CSQLDoc* document = GetSQLDocument();
    if (!activate)
    {
        KT::MAKROS::SetMakroText(L".DocumentName", L"");
        // The list is a window of its own, above every other: it would stay over the window the
        // person went on to.
        GetCtrl()->AutoCompCancel();
        return;
    }
    KT::MAKROS::SetMakroText(L".DocumentName", document ? document->GetUserReadableName() : wxString());
    CQorvexApp* app = CQorvexApp::Get();
    if (!app)
        return;
    if (CVToolbarComboBox* combo = GetCombo(); combo && combo->GetSelection() != wxNOT_FOUND)
    {
        if (auto* entry = static_cast<DSNEntry*>(combo->GetClientObject(combo->GetSelection())))
            app->SetActiveDSN(entry->dsn);
    }
    // "-autostart": the first window activated runs its text once.
    if (app->m_bAutoStart)
    {
        // Cleared before the run starts, so that neither a second window nor a return to this one
        // starts it again.
        app->m_bAutoStart = false;
        m_RunTimer.StartOnce(RUN_DELAY_MS);
    }
}

void CSQLView::OnCharAdded(wxStyledTextEvent&)
{
    ShowAutoCompletion(false);
}

void CSQLView::OnDwellStart(wxStyledTextEvent& event)
{
    wxStyledTextCtrl* editor = GetCtrl();
    const int position = event.GetPosition();
    if (position < 0)
        return;
    CString text;
    // Reads up to 20 positions on either side, cut at the ends of the text: at position 5 of 100
    // the range is 0 to 25.
    if (!GetText(std::max(0, position - 20), std::min(editor->GetLength(), position + 20), text) ||
        text.empty())
        return;
    CStringArray names;
    KT::MAKROS::GetMakroList(names);
    for (const CString& name : names)
    {
        // The first match in the order of the macro list wins, even if another name stands nearer
        // to the mouse.
        if (text.Find(name) != wxNOT_FOUND)
        {
            editor->CallTipShow(position, name + L" = " + KT::MAKROS::Makro(name));
            return;
        }
    }
}

CString CSQLView::GetHelpTitle() const
{
    return const_cast<CSQLView*>(this)->GetTextOnCursor();
}

void CSQLView::SetText(const CString& text, bool run)
{
    if (!GetSQLDocument() || text.empty())
        return;
    GetCtrl()->SetText(text);
    // A second call within the delay restarts the timer, so the two texts lead to one run, of the
    // later text.
    if (run)
        m_RunTimer.StartOnce(RUN_DELAY_MS);
}

void CSQLView::ExecuteText(bool checkOnly)
{
    CSQLChildFrame* frame = GetSQLFrame();
    if (!frame || !GetSQLDocument())
        return;
    wxStyledTextCtrl* editor = GetCtrl();
    // The list offered for the text typed before would float over what the run shows.
    editor->AutoCompCancel();
    const CString text = editor->GetSelectionEmpty() ? editor->GetText() : editor->GetSelectedText();
    frame->Execute(text.wc_str(), checkOnly);
}

void CSQLView::UpdateSyntaxHighlighter()
{
    const COptionsManager& options = AppServices::GetOptions();
    CSQLChildFrame* frame = GetSQLFrame();
    if (!options.Editor.SyntaxHighlighting || !GetSQLDocument() || !frame)
        return;
    CVSciView::UpdateSyntaxHighlighter();
    wxStyledTextCtrl* editor = GetCtrl();
    CVStringArray scriptWords;
    frame->GetKeywords(scriptWords);
    const CString script = JoinLower(scriptWords);
    // The script words need no connection, so this list is filled even without an open database.
    editor->SetKeyWords(4, script);
    if (CVDatabase* database = GetDatabase())
    {
        const CString odbc = JoinLower(options.Editor.ODBCKeywords);
        editor->SetKeyWords(5, odbc.empty() ? script : script + L' ' + odbc);
        CStringArray columns;
        database->GetColumnNames(columns, QualifiedName());
        editor->SetKeyWords(0, JoinLower(columns));
        CStringArray tables;
        database->GetTableNames(tables);
        editor->SetKeyWords(1, JoinLower(tables));
    }
    else
    {
        // Emptied, or the names of the data source used before would stay coloured.
        for (int list : {5, 0, 1})
            editor->SetKeyWords(list, wxString());
    }
    // New lists do not recolour text already styled; 0 to -1 restyles it from start to end.
    editor->Colourise(0, -1);
    editor->Refresh();
}

// ---- the data-source combo ----

void CSQLView::RefillDataSources()
{
    CSQLDoc* document = GetSQLDocument();
    CVToolbarComboBox* combo = GetCombo();
    if (!document || !combo)
        return;
    combo->Clear();
    std::vector<CVDSN> sources;
    VELM::ODBC::GetDataSources(sources);
    for (const CVDSN& source : sources)
        combo->Append(source.GetAsString(), new DSNEntry(source));
    const CQorvexApp* app = CQorvexApp::Get();
    CVDSN dsn = app ? app->GetActiveDSN() : CVDSN();
    if (!dsn.IsValid() && !sources.empty())
        dsn = sources.front();
    // A data source the document already has is kept. Otherwise it is set without notice, as the
    // calls below do for this view what OnSelectDSN would, and the keyword lists are built once.
    if (!document->GetDSN().IsValid())
        document->SetDSN(dsn, false);
    SelectInCombo(document->GetDSN());
    UpdateSyntaxHighlighter();
    GetSQLFrame()->SetDSNText(document->GetDSN());
}

void CSQLView::SelectInCombo(const CVDSN& dsn)
{
    if (CVToolbarComboBox* combo = GetCombo())
    {
        // Entries are found by their text; without a match the selection stays as it was.
        const int index = combo->FindString(dsn.GetAsString(), true);
        if (index != wxNOT_FOUND)
            combo->SetSelection(index);
    }
}

void CSQLView::OnDSNChosen(wxCommandEvent& event)
{
    CVToolbarComboBox* combo = GetCombo();
    CSQLDoc* document = GetSQLDocument();
    const int index = event.GetSelection();
    if (!combo || !document || index == wxNOT_FOUND)
        return;
    auto* entry = static_cast<DSNEntry*>(combo->GetClientObject(unsigned(index)));
    if (!entry)
        return;
    // A copy taken before the views are told, so that nothing below depends on the combo's entry.
    const CVDSN dsn = entry->dsn;
    document->SetDSN(dsn, true);
    UpdateSyntaxHighlighter();
    GetSQLFrame()->SetDSNText(dsn);
}

void CSQLView::OnSelectDSN(CVDSN* pDSN)
{
    if (pDSN)
        SelectInCombo(*pDSN);
    // Runs for a null pointer too: the lists follow the document's data source, not pDSN.
    UpdateSyntaxHighlighter();
}

void CSQLView::OnDSNAdded(CVDSN* pDSN)
{
    CVToolbarComboBox* combo = GetCombo();
    if (!pDSN || !GetSQLDocument() || !combo)
        return;
    // A text already in the combo is not added twice.
    if (combo->FindString(pDSN->GetAsString(), true) == wxNOT_FOUND)
        combo->Append(pDSN->GetAsString(), new DSNEntry(*pDSN));
}

void CSQLView::OnDSNRemoved(CVDSN* pDSN)
{
    if (CVToolbarComboBox* combo = GetCombo(); combo && pDSN)
    {
        const int index = combo->FindString(pDSN->GetAsString(), true);
        if (index != wxNOT_FOUND)
            combo->Delete(unsigned(index));
    }
    // Rebuilds the list from the ODBC data sources; a valid data source of the document is kept,
    // even the removed one.
    RefillDataSources();
}

void CSQLView::OnTableRemoved(CVDSN* pDSN, CVODBCObject* pObject)
{
    CSQLChildFrame* frame = GetSQLFrame();
    if (!frame || !pDSN || !pObject)
        return;
    // Once for the whole refresh, after it, when the removed tables have left the cache: each
    // update walks the columns of every table.
    if (!m_bKeywordUpdateQueued)
    {
        m_bKeywordUpdateQueued = true;
        // The call waits for the event loop and captures neither pointer, as both may be gone by
        // then. Thirty tables removed before the loop runs again give thirty messages and one
        // update.
        CallAfter(
            [this]
            {
                m_bKeywordUpdateQueued = false;
                UpdateSyntaxHighlighter();
            });
    }
    const auto* table = dynamic_cast<const CODBCTable*>(pObject);
    frame->Info(FormatString(L"Tabelle '%s' (%s) aus Datenquelle %s gelöscht.", pObject->GetName(),
                             table ? table->m_strTableType : CString(), pDSN->GetDSN())
                    .wc_str(),
                1);
}

void CSQLView::OnEditorCharHook(wxKeyEvent& event)
{
    wxStyledTextCtrl* editor = GetCtrl();
    const auto* frame = wxDynamicCast(wxGetTopLevelParent(editor), CVMainFrame);
    // Skip leaves other keys, and an editor outside a main window, to the usual handling.
    if (!frame || !IsRecordKey(frame->GetAccelerators(), event))
    {
        event.Skip();
        return;
    }
    // Taken here, the key passes the accelerators by; the editor handles it as its own key.
    wxKeyEvent key(event);
    // As a key-down event the copy reaches the editor's own key handling; sent as a char hook it
    // would come back to this handler.
    key.SetEventType(wxEVT_KEY_DOWN);
    editor->GetEventHandler()->ProcessEvent(key);
}

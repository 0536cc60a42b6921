// The editor view's commands: runs and checks, inserts, completion, comments, bookmarks, display
// toggles, the document's path, find, replace and print.

#include "sqlchildframe.h"
#include "sqldoc.h"
#include "sqlview.h"

#include "datetimedlg.h"
#include "odbcliteral.h"
#include "replacedlg.h"
#include "stored/selectcolumnsdlg.h"
#include "stored/selectsqlsnippetdlg.h"

#include "datasources/vdatabase.h"
#include "shell/appservices.h"
#include "shell/maincommands.h"
#include "shell/optionsmanager.h"
#include "shell/textfunctions.h"

#include "velkit/core/vcommands.h"
#include "velkit/core/vmakros.h"
#include "velkit/ui/vstringarraydlg.h"

#include "platform/clock.h"
#include "platform/launcher.h"
#include "platform/messagebox.h"
#include "platform/messages.h"
#include "platform/windowids.h"

#include <wx/filename.h>
#include <wx/menu.h>

#include <algorithm>
#include <functional>
#include <memory>

using namespace MainCommand;

namespace
{
// Print without the print dialog.
constexpr unsigned ID_FILE_PRINT_DIRECT = 0xE108;

// Script words after which the completion offers fixed words.
struct WordTrigger
{
    // Handed to InputEquals as it stands, blank at the end included, so the word must be finished
    // before its list opens.
    const wchar_t* typed;
    // One entry per line: CompleteTrigger splits this text at the line feed and shows the entries
    // in the order written here.
    const wchar_t* words;
};
// CompleteTrigger goes through this table before DSN_TRIGGERS and takes the first match. Both
// entries offer the same words, so their order here makes no difference.
const WordTrigger FIXED_TRIGGERS_BEFORE_DSN[] = {
    {L"CONNECT ", L"SYSTEM_DSN\nUSER_DSN\nFILE_DSN"},
    {L"DISCONNECT ", L"SYSTEM_DSN\nUSER_DSN\nFILE_DSN"},
};
const WordTrigger FIXED_TRIGGERS_AFTER_DSN[] = {
    {L"OPEN ", L"FILE"},
    {L"WRITE ", L"FILE"},
    {L"GRIDVIEW ", L"ON\nOFF\nMAXROWS"},
    {L"BATCHMODE ", L"TIMER\nON\nOFF"},
    {L"DEFINE ", L"MAKRO"},
    {L"UNDEFINE ", L"MAKRO"},
    {L"EXECUTE ", L"PROGRAM"},
    {L"EXIT ", L"SHUTDOWN"},
    {L"EXTENDED ", L"INFORMATION"},
    {L"INFORMATION ", L"ON\nOFF\nON_CHECK\nON_EXECUTION"},
};
// The number is compared with GetType() of each data source, so a row offers the names of its own
// kind only.
const std::pair<const wchar_t*, int> DSN_TRIGGERS[] = {
    {L"SYSTEM_DSN ", CVDSN::DSN_SYSTEM},
    {L"USER_DSN ", CVDSN::DSN_USER},
    {L"FILE_DSN ", CVDSN::DSN_FILE},
};

// How much of the name that ends at the caret is typed, in the editor's positions: the list then
// starts at that prefix, and a choice replaces it. A name runs back over word characters and "$",
// which names may hold ("a$" finds "a$(.Year)b"; "$(" itself asks for the macro list).
int TypedPrefixLength(wxStyledTextCtrl& editor)
{
    // With text selected no prefix counts as typed, and the list starts unfiltered.
    if (!editor.GetSelectionEmpty())
        return 0;
    const int caret = editor.GetCurrentPos();
    int start = caret;
    while (start > 0)
    {
        // WordStartPosition returns its argument when no word character stands before it; only
        // then is "$" looked for. With "a$b" and the caret at 3, start goes to 2 over "b", to 1
        // over "$" and to 0 over "a", so the result is 3.
        const int before = editor.WordStartPosition(start, true);
        if (before < start)
            start = before;
        else if (editor.GetCharAt(start - 1) == '$')
            --start;
        else
            break;
    }
    // Positions count bytes of the editor's UTF-8 text, not characters: an umlaut in the name adds
    // two. AutoCompShow wants its length in the same unit, so the value is passed on unconverted.
    return caret - start;
}

void EnableWhen(wxUpdateUIEvent& event, bool enabled)
{
    event.Enable(enabled);
}
} // namespace

// Ties each command id to a handler and to a rule that is asked again on each update event, so
// menu states follow the editor, document and options without being stored. The editor pointer is
// fetched once and captured, so the control must exist before this call and must live as long as
// the bindings.
void CSQLView::BindViewCommands()
{
    const auto on = [this](unsigned command, std::function<void()> handler)
    {
        // The handler is copied into the bound lambda because it runs long after this call has
        // returned. Handlers must therefore capture locals by value.
        Bind(
            wxEVT_MENU, [handler](wxCommandEvent&) { handler(); }, platform::WindowId(int(command)));
    };
    const auto update = [this](unsigned command, std::function<void(wxUpdateUIEvent&)> rule)
    { Bind(wxEVT_UPDATE_UI, rule, platform::WindowId(int(command))); };
    wxStyledTextCtrl* editor = GetCtrl();

    // Only the timer is started here; the handler returns at once and the run follows when the
    // delay has passed.
    on(ID_RUN, [this] { m_RunTimer.StartOnce(RUN_DELAY_MS); });
    on(ID_CHECK,
       [this, editor]
       {
           // The update rule of ID_CHECK looks at the document alone, so the command can arrive
           // while there is no frame.
           if (!GetSQLFrame() || !GetSQLDocument())
               return;
           ExecuteText(true);
           // The focus goes back to the text, so that typing can go on after a check.
           editor->SetFocus();
       });
    on(ID_END_BATCH,
       [this]
       {
           if (CSQLChildFrame* frame = GetSQLFrame())
               frame->EndBatchMode();
       });
    // The frame decides the state of both commands. Without a frame the event is left as it came.
    for (unsigned command : {ID_RUN, ID_END_BATCH})
        update(command,
               [this](wxUpdateUIEvent& event)
               {
                   if (CSQLChildFrame* frame = GetSQLFrame())
                       frame->OnUpdateCommands(event);
               });
    update(ID_CHECK, [this](wxUpdateUIEvent& event) { EnableWhen(event, GetSQLDocument() != nullptr); });

    on(ID_COMPLETION, [this] { ShowAutoCompletion(true); });
    // The list belongs to the editor's caret, so the command is off while another control, such as
    // the data source box, has the focus.
    update(ID_COMPLETION,
           [editor](wxUpdateUIEvent& event) { EnableWhen(event, wxWindow::FindFocus() == editor); });

    Bind(wxEVT_MENU, &CSQLView::OnComment, this, platform::WindowId(int(ID_COMMENT)));
    update(ID_COMMENT, [](wxUpdateUIEvent& event) { event.Enable(true); });
    // Removing comments has no rule yet.
    update(ID_UNCOMMENT, [](wxUpdateUIEvent& event) { event.Enable(false); });

    // The id is captured by value, as the loop variable is gone when the command arrives;
    // OnBookmark tells the four apart by it.
    for (unsigned command : {ID_BOOKMARK_SET, ID_BOOKMARK_DELETE, ID_BOOKMARK_PREVIOUS, ID_BOOKMARK_NEXT})
        on(command, [this, command] { OnBookmark(int(command)); });
    // MarkerGet returns one bit per marker number, so other markers on the line don't count.
    // Setting and deleting use this test in opposite ways: exactly one of them is enabled for the
    // caret's line.
    const auto caretMarked = [editor]
    { return (editor->MarkerGet(editor->GetCurrentLine()) & (1 << MARKER_BOOKMARK)) != 0; };
    update(ID_BOOKMARK_SET, [caretMarked](wxUpdateUIEvent& event) { EnableWhen(event, !caretMarked()); });
    update(ID_BOOKMARK_DELETE, [caretMarked](wxUpdateUIEvent& event) { EnableWhen(event, caretMarked()); });
    // These two stay enabled without looking for a bookmark; OnBookmark beeps when there is none
    // in that direction.
    for (unsigned command : {ID_BOOKMARK_PREVIOUS, ID_BOOKMARK_NEXT})
        update(command, [](wxUpdateUIEvent& event) { event.Enable(true); });

    // The editor itself holds this state. The handler flips what it reads there and the rule reads
    // the same place, so the check mark can't drift from the display.
    on(ID_VIEW_LINE_ENDS, [editor] { editor->SetViewEOL(!editor->GetViewEOL()); });
    update(ID_VIEW_LINE_ENDS, [editor](wxUpdateUIEvent& event) { event.Check(editor->GetViewEOL()); });
    on(ID_VIEW_WHITESPACE,
       [editor]
       {
           // The editor knows more than two modes: whichever visible one is set, the command turns
           // it off, and from invisible it goes to VISIBLEALWAYS.
           editor->SetViewWhiteSpace(editor->GetViewWhiteSpace() == wxSTC_WS_INVISIBLE
                                         ? wxSTC_WS_VISIBLEALWAYS
                                         : wxSTC_WS_INVISIBLE);
       });
    update(ID_VIEW_WHITESPACE, [editor](wxUpdateUIEvent& event)
           { event.Check(editor->GetViewWhiteSpace() != wxSTC_WS_INVISIBLE); });
    on(ID_LINE_NUMBERS,
       [editor]
       {
           // Unlike the two toggles above, this one is a program option. It is stored as 0 or 1
           // and saved at once, while only this editor's margin is adjusted here: width 0 hides
           // margin 0.
           COptionsManager& options = AppServices::GetOptions();
           options.Editor.LineNumbers = options.Editor.LineNumbers ? 0 : 1;
           editor->SetMarginWidth(0, options.Editor.LineNumbers ? LINE_NUMBER_WIDTH : 0);
           options.Editor.Save();
       });
    update(ID_LINE_NUMBERS,
           [](wxUpdateUIEvent& event) { event.Check(AppServices::GetOptions().Editor.LineNumbers != 0); });

    // Asked anew at each use, since the path can change while the view is open. No document and a
    // document without a path both give an empty text, which switches the two commands below off.
    const auto path = [this] { return GetSQLDocument() ? GetSQLDocument()->GetFilename() : wxString(); };
    on(ID_TAB_COPY_PATH, [path] { ::CopyToClipboard(path()); });
    // GetPath drops the file name: for "/work/a.sql" the folder "/work" is opened.
    on(ID_TAB_OPEN_FOLDER, [path] { platform::GetLauncher().OpenDocument(wxFileName(path()).GetPath()); });
    for (unsigned command : {ID_TAB_COPY_PATH, ID_TAB_OPEN_FOLDER})
        update(command, [path](wxUpdateUIEvent& event) { EnableWhen(event, !path().empty()); });

    Bind(wxEVT_COMBOBOX, &CSQLView::OnDSNChosen, this, platform::WindowId(CSQLChildFrame::ID_DSN_COMBO));
    update(CSQLChildFrame::ID_DSN_COMBO, [](wxUpdateUIEvent& event) { event.Enable(true); });

    // A one-line selection becomes the search text of the dialog that opens.
    const auto takeSelection = [this, editor]
    {
        // The selection is taken only if it isn't empty and holds no line break; otherwise the
        // last search text stays as it was.
        const CString selected = editor->GetSelectedText();
        if (!selected.empty() && selected.find_first_of(L"\r\n") == CString::npos)
            GetSearchParams().m_strText = selected;
    };
    on(ID_EDIT_FIND,
       [this, editor, takeSelection]
       {
           // Must come first, so that the search text is in place when the dialog opens.
           takeSelection();
           Register(editor);
       });
    update(ID_EDIT_FIND, [editor](wxUpdateUIEvent& event) { EnableWhen(event, editor->GetLength() > 0); });
    on(ID_EDIT_REPLACE,
       [this, takeSelection]
       {
           takeSelection();
           // A main window that doesn't implement the host interface, or none at all, gives null
           // here, and no dialog opens.
           if (auto* host = dynamic_cast<CReplaceDialogHost*>(platform::GetMainWindow().get()))
               host->ShowReplaceDialog(this);
       });
    // A read-only editor fails CanReplace, so replacing is off there while finding still works.
    update(ID_EDIT_REPLACE, [this, editor](wxUpdateUIEvent& event)
           { EnableWhen(event, editor->GetLength() > 0 && CanReplace()); });
    // Repeats the search with the parameters in force, without taking over the selection as the
    // two commands above do.
    on(ID_EDIT_REPEAT, [this] { Find(); });
    update(ID_EDIT_REPEAT,
           [this](wxUpdateUIEvent& event) { EnableWhen(event, !GetSearchParams().m_strText.empty()); });

    for (unsigned command : {ID_FILE_PRINT, ID_FILE_PRINT_DIRECT})
    {
        // Bound directly instead of through on(), because OnFilePrint receives the event and with
        // it the id that was chosen.
        Bind(wxEVT_MENU, &CSQLView::OnFilePrint, this, platform::WindowId(int(command)));
        update(command, [](wxUpdateUIEvent& event) { event.Enable(true); });
    }
    Bind(wxEVT_MENU, &CSQLView::OnFilePrintPreview, this, platform::WindowId(int(ID_FILE_PRINT_PREVIEW)));
    update(ID_FILE_PRINT_PREVIEW, [](wxUpdateUIEvent& event) { event.Enable(true); });
}

// Ties the insert commands to handlers that bring their text into the editor, mostly through
// InsertPiece. Commands that need names from the connection are enabled only while GetDatabase()
// returns one, yet their handlers test again, as the rule only governs what the menu shows.
void CSQLView::BindInsertCommands()
{
    const auto on = [this](unsigned command, std::function<void()> handler)
    {
        Bind(
            wxEVT_MENU, [handler](wxCommandEvent&) { handler(); }, platform::WindowId(int(command)));
    };
    const auto update = [this](unsigned command, std::function<void(wxUpdateUIEvent&)> rule)
    { Bind(wxEVT_UPDATE_UI, rule, platform::WindowId(int(command))); };

    on(ID_INSERT_TABLE,
       [this]
       {
           // The list opens only if the names could be read; a failed read is passed over without
           // a message.
           CStringArray tables;
           if (CVDatabase* database = GetDatabase(); database && database->GetTableNames(tables))
               ShowList(tables, ListOrder::Sorted);
       });
    on(ID_INSERT_COLUMNS, [this] { InsertColumns(); });
    for (unsigned command : {ID_INSERT_TABLE, ID_INSERT_COLUMNS})
        update(command, [this](wxUpdateUIEvent& event) { EnableWhen(event, GetDatabase() != nullptr); });
    on(ID_INSERT_SNIPPET,
       [this]
       {
           // Snippets can be inserted without a connection too: the dialog then gets an empty DBMS
           // name.
           const CVDatabase* database = GetDatabase();
           CSelectSqlSnippetDlg dialog(database ? database->m_strDBMS.wc_str() : L"", GetCtrl());
           if (dialog.DoModal() == platform::IDOK)
               InsertPiece(dialog.m_strSQL);
       });
    update(ID_INSERT_SNIPPET, [](wxUpdateUIEvent& event) { event.Enable(true); });

    on(ID_MACROS,
       [this]
       {
           // Unlike InsertPiece, this puts the name in front of a selection and keeps the selected
           // text.
           CString name;
           if (KT::MAKROS::SelectMakro(GetCtrl(), name) && !name.empty())
               GetCtrl()->InsertText(GetCtrl()->GetSelectionStart(), name);
       });
    update(ID_MACROS, [](wxUpdateUIEvent& event) { event.Enable(true); });

    on(ID_INSERT_DATE, [this] { InsertPiece(ODBCDateLiteral(platform::GetClock().Now())); });
    on(ID_INSERT_TIME, [this] { InsertPiece(ODBCTimeLiteral(platform::GetClock().Now())); });
    on(ID_INSERT_TIMESTAMP,
       [this]
       {
           // One reading serves for date and time. Two readings around midnight could join the old
           // day with a time of the new one.
           const platform::LocalTime now = platform::GetClock().Now();
           InsertPiece(ODBCTimestampLiteral(now, now));
       });
    on(ID_INSERT_DATETIME,
       [this]
       {
           CDateTimeDlg dialog(GetCtrl());
           if (dialog.DoModal() == platform::IDOK)
               InsertPiece(dialog.GetODBCLiteral());
       });
    for (unsigned command : {ID_INSERT_DATE, ID_INSERT_TIME, ID_INSERT_TIMESTAMP, ID_INSERT_DATETIME})
        update(command, [](wxUpdateUIEvent& event) { event.Enable(true); });

    // True takes the words from the options, false those of the connected driver, which is why
    // only the second command needs a database.
    on(ID_INSERT_ODBC_KEYWORD, [this] { OnInsertKeyword(true); });
    on(ID_INSERT_DRIVER_KEYWORD, [this] { OnInsertKeyword(false); });
    update(ID_INSERT_ODBC_KEYWORD, [](wxUpdateUIEvent& event) { event.Enable(true); });
    update(ID_INSERT_DRIVER_KEYWORD,
           [this](wxUpdateUIEvent& event) { EnableWhen(event, GetDatabase() != nullptr); });
}

// Lets the user pick columns of the table that the TableName macro holds and inserts them as one
// comma-separated list. It works without a connection as well, with the bare table name and
// unquoted columns, but not without a document, whose data source the picker needs.
void CSQLView::InsertColumns()
{
    const CSQLDoc* document = GetSQLDocument();
    if (!document)
        return;
    const CVDatabase* database = GetDatabase();
    // The macro holds a name alone: the cached table of that name stands for it.
    const wxString table = KT::MAKROS::Makro(L"$(.TableName)");
    CSelectColumnsDlg dialog(document->GetDSN(),
                             database ? database->ResolveTableName(table) : QualifiedName{{}, {}, table},
                             GetCtrl());
    // Shown always here: its box would switch the picker off for the schema browser's statements.
    dialog.m_bShowDontShowAgain = 0;
    if (dialog.DoModal() != platform::IDOK)
        return;
    // The connection may have closed while the picker was open.
    database = GetDatabase();
    // The alias goes before each column: alias t with the columns ID and Name gives t.ID,t.Name,
    // each name quoted while connected. If no column was picked, the piece stays empty and
    // InsertPiece does nothing.
    CString piece;
    for (const CString& column : dialog.m_Columns)
    {
        if (!piece.empty())
            piece += L',';
        if (!dialog.m_strAlias.empty())
            piece += dialog.m_strAlias + L'.';
        piece += database ? database->QuoteIdentifier(column) : column;
    }
    InsertPiece(piece);
}

// Puts the text at the caret or in the place of the selection.
void CSQLView::InsertPiece(const CString& piece)
{
    wxStyledTextCtrl* editor = GetCtrl();
    // Checked before the selection is touched: replacing it with an empty text would delete it.
    if (piece.empty())
        return;
    // InsertText leaves the caret in front of the new text, the editor's ReplaceSelection puts it
    // behind. That is the control's own method, not CSQLView::ReplaceSelection, which replaces
    // nothing but a search hit.
    if (editor->GetSelectionEmpty())
        editor->InsertText(editor->GetCurrentPos(), piece);
    else
        editor->ReplaceSelection(piece);
}

void CSQLView::OnInsertKeyword(bool odbc)
{
    CStringArray words;
    // The words are copied, so the clean-up below doesn't touch the options. Driver keywords come
    // as one text with blanks between them; the 0 switches off wxSplit's escape character.
    if (odbc)
        words = AppServices::GetOptions().Editor.ODBCKeywords;
    else if (CVDatabase* database = GetDatabase())
        words = wxSplit(database->m_strKeywords, L' ', 0);
    else
        return;
    // Two blanks in a row leave an empty entry after the split, which would show as an empty row
    // in the dialog.
    words.erase(std::remove(words.begin(), words.end(), wxString()), words.end());
    CVStringArrayDlg dialog(words, wxString(), odbc ? L"ODBC Keywords" : L"Driver Keywords", GetCtrl());
    if (dialog.DoModal() == platform::IDOK)
        InsertPiece(dialog.GetSelectedEntry());
}

void CSQLView::OnComment(wxCommandEvent&)
{
    wxStyledTextCtrl* editor = GetCtrl();
    if (editor->GetSelectionEmpty())
    {
        editor->InsertText(editor->PositionFromLine(editor->GetCurrentLine()), L"--");
        return;
    }
    const int start = editor->GetSelectionStart();
    const int end = editor->GetSelectionEnd();
    // Groups both insertions, so that a single undo takes them back together.
    editor->BeginUndoAction();
    editor->InsertText(end, L"*/");
    editor->InsertText(start, L"/*");
    editor->EndUndoAction();
}

void CSQLView::OnBookmark(int command)
{
    wxStyledTextCtrl* editor = GetCtrl();
    const int line = editor->GetCurrentLine();
    switch (command)
    {
    case ID_BOOKMARK_SET:
        // A marker added twice to a line has to be deleted twice. The rule in BindViewCommands
        // prevents this by offering the command on unmarked lines only.
        editor->MarkerAdd(line, MARKER_BOOKMARK);
        return;
    case ID_BOOKMARK_DELETE:
        editor->MarkerDelete(line, MARKER_BOOKMARK);
        return;
    default:
        break;
    }
    const int mask = 1 << MARKER_BOOKMARK;
    // The search starts beside the caret's line, or a bookmark on that line would be found again
    // and again. With bookmarks on 4 and 9 and the caret on 4, next looks from 5 on and finds 9.
    // It doesn't wrap around: beyond the last bookmark the result is negative.
    const int found = command == ID_BOOKMARK_NEXT ? editor->MarkerNext(line + 1, mask)
                                                  : editor->MarkerPrevious(line - 1, mask);
    if (found < 0)
        platform::GetMessageBox().Beep();
    else
        editor->GotoLine(found);
}

std::unique_ptr<wxMenu> CSQLView::CreateContextMenu()
{
    // The menu's name "Bearbeiten" is not shown: a popup menu on GTK would show it as its first item.
    auto menu = std::make_unique<wxMenu>();
    // A 0 stands for a separator. An id added here needs a text that FindCommandText can find, as
    // the label is read straight from its result.
    const unsigned commands[] = {ID_EDIT_UNDO,
                                 ID_EDIT_REDO,
                                 0,
                                 ID_EDIT_CUT,
                                 ID_EDIT_COPY,
                                 ID_EDIT_PASTE,
                                 0,
                                 ID_COMMENT,
                                 ID_UNCOMMENT,
                                 0,
                                 ID_BOOKMARK_SET,
                                 ID_BOOKMARK_DELETE,
                                 0,
                                 ID_EDIT_SELECT_ALL};
    for (unsigned command : commands)
    {
        if (command)
            menu->Append(platform::WindowId(int(command)), FindCommandText(command)->label);
        else
            menu->AppendSeparator();
    }
    return menu;
}

void CSQLView::OnContextMenu(wxContextMenuEvent& event)
{
    // PopupMenu doesn't take ownership: the menu stays with this pointer and is freed once the
    // popup has closed.
    const std::unique_ptr<wxMenu> menu = CreateContextMenu();
    wxPoint point = event.GetPosition();
    // A menu opened by keyboard carries wxDefaultPosition instead of a point. It must be passed on
    // unconverted, as ScreenToClient would turn it into an ordinary, meaningless position.
    point = point == wxDefaultPosition ? wxDefaultPosition : GetCtrl()->ScreenToClient(point);
    GetCtrl()->PopupMenu(menu.get(), point);
}

// ---- completion ----

void CSQLView::ShowList(const CStringArray& entries, ListOrder order, int entered, ListEntries offered)
{
    // An empty list leaves the editor as it is, so callers needn't test what they collected.
    if (entries.empty())
        return;
    // Kept for OnListChoice, which runs when the user chooses, after this call; so it must be set
    // before the list opens.
    m_ListEntries = offered;
    // A list sorted by case would hide names from the case-insensitive search ("Zebra" before
    // "abc"), so the editor sorts it itself.
    GetCtrl()->AutoCompSetOrder(order == ListOrder::Sorted ? wxSTC_ORDER_PERFORMSORT : wxSTC_ORDER_PRESORTED);
    // The editor has to use the line feed as its list separator too. Names with blanks then stay
    // whole, and the 0 keeps wxJoin from adding escape characters to them.
    GetCtrl()->AutoCompShow(entered, wxJoin(entries, L'\n', 0));
}

// Steps in when a chosen name holds characters that the macro runner would read as a macro, and
// writes it escaped.
void CSQLView::OnListChoice(wxStyledTextEvent& event)
{
    // Macro keys are meant to be expanded and so go in unescaped.
    if (m_ListEntries != ListEntries::Names)
        return;
    const CString written = KT::MAKROS::EscapeMakroKeys(event.GetText());
    // Nothing to escape: the editor's own insertion is right and goes ahead.
    if (written == event.GetText())
        return;
    // Cancelled here, the editor inserts nothing itself: the escaped name takes the typed prefix's
    // place instead.
    wxStyledTextCtrl* editor = GetCtrl();
    editor->AutoCompCancel();
    // The event's position is where the typed prefix begins. With "a$" typed from 10 and the caret
    // at 12, the range 10 to 12 is replaced.
    editor->SetTargetRange(event.GetPosition(), editor->GetCurrentPos());
    editor->ReplaceTarget(written);
    // Replacing a target doesn't bring the caret behind the new text; the target's end now lies
    // there.
    editor->GotoPos(editor->GetTargetEnd());
}

// A trigger before the caret wins. Only if none matches and the user asked for the list are all
// table names offered, starting at the prefix already typed; a call that isn't explicit then shows
// nothing.
void CSQLView::ShowAutoCompletion(bool explicitCall)
{
    if (!AppServices::GetOptions().Editor.CodeCompletion || !GetSQLDocument())
        return;
    if (CompleteTrigger())
        return;
    if (explicitCall)
    {
        CStringArray tables;
        if (CVDatabase* database = GetDatabase(); database && database->GetTableNames(tables))
            ShowList(tables, ListOrder::Sorted, TypedPrefixLength(*GetCtrl()));
    }
}

// True means that a trigger matched, even if its list turned out empty and nothing opened.
// ShowAutoCompletion then doesn't fall back to the table names, which would be wrong after such a
// word.
bool CSQLView::CompleteTrigger()
{
    if (InputEquals(L"$("))
    {
        CStringArray names;
        KT::MAKROS::GetMakroList(names);
        // The 2 counts "$(" as already typed: the list starts at entries beginning with it, and
        // the choice replaces it instead of following it.
        ShowList(names, ListOrder::Sorted, 2, ListEntries::MacroKeys);
        return true;
    }
    const auto fixed = [this](const auto& triggers)
    {
        for (const WordTrigger& trigger : triggers)
        {
            if (InputEquals(trigger.typed))
            {
                ShowList(wxSplit(trigger.words, L'\n', 0), ListOrder::AsGiven);
                return true;
            }
        }
        return false;
    };
    if (fixed(FIXED_TRIGGERS_BEFORE_DSN))
        return true;
    for (const auto& [typed, type] : DSN_TRIGGERS)
    {
        if (!InputEquals(typed))
            continue;
        CStringArray names;
        // The manager keeps all kinds of data sources in one list, so each is compared with the
        // kind the typed word asks for.
        for (int index = 0; index < theDSNManager.GetCount(); ++index)
        {
            if (theDSNManager.GetDSN(index).GetType() == type)
                names.push_back(theDSNManager.GetDSN(index).GetDSN());
        }
        ShowList(names, ListOrder::AsGiven);
        return true;
    }
    if (fixed(FIXED_TRIGGERS_AFTER_DSN))
        return true;
    // Everything above works without a connection; from here on names are read from the database.
    CVDatabase* database = GetDatabase();
    if (!database)
        return false;
    if (InputEquals(L"from ") || InputEquals(L"join ") || InputEquals(L"update "))
    {
        CStringArray tables;
        // The result needs no test, as ShowList opens nothing for an empty list.
        database->GetTableNames(tables);
        ShowList(tables, ListOrder::Sorted);
        return true;
    }
    return CompleteColumns(*database);
}

// Offers the columns of the table whose name and dot were just typed. All tables are compared with
// the input first, then the matches are tried in turn until one yields columns.
bool CSQLView::CompleteColumns(CVDatabase& database)
{
    std::vector<CVODBCObject*> tables;
    database.GetTables(tables);
    const CString& quote = database.m_strQuoteChar;
    // ODBC drivers report a blank when they don't support quoted identifiers, so a blank counts as
    // no quote character.
    const bool quotes = !quote.empty() && quote != L" ";
    // The name before the caret's dot, bare or in the driver's quotes, after the text given; names
    // written as the completion writes them, with the runner's escape.
    const auto typed = [this, &quote, quotes](const CString& before, const CString& name)
    {
        // For a table Orders and the quote character " both Orders. and "Orders". match.
        const CString written = KT::MAKROS::EscapeMakroKeys(name);
        return InputEquals(before + written + L".") ||
               (quotes && InputEquals(before + quote + written + quote + L"."));
    };
    // A table written with its schema is that table; one written alone may be any of its name.
    std::vector<const CVODBCObject*> qualified, alone;
    for (const CVODBCObject* table : tables)
    {
        if (!typed(CString(), table->m_strName))
            continue;
        const CString schema = KT::MAKROS::EscapeMakroKeys(table->m_strSchema);
        // Schema and table may each be quoted or bare, which makes four spellings. An empty schema
        // is left out, or the test would look for a name after a lone dot.
        const bool withSchema =
            !schema.empty() && (typed(schema + L".", table->m_strName) ||
                                (quotes && typed(quote + schema + quote + L".", table->m_strName)));
        (withSchema ? qualified : alone).push_back(table);
    }
    // With sales.Orders and old.Orders in the database and "old.Orders." typed, both match by
    // name, but only the second by schema; it moves to the front and the other remains a fallback.
    qualified.insert(qualified.end(), alone.begin(), alone.end());
    for (const CVODBCObject* table : qualified)
    {
        CStringArray columns;
        database.GetColumnNames(columns, table->GetQualifiedName());
        // A table without readable columns doesn't end the search; the next one of the same name
        // gets its turn.
        if (columns.empty())
            continue;
        ShowList(columns, ListOrder::Sorted);
        return true;
    }
    // No table fits, so an explicit call goes on to offer the table names.
    return false;
}

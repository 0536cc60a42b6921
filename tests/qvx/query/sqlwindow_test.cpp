// The query window's document and editor in the running program: saving, the data-source combo,
// keyword lists and completion, inserts, comments, bookmarks, autostart, replace.

#include "sqlwindowtesting.h"

#include "velkit/core/vcommands.h"
#include "velkit/ui/vdockablepane.h"

#include <wx/choice.h>
#include <wx/print.h>
#include <wx/statusbr.h>
#include <wx/stockitem.h>

#include <cwchar>

using namespace sqlwindowtest;

namespace
{
// The two halves cover the two ways a save can go: a document with a path writes straight to its
// file, one without a path has to ask for a name first. The bytes are read back from disk, so what
// the editor shows does not decide the result.
TEST_F(SqlWindow, SavingKeepsTheEditedBytesAndSaveAsAddsTheExtension)
{
    const std::filesystem::path file = qvxtest::GetSandbox().root / "bytes.qsl";
    WriteBytes(file, "alt");
    CSQLDoc* document = Open(wxString(file.string()));
    wxStyledTextCtrl& editor = Editor(*document);
    // The text mixes umlauts, a CRLF, a lone LF and a last line without a line end. The expected
    // bytes are the same literal, so a save that unified the line ends, added a final one or wrote
    // another encoding than UTF-8 would fail.
    editor.SetText(wxString::FromUTF8("SELECT 'Grüße';\r\n-- Ende\nx"));
    EXPECT_TRUE(document->IsModified());
    ASSERT_TRUE(document->Save());
    EXPECT_EQ(ReadBytes(file), "SELECT 'Grüße';\r\n-- Ende\nx");
    EXPECT_FALSE(document->IsModified());
    EXPECT_FALSE(editor.GetModify()) << "save point";

    CSQLDoc* untitled = Open();
    Editor(*untitled).SetText(L"SELECT 2;");
    const std::filesystem::path chosen = qvxtest::GetSandbox().root / "neu";
    // The prepared answer has to exist before Save() asks for a file. The chosen name "neu"
    // carries no extension, so the expected "neu.qsl" shows that the document adds it, both to its
    // own file name and to the file on disk.
    qvxtest::ChosenFile answer(wxString(chosen.string()));
    ASSERT_TRUE(untitled->Save()) << "untitled goes to Save As";
    EXPECT_EQ(answer.requests.size(), 1u);
    EXPECT_EQ(untitled->GetFilename(), wxString(chosen.string()) + L".qsl");
    EXPECT_EQ(ReadBytes(chosen.string() + ".qsl"), "SELECT 2;");
}

// Each case opens a modified document, sets the option and the script flag, and compares three
// results of OnSaveModified(): whether a question came, whether the window may close, and whether
// the file changed from "alt" to "neu".
TEST_F(SqlWindow, SaveModifiedFollowsTheOptionThePathTheScriptExitAndTheAnswer)
{
    struct Case
    {
        int saveDocuments;
        bool withPath;
        bool scriptExit;
        int answer; // 0: no question expected
        bool closes;
        bool saved;
    };
    // Option 0 asks, 1 saves unasked, 2 closes without saving. Option 1 without a path has nowhere
    // to save to and asks like 0; a script's exit overrides 0 and 1 and closes unsaved and
    // unasked; the unknown value 7 asks like 0.
    const Case cases[] = {
        {0, true, false, wxYES, true, true},      {0, true, false, wxNO, true, false},
        {0, true, false, wxCANCEL, false, false}, {1, true, false, 0, true, true},
        {1, false, false, wxNO, true, false},     {2, true, false, 0, true, false},
        {0, true, true, 0, true, false},          {1, true, true, 0, true, false},
        {7, true, false, wxCANCEL, false, false},
    };
    int index = 0;
    for (const Case& test : cases)
    {
        // The message takes the index before the file name below increments it, so "case 3"
        // belongs to "frage3.qsl". Each case has its own file and cannot read what an earlier one
        // saved.
        SCOPED_TRACE(testing::Message() << "case " << index);
        const std::filesystem::path file =
            qvxtest::GetSandbox().root / ("frage" + std::to_string(index++) + ".qsl");
        WriteBytes(file, "alt");
        CSQLDoc* document = test.withPath ? Open(wxString(file.string())) : Open();
        Editor(*document).SetText(L"neu");
        m_app->m_Options.LogInOut.SaveDocuments = test.saveDocuments;
        m_app->m_bScriptExit = test.scriptExit;
        // Where no question is expected the prepared answer is wxCANCEL. Each of those cases
        // expects the window to close, so a question that came up after all would also show as a
        // refused close.
        qvxtest::MessageBoxAnswers person({test.answer ? test.answer : wxCANCEL});
        EXPECT_EQ(document->OnSaveModified(), test.closes);
        // The flag belongs to the application, not to the document, so it is put back right after
        // the one call it is meant for. Left set, it would silence the save questions of whatever
        // closes next.
        m_app->m_bScriptExit = false;
        if (test.answer != 0)
        {
            ASSERT_EQ(person.texts.size(), 1u);
            EXPECT_EQ(person.texts[0],
                      L"Änderungen in " +
                          (test.withPath ? wxString(file.string()) : document->GetUserReadableName()) +
                          L" speichern?");
        }
        else
        {
            EXPECT_TRUE(person.texts.empty());
        }
        if (test.withPath)
        {
            EXPECT_EQ(ReadBytes(file), test.saved ? "neu" : "alt");
        }
        // A cancelled case leaves its document open with unsaved text. Without the modified mark a
        // later close has nothing to ask about.
        document->Modify(false);
    }
}

// EXIT SHUTDOWN in one window ends the program after the run: the main window's close, which the
// run queues, lets every window go without a question, a modified one too.
TEST_F(SqlWindow, ExitShutdownClosesEveryWindowUnaskedAModifiedOneToo)
{
    Connect();
    m_app->m_Options.LogInOut.SaveDocuments = 0; // ask on close
    CSQLDoc* changed = Open();
    Editor(*changed).SetText(L"SELECT 'nicht gespeichert';");
    CSQLDoc* script = Open();
    Editor(*script).SetText(L"EXIT SHUTDOWN;");
    View(*script).Activate(true); // commands go to the active window's view
    ASSERT_TRUE(changed->IsModified());

    // The frame's own close would end the test process; the documents close as it closes them.
    bool allClosed = false;
    int closes = 0;
    // The handler does the part of the frame's close that matters here: it closes the documents,
    // by force if the event cannot be vetoed, and notes the result. As it does not skip the event,
    // the frame's own handling is not reached.
    const auto closeDocuments = [&](wxCloseEvent& event)
    {
        ++closes;
        allClosed = m_app->GetDocManager()->CloseDocuments(!event.CanVeto());
        event.Veto();
    };
    Main().Bind(wxEVT_CLOSE_WINDOW, closeDocuments);
    // The prepared answer is wxCANCEL, so a question about the modified window would keep that
    // window open and show in allClosed as well as in the recorded texts.
    qvxtest::MessageBoxAnswers person({wxCANCEL});
    Command(*script, ID_RUN); // the windows are gone once the close has come
    // The close arrives through the event queue after the run has ended, so the loop has to
    // dispatch events. It waits at most 300 times 10 ms, about three seconds, and leaves at the
    // first close.
    for (int step = 0; step < 300 && closes == 0; ++step)
    {
        wxMilliSleep(10);
        wxYield();
    }
    // The lambda refers to local variables, so it must not stay bound beyond this function.
    // wxWidgets finds a functor to unbind by the object itself, which is why the handler has a
    // name instead of being written into the Bind call.
    Main().Unbind(wxEVT_CLOSE_WINDOW, closeDocuments);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(allClosed);
    // The streamed message is evaluated only when the expectation fails, that is when there is at
    // least one text, so front() is not called on an empty list.
    EXPECT_TRUE(person.texts.empty()) << person.texts.front();
    EXPECT_TRUE(m_app->GetDocManager()->GetDocuments().empty());
}

TEST_F(SqlWindow, TheComboSetsTheDocumentsDataSourceAndTheSameSourceChangesNothing)
{
    CSQLDoc* document = Open();
    CVToolbarComboBox& combo = *Frame(*document).GetDSNComboButton();
    // The document starts on a different source, so that the choice in the combo below is a real
    // change and not the case of the same source, which is checked separately.
    document->SetDSN(CVDSN(L"Andere", CVDSN::DSN_SYSTEM), false);
    const int index = combo.FindString(SqliteDsn().GetAsString(), true);
    ASSERT_NE(index, wxNOT_FOUND);
    combo.SetSelection(index);
    // wxWidgets sends no event for a selection made by the program. The event a user's choice
    // would cause is built by hand, with the index and the combo as its sender, and given to the
    // combo's handler.
    wxCommandEvent chosen(wxEVT_COMBOBOX, combo.GetId());
    chosen.SetInt(index);
    chosen.SetEventObject(&combo);
    combo.GetEventHandler()->ProcessEvent(chosen);
    EXPECT_EQ(document->GetDSN(), SqliteDsn());
    EXPECT_EQ(Frame(*document).GetLastReport().m_strSource.empty(), false);

    // The same source again does not reach the views: the combo keeps what it shows.
    combo.SetSelection(wxNOT_FOUND);
    document->SetDSN(SqliteDsn(), true);
    EXPECT_EQ(combo.GetSelection(), wxNOT_FOUND);
    // The source is changed to a system DSN of the same name and back again. Equality covers the
    // type as well as the name, so the second call counts as a change and has to bring back the
    // selection that was cleared above.
    document->SetDSN(CVDSN(qvxtest::SQLITE_DSN, CVDSN::DSN_SYSTEM), true);
    document->SetDSN(SqliteDsn(), true);
    EXPECT_EQ(combo.GetSelection(), index) << "same name, other type notifies";

    // CONNECT in a script moves the combo to the source it chose.
    m_app->m_Connections.SetConnectionInfo(CVConnectionInfo(SqliteDsn()));
    // Both the document's source and the combo's selection are moved away first. When they are
    // back on the SQLite source after the run, only the script's CONNECT can have brought them
    // there.
    document->SetDSN(CVDSN(L"Andere", CVDSN::DSN_SYSTEM), false);
    combo.SetSelection(wxNOT_FOUND);
    Editor(*document).SetText(wxString(L"CONNECT USER_DSN ") + qvxtest::SQLITE_DSN + L";");
    RunAndWait(*document);
    EXPECT_EQ(document->GetDSN(), SqliteDsn()) << Output(*document);
    EXPECT_EQ(combo.GetSelection(), index);
}

TEST_F(SqlWindow, KeywordListsFollowTheConnectionAndCompletionOffersItsTriggers)
{
    CSQLDoc* document = Open();
    wxStyledTextCtrl& editor = Editor(*document);
    // Script words (list 4), columns (list 0) and tables (list 1) as the lexer styles them.
    editor.SetText(L"gridview ort kunden");
    // Colourising the whole text before each reading applies the keyword lists as they are now,
    // without waiting for a paint. In "gridview ort kunden" the words begin at 0, 9 and 13, the
    // positions asked for below.
    const auto styleOf = [&editor](int position)
    {
        editor.Colourise(0, -1);
        return editor.GetStyleAt(position);
    };
    View(*document).UpdateSyntaxHighlighter();
    EXPECT_EQ(styleOf(0), wxSTC_SQL_USER1);
    EXPECT_NE(styleOf(13), wxSTC_SQL_WORD2) << "no tables without a database";
    Connect();
    int rows = 0;
    m_app->m_Connections.FindDatabase(SqliteDsn())
        ->ExecuteDirect(L"CREATE TABLE IF NOT EXISTS Kunden (Nr INTEGER, Ort TEXT)", rows);
    // The order matters: the refresh brings the new table into the cached catalog, and only then
    // can the highlighter build lists that contain it. The text says "kunden" and the table is
    // called "Kunden", so the match must not depend on case.
    m_app->m_Connections.FindDatabase(SqliteDsn())->RefreshSchema();
    View(*document).UpdateSyntaxHighlighter();
    EXPECT_EQ(styleOf(0), wxSTC_SQL_USER1);
    EXPECT_EQ(styleOf(9), wxSTC_SQL_WORD) << "a column name (list 0)";
    EXPECT_EQ(styleOf(13), wxSTC_SQL_WORD2);

    // Each entry pairs a typed text with the names its list should offer, separated by line feeds.
    // Only the first name is compared: after "CONNECT " completing takes the entry the list starts
    // at, so the text has to end in "SYSTEM_DSN". A single name such as "SHUTDOWN" has no line
    // feed, and BeforeFirst returns it whole.
    const struct
    {
        const wchar_t* typed;
        const wchar_t* offered;
    } triggers[] = {
        {L"CONNECT ", L"SYSTEM_DSN\nUSER_DSN\nFILE_DSN"},
        {L"gridview ", L"ON\nOFF\nMAXROWS"},
        {L"EXIT ", L"SHUTDOWN"},
        {L"information ", L"ON\nOFF\nON_CHECK\nON_EXECUTION"},
        {L"select * from ", L"Kunden"},
        {L"Kunden.", L"Nr\nOrt"},
    };
    for (const auto& trigger : triggers)
    {
        SCOPED_TRACE(trigger.typed);
        editor.ClearAll();
        Type(*document, trigger.typed);
        ASSERT_TRUE(editor.AutoCompActive());
        editor.AutoCompComplete();
        EXPECT_TRUE(editor.GetText().EndsWith(wxString(trigger.offered).BeforeFirst(L'\n')));
    }
    editor.ClearAll();
    Type(*document, L"$(");
    EXPECT_TRUE(editor.AutoCompActive());
    editor.AutoCompComplete();
    EXPECT_TRUE(editor.GetText().StartsWith(L"$(")) << editor.GetText();
    EXPECT_FALSE(editor.GetText().StartsWith(L"$($(")) << "the two typed characters count as entered";

    // With the option off, the same "EXIT " that opened a list above must open none. The option is
    // the application's, so it is switched on again afterwards.
    m_app->m_Options.Editor.CodeCompletion = 0;
    editor.ClearAll();
    Type(*document, L"EXIT ");
    EXPECT_FALSE(editor.AutoCompActive());
    m_app->m_Options.Editor.CodeCompletion = 1;
}

// Ctrl+Space after the first letters of a name, in any case: the table list starts at them, and the
// choice takes their place with the name as the catalog spells it.
TEST_F(SqlWindow, CompletionAfterTypedLettersInAnyCaseStartsThereAndReplacesThem)
{
    Connect();
    int rows = 0;
    CVDatabase& database = *m_app->m_Connections.FindDatabase(SqliteDsn());
    // The names are chosen for their order: "custard" comes before "customers", so "cust" fits
    // both and has to land on "custard", while "custo" fits only the second. "Zebra" is the one
    // name with a capital.
    for (const wchar_t* table :
         {L"CREATE TABLE IF NOT EXISTS aaa_vorne (x INTEGER)",
          L"CREATE TABLE IF NOT EXISTS customers (x INTEGER)",
          L"CREATE TABLE IF NOT EXISTS custard (x INTEGER)", L"CREATE TABLE IF NOT EXISTS Zebra (x INTEGER)"})
        ASSERT_TRUE(database.ExecuteDirect(table, rows));
    database.RefreshSchema();
    CSQLDoc* document = Open();
    wxStyledTextCtrl& editor = Editor(*document);
    // The whole text is compared, so the typed letters must be gone and not doubled: "CUST" has to
    // become "custard", not "CUSTcustard" or "CUSTard". In "SELECT x,aaa_v" the comma, not a
    // space, marks where the name begins.
    const struct
    {
        const wchar_t* typed;
        const wchar_t* chosen;
    } cases[] = {
        {L"SELECT * FROM cust", L"SELECT * FROM custard"},
        {L"SELECT * FROM custo", L"SELECT * FROM customers"},
        {L"SELECT * FROM aaa", L"SELECT * FROM aaa_vorne"},
        {L"SELECT x,aaa_v", L"SELECT x,aaa_vorne"},
        {L"SELECT * FROM CUST", L"SELECT * FROM custard"},
        {L"SELECT * FROM CUSTO", L"SELECT * FROM customers"},
        {L"SELECT * FROM Custo", L"SELECT * FROM customers"},
        {L"SELECT * FROM AAA_V", L"SELECT * FROM aaa_vorne"},
        // Sorted by case, "Zebra" would come first and be missed by a search that ignores case.
        {L"SELECT * FROM zeb", L"SELECT * FROM Zebra"},
        {L"SELECT * FROM ZEB", L"SELECT * FROM Zebra"},
    };
    for (const auto& step : cases)
    {
        SCOPED_TRACE(step.typed);
        editor.ClearAll();
        // AddText leaves the caret behind the text, where a user would be after typing it. The
        // completion looks back from there for the letters already entered.
        editor.AddText(step.typed);
        View(*document).ShowAutoCompletion(true);
        // A case without a list is recorded and skipped instead of ending the function, so the
        // remaining cases still report their own results.
        if (!editor.AutoCompActive())
        {
            ADD_FAILURE() << "no list";
            continue;
        }
        editor.AutoCompComplete();
        EXPECT_EQ(editor.GetText(), step.chosen);
    }
    // Letters that begin no name: no list.
    editor.ClearAll();
    editor.AddText(L"SELECT * FROM zzz");
    View(*document).ShowAutoCompletion(true);
    EXPECT_FALSE(editor.AutoCompActive());
}

// A refresh that finds tables dropped reports each of them and rebuilds the keyword lists once,
// after it: each build walks the cached columns of every table.
TEST_F(SqlWindow, DroppedTablesRebuildTheKeywordListsOnceAfterTheRefresh)
{
    CSQLDoc* document = Open();
    Connect();
    CVDatabase& database = *m_app->m_Connections.FindDatabase(SqliteDsn());
    int rows = 0;
    for (const wchar_t* statement :
         {L"CREATE TABLE sw_kept (x INTEGER)", L"CREATE TABLE sw_gone1 (a INTEGER)",
          L"CREATE TABLE sw_gone2 (a INTEGER)", L"CREATE TABLE sw_gone3 (a INTEGER)"})
        ASSERT_TRUE(database.ExecuteDirect(statement, rows));
    database.RefreshSchema();
    View(*document).UpdateSyntaxHighlighter();
    // The observer counts announced columns that carry the table name "sw_kept"; the comparison
    // adds 1 or 0. It is created after the first refresh, so only what the second one announces is
    // counted.
    struct KeptColumn : CDSNObserver
    {
        int found = 0;
        void OnColumnChanged(CVDSN*, CVODBCObject* column) override
        {
            found += column->m_strName == L"sw_kept";
        }
    } kept;
    for (const wchar_t* statement : {L"DROP TABLE sw_gone1", L"DROP TABLE sw_gone2", L"DROP TABLE sw_gone3"})
        ASSERT_TRUE(database.ExecuteDirect(statement, rows));
    database.RefreshSchema();
    // The refresh itself also examines rows, so the counter is read after it and before the
    // pending events run. What is added in between comes from the queued rebuild of the keyword
    // lists alone.
    const size_t examined = database.GetSchema().GetExaminedRowCount();
    wxTheApp->ProcessPendingEvents();
    const size_t walked = database.GetSchema().GetExaminedRowCount() - examined;
    EXPECT_EQ(kept.found, 1) << "the refresh's own load; the keyword lists take the cached columns";
    // The expected sizes are fetched after the difference has been taken, so whatever these two
    // calls read is not part of it. Three rebuilds, one for each dropped table, would give three
    // times the sum.
    CStringArray columns, tables;
    database.GetColumnNames(columns, QualifiedName());
    database.GetTableNames(tables);
    EXPECT_EQ(walked, columns.size() + tables.size()) << "one walk over the cache for the keyword lists";
    const wxString output = Output(*document);
    for (const wchar_t* table : {L"'sw_gone1'", L"'sw_gone2'", L"'sw_gone3'"})
        EXPECT_NE(output.Find(wxString(L"Tabelle ") + table + L" (TABLE) aus Datenquelle"), wxNOT_FOUND)
            << output;

    // No further update is requested here: the styles show the lists as the queued rebuild left
    // them. "sw_gone3" takes positions 0 to 7, so "sw_kept" begins at 9.
    wxStyledTextCtrl& editor = Editor(*document);
    editor.SetText(L"sw_gone3 sw_kept");
    editor.Colourise(0, -1);
    EXPECT_NE(editor.GetStyleAt(0), wxSTC_SQL_WORD2) << "the last table dropped is no table name any more";
    EXPECT_EQ(editor.GetStyleAt(9), wxSTC_SQL_WORD2);
    // The tables are created without IF NOT EXISTS, so one left behind would make the same CREATE
    // fail when it meets this database again.
    ASSERT_TRUE(database.ExecuteDirect(L"DROP TABLE sw_kept", rows));
}

// The keyword lists of every query window name the columns of all tables, which the connect loads
// on its worker with the rest of the catalog: neither the connect's announcement to an open window
// nor a new window asks the driver for them on the UI thread.
TEST_F(SqlWindow, NoWindowLoadsTheColumnsOfAllTablesOnTheUiThread)
{
    Connect();
    int rows = 0;
    ASSERT_TRUE(m_app->m_Connections.FindDatabase(SqliteDsn())
                    ->ExecuteDirect(L"CREATE TABLE IF NOT EXISTS sw_allcols (sw_spalte INTEGER)", rows));
    // The first connection only served to create the table. After disconnecting, the next connect
    // has to load the catalog anew, this time with a query window already open.
    CVDSN open = SqliteDsn();
    m_app->m_Connections.Disconnect(open);

    CSQLDoc* first = Open();
    Connect();
    CVDatabase& database = *m_app->m_Connections.FindDatabase(SqliteDsn());
    // The word gets the style of a known word only if the window's own list contains the column
    // name, so this also proves that the lists were filled and not merely that nobody asked the
    // driver.
    const auto isColumn = [](CSQLDoc& document)
    {
        wxStyledTextCtrl& editor = Editor(document);
        editor.SetText(L"sw_spalte");
        editor.Colourise(0, -1);
        return editor.GetStyleAt(0) == wxSTC_SQL_WORD;
    };
    // The counters separate calls on the UI thread from calls on other threads. One call elsewhere
    // is the connect's own load; the zero beside it means that the open window took its columns
    // from the cache.
    EXPECT_EQ(database.GetSchema().GetColumnCalls().elsewhere, 1u);
    EXPECT_EQ(database.GetSchema().GetColumnCalls().onUiThread, 0u) << "loaded for the open window";
    EXPECT_TRUE(isColumn(*first));

    // The number of documents is taken before the command, so that the last entry can be trusted
    // to be the new window and not the first one again. The yield lets work queued for the new
    // window run before its lists are looked at.
    const size_t windows = m_app->GetDocManager()->GetDocumentsVector().size();
    ASSERT_TRUE(MainCommand(ID_FILE_NEW));
    wxYield();
    ASSERT_EQ(m_app->GetDocManager()->GetDocumentsVector().size(), windows + 1);
    auto* second = wxDynamicCast(m_app->GetDocManager()->GetDocumentsVector().back(), CSQLDoc);
    ASSERT_TRUE(second);
    EXPECT_TRUE(isColumn(*second));
    EXPECT_EQ(database.GetSchema().GetColumnCalls().onUiThread, 0u) << "loaded again for the new window";
    ASSERT_TRUE(database.ExecuteDirect(L"DROP TABLE sw_allcols", rows));
}

// A new window builds its keyword lists from the catalog once, however it was opened: each build
// walks the cached columns of every table, which on a large catalog holds up the window.
TEST_F(SqlWindow, ANewWindowWalksTheCatalogOnceForItsKeywordLists)
{
    Connect();
    CVDatabase& database = *m_app->m_Connections.FindDatabase(SqliteDsn());
    int rows = 0;
    for (const wchar_t* statement : {L"CREATE TABLE IF NOT EXISTS sw_once1 (a INTEGER, b INTEGER)",
                                     L"CREATE TABLE IF NOT EXISTS sw_once2 (c INTEGER)"})
        ASSERT_TRUE(database.ExecuteDirect(statement, rows));
    // The refresh and the two name lists come before any measurement, so the catalog is already
    // cached when the windows open. The two tables made here also keep the expected sum from being
    // zero, which would let a window that builds no lists pass.
    database.RefreshSchema();
    CStringArray columns, tables;
    database.GetColumnNames(columns, QualifiedName());
    database.GetTableNames(tables);
    const std::filesystem::path script = qvxtest::GetSandbox().root / "once.qsl";
    WriteBytes(script, "SELECT 1;");
    // An ASSERT inside one of these lambdas leaves only the lambda, not the test. The count of
    // windows compared after each way catches an opening that failed.
    const struct
    {
        const char* name;
        std::function<void()> open;
    } ways[] = {
        {"Neue Abfrage", [this] { ASSERT_TRUE(MainCommand(ID_FILE_NEW)); }},
        {"Öffnen", [this, &script] { Open(wxString(script.string())); }},
        {"generated script",
         [this] { ASSERT_NE(m_app->NewQueryWindow(SqliteDsn(), L"SELECT 2;", false), nullptr); }},
    };
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.name);
        const size_t windows = m_app->GetDocManager()->GetDocumentsVector().size();
        const size_t examined = database.GetSchema().GetExaminedRowCount();
        way.open();
        // Building the lists may be queued by the opening, so events are dispatched before the
        // counter is read again. A second build, queued or direct, would double the difference.
        wxYield();
        EXPECT_EQ(m_app->GetDocManager()->GetDocumentsVector().size(), windows + 1);
        EXPECT_EQ(database.GetSchema().GetExaminedRowCount() - examined, columns.size() + tables.size());
    }
    for (const wchar_t* statement : {L"DROP TABLE sw_once1", L"DROP TABLE sw_once2"})
        ASSERT_TRUE(database.ExecuteDirect(statement, rows));
}

TEST_F(SqlWindow, WithSyntaxHighlightingOffTheEditorKeepsTheBaseWords)
{
    m_app->m_Options.Editor.SyntaxHighlighting = 0;
    Connect();
    CSQLDoc* document = Open();
    // The option is put back as soon as the window is open and before anything is styled. The
    // check therefore shows that the lists were settled when the window opened and that switching
    // the option alone does not change them.
    m_app->m_Options.Editor.SyntaxHighlighting = 1;
    wxStyledTextCtrl& editor = Editor(*document);
    editor.SetText(L"select gridview");
    editor.Colourise(0, -1);
    EXPECT_EQ(editor.GetStyleAt(0), wxSTC_SQL_WORD) << "the base view's SQL words";
    EXPECT_NE(editor.GetStyleAt(7), wxSTC_SQL_USER1) << "no script words";
}

TEST_F(SqlWindow, EveryNewEditorTakesTheFaceAndSizeOfTheEditorFont)
{
    LogFont& font = m_app->m_Options.Editor.Font;
    const LogFont kept = font;
    std::wcscpy(font.lfFaceName, L"DejaVu Sans Mono");
    font.lfHeight = 20; // in points, whatever the screen's resolution
    // The font is read when an editor is created, so the option can be restored before the checks.
    // A second window is opened because settings applied only to the first would otherwise go
    // unnoticed.
    wxStyledTextCtrl& first = Editor(*Open());
    wxStyledTextCtrl& second = Editor(*Open());
    font = kept;
    for (wxStyledTextCtrl* editor : {&first, &second})
    {
        // The default style and one of the SQL lexer's styles are both asked, as Scintilla keeps
        // face and size for each style separately and a lexer style could have kept an older font.
        for (const int style : {wxSTC_STYLE_DEFAULT, wxSTC_SQL_WORD})
        {
            SCOPED_TRACE(style);
            EXPECT_EQ(editor->StyleGetFaceName(style), L"DejaVu Sans Mono");
            EXPECT_EQ(editor->StyleGetSize(style), 20);
        }
    }
}

// The dialog's first use offers the moment the program started, not the moment it opens.
TEST_F(SqlWindow, TheDateTimeDialogStartsFromTheProgramsStartAndInsertsItsLiteral)
{
    CSQLDoc* document = Open();
    // The fixed clock lies in another year than the program's start, so the year alone tells which
    // of the two moments the dialog offered.
    FixedClock clock;
    platform::LocalTime offered;
    wxString cancel;
    // The answer is registered before the command because the command does not return until the
    // dialog is closed. What the dialog shows has to be copied out inside the lambda; afterwards
    // the dialog is gone.
    qvxtest::AnswerModal<CDateTimeDlg>(
        [&](CDateTimeDlg& dialog)
        {
            offered = dialog.GetDateValue();
            cancel = dialog.FindWindow(wxID_CANCEL)->GetLabel();
            qvxtest::PressButton(dialog, wxID_OK);
        });
    Command(*document, ID_INSERT_DATETIME);
    EXPECT_NE(offered.year, clock.Now().year);
    EXPECT_EQ(Editor(*document).GetText(), ODBCTimestampLiteral(offered, offered));
    // Its Cancel button keeps the program's label: one that reads like the toolkit's own would show
    // as GTK's, in the desktop's language.
    EXPECT_EQ(wxStripMenuCodes(cancel), L"Abbrechen");
    EXPECT_FALSE(wxIsStockLabel(wxID_CANCEL, cancel)) << cancel;
}

// The print preview is the toolkit's window; its texts are German as the program's are, whatever
// the locale the program runs under.
TEST_F(SqlWindow, ThePrintPreviewSpeaksGerman)
{
    CSQLDoc* document = Open();
    Editor(*document).SetText(L"SELECT 1;");
    Command(*document, ID_FILE_PRINT_PREVIEW);
    // The command hands back no frame, so it is searched among the top-level windows. A closed
    // frame can stay in that list until its delayed deletion, hence the question whether it is
    // being deleted.
    wxPreviewFrame* preview = nullptr;
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* frame = dynamic_cast<wxPreviewFrame*>(window); frame && !frame->IsBeingDeleted())
            preview = frame;
    ASSERT_NE(preview, nullptr);
    wxYield();
    EXPECT_EQ(preview->GetStatusBar()->GetStatusText(), L"Seite 1 von 1");
    wxArrayString buttons;
    // The buttons sit two levels down: the frame's children are bars, and the bars' children are
    // the controls. Labels are compared without their mnemonic characters.
    for (wxWindow* bar : preview->GetChildren())
        for (wxWindow* control : bar->GetChildren())
            if (auto* button = dynamic_cast<wxButton*>(control))
                buttons.push_back(button->GetLabelText());
    EXPECT_NE(buttons.Index(L"Schließen"), wxNOT_FOUND) << wxJoin(buttons, ',');
    EXPECT_EQ(buttons.Index(L"Close"), wxNOT_FOUND) << wxJoin(buttons, ',');
    preview->Close(true);
    wxYield();
}

TEST_F(SqlWindow, TheEditorsContextMenuNamesEachCommandInWords)
{
    const std::unique_ptr<wxMenu> menu = CSQLView::CreateContextMenu();
    EXPECT_EQ(menu->GetTitle(), L"") << "GTK would show a title as an item";
    // Separators have no text and are let through. For the other items an empty label or one made
    // of digits alone fails, so a command that shows only a number is noticed.
    for (const wxMenuItem* item : menu->GetMenuItems())
    {
        const wxString label = item->GetItemLabelText();
        EXPECT_TRUE(item->IsSeparator() || (!label.empty() && !label.IsNumber())) << label;
    }
}

TEST_F(SqlWindow, CommentsBookmarksInsertsAndTheLineNumberToggle)
{
    CSQLDoc* document = Open();
    wxStyledTextCtrl& editor = Editor(*document);
    // The first position of the caret's line, whatever ends the lines, the last one too.
    for (const wxString& text : {wxString(L"a\r\nb\r\nc"), wxString(L"a\nb\nc")})
    {
        editor.SetText(text);
        for (int line : {1, 2})
        {
            editor.GotoPos(editor.GetLineEndPosition(line));
            Command(*document, ID_COMMENT);
        }
        wxString expected(text);
        expected.Replace(L"b", L"--b");
        expected.Replace(L"c", L"--c");
        EXPECT_EQ(editor.GetText(), expected);
    }
    editor.SetText(L"x y");
    editor.SetSelection(2, 3);
    Command(*document, ID_COMMENT);
    EXPECT_EQ(editor.GetText(), L"x /*y*/");

    editor.SetText(L"1\n2\n3\n4");
    qvxtest::MessageBoxAnswers person;
    editor.GotoLine(2);
    EXPECT_TRUE(Update(*document, ID_BOOKMARK_SET).enabled);
    Command(*document, ID_BOOKMARK_SET);
    EXPECT_FALSE(Update(*document, ID_BOOKMARK_SET).enabled);
    EXPECT_TRUE(Update(*document, ID_BOOKMARK_DELETE).enabled);
    editor.GotoLine(0);
    Command(*document, ID_BOOKMARK_NEXT);
    EXPECT_EQ(editor.GetCurrentLine(), 2);
    Command(*document, ID_BOOKMARK_NEXT);
    EXPECT_EQ(editor.GetCurrentLine(), 2);
    EXPECT_EQ(person.beeps, 1);
    editor.GotoLine(3);
    Command(*document, ID_BOOKMARK_PREVIOUS);
    EXPECT_EQ(editor.GetCurrentLine(), 2);

    FixedClock clock;
    editor.SetText(L"");
    for (unsigned command : {ID_INSERT_DATE, ID_INSERT_TIME, ID_INSERT_TIMESTAMP})
        Command(*document, command);
    // Each piece goes in at the caret, which stays in front of it.
    const platform::LocalTime now = clock.Now();
    const CString date = ODBCDateLiteral(now);
    const CString time = ODBCTimeLiteral(now);
    EXPECT_TRUE(date.Contains(L"2024-02-29"));
    // The commands ran as date, time, timestamp, but each piece went in before the previous one,
    // so the text reads in the opposite order.
    EXPECT_EQ(editor.GetText(), ODBCTimestampLiteral(now, now) + time + date);
    editor.SetSelection(0, int(editor.GetLength()));
    Command(*document, ID_INSERT_TIME);
    EXPECT_EQ(editor.GetText(), time) << "the selection is replaced";

    const int before = m_app->m_Options.Editor.LineNumbers;
    Command(*document, ID_LINE_NUMBERS);
    EXPECT_EQ(m_app->m_Options.Editor.LineNumbers, before ? 0 : 1);
    EXPECT_EQ(editor.GetMarginWidth(0), before ? 0 : CSQLView::LINE_NUMBER_WIDTH);
    // A second options object loads the settings from storage, so the comparison shows that the
    // toggle was written there and did not only change the running program's copy.
    COptionsEditor stored;
    stored.Load();
    EXPECT_EQ(stored.LineNumbers, m_app->m_Options.Editor.LineNumbers) << "saved at once";
    // The second toggle returns the option to the value it had before, so that windows opened
    // later start with the usual margin.
    Command(*document, ID_LINE_NUMBERS);
    EXPECT_FALSE(Update(*document, ID_UNCOMMENT).enabled);
}

// While the schema browser has the focus the bookmark and find commands are its own, taken or not:
// the query window behind it keeps its bookmarks and its caret, and the browser's rules enable them.
TEST_F(SqlWindow, BookmarkAndFindCommandsStayWithTheSchemaBrowserWhileItHasTheFocus)
{
    CSQLDoc* document = Open();
    wxStyledTextCtrl& editor = Editor(*document);
    editor.SetText(L"1\n2\n3\n");
    // MarkerGet returns a bit mask of all markers on a line, so the bookmark's number is shifted
    // into place and other markers are ignored. The text ends in a line feed, which makes a
    // fourth, empty line that is walked as well.
    const auto marked = [&editor]
    {
        std::vector<int> lines;
        for (int line = 0; line < editor.GetLineCount(); ++line)
            if (editor.MarkerGet(line) & (1 << CSQLView::MARKER_BOOKMARK))
                lines.push_back(line);
        return lines;
    };
    editor.SetFocus();
    for (int line : {0, 2})
    {
        editor.GotoLine(line);
        EXPECT_TRUE(MainCommand(ID_BOOKMARK_SET));
    }
    ASSERT_EQ(marked(), (std::vector<int>{0, 2})) << "the editor has the focus: its bookmarks";

    CVDockablePane& browser = *Main().GetSchemaBrowserBar();
    browser.GetContentControl()->SetFocus();
    // The pane learns of the focus change through events, so they are dispatched first. If the
    // browser were not active, the steps below would go to the editor and prove nothing.
    wxYield();
    ASSERT_TRUE(browser.IsActive());
    EXPECT_TRUE(MainEnabled(ID_EDIT_FIND));
    EXPECT_TRUE(MainEnabled(ID_EDIT_FIND_NEXT));
    qvxtest::MessageBoxAnswers person;
    // Each step would change the marks or move the caret in the editor.
    const struct
    {
        int line;
        unsigned command;
    } steps[] = {
        {2, ID_BOOKMARK_DELETE},
        {2, ID_BOOKMARK_PREVIOUS},
        {1, ID_BOOKMARK_SET},
        {1, ID_BOOKMARK_NEXT},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(testing::Message() << "command " << step.command);
        editor.GotoLine(step.line);
        EXPECT_FALSE(MainEnabled(step.command));
        // The command is disabled and still counts as handled. That is what keeps it from
        // travelling on to the query window, which would carry it out.
        EXPECT_TRUE(MainCommand(step.command)) << "handled by the browser";
        EXPECT_EQ(marked(), (std::vector<int>{0, 2}));
        EXPECT_EQ(editor.GetCurrentLine(), step.line);
    }
    EXPECT_EQ(person.beeps, 0);
}

// The editor's column insert shows the picker without the box that would switch the picker off
// for the schema browser's statements; the chosen columns go in with the alias, joined by commas.
// The picker offers the columns of the table the schema browser selected, as the catalog spells it
// (a "$(" in its name is no macro), beside a table of the name such a macro would give.
TEST_F(SqlWindow, InsertColumnsShowsThePickerWithoutItsCheckBox)
{
    Connect();
    CVDatabase* database = m_app->m_Connections.FindDatabase(SqliteDsn());
    ASSERT_NE(database, nullptr);
    // One name contains the text "$(.Year)" itself, the other the year that the macro yields. The
    // tables have different columns, a and b against c, so the inserted text shows which of them
    // the picker read.
    const wxString selected = L"insert$(.Year)cols";
    const wxString expanded = L"insert" + KT::MAKROS::Makro(L"$(.Year)") + L"cols";
    int rows = 0;
    for (const wxString& name : {selected, expanded})
        database->ExecuteDirect(L"DROP TABLE IF EXISTS \"" + name + L"\"", rows);
    ASSERT_TRUE(database->ExecuteDirect(L"CREATE TABLE \"" + selected + L"\" (a INTEGER, b INTEGER)", rows));
    ASSERT_TRUE(database->ExecuteDirect(L"CREATE TABLE \"" + expanded + L"\" (c INTEGER)", rows));
    database->RefreshSchema();
    CString table;
    // The macro may or may not exist at this point. Its former value is kept if it does; otherwise
    // it is declared for this test and deleted below, so later tests find the macros as they were.
    const bool declared = KT::MAKROS::GetMakroValue(L".TableName", table);
    if (!declared)
        KT::MAKROS::DeclareMakro(L".TableName", L"");
    KT::MAKROS::SetMakroText(L".TableName", selected);
    CSQLDoc* document = Open();
    Editor(*document).SetText(L"");
    // The variable starts with the value that fails, so a picker that never opened cannot pass for
    // one without the box.
    bool checkBoxShown = true;
    qvxtest::AnswerModal<CSelectColumnsDlg>(
        [&](CSelectColumnsDlg& dialog)
        {
            checkBoxShown =
                dialog.FindWindow(platform::WindowId(CSelectColumnsDlg::IDC_DONT_SHOW_AGAIN))->IsShown();
            dynamic_cast<wxTextCtrl&>(*dialog.FindWindow(platform::WindowId(CSelectColumnsDlg::IDC_ALIAS)))
                .SetValue(L"t");
            qvxtest::PressButton(dialog, wxID_OK);
        });
    Command(*document, ID_INSERT_COLUMNS);
    if (declared)
        KT::MAKROS::SetMakroValue(L".TableName", table);
    else
        KT::MAKROS::DeleteMakro(L".TableName");
    EXPECT_FALSE(checkBoxShown);
    EXPECT_EQ(Editor(*document).GetText(),
              L"t." + database->QuoteIdentifier(L"a") + L",t." + database->QuoteIdentifier(L"b"));
    for (const wxString& name : {selected, expanded})
        database->ExecuteDirect(L"DROP TABLE \"" + name + L"\"", rows);
}

// A name chosen from the editor's lists ("Tabelle...", the completion after "from ", after typed
// letters and after a table's point, the column picker) goes in with the runner's escape where it
// holds a macro key, and as it is spelt elsewhere: run, the text reads the table it names, not the
// one the macro would give.
TEST_F(SqlWindow, NamesChosenFromTheListsReachTheirTables)
{
    FixedClock clock; // "$(.Year)" is 2024
    Connect();
    CVDatabase& database = *m_app->m_Connections.FindDatabase(SqliteDsn());
    int rows = 0;
    // The table with the macro key in its name holds one row and the one called "sw_a2024b" two,
    // so the number of rows a run reads tells which table the text reached. The names of their
    // columns differ in the same way.
    for (const wchar_t* statement :
         {L"DROP TABLE IF EXISTS \"sw_a$(.Year)b\"", L"DROP TABLE IF EXISTS sw_a2024b",
          L"CREATE TABLE \"sw_a$(.Year)b\" (\"n$(.Year)\" INTEGER)",
          L"INSERT INTO \"sw_a$(.Year)b\" VALUES (1)", L"CREATE TABLE sw_a2024b (n2024 INTEGER)",
          L"INSERT INTO sw_a2024b VALUES (1), (2)"})
        ASSERT_TRUE(database.ExecuteDirect(statement, rows)) << statement;
    database.RefreshSchema();
    CSQLDoc* document = Open();
    View(*document).Activate(true);
    wxStyledTextCtrl& editor = Editor(*document);

    enum class List
    {
        TableCommand, // "Tabelle..."
        Typed,        // the completion as a typed character asks for it
        CtrlSpace,
    };
    // In the first case the entry is picked as "sw_a$(", the catalog's spelling, and arrives as
    // "sw_a$!(.Year)b": the escape is added on insertion. A name without a macro key, such as
    // "sw_a2024b", goes in unchanged. Cases with 0 rows check only the text.
    const struct
    {
        const wchar_t* before; // typed before the list opens
        List list;
        const wchar_t* chosen; // the start of the entry chosen; none: the one the list starts at
        const wchar_t* after;  // typed after the choice
        const wchar_t* text;   // the editor's text then
        int rows;              // read by a run of the text; 0: not run
    } cases[] = {
        {L"SELECT * FROM \"", List::TableCommand, L"sw_a$(", L"\"", L"SELECT * FROM \"sw_a$!(.Year)b\"", 1},
        {L"SELECT * FROM \"", List::TableCommand, L"sw_a2", L"\"", L"SELECT * FROM \"sw_a2024b\"", 2},
        {L"SELECT * FROM \"sw_a$", List::CtrlSpace, nullptr, L"\"", L"SELECT * FROM \"sw_a$!(.Year)b\"", 1},
        {L"SELECT * FROM sw_a2", List::CtrlSpace, nullptr, L"", L"SELECT * FROM sw_a2024b", 2},
        {L"select * from ", List::Typed, L"sw_a$(", L"", L"select * from sw_a$!(.Year)b", 0},
        {L"SELECT \"sw_a$!(.Year)b\".", List::Typed, nullptr, L"", L"SELECT \"sw_a$!(.Year)b\".n$!(.Year)",
         0},
        {L"SELECT sw_a$!(.Year)b.", List::Typed, nullptr, L"", L"SELECT sw_a$!(.Year)b.n$!(.Year)", 0},
    };
    for (const auto& step : cases)
    {
        SCOPED_TRACE(step.text);
        editor.ClearAll();
        editor.AddText(step.before);
        if (step.list == List::TableCommand)
            Command(*document, ID_INSERT_TABLE);
        else
            View(*document).ShowAutoCompletion(step.list == List::CtrlSpace);
        if (!editor.AutoCompActive())
        {
            ADD_FAILURE() << "no list";
            continue;
        }
        // AutoCompSelect moves to the entry that begins with the given letters. Without them the
        // entry the list opened at is taken, which checks that letters already typed lead to the
        // right place.
        if (step.chosen)
            editor.AutoCompSelect(step.chosen);
        editor.AutoCompComplete();
        editor.AddText(step.after);
        EXPECT_EQ(editor.GetText(), step.text);
        if (step.rows == 0)
            continue;
        RunAndWait(*document);
        // The macro holds the row count of the run just finished: 1 means the table with the key
        // in its name, 2 the one whose name has the year filled in.
        EXPECT_EQ(KT::MAKROS::Makro(L"$(.AffectedRows)"), wxString::Format(L"%d", step.rows))
            << Output(*document);
    }

    // The column picker, its table chosen in its list.
    editor.SetText(L"SELECT ");
    // SetText leaves the caret at the start of the text, and the picker inserts at the caret, so
    // without this step the column would land in front of SELECT.
    editor.GotoPos(editor.GetLength());
    qvxtest::AnswerModal<CSelectColumnsDlg>(
        [](CSelectColumnsDlg& dialog)
        {
            qvxtest::ChooseEntry(
                dynamic_cast<wxChoice&>(*dialog.FindWindow(platform::WindowId(CSelectColumnsDlg::IDC_TABLE))),
                L"sw_a$(.Year)b");
            qvxtest::PressButton(dialog, wxID_OK);
        });
    Command(*document, ID_INSERT_COLUMNS);
    editor.GotoPos(editor.GetLength()); // the caret stays in front of an inserted piece
    // SQLite can take a quoted name that matches no column for a string, so the select list alone
    // would return a row even for a wrong name. Compared with 1 such a string matches nothing, and
    // the count of 1 is reached only through the real column.
    editor.AddText(L" FROM \"sw_a$!(.Year)b\" WHERE \"n$!(.Year)\" = 1");
    EXPECT_EQ(editor.GetText(), L"SELECT \"n$!(.Year)\" FROM \"sw_a$!(.Year)b\" WHERE \"n$!(.Year)\" = 1");
    RunAndWait(*document);
    EXPECT_EQ(KT::MAKROS::Makro(L"$(.AffectedRows)"), L"1") << Output(*document);

    for (const wchar_t* statement : {L"DROP TABLE \"sw_a$(.Year)b\"", L"DROP TABLE sw_a2024b"})
        database.ExecuteDirect(statement, rows);
}

TEST_F(SqlWindow, AutostartRunsTheFirstActivatedWindowOnceAndTheOutputSettingKeepsReportsOut)
{
    // The script of the command line opens activated: its window runs it once.
    const std::filesystem::path file = qvxtest::GetSandbox().root / "autostart.qsl";
    WriteBytes(file, "MESSAGE 'hallo' TYPE L;");
    // The flag is set before the window opens, since opening uses it up: the first activated
    // window takes it and clears it, so a second window would not run its script.
    m_app->m_bAutoStart = true;
    CSQLDoc* document = Open(wxString(file.string()));
    EXPECT_FALSE(m_app->m_bAutoStart);
    // The run does not finish within Open(), so events are dispatched until its message appears,
    // for at most 100 times 10 ms, about one second.
    for (int step = 0; step < 100 && !Output(*document).Contains(L"hallo"); ++step)
    {
        wxMilliSleep(10);
        wxYield();
    }
    EXPECT_TRUE(Output(*document).Contains(L"hallo"));
    // The first run has to be over before the window is activated again. Otherwise its run timer
    // could still be going and be taken for a second run.
    WaitForRun(*document);
    View(*document).OnActivateView(true, &View(*document), nullptr);
    EXPECT_FALSE(View(*document).GetRunTimer().IsRunning()) << "a later activation runs nothing";

    Frame(*document).GetSettingsPage().m_bOutputWindow = 0;
    // The pane still holds the first script's message and has to be empty before the second run,
    // as the check expects no text at all.
    Frame(*document).GetOutputBar()->GetTextCtrl()->ClearAll();
    Editor(*document).SetText(L"MESSAGE 'leise' TYPE L;");
    RunAndWait(*document);
    EXPECT_EQ(Output(*document), L"");
    EXPECT_FALSE(KT::MAKROS::Makro(L"$(.LastMessage)").empty());
}

// Finds a dialog's control by its program id, translated to the toolkit's, in the dialog's whole
// window tree. An unknown id and a control of another class both give a null pointer and end in
// the exception, which the test framework reports as a failure; the reference returned is
// therefore valid.
template <class Control> Control& DialogItem(CReplaceDlg& dialog, int id)
{
    auto* control = dynamic_cast<Control*>(wxWindow::FindWindowById(platform::WindowId(id), &dialog));
    if (!control)
        throw std::logic_error("no such control");
    return *control;
}

// Sends the click as an event straight to the button, whether it is enabled or not. This lets a
// test check that a command refuses by itself and does not depend on its button being grey.
void Click(CReplaceDlg& dialog, int id)
{
    wxButton& button = DialogItem<wxButton>(dialog, id);
    wxCommandEvent click(wxEVT_BUTTON, button.GetId());
    click.SetEventObject(&button);
    button.ProcessWindowEvent(click);
}

bool IsButtonEnabled(CReplaceDlg& dialog, int id)
{
    // The toolkit normally updates the state of controls when the program is idle. Asking for it
    // here, for the children too, gives the state that fits the editor at this moment.
    dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    return DialogItem<wxButton>(dialog, id).IsEnabled();
}

// Sets all four inputs in each call. The dialog is reused from case to case, so an option left out
// here would keep the value of the case before.
void Fill(CReplaceDlg& dialog, const wxString& text, const wxString& replacement, bool wholeWord,
          bool matchCase)
{
    DialogItem<wxComboBox>(dialog, CReplaceDlg::IDC_FIND_TEXT).SetValue(text);
    DialogItem<wxComboBox>(dialog, CReplaceDlg::IDC_REPLACE_TEXT).SetValue(replacement);
    DialogItem<wxCheckBox>(dialog, CReplaceDlg::IDC_WHOLE_WORD).SetValue(wholeWord);
    DialogItem<wxCheckBox>(dialog, CReplaceDlg::IDC_MATCH_CASE).SetValue(matchCase);
}

wxString Status(CReplaceDlg& dialog)
{
    return DialogItem<wxStaticText>(dialog, CReplaceDlg::IDC_STATUS).GetLabel();
}

TEST_F(SqlWindow, ReplaceAllByWordAndCaseIsOneUndoStep)
{
    CSQLDoc* document = Open();
    wxStyledTextCtrl& editor = Editor(*document);
    EXPECT_FALSE(MainEnabled(ID_EDIT_REPLACE)) << "nothing to replace in";
    editor.SetText(L"select id from t");
    EXPECT_TRUE(MainEnabled(ID_EDIT_REPLACE));
    // Positions 7 to 9 of "select id from t" are the word "id", which the dialog has to take over
    // as its search text when it opens.
    editor.SetSelection(7, 9);
    EXPECT_TRUE(MainCommand(ID_EDIT_REPLACE));
    CReplaceDlg* dialog = Main().GetReplaceDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(dialog->GetView(), &View(*document));
    EXPECT_EQ(dialog->GetTitle(), L"Ersetzen in " + document->GetUserReadableName());
    EXPECT_EQ(DialogItem<wxComboBox>(*dialog, CReplaceDlg::IDC_FIND_TEXT).GetValue(), L"id")
        << "the selected word";

    // "id ID Id2 xid id;" holds five hits when case and word limits are ignored, three as whole
    // words, three in exact case ("xid" included) and two with both. "idid" contains the search
    // text, so replaced text must not be searched again. "Maß" grows from 4 to 7 UTF-8 bytes,
    // which shifts every later position in the editor.
    const struct
    {
        const wchar_t* text;
        const wchar_t* find;
        const wchar_t* replacement;
        bool wholeWord;
        bool matchCase;
        const wchar_t* replaced;
        const wchar_t* status;
    } cases[] = {
        {L"id ID Id2 xid id;", L"id", L"nr", false, false, L"nr nr nr2 xnr nr;", L"5 Vorkommnisse ersetzt."},
        {L"id ID Id2 xid id;", L"id", L"nr", true, false, L"nr nr Id2 xid nr;", L"3 Vorkommnisse ersetzt."},
        {L"id ID Id2 xid id;", L"id", L"nr", false, true, L"nr ID Id2 xnr nr;", L"3 Vorkommnisse ersetzt."},
        {L"id ID Id2 xid id;", L"id", L"nr", true, true, L"nr ID Id2 xid nr;", L"2 Vorkommnisse ersetzt."},
        {L"id ID", L"id", L"idid", false, false, L"idid idid", L"2 Vorkommnisse ersetzt."},
        {L"Maß und Maß;", L"Maß", L"Größe", false, false, L"Größe und Größe;", L"2 Vorkommnisse ersetzt."},
        {L"select", L"id", L"nr", false, false, L"select", L"0 Vorkommnisse ersetzt."},
        {L"x = 1", L"x", L"", false, false, L" = 1", L"1 Vorkommnis ersetzt."},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.replaced);
        editor.SetText(test.text);
        // Setting the text is an undoable step too. With the history emptied, the single undo
        // below can only take back the replacement; if the hits were separate steps, it would
        // restore just the last one.
        editor.EmptyUndoBuffer();
        Fill(*dialog, test.find, test.replacement, test.wholeWord, test.matchCase);
        Click(*dialog, CReplaceDlg::IDC_REPLACE_ALL);
        EXPECT_EQ(editor.GetText(), test.replaced);
        EXPECT_EQ(Status(*dialog), test.status);
        MainCommand(ID_EDIT_UNDO);
        EXPECT_EQ(editor.GetText(), test.text) << "one undo takes all back";
    }
    // The dialog belongs to the main window and outlives this test, so it is hidden and not
    // destroyed.
    dialog->Hide();
}

TEST_F(SqlWindow, ReplaceTakesTheSelectedHitAndSelectsTheNextReadOnlyRefusesAndAClosedWindowHidesIt)
{
    CSQLDoc* document = Open();
    wxStyledTextCtrl& editor = Editor(*document);
    editor.SetText(L"a id b ID c");
    editor.GotoPos(0);
    MainCommand(ID_EDIT_REPLACE);
    CReplaceDlg& dialog = *Main().GetReplaceDialog();
    Fill(dialog, L"id", L"nr", false, false);

    // A selection that is no hit is passed over to the next hit.
    editor.SetSelection(0, 1);
    // The selected "a" is no hit, so the first click only moves on to "id" and leaves text and
    // status alone. The next click replaces that selection and goes on to "ID" at position 7.
    Click(dialog, CReplaceDlg::IDC_REPLACE);
    EXPECT_EQ(editor.GetText(), L"a id b ID c");
    EXPECT_EQ(editor.GetSelectedText(), L"id");
    EXPECT_EQ(Status(dialog), L"");
    Click(dialog, CReplaceDlg::IDC_REPLACE);
    EXPECT_EQ(editor.GetText(), L"a nr b ID c");
    EXPECT_EQ(editor.GetSelectionStart(), 7);
    EXPECT_EQ(editor.GetSelectedText(), L"ID");
    EXPECT_EQ(Status(dialog), L"1 Vorkommnis ersetzt.");
    {
        qvxtest::MessageBoxAnswers person;
        // The last hit is still replaced before the search for another one fails, so the text
        // changes and the message comes in the same click. The find button then reports the failed
        // search in the same way.
        Click(dialog, CReplaceDlg::IDC_REPLACE);
        EXPECT_EQ(editor.GetText(), L"a nr b nr c");
        ASSERT_EQ(person.texts.size(), 1u);
        EXPECT_EQ(person.texts[0], L"'id' nicht gefunden.") << "no hit after the last";
        Click(dialog, CReplaceDlg::IDC_FIND_NEXT);
        EXPECT_EQ(person.texts.size(), 2u);
    }
    // The find dialog's text and options are the same parameters; the direction is always down.
    View(*document).GetSearchParams().m_bUp = 1;
    editor.SetText(L"x x");
    editor.GotoPos(0);
    Fill(dialog, L"x", L"y", false, false);
    Click(dialog, CReplaceDlg::IDC_FIND_NEXT);
    // The caret stands at 0 and the first "x" begins there, so a downward search finds it at once.
    // The upward setting planted before must have no effect and is overwritten in the shared
    // parameters.
    EXPECT_EQ(editor.GetSelectionStart(), 0);
    EXPECT_EQ(View(*document).GetSearchParams().m_strText, L"x");
    EXPECT_EQ(View(*document).GetSearchParams().m_bUp, 0);

    EXPECT_TRUE(IsButtonEnabled(dialog, CReplaceDlg::IDC_REPLACE_ALL));
    editor.SetReadOnly(true);
    EXPECT_FALSE(MainEnabled(ID_EDIT_REPLACE));
    EXPECT_TRUE(IsButtonEnabled(dialog, CReplaceDlg::IDC_FIND_NEXT));
    EXPECT_FALSE(IsButtonEnabled(dialog, CReplaceDlg::IDC_REPLACE));
    EXPECT_FALSE(IsButtonEnabled(dialog, CReplaceDlg::IDC_REPLACE_ALL));
    // The click reaches the handler although the button is disabled, so the unchanged text shows
    // that replacing itself refuses a read-only editor.
    Click(dialog, CReplaceDlg::IDC_REPLACE_ALL);
    EXPECT_EQ(editor.GetText(), L"x x");
    editor.SetReadOnly(false);
    Fill(dialog, L"", L"y", false, false);
    EXPECT_FALSE(IsButtonEnabled(dialog, CReplaceDlg::IDC_FIND_NEXT)) << "no search text";

    // The weak reference turns null if the dialog is destroyed along with the window, so the
    // checks below can tell that case apart without touching a dead object.
    wxWeakRef<CReplaceDlg> kept(&dialog);
    // The document is modified, and with the script flag set it closes without a save question.
    // The document, its view and the editor reference must not be used after the close.
    m_app->m_bScriptExit = true;
    m_app->GetDocManager()->CloseDocument(document, true);
    m_app->m_bScriptExit = false;
    for (int turn = 0; turn < 20 && kept && kept->IsShown(); ++turn)
        wxYield();
    ASSERT_TRUE(kept) << "the main window keeps its dialog";
    // The dialog lives on after its query window, so it has to let go of the view; a pointer kept
    // here would lead the next click to a destroyed window.
    EXPECT_EQ(kept->GetView(), nullptr);
    EXPECT_FALSE(kept->IsShown());
}

} // namespace

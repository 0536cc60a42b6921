// The query window's frame in the running program: status panes, runs with their result grids and
// tabs, the execution settings, batch mode, closing during a run, the record commands, a server
// that stops in the middle of a script.

#include "sqlwindowtesting.h"

using namespace sqlwindowtest;

namespace
{
TEST_F(SqlWindow, AnOpenedScriptWorksOnTheActiveDataSourceAndTheStatusPanesFollowTheConnection)
{
    const std::filesystem::path file = qvxtest::GetSandbox().root / "offen.qsl";
    WriteBytes(file, "SELECT 1;\n");
    CSQLDoc* document = Open(wxString(file.string()));
    EXPECT_EQ(document->GetDSN(), SqliteDsn());
    CVToolbarComboBox& combo = *Frame(*document).GetDSNComboButton();
    EXPECT_GE(combo.GetCount(), 1u);
    EXPECT_EQ(combo.GetStringSelection(), SqliteDsn().GetAsString());
    EXPECT_EQ(Pane(*document, 0), L"QvxSQLite (nicht verbunden)");
    EXPECT_EQ(Frame(*document).GetSQLStatusBar()->GetPaneIcon(0), CSQLChildFrame::ICON_NOT_CONNECTED);
    EXPECT_EQ(Pane(*document, 1), qvxtest::SQLITE_DRIVER);
    Connect();
    EXPECT_TRUE(Pane(*document, 0).StartsWith(L"QvxSQLite (")) << Pane(*document, 0);
    EXPECT_TRUE(Pane(*document, 0).EndsWith(L"verbunden)"));
    EXPECT_FALSE(Pane(*document, 0).EndsWith(L"nicht verbunden)"));
    EXPECT_EQ(Frame(*document).GetSQLStatusBar()->GetPaneIcon(0), CSQLChildFrame::ICON_CONNECTED);
    EXPECT_EQ(Pane(*document, 3), L"Batchmode Off");
}

TEST_F(SqlWindow, ADataSourceWhoseDriverIsUnknownEmptiesTheDriverPane)
{
    CSQLDoc* document = Open();
    EXPECT_EQ(Pane(*document, 1), qvxtest::SQLITE_DRIVER);
    document->SetDSN(CVDSN(L"/nirgends/verschwunden.dsn", CVDSN::DSN_FILE), true);
    EXPECT_EQ(Pane(*document, 1), L"");
}

TEST_F(SqlWindow, RunsGiveGridsTabbedWithTheOutputAndTheCheckSendsNothing)
{
    Connect();
    CSQLDoc* document = Open();
    CSQLChildFrame& frame = Frame(*document);
    Editor(*document).SetText(L"SELECT 1 AS a;\nSELECT 2 AS b, 3 AS c;\n");
    RunAndWait(*document);
    ASSERT_EQ(frame.GetResultGrids().size(), 2u) << Output(*document);
    wxAuiNotebook& tabs = *frame.GetTabGroup();
    ASSERT_EQ(tabs.GetPageCount(), 3u);
    EXPECT_EQ(tabs.GetPageText(0), L"Ausgabe");
    EXPECT_EQ(tabs.GetPageText(1), L"Ergebnis 1");
    EXPECT_EQ(tabs.GetPageText(2), L"Ergebnis 2");
    EXPECT_TRUE(frame.GetSplitter()->IsSplit());
    EXPECT_EQ(frame.GetResultGrids().front()->GetColumnCount(), 2);
    EXPECT_EQ(frame.GetSQLStatusBar()->GetPaneIcon(4), CSQLScriptRunner::ICON_DONE) << "pane 113";
    // The fixed panes show their texts whole; the bar widens one for a longer text.
    CVStatusBar& status = *frame.GetSQLStatusBar();
    for (int pane = 1; pane < 5; ++pane)
    {
        wxRect field;
        ASSERT_TRUE(status.GetFieldRect(pane, field));
        EXPECT_GT(field.width, status.GetTextExtent(status.GetStatusText(pane)).x)
            << status.GetStatusText(pane);
    }
    EXPECT_TRUE(Output(*document).Contains(L"Starte Ausführung des Skripts..."));
    EXPECT_TRUE(Update(*document, ID_CLOSE_RESULTS).enabled);
    EXPECT_TRUE(Update(*document, ID_VIEW_OUTPUT).checked);

    Command(*document, ID_CLOSE_RESULTS);
    EXPECT_TRUE(frame.GetResultGrids().empty());
    EXPECT_FALSE(Update(*document, ID_CLOSE_RESULTS).enabled);
    Command(*document, ID_VIEW_OUTPUT);
    EXPECT_FALSE(Update(*document, ID_VIEW_OUTPUT).checked);
    EXPECT_FALSE(frame.GetSplitter()->IsSplit()) << "no tab left";

    // The check runs at once and leaves the database alone.
    Editor(*document).SetText(L"CREATE TABLE qvx_geprueft (x INTEGER);");
    Command(*document, ID_CHECK);
    CStringArray tables;
    m_app->m_Connections.FindDatabase(SqliteDsn())->GetTableNames(tables);
    EXPECT_EQ(tables.Index(L"qvx_geprueft", false), wxNOT_FOUND);
}

// Statements that return rows without starting with SELECT fill grids of their own, as a SELECT does.
TEST_F(SqlWindow, StatementsThatReturnRowsFillAGridEach)
{
    Connect();
    CSQLDoc* document = Open();
    CSQLChildFrame& frame = Frame(*document);
    Editor(*document).SetText(L"WITH t AS (SELECT 6 AS n) SELECT * FROM t;\nEXPLAIN SELECT 1;\n");
    RunAndWait(*document);
    const std::vector<CGridBar*>& grids = frame.GetResultGrids();
    ASSERT_EQ(grids.size(), 2u) << Output(*document);
    EXPECT_EQ(grids.back()->GetGridCtrl()->GetCellValue(0, 0), L"6");
    EXPECT_EQ(grids.front()->GetColumnCount(), 8);
    EXPECT_TRUE(Output(*document).Contains(L"Es waren 1 Zeilen von der Datenbank-Operation betroffen."))
        << Output(*document);
    EXPECT_EQ(frame.GetSQLStatusBar()->GetPaneIcon(4), CSQLScriptRunner::ICON_DONE);
}

// A read that fails shows the output and lets go of its grid like a successful one: a further result
// set read by the window does not land in it.
TEST_F(SqlWindow, AFailedReadShowsTheOutputAndDetachesItsGrid)
{
    Connect();
    CSQLDoc* document = Open();
    CSQLChildFrame& frame = Frame(*document);
    Editor(*document).SetText(L"SELECT * FROM qvx_gibt_es_nicht;");
    qvxtest::MessageBoxAnswers person;
    RunAndWait(*document);
    ASSERT_EQ(frame.GetResultGrids().size(), 1u) << Output(*document);
    CGridBar& failed = *frame.GetResultGrids().front();
    EXPECT_TRUE(frame.IsOutputShown());
    int rows = 0;
    ASSERT_EQ(
        frame.Read(m_app->m_Connections.FindDatabase(SqliteDsn())->GetConnection(), L"SELECT 5 AS x", rows),
        1);
    EXPECT_EQ(failed.GetColumnCount(), 0);
}

// Tabs as a person clicks them: a click selects the tab, the close button on the selected grid's
// tab closes that grid.
TEST_F(SqlWindow, AClickOnATabSelectsItAndItsCloseButtonClosesTheGrid)
{
    Connect();
    CSQLDoc* document = Open();
    CSQLChildFrame& frame = Frame(*document);
    Editor(*document).SetText(L"SELECT 1 AS a;\nSELECT 2 AS b;\n");
    RunAndWait(*document);
    ASSERT_EQ(frame.GetResultGrids().size(), 2u) << Output(*document);
    wxAuiNotebook& tabs = *frame.GetTabGroup();
    const auto click = [&](wxWindow* page, int fromRight, const std::function<bool()>& done)
    { ClickTab(tabs, page, fromRight, done); };
    wxWindow* output = frame.GetOutputBar();
    click(output, 20, [&] { return tabs.GetCurrentPage() == output; });
    EXPECT_EQ(tabs.GetCurrentPage(), output);
    CGridBar* second = frame.GetResultGrids().front();
    click(second, 40, [&] { return tabs.GetCurrentPage() == second; });
    ASSERT_EQ(tabs.GetCurrentPage(), second);
    click(second, 9, [&] { return frame.GetResultGrids().size() == 1; });
    ASSERT_EQ(frame.GetResultGrids().size(), 1u);
    EXPECT_EQ(frame.GetResultGrids().front()->GetLabel(), L"Ergebnis 1");
    EXPECT_EQ(tabs.GetPageCount(), 2u);
    EXPECT_EQ(m_app->GetDocManager()->GetCurrentDocument(), document) << "the main window's tabs stay";
}

// The execution settings: the sheet titled after the window, then the timer box when the page
// repeats the run.
TEST_F(SqlWindow, ExecutionPropertiesShowTheSheetAndTellOfAnActiveTimer)
{
    CSQLDoc* document = Open();
    CSQLChildFrame& frame = Frame(*document);
    struct Case
    {
        int repeat;
        int seconds;
        int button;
        bool box;
    };
    for (const Case& c : {Case{1, 30, wxID_OK, true}, Case{1, 0, wxID_OK, false}, Case{0, 30, wxID_OK, false},
                          Case{1, 30, wxID_CANCEL, false}})
    {
        SCOPED_TRACE(testing::Message() << c.repeat << " " << c.seconds << " " << c.button);
        frame.GetSettingsPage().m_bRepeat = c.repeat;
        frame.GetSettingsPage().m_nRepeatSeconds = c.seconds;
        wxString title, page;
        qvxtest::AnswerModal<CVPropertySheet>(
            [&](CVPropertySheet& sheet)
            {
                title = sheet.GetTitle();
                page = sheet.GetBookCtrl()->GetPageText(0);
                qvxtest::PressButton(sheet, c.button);
            });
        qvxtest::MessageBoxAnswers person;
        Command(*document, ID_EXECUTION_PROPERTIES);
        EXPECT_EQ(title, L"Eigenschaften zur SQL-Ausführung (" + frame.GetTitle() + L")");
        EXPECT_EQ(page, L"Allgemeines");
        EXPECT_EQ(person.texts,
                  c.box ? std::vector<wxString>{L"Der Timer ist aktiv (Ausführung nach jeweils 30 "
                                                L"Sekunden)."}
                        : std::vector<wxString>{});
    }
    frame.GetSettingsPage().m_bRepeat = 0;
}

// A close that arrives while the window's script runs waits until the run has returned.
TEST_F(SqlWindow, AWindowClosedDuringItsRunClosesOnceTheRunHasReturned)
{
    CSQLDoc* document = Open();
    wxWeakRef<wxWindow> frame(&Frame(*document));
    Editor(*document).SetText(L"MESSAGE \"schließen\" TYPE I;\nMESSAGE \"weiter\" TYPE I;");
    Editor(*document).SetSavePoint();
    std::vector<wxString> seen;
    platform::MessageTarget main;
    main.BindMessage(WM_REPORT,
                     [&](std::uintptr_t, std::intptr_t lParam)
                     {
                         seen.push_back(reinterpret_cast<const CVReport*>(lParam)->m_strText);
                         if (seen.back() == L"schließen")
                             frame->Close();
                         else if (seen.back() == L"weiter")
                         {
                             const wxList& open = m_app->GetDocManager()->GetDocuments();
                             EXPECT_TRUE(frame && open.Find(document)) << "still there while the run goes on";
                         }
                         return std::intptr_t(0);
                     });
    platform::SetMainWindow(&main);
    Command(*document, ID_RUN);
    for (int step = 0; step < 300 && frame; ++step)
    {
        wxMilliSleep(10);
        wxYield();
    }
    platform::SetMainWindow(dynamic_cast<platform::MessageTarget*>(m_app->GetTopWindow()));
    EXPECT_EQ(seen, (std::vector<wxString>{L"schließen", L"weiter"}));
    EXPECT_FALSE(frame) << "closed after the run";
}

TEST_F(SqlWindow, BatchModeDisablesTheRunAndItsEndCommandEndsIt)
{
    CSQLDoc* document = Open();
    EXPECT_TRUE(Update(*document, ID_RUN).enabled);
    EXPECT_FALSE(Update(*document, ID_END_BATCH).enabled);
    Frame(*document).BatchModeOn(1, 3);
    EXPECT_FALSE(Update(*document, ID_RUN).enabled);
    EXPECT_TRUE(Update(*document, ID_END_BATCH).enabled);
    EXPECT_EQ(Pane(*document, 3), L"Batchmode (Offen: 3)");
    Command(*document, ID_END_BATCH);
    EXPECT_TRUE(Update(*document, ID_RUN).enabled);
    EXPECT_EQ(Pane(*document, 3), L"Batchmode Off");
}

// Pane 112 names the cell the person chose; the cursor the grid puts on its first cell by itself is
// none, so the batch-mode text stays until a cell is chosen.
TEST_F(SqlWindow, TheCellPaneKeepsTheBatchModeTextUntilACellIsChosen)
{
    Connect();
    CSQLDoc* document = Open();
    CSQLChildFrame& frame = Frame(*document);
    Editor(*document).SetText(L"BATCHMODE TIMER 1;\nSELECT 1 AS a UNION ALL SELECT 2;\n");
    RunAndWait(*document);
    ASSERT_EQ(frame.GetResultGrids().size(), 1u) << Output(*document);
    CGridBar& grid = *frame.GetResultGrids().front();
    ASSERT_EQ(frame.GetVisibleResultGrid(), &grid);
    wxYield();
    EXPECT_TRUE(Pane(*document, 3).StartsWith(L"Batchmode")) << Pane(*document, 3);
    grid.GetGridCtrl()->SetGridCursor(1, 0);
    EXPECT_EQ(Pane(*document, 3), L"Zeile 2, Spalte 1");
    Command(*document, ID_END_BATCH);
}

// Windows the program opens itself, as the schema browser's "Neue Abfrage", its scripts for a table
// and its "Öffnen" do: the window with the focus is the one that the main window's commands and keys
// reach, also while other windows are open.
TEST_F(SqlWindow, TheMainWindowsRunReachesTheFocusedWindowHoweverItWasOpened)
{
    Connect();
    // Each run writes its report into the window's output from the start.
    const auto started = [](CSQLDoc& document) { return Output(document).Contains(L"Starte Ausführung"); };
    CSQLDoc* first = m_app->NewQueryWindow(SqliteDsn(), L"", false);
    CSQLDoc* second = m_app->NewQueryWindow(SqliteDsn(), L"", false);
    ASSERT_TRUE(first && second);
    wxYield();
    Editor(*second).SetText(L"SELECT 1 AS x;");
    Editor(*second).SetFocus();
    wxYield();
    EXPECT_TRUE(MainEnabled(ID_RUN));
    EXPECT_TRUE(MainEnabled(ID_CHECK));
    Press(Editor(*second), WXK_F5, wxMOD_NONE, [&] { return started(*second); });
    WaitForRun(*second);
    EXPECT_TRUE(started(*second)) << "F5 in the second window";
    EXPECT_FALSE(started(*first));

    // "Öffnen" runs the window's script at once; F5 runs it again.
    CSQLDoc* opened = m_app->NewQueryWindow(SqliteDsn(), L"SELECT 2 AS y;", true);
    ASSERT_NE(opened, nullptr);
    WaitForRun(*opened);
    EXPECT_TRUE(started(*opened));
    Frame(*opened).GetOutputBar()->GetTextCtrl()->ClearAll();
    Press(Editor(*opened), WXK_F5, wxMOD_NONE, [&] { return started(*opened); });
    WaitForRun(*opened);
    EXPECT_TRUE(started(*opened)) << "F5 after the first run";
    EXPECT_FALSE(started(*first));
}

// A run leaves the person where they are. F5 and at once Ctrl+N and typing, through the X server:
// the new window opens before the run timer starts the run, so the window that runs is no longer
// the active one, and every key, typed before the run and after it, lands in the new window's
// editor, whatever the run shows: the output pane's first tab, an error report, a result grid.
TEST_F(SqlWindow, ARunOfAWindowNoLongerActiveLeavesTheActiveWindowAndItsKeysAlone)
{
    Connect();
    CVDatabase& database = *m_app->m_Connections.FindDatabase(SqliteDsn());
    int rows = 0;
    ASSERT_TRUE(database.ExecuteDirect(L"CREATE TABLE IF NOT EXISTS qvx_fokus (a INTEGER)", rows));
    ASSERT_TRUE(database.ExecuteDirect(L"INSERT INTO qvx_fokus VALUES (1)", rows));
    qvxtest::MessageBoxAnswers person;
    const struct
    {
        const char* name;
        const wchar_t* script;
    } cases[] = {
        {"a DELETE", L"DELETE FROM qvx_fokus WHERE a = 99;"},
        {"an error", L"DELETE FROM qvx_gibt_es_nicht;"},
        {"a SELECT's grid", L"SELECT a FROM qvx_fokus;"},
    };
    const auto waitFor = [](const std::function<bool()>& done)
    {
        for (int turn = 0; turn < 400 && !done(); ++turn)
        {
            wxMilliSleep(5);
            wxYield();
        }
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Opened as the person opens it, named "AbfrageN".
        ASSERT_TRUE(MainCommand(ID_FILE_NEW));
        CSQLDoc& ran = *wxDynamicCast(m_app->GetDocManager()->GetDocuments().back(), CSQLDoc);
        Editor(ran).SetText(c.script);
        FocusIn(Editor(ran));
        ASSERT_EQ(wxWindow::FindFocus(), &Editor(ran));
        const size_t count = m_app->GetDocManager()->GetDocuments().size();
        const auto opened = [&]
        {
            const wxList& documents = m_app->GetDocManager()->GetDocuments();
            return documents.size() > count ? wxDynamicCast(documents.back(), CSQLDoc) : nullptr;
        };
        // The keys typed so far, wherever they landed.
        const auto typedKeys = [&, scriptLength = Editor(ran).GetLength()]
        { return (opened() ? Editor(*opened()).GetLength() : 0) + Editor(ran).GetLength() - scriptLength; };
        qvxtest::Xdotool("key F5 ctrl+n type --delay 1 qwz");
        waitFor([&] { return typedKeys() >= 3; });
        ASSERT_NE(opened(), nullptr) << "Ctrl+N opened no window";
        CSQLDoc& typed = *opened();
        WaitForRun(ran);
        EXPECT_TRUE(Output(ran).Contains(L"Starte Ausführung des Skripts...")) << "F5 ran the first window";
        qvxtest::Xdotool("type --delay 1 xy");
        waitFor([&] { return typedKeys() >= 5; });
        EXPECT_EQ(Main().GetActiveChild(), &Frame(typed)) << "the new window stays the active one";
        EXPECT_EQ(wxWindow::FindFocus(), &Editor(typed));
        EXPECT_EQ(Editor(typed).GetText().utf8_string(), "qwzxy");
        EXPECT_EQ(Editor(ran).GetText().utf8_string(), wxString(c.script).utf8_string());

        // Back in the window that ran, it shows what the run left as it would had the person
        // stayed: the selected tab's page alone, and a click on "Ausgabe" shows the output.
        Frame(ran).Activate();
        waitFor([&] { return Main().GetActiveChild() == &Frame(ran); });
        wxAuiNotebook& tabs = *Frame(ran).GetTabGroup();
        for (size_t page = 0; page < tabs.GetPageCount(); ++page)
            EXPECT_EQ(tabs.GetPage(page)->IsShown(), int(page) == tabs.GetSelection())
                << tabs.GetPageText(page)
                << " shown, selected: " << tabs.GetPageText(size_t(tabs.GetSelection()));
        if (c.script == cases[2].script)
        {
            EXPECT_EQ(tabs.GetCurrentPage(), Frame(ran).GetResultGrids().front()) << "the grid with rows";
        }
        wxWindow* output = Frame(ran).GetOutputBar();
        const auto outputAlone = [&]
        {
            for (size_t page = 0; page < tabs.GetPageCount(); ++page)
            {
                if (tabs.GetPage(page)->IsShown() != (tabs.GetPage(page) == output))
                    return false;
            }
            return tabs.GetCurrentPage() == output;
        };
        ClickTab(tabs, output, 20, outputAlone);
        EXPECT_TRUE(outputAlone()) << "a click on \"Ausgabe\" shows the output";
        // Every line names the document, the run's first lines too.
        const wxString prefix = ran.GetFilename() + L" > ";
        ASSERT_FALSE(ran.GetFilename().empty());
        for (const wxString& line : wxSplit(Output(ran), L'\n', 0))
            EXPECT_TRUE(line.StartsWith(prefix)) << line;
    }
    database.ExecuteDirect(L"DROP TABLE qvx_fokus", rows);
}

// The completion list belongs to the text typed: it closes when the run starts (F5) and when the
// window is left (Ctrl+N), where it would float over what comes next. Keys through the X server.
TEST_F(SqlWindow, TheCompletionListClosesWhenTheRunStartsOrTheWindowIsLeft)
{
    Connect();
    CVDatabase& database = *m_app->m_Connections.FindDatabase(SqliteDsn());
    int rows = 0;
    ASSERT_TRUE(database.ExecuteDirect(L"CREATE TABLE IF NOT EXISTS qvx_kunden (a INTEGER)", rows));
    database.RefreshSchema();
    const struct
    {
        const char* keys;
        bool run;
    } cases[] = {{"F5", true}, {"ctrl+n", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.keys);
        CSQLDoc& document = *Open();
        wxStyledTextCtrl& editor = Editor(document);
        editor.SetText(L"DELETE FROM qvx_kunden WHERE a = 99;\n");
        editor.DocumentEnd();
        FocusIn(editor);
        const size_t count = m_app->GetDocManager()->GetDocuments().size();
        // Ctrl+Space offers the tables where no word before the caret asks for another list.
        qvxtest::Xdotool("key ctrl+space");
        for (int turn = 0; turn < 400 && !editor.AutoCompActive(); ++turn)
        {
            wxMilliSleep(5);
            wxYield();
        }
        ASSERT_TRUE(editor.AutoCompActive()) << "the list is open";
        qvxtest::Xdotool(std::string("key ") + c.keys);
        const auto done = [&]
        {
            return c.run ? Output(document).Contains(L"Ausführung erfolgreich beendet")
                         : m_app->GetDocManager()->GetDocuments().size() > count;
        };
        for (int turn = 0; turn < 400 && !done(); ++turn)
        {
            wxMilliSleep(5);
            wxYield();
        }
        ASSERT_TRUE(done()) << Output(document);
        EXPECT_FALSE(editor.AutoCompActive());
    }
    database.ExecuteDirect(L"DROP TABLE qvx_kunden", rows);
}

// The record commands of the main window's "SQL" toolbar and keys, as the grid on the selected tab
// answers them: states written first, previous, next, last ("F", "P", "N", "L"; "-" disabled).
TEST_F(SqlWindow, TheMainWindowsRecordCommandsMoveTheGridOnTheSelectedTabByTheGridsRules)
{
    Connect();
    CSQLDoc* document = Open();
    CSQLChildFrame& frame = Frame(*document);
    const unsigned records[] = {ID_RECORD_FIRST, ID_RECORD_PREV, ID_RECORD_NEXT, ID_RECORD_LAST};
    const auto states = [&]
    {
        std::string written;
        for (size_t index = 0; index < std::size(records); ++index)
            written += MainEnabled(records[index]) ? "FPNL"[index] : '-';
        return written;
    };
    EXPECT_EQ(states(), "----") << "no grid";

    Editor(*document).SetText(L"SELECT 1 AS n UNION ALL SELECT 2 UNION ALL SELECT 3;");
    RunAndWait(*document);
    ASSERT_EQ(frame.GetResultGrids().size(), 1u) << Output(*document);
    CGridBar& grid = *frame.GetResultGrids().front();
    CKTGridCtrl& cells = *grid.GetGridCtrl();
    wxAuiNotebook& tabs = *frame.GetTabGroup();
    tabs.SetSelection(size_t(tabs.GetPageIndex(&grid)));
    Editor(*document).SetFocus();
    wxYield();
    cells.ClearSelection();
    EXPECT_EQ(states(), "----") << "no selection";

    cells.SetGridCursor(0, 0);
    cells.SelectRow(0);
    const auto row = [&cells]
    {
        int top = -1, bottom = -1;
        cells.GetSelectedRowRange(top, bottom);
        return top == bottom && top == cells.GetGridCursorRow() ? top : -1;
    };
    const struct
    {
        unsigned command;
        int row;
        const char* states;
    } steps[] = {
        {ID_RECORD_NEXT, 1, "FPNL"},
        {ID_RECORD_LAST, 2, "FP--"},
        {ID_RECORD_PREV, 1, "FPNL"},
        {ID_RECORD_FIRST, 0, "--NL"},
    };
    EXPECT_EQ(states(), "--NL");
    for (const auto& step : steps)
    {
        SCOPED_TRACE(testing::Message() << "command " << step.command);
        EXPECT_TRUE(MainCommand(step.command));
        EXPECT_EQ(row(), step.row);
        EXPECT_EQ(states(), step.states);
    }
    EXPECT_FALSE(MainCommand(ID_RECORD_PREV)) << "a disabled one leaves its key to the focused window";

    // The keys as a person presses them: in the editor they keep their editor meaning, in the grid
    // they are the record commands.
    wxStyledTextCtrl& editor = Editor(*document);
    const auto press = [this](wxWindow& window, int key, const std::function<bool()>& done)
    { Press(window, key, wxMOD_CONTROL, done); };
    press(editor, WXK_END, [&editor] { return editor.GetCurrentPos() == editor.GetLength(); });
    EXPECT_EQ(editor.GetCurrentPos(), editor.GetLength());
    EXPECT_EQ(row(), 0) << "the grid stays";
    press(cells, WXK_DOWN, [&row] { return row() == 1; });
    EXPECT_EQ(row(), 1);
    press(editor, WXK_HOME, [&editor] { return editor.GetCurrentPos() == 0; });
    EXPECT_EQ(editor.GetCurrentPos(), 0);
    EXPECT_EQ(row(), 1);

    frame.ShowOutputPane(true, true);
    EXPECT_EQ(states(), "----") << "the output's tab hides the grid";
    Command(*document, ID_CLOSE_RESULTS);
    EXPECT_EQ(states(), "----");
    EXPECT_FALSE(MainCommand(ID_RECORD_NEXT));
}

// The server goes down while the person reads a message of the script: the next statement fails
// with a report, the run stops, the editor keeps its text, and once the server is back the script
// reconnects and reads again.
TEST_F(SqlWindow, PostgresServerStoppedInTheMiddleOfAScript)
{
    QVX_REQUIRE_POSTGRES();
    qvxtest::OwnServer server;
    ASSERT_TRUE(server.Start());
    const CVDSN dsn(qvxtest::OwnServer::DSN, CVDSN::DSN_USER);
    CVConnectionInfo info(dsn);
    info.m_strUID = server.User();
    info.SetPassword(server.Password());
    m_app->m_Connections.SetConnectionInfo(info);
    ASSERT_TRUE(m_app->ConnectDSN(dsn, true));
    m_app->SetActiveDSN(dsn);
    CSQLDoc* document = Open();
    ASSERT_EQ(document->GetDSN(), dsn);

    const wxString script = L"SELECT 1 AS vorher;\n"
                            L"MESSAGE \"Server wird angehalten\" TYPE I;\n"
                            L"SELECT 2 AS danach;\n"
                            L"MESSAGE nie;\n";
    Editor(*document).SetText(script);
    Editor(*document).SetSavePoint();
    // The message between the statements goes to the main window as well: there the server is
    // stopped, as if someone shut it down while the script ran.
    bool stopped = false;
    platform::MessageTarget main;
    main.BindMessage(WM_REPORT,
                     [&](std::uintptr_t, std::intptr_t lParam)
                     {
                         if (reinterpret_cast<const CVReport*>(lParam)->m_strText ==
                             L"Server wird angehalten")
                             stopped = server.Stop();
                         return std::intptr_t(0);
                     });
    platform::SetMainWindow(&main);
    RunAndWait(*document);
    platform::SetMainWindow(dynamic_cast<platform::MessageTarget*>(m_app->GetTopWindow()));
    ASSERT_TRUE(stopped) << Output(*document);

    const wxString output = Output(*document);
    EXPECT_TRUE(output.Contains(L"Server wird angehalten")) << output;
    EXPECT_TRUE(output.Contains(L"Datenbank-Fehler")) << output;
    EXPECT_TRUE(output.Contains(L"Ausführung abgebrochen.")) << output;
    EXPECT_FALSE(output.Contains(L"nie")) << output;
    EXPECT_EQ(Frame(*document).GetSQLStatusBar()->GetPaneIcon(4), CSQLScriptRunner::ICON_FAILED);
    EXPECT_EQ(Editor(*document).GetText(), script);
    EXPECT_FALSE(document->IsModified());

    ASSERT_TRUE(server.Resume());
    Command(*document, ID_CLOSE_RESULTS);
    const wxString again =
        wxString(L"DISCONNECT;\nCONNECT USER_DSN ") + qvxtest::OwnServer::DSN + L";\nSELECT 42 AS wieder;";
    Editor(*document).SetText(again);
    RunAndWait(*document);
    const wxString output2 = Output(*document);
    EXPECT_FALSE(output2.Contains(L"Datenbank-Fehler")) << output2;
    ASSERT_EQ(Frame(*document).GetResultGrids().size(), 1u) << output2;
    EXPECT_EQ(Frame(*document).GetResultGrids().front()->GetGridCtrl()->GetCellValue(0, 0), L"42");
    EXPECT_EQ(Frame(*document).GetSQLStatusBar()->GetPaneIcon(4), CSQLScriptRunner::ICON_DONE);
    EXPECT_EQ(Editor(*document).GetText(), again);

    m_app->m_bScriptExit = true;
    m_app->GetDocManager()->CloseDocuments(true);
    m_app->m_bScriptExit = false;
    CVDSN open = dsn;
    m_app->m_Connections.Disconnect(open);
}

} // namespace

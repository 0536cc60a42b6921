// The query window in the running program: the real document template, frame, editor and panes
// over the sandbox's SQLite data source; the person's answers through the seams.

#include "apptesting.h"
#include "ownserver.h"

#include "qvx/query/gridbar.h"
#include "qvx/query/odbcliteral.h"
#include "qvx/query/outputbar.h"
#include "qvx/query/replacedlg.h"
#include "qvx/query/sqlchildframe.h"
#include "qvx/query/sqldoc.h"
#include "qvx/query/sqlview.h"
#include "qvx/query/stored/selectcolumnsdlg.h"
#include "qvx/shell/maincommands.h"
#include "qvx/shell/mainframe.h"

#include "velkit/core/vmakros.h"
#include "velkit/core/vreport.h"
#include "velkit/ui/vdocmanager.h"
#include "velkit/ui/vmultidoctemplate.h"
#include "velkit/ui/vstatusbar.h"
#include "velkit/ui/vtoolbarcombobox.h"

#include "platform/clock.h"
#include "platform/filedialogs.h"
#include "platform/messages.h"
#include "platform/windowids.h"

#include "support/gui_app.h"
#include "support/person.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

using namespace MainCommand;

namespace
{
CVDSN SqliteDsn()
{
    return CVDSN(qvxtest::SQLITE_DSN, CVDSN::DSN_USER);
}

std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

bool HasFocusWithin(const wxWindow& window)
{
    for (const wxWindow* focus = wxWindow::FindFocus(); focus; focus = focus->GetParent())
    {
        if (focus == &window)
            return true;
    }
    return false;
}

class SaveAnswer : public platform::FileDialogs
{
public:
    explicit SaveAnswer(wxString path) : m_path(std::move(path)) { platform::SetFileDialogs(this); }
    ~SaveAnswer() override { platform::SetFileDialogs(nullptr); }
    bool ChooseFolder(wxWindow*, const wxString&, const wxString&, wxString&) override { return false; }
    bool ChooseFile(wxWindow*, const platform::FileRequest&, wxString& path) override
    {
        ++asked;
        path = m_path;
        return !m_path.empty();
    }
    int asked = 0;

private:
    wxString m_path;
};

class FixedClock : public platform::Clock
{
public:
    FixedClock() { platform::SetClock(this); }
    ~FixedClock() override { platform::SetClock(nullptr); }
    platform::LocalTime Now() const override { return {2024, 2, 29, 7, 5, 9, 0}; }
    std::int64_t TickMilliseconds() const override { return 0; }
};

class SqlWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        m_app = &qvxtest::StartQorvexApp();
        m_app->m_Options.LogInOut.OpenDB = 2;
        m_app->m_Options.LogInOut.SaveDocuments = 0;
        m_app->m_bScriptExit = false;
        m_app->SetActiveDSN(SqliteDsn());
        KT::MAKROS::SetMakroValue(L".BatchMode", L"Off");
    }
    void TearDown() override
    {
        m_app->m_bScriptExit = true; // closes without questions
        m_app->GetDocManager()->CloseDocuments(true);
        m_app->m_bScriptExit = false;
        CVDSN open = SqliteDsn();
        m_app->m_Connections.Disconnect(open);
        KT::MAKROS::SetMakroValue(L".BatchMode", L"Off");
    }

    CSQLDoc* Open(const wxString& path = wxString())
    {
        wxDocument* document = path.empty() ? m_app->m_pDocTemplate->CreateDocument(wxString(), wxDOC_NEW)
                                            : m_app->GetDocManager()->CreateDocument(path, wxDOC_SILENT);
        auto* sqlDocument = wxDynamicCast(document, CSQLDoc);
        if (!sqlDocument)
            throw std::runtime_error("no query window");
        wxYield();
        return sqlDocument;
    }
    static CSQLView& View(CSQLDoc& document) { return *wxDynamicCast(document.GetFirstView(), CSQLView); }
    static CSQLChildFrame& Frame(CSQLDoc& document) { return *View(document).GetSQLFrame(); }
    static wxStyledTextCtrl& Editor(CSQLDoc& document) { return *View(document).GetCtrl(); }

    void Connect()
    {
        m_app->m_Connections.SetConnectionInfo(CVConnectionInfo(SqliteDsn()));
        ASSERT_TRUE(m_app->ConnectDSN(SqliteDsn(), true));
    }
    static void Command(CSQLDoc& document, unsigned command)
    {
        wxCommandEvent event(wxEVT_MENU, platform::WindowId(int(command)));
        Frame(document).GetEventHandler()->ProcessEvent(event);
    }
    struct UiState
    {
        bool enabled;
        bool checked;
    };
    static UiState Update(CSQLDoc& document, unsigned command)
    {
        wxUpdateUIEvent event(platform::WindowId(int(command)));
        event.Enable(true);
        Frame(document).GetEventHandler()->ProcessEvent(event);
        return {!event.GetSetEnabled() || event.GetEnabled(), event.GetSetChecked() && event.GetChecked()};
    }
    // Runs the view's run command and waits for the run timer and the run.
    static void RunAndWait(CSQLDoc& document)
    {
        Command(document, ID_RUN);
        for (int step = 0;
             step < 300 && (View(document).GetRunTimer().IsRunning() || Frame(document).IsRunning()); ++step)
        {
            wxMilliSleep(10);
            wxYield();
        }
    }
    static wxString Pane(CSQLDoc& document, int pane)
    {
        Frame(document).UpdateIndicators();
        return Frame(document).GetSQLStatusBar()->GetStatusText(pane);
    }
    static wxString Output(CSQLDoc& document)
    {
        return Frame(document).GetOutputBar()->GetTextCtrl()->GetValue();
    }
    // The main window, as its menus, toolbars and keys send commands and ask their states.
    CMainFrame& Main() const { return *wxDynamicCast(m_app->GetTopWindow(), CMainFrame); }
    bool MainCommand(unsigned command) const
    {
        wxCommandEvent event(wxEVT_MENU, platform::WindowId(int(command)));
        event.SetEventObject(&Main());
        return Main().ProcessWindowEvent(event);
    }
    bool MainEnabled(unsigned command) const
    {
        wxUpdateUIEvent event(platform::WindowId(int(command)));
        event.SetEventObject(&Main());
        Main().ProcessWindowEvent(event);
        return event.GetSetEnabled() && event.GetEnabled();
    }
    static void Type(CSQLDoc& document, const wxString& text)
    {
        wxStyledTextCtrl& editor = Editor(document);
        editor.AddText(text);
        View(document).ShowAutoCompletion(false);
    }

    CQorvexApp* m_app = nullptr;
};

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

TEST_F(SqlWindow, SavingKeepsTheEditedBytesAndSaveAsAddsTheExtension)
{
    const std::filesystem::path file = qvxtest::GetSandbox().root / "bytes.qsl";
    WriteBytes(file, "alt");
    CSQLDoc* document = Open(wxString(file.string()));
    wxStyledTextCtrl& editor = Editor(*document);
    editor.SetText(wxString::FromUTF8("SELECT 'Grüße';\r\n-- Ende\nx"));
    EXPECT_TRUE(document->IsModified());
    ASSERT_TRUE(document->Save());
    EXPECT_EQ(ReadBytes(file), "SELECT 'Grüße';\r\n-- Ende\nx");
    EXPECT_FALSE(document->IsModified());
    EXPECT_FALSE(editor.GetModify()) << "save point";

    CSQLDoc* untitled = Open();
    Editor(*untitled).SetText(L"SELECT 2;");
    const std::filesystem::path chosen = qvxtest::GetSandbox().root / "neu";
    SaveAnswer answer(wxString(chosen.string()));
    ASSERT_TRUE(untitled->Save()) << "untitled goes to Save As";
    EXPECT_EQ(answer.asked, 1);
    EXPECT_EQ(untitled->GetFilename(), wxString(chosen.string()) + L".qsl");
    EXPECT_EQ(ReadBytes(chosen.string() + ".qsl"), "SELECT 2;");
}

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
        SCOPED_TRACE(testing::Message() << "case " << index);
        const std::filesystem::path file =
            qvxtest::GetSandbox().root / ("frage" + std::to_string(index++) + ".qsl");
        WriteBytes(file, "alt");
        CSQLDoc* document = test.withPath ? Open(wxString(file.string())) : Open();
        Editor(*document).SetText(L"neu");
        m_app->m_Options.LogInOut.SaveDocuments = test.saveDocuments;
        m_app->m_bScriptExit = test.scriptExit;
        qvxtest::MessageBoxAnswers person({test.answer ? test.answer : wxCANCEL});
        EXPECT_EQ(document->OnSaveModified(), test.closes);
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
        document->Modify(false);
    }
}

TEST_F(SqlWindow, TheComboSetsTheDocumentsDataSourceAndTheSameSourceChangesNothing)
{
    CSQLDoc* document = Open();
    CVToolbarComboBox& combo = *Frame(*document).GetDSNComboButton();
    document->SetDSN(CVDSN(L"Andere", CVDSN::DSN_SYSTEM), false);
    const int index = combo.FindString(SqliteDsn().GetAsString(), true);
    ASSERT_NE(index, wxNOT_FOUND);
    combo.SetSelection(index);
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
    document->SetDSN(CVDSN(qvxtest::SQLITE_DSN, CVDSN::DSN_SYSTEM), true);
    document->SetDSN(SqliteDsn(), true);
    EXPECT_EQ(combo.GetSelection(), index) << "same name, other type notifies";
}

TEST_F(SqlWindow, KeywordListsFollowTheConnectionAndCompletionOffersItsTriggers)
{
    CSQLDoc* document = Open();
    wxStyledTextCtrl& editor = Editor(*document);
    // Script words (list 4), columns (list 0) and tables (list 1) as the lexer styles them.
    editor.SetText(L"gridview ort kunden");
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
    m_app->m_Connections.FindDatabase(SqliteDsn())->RefreshSchema();
    View(*document).UpdateSyntaxHighlighter();
    EXPECT_EQ(styleOf(0), wxSTC_SQL_USER1);
    EXPECT_EQ(styleOf(13), wxSTC_SQL_WORD2);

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

    m_app->m_Options.Editor.CodeCompletion = 0;
    editor.ClearAll();
    Type(*document, L"EXIT ");
    EXPECT_FALSE(editor.AutoCompActive());
    m_app->m_Options.Editor.CodeCompletion = 1;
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
    EXPECT_EQ(editor.GetText(), ODBCTimestampLiteral(now, now) + time + date);
    editor.SetSelection(0, int(editor.GetLength()));
    Command(*document, ID_INSERT_TIME);
    EXPECT_EQ(editor.GetText(), time) << "the selection is replaced";

    const int before = m_app->m_Options.Editor.LineNumbers;
    Command(*document, ID_LINE_NUMBERS);
    EXPECT_EQ(m_app->m_Options.Editor.LineNumbers, before ? 0 : 1);
    EXPECT_EQ(editor.GetMarginWidth(0), before ? 0 : CSQLView::LINE_NUMBER_WIDTH);
    COptionsEditor stored;
    stored.Load();
    EXPECT_EQ(stored.LineNumbers, m_app->m_Options.Editor.LineNumbers) << "saved at once";
    Command(*document, ID_LINE_NUMBERS);
    EXPECT_FALSE(Update(*document, ID_UNCOMMENT).enabled);
}

// The editor's column insert shows the picker without the box that would switch the picker off
// for the schema browser's statements; the chosen columns go in with the alias, joined by commas.
TEST_F(SqlWindow, InsertColumnsShowsThePickerWithoutItsCheckBox)
{
    Connect();
    CVDatabase* database = m_app->m_Connections.FindDatabase(SqliteDsn());
    ASSERT_NE(database, nullptr);
    int rows = 0;
    database->ExecuteDirect(L"DROP TABLE IF EXISTS insert_cols", rows);
    ASSERT_TRUE(database->ExecuteDirect(L"CREATE TABLE insert_cols (a INTEGER, b INTEGER)", rows));
    database->RefreshSchema();
    CString table;
    const bool declared = KT::MAKROS::GetMakroValue(L".TableName", table);
    if (!declared)
        KT::MAKROS::DeclareMakro(L".TableName", L"");
    KT::MAKROS::SetMakroValue(L".TableName", L"insert_cols");
    CSQLDoc* document = Open();
    Editor(*document).SetText(L"");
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
    database->ExecuteDirect(L"DROP TABLE insert_cols", rows);
}

TEST_F(SqlWindow, AutostartRunsTheFirstActivatedWindowOnceAndTheOutputSettingKeepsReportsOut)
{
    m_app->m_bAutoStart = true;
    CSQLDoc* document = Open();
    Editor(*document).SetText(L"MESSAGE 'hallo' TYPE L;");
    View(*document).OnActivateView(true, &View(*document), nullptr);
    EXPECT_FALSE(m_app->m_bAutoStart);
    for (int step = 0; step < 100 && !Output(*document).Contains(L"hallo"); ++step)
    {
        wxMilliSleep(10);
        wxYield();
    }
    EXPECT_TRUE(Output(*document).Contains(L"hallo"));

    Frame(*document).GetSettingsPage().m_bOutputWindow = 0;
    Frame(*document).GetOutputBar()->GetTextCtrl()->Clear();
    Editor(*document).SetText(L"MESSAGE 'leise' TYPE L;");
    RunAndWait(*document);
    EXPECT_EQ(Output(*document), L"");
    EXPECT_FALSE(KT::MAKROS::Makro(L"$(.LastMessage)").empty());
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
    wxUIActionSimulator person;
    // The main window raised (which gives it the keyboard where no window manager does) and the
    // pointer over the window; tried again when another test's window took the key.
    const auto press = [this, &person](wxWindow& window, int key, const std::function<bool()>& done)
    {
        for (int attempt = 0; attempt < 3 && !done(); ++attempt)
        {
            Main().Raise();
            person.MouseMove(window.GetScreenRect().GetPosition() + wxPoint(8, 8));
            window.SetFocus();
            for (int turn = 0; turn < 100 && !HasFocusWithin(window); ++turn)
                wxYield();
            person.Char(key, wxMOD_CONTROL);
            for (int turn = 0; turn < 200 && !done(); ++turn)
            {
                wxMilliSleep(5);
                wxYield();
            }
        }
    };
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

template <class Control> Control& DialogItem(CReplaceDlg& dialog, int id)
{
    auto* control = dynamic_cast<Control*>(wxWindow::FindWindowById(platform::WindowId(id), &dialog));
    if (!control)
        throw std::logic_error("no such control");
    return *control;
}

void Click(CReplaceDlg& dialog, int id)
{
    wxButton& button = DialogItem<wxButton>(dialog, id);
    wxCommandEvent click(wxEVT_BUTTON, button.GetId());
    click.SetEventObject(&button);
    button.ProcessWindowEvent(click);
}

bool IsButtonEnabled(CReplaceDlg& dialog, int id)
{
    dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    return DialogItem<wxButton>(dialog, id).IsEnabled();
}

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
    editor.SetSelection(7, 9);
    EXPECT_TRUE(MainCommand(ID_EDIT_REPLACE));
    CReplaceDlg* dialog = Main().GetReplaceDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(dialog->GetView(), &View(*document));
    EXPECT_EQ(dialog->GetTitle(), L"Ersetzen in " + document->GetUserReadableName());
    EXPECT_EQ(DialogItem<wxComboBox>(*dialog, CReplaceDlg::IDC_FIND_TEXT).GetValue(), L"id")
        << "the selected word";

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
        editor.EmptyUndoBuffer();
        Fill(*dialog, test.find, test.replacement, test.wholeWord, test.matchCase);
        Click(*dialog, CReplaceDlg::IDC_REPLACE_ALL);
        EXPECT_EQ(editor.GetText(), test.replaced);
        EXPECT_EQ(Status(*dialog), test.status);
        MainCommand(ID_EDIT_UNDO);
        EXPECT_EQ(editor.GetText(), test.text) << "one undo takes all back";
    }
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
    EXPECT_EQ(editor.GetSelectionStart(), 0);
    EXPECT_EQ(View(*document).GetSearchParams().m_strText, L"x");
    EXPECT_EQ(View(*document).GetSearchParams().m_bUp, 0);

    EXPECT_TRUE(IsButtonEnabled(dialog, CReplaceDlg::IDC_REPLACE_ALL));
    editor.SetReadOnly(true);
    EXPECT_FALSE(MainEnabled(ID_EDIT_REPLACE));
    EXPECT_TRUE(IsButtonEnabled(dialog, CReplaceDlg::IDC_FIND_NEXT));
    EXPECT_FALSE(IsButtonEnabled(dialog, CReplaceDlg::IDC_REPLACE));
    EXPECT_FALSE(IsButtonEnabled(dialog, CReplaceDlg::IDC_REPLACE_ALL));
    Click(dialog, CReplaceDlg::IDC_REPLACE_ALL);
    EXPECT_EQ(editor.GetText(), L"x x");
    editor.SetReadOnly(false);
    Fill(dialog, L"", L"y", false, false);
    EXPECT_FALSE(IsButtonEnabled(dialog, CReplaceDlg::IDC_FIND_NEXT)) << "no search text";

    wxWeakRef<CReplaceDlg> kept(&dialog);
    m_app->m_bScriptExit = true;
    m_app->GetDocManager()->CloseDocument(document, true);
    m_app->m_bScriptExit = false;
    for (int turn = 0; turn < 20 && kept && kept->IsShown(); ++turn)
        wxYield();
    ASSERT_TRUE(kept) << "the main window keeps its dialog";
    EXPECT_EQ(kept->GetView(), nullptr);
    EXPECT_FALSE(kept->IsShown());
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

// The log pane and its details dialog on the running program's main frame: levels, icons and
// titles of the report types, the worst level, the selection commands, the dialog's P/N buttons,
// the saved file and a save that fails, the copy key while the log has the focus.

#include "apptesting.h"

#include "shell/consolebar.h"
#include "shell/consoledlg.h"
#include "shell/mainframe.h"

#include "velkit/core/vcommands.h"

#include "platform/filedialogs.h"
#include "platform/windowids.h"

#include "support/gui_app.h"
#include "support/person.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/clipbrd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
using qvxtest::ChosenFile;

// Every test works on the main frame of the one running program, so the log and the option are
// shared state: both are set before a test and again after it. The two pointers are borrowed from
// the program and are not deleted here.
class LogPane : public testing::Test
{
protected:
    void SetUp() override
    {
        m_app = &qvxtest::StartQorvexApp();
        // The cast is to a reference, so a top window that is no CMainFrame throws here.
        m_console = dynamic_cast<CMainFrame&>(*m_app->GetTopWindow()).GetConsoleBar();
        m_console->ClearAll();
        // Keeps error reports from opening the modal details dialog, which would wait for an
        // answer.
        m_app->m_Options.Console.AutoShowMessageBox = 0;
    }
    void TearDown() override
    {
        m_console->ClearAll();
        m_app->m_Options.Console.AutoShowMessageBox = 1;
    }
    void Add(int type, const wchar_t* text, const wchar_t* source = L"Test")
    {
        CVReport report(type);
        report.m_strText = text;
        report.m_strSource = source;
        m_console->AddMessage(report);
    }

    CQorvexApp* m_app = nullptr;
    CConsoleBar* m_console = nullptr;
};
} // namespace

TEST_F(LogPane, ReportTypesGiveTheirLevelTitleAndWorstLevel)
{
    struct Case
    {
        int type;
        int level;
        const wchar_t* title;
        int worstAfter; // the worst level after this report, starting from a clear log
    };
    // Level 4 does not count as worse than 3: a plain report in a clear log leaves the worst level
    // at 0. An unknown type, such as 12345, is treated like REPORT_PLAIN.
    const Case cases[] = {
        {REPORT_NONE, 0, L"System-Meldung (Debug)", 0},
        {REPORT_INFO, 1, L"Information.", 1},
        {REPORT_WARNING, 2, L"Warnung!", 2},
        {REPORT_ERROR, 3, L"Fehler.", 3},
        {REPORT_PLAIN, 4, L"System-Meldung.", 0},
        {12345, 4, L"System-Meldung.", 0},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << test.type);
        // Each case needs a clear log, for the single row asserted next and for a worst level that
        // owes nothing to the case before.
        m_console->ClearAll();
        Add(test.type, L"Text");
        ASSERT_EQ(m_console->GetRowCount(), 1);
        EXPECT_EQ(m_console->GetRow(0).level, test.level);
        EXPECT_EQ(CConsoleBar::LevelOfType(test.type), test.level);
        EXPECT_EQ(CConsoleBar::LevelTitle(test.level), test.title);
        EXPECT_TRUE(CConsoleBar::LevelIcon(test.level, 16).IsOk());
        EXPECT_EQ(m_console->GetWorstLevel(), test.worstAfter);
    }
    // Level 7, which no type above gives, has a title without the full stop of level 4.
    EXPECT_EQ(CConsoleBar::LevelTitle(7), L"System-Meldung");

    m_console->ClearAll();
    Add(REPORT_WARNING, L"eins");
    Add(REPORT_WARNING, L"zwei");
    Add(REPORT_INFO, L"drei");
    // The highest level counts, not the latest: 2, 2 and 1 give 2.
    EXPECT_EQ(m_console->GetWorstLevel(), 2);
    m_console->ClearAll();
    EXPECT_EQ(m_console->GetWorstLevel(), 0);
    EXPECT_EQ(m_console->GetRowCount(), 0);
}

TEST_F(LogPane, NewestOnTopEmptySourceIsSystemAndTheSelectionFollowsItsRow)
{
    Add(REPORT_INFO, L"alt", L"");
    Add(REPORT_INFO, L"neu");
    EXPECT_EQ(m_console->GetRow(0).text, L"neu");
    EXPECT_EQ(m_console->GetRow(1).source, L"System");
    EXPECT_FALSE(m_console->IsCommandEnabled(CConsoleBar::ID_SELECT_OLDER)) << "nothing selected";
    EXPECT_FALSE(m_console->IsCommandEnabled(CConsoleBar::ID_DETAILS));
    EXPECT_TRUE(m_console->IsCommandEnabled(CConsoleBar::ID_CLEAR));
    EXPECT_TRUE(m_console->IsCommandEnabled(CConsoleBar::ID_SAVE));
    m_console->RunCommand(CConsoleBar::ID_SELECT_OLDER);
    EXPECT_EQ(m_console->GetSelectedRow(), -1) << "moving without a selection does nothing";

    // Rows 0 and 1 exist, so 2 is refused. Older means a higher index: from row 0 one step goes to
    // 1, and there the command is disabled.
    EXPECT_FALSE(m_console->SelectRow(2));
    ASSERT_TRUE(m_console->SelectRow(0));
    EXPECT_TRUE(m_console->IsCommandEnabled(CConsoleBar::ID_SELECT_OLDER));
    EXPECT_FALSE(m_console->IsCommandEnabled(CConsoleBar::ID_SELECT_NEWER));
    m_console->RunCommand(CConsoleBar::ID_SELECT_OLDER);
    EXPECT_EQ(m_console->GetSelectedRow(), 1);
    EXPECT_FALSE(m_console->IsCommandEnabled(CConsoleBar::ID_SELECT_OLDER)) << "the last row";
    EXPECT_TRUE(m_console->IsCommandEnabled(CConsoleBar::ID_SELECT_NEWER));

    Add(REPORT_INFO, L"neuer");
    EXPECT_EQ(m_console->GetSelectedRow(), 2) << "the selected report moved down with the new row";
    EXPECT_EQ(m_console->GetRow(2).text, L"alt");
    m_console->ClearAll();
    EXPECT_FALSE(m_console->IsCommandEnabled(CConsoleBar::ID_SAVE)) << "an empty log is not saved";
}

TEST_F(LogPane, DetailsDialogStartsAtTheNewestRowAndStepsWithPAndN)
{
    Add(REPORT_ERROR, L"Fehlertext", L"QvxSQLite");
    Add(REPORT_INFO, L"Neueste");
    std::vector<std::tuple<wxString, bool, bool>> seen; // text, P enabled, N enabled
    // The handler is set before ShowDetails, because that call returns only once the dialog has
    // been ended; the handler has to press the buttons and end the dialog itself.
    qvxtest::AnswerModal<CConsoleDlg>(
        [&seen](CConsoleDlg& dialog)
        {
            const auto record = [&]
            {
                seen.emplace_back(
                    dialog.m_strText,
                    dialog.FindWindow(platform::WindowId(CConsoleDlg::IDC_PREVIOUS))->IsEnabled(),
                    dialog.FindWindow(platform::WindowId(CConsoleDlg::IDC_NEXT))->IsEnabled());
            };
            record();
            // Previous goes to the older report, from Neueste to Fehlertext, where P is disabled
            // and N enabled; Next goes back.
            qvxtest::PressButton(dialog, platform::WindowId(CConsoleDlg::IDC_PREVIOUS));
            record();
            EXPECT_EQ(dialog.m_strDescription, L"Zeit:\t" + dialog.m_strTime + L"\nQuelle:\t'QvxSQLite'");
            qvxtest::PressButton(dialog, platform::WindowId(CConsoleDlg::IDC_NEXT));
            record();
            dialog.EndModal(wxID_OK);
        });
    m_console->ShowDetails();
    const std::vector<std::tuple<wxString, bool, bool>> expected = {
        {L"Neueste", true, false}, {L"Fehlertext", false, true}, {L"Neueste", true, false}};
    EXPECT_EQ(seen, expected);
}

TEST_F(LogPane, AReportAskingForItOpensTheDetailsWhateverItsType)
{
    int shown = 0;
    qvxtest::AnswerModal<CConsoleDlg>(
        [&shown](CConsoleDlg& dialog)
        {
            ++shown;
            dialog.EndModal(wxID_OK);
        });
    CVReport report(REPORT_INFO);
    report.m_strText = L"Bitte lesen";
    report.m_bShowDialog = true;
    // An information report with the option off opens the dialog through m_bShowDialog alone.
    // AddMessage returns after the dialog has ended, so shown can be checked at once.
    m_console->AddMessage(report);
    EXPECT_EQ(shown, 1);
    Add(REPORT_ERROR, L"nur ein Ton"); // AutoShowMessageBox is off
    EXPECT_EQ(shown, 1);
}

TEST_F(LogPane, SavesEveryRowNewestFirstAndReportsAFailedSave)
{
    Add(REPORT_INFO, L"erste; mit Semikolon", L"");
    Add(REPORT_WARNING, L"zweite Zeile ä");
    const std::string path = (qvxtest::GetSandbox().root / "log.txt").string();
    {
        ChosenFile chosen(wxString::FromUTF8(path));
        m_console->RunCommand(CConsoleBar::ID_SAVE);
        ASSERT_EQ(chosen.requests.size(), 1u);
        EXPECT_TRUE(chosen.requests[0].save);
        EXPECT_EQ(chosen.requests[0].title, L"Log speichern unter");
    }
    // Read as binary, so the comparison covers the exact bytes of the line ends and of the ä.
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    // The times come from the rows themselves, since they can't be known beforehand. Fields are
    // joined by semicolons without escaping, so the older report's own semicolon stands in its
    // line like a separator. The file must be UTF-8.
    const std::string expected =
        (m_console->GetRow(0).time + L";Test;zweite Zeile ä\n").utf8_string() +
        (m_console->GetRow(1).time + L";System;erste; mit Semikolon\n").utf8_string();
    EXPECT_EQ(bytes.str(), expected);

    // A full disk: the device through a name with the extension the save would add anyway.
    const std::filesystem::path full = qvxtest::GetSandbox().root / "full.txt";
    // On Linux /dev/full fails every write with ENOSPC, so the error path runs without filling a
    // disk.
    std::filesystem::create_symlink("/dev/full", full);
    qvxtest::MessageBoxAnswers person;
    ChosenFile chosen(wxString::FromUTF8(full.string()));
    m_console->SaveAs();
    ASSERT_EQ(person.texts.size(), 1u);
    const wxString failure =
        L"Die Datei '" + wxString::FromUTF8(full.string()) + L"' konnte nicht geschrieben werden.\n";
    // Asking the system for the text of ENOSPC keeps the check independent of the language it
    // reports in.
    EXPECT_EQ(person.texts[0], failure + wxSysErrorMsgStr(ENOSPC)) << "with the system's reason";
    EXPECT_TRUE(std::filesystem::is_symlink(full)) << "the device is written into, never replaced";
    EXPECT_EQ(m_console->GetRowCount(), 2) << "the list is not changed";
}

TEST_F(LogPane, CopyWhileTheLogHasTheFocusTakesTheSelectedReportNotTheQueryWindowsText)
{
    auto& frame = dynamic_cast<CMainFrame&>(*m_app->GetTopWindow());
    // A hidden pane can't take the focus, so it is shown first.
    frame.ShowPane(m_console, true);
    Add(REPORT_WARNING, L"Kopiere mich", L"QvxSQLite");
    m_console->GetContentControl()->SetFocus();
    // Lets pending focus events through before IsActive is asked.
    wxYield();
    ASSERT_TRUE(m_console->IsActive());
    // Events carry window ids, so the program's command number is translated first.
    const int id = platform::WindowId(int(ID_EDIT_COPY));
    // Asks for the state as the toolkit does for a menu item: an update event goes through the
    // frame's handlers, and the answer is read back from it.
    const auto enabled = [&frame, id]
    {
        wxUpdateUIEvent state(id);
        state.SetEventObject(&frame);
        frame.ProcessWindowEvent(state);
        return state.GetEnabled();
    };
    EXPECT_FALSE(enabled()) << "no report selected";
    ASSERT_TRUE(m_console->SelectRow(0));
    EXPECT_TRUE(enabled());
    // The key arrives as the main window's copy command, which an open query window would take.
    wxCommandEvent key(wxEVT_MENU, id);
    key.SetEventObject(&frame);
    // Handled before it returns, so the clipboard can be read straight away.
    frame.ProcessWindowEvent(key);
    wxTextDataObject text;
    ASSERT_TRUE(wxTheClipboard->Open());
    EXPECT_TRUE(wxTheClipboard->GetData(text));
    wxTheClipboard->Close();
    // The same form as a saved line, but without the line end.
    EXPECT_EQ(text.GetText(), m_console->GetRow(0).time + L";QvxSQLite;Kopiere mich");
}

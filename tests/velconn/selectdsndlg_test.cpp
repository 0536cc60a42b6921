/*
 * Runs the data source picker without a user. A handler registered through AnswerModal selects a
 * row and presses the buttons while SelectDSN blocks in the modal dialog, and the test then looks
 * at the returned flag and the connection text. Rows are data sources or bare drivers, the latter
 * with an invalid dsn. The last test raises SIGTERM with the picker open and checks the order in
 * which the windows close.
 */
#include "velconn/selectdsndlg.h"
#include "velconn/velmodbc.h"

#include "platform/terminate.h"
#include "support/gui_app.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/weakref.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace
{
class DataSourcePicker : public testing::Test
{
protected:
    void SetUp() override
    {
        qvxtest::InitGui();
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before a dialog lists it.
        std::ofstream(m_file) << "[ODBC]\nDRIVER=" << qvxtest::SQLITE_DRIVER << "\n";
    }
    void TearDown() override { std::filesystem::remove(m_file); }

    // Chooses the first row `pick` accepts and presses OK, or presses Cancel when `pick` is empty.
    static void Answer(std::function<bool(const CSelectDSNDlg::Entry&)> pick)
    {
        // Has to be registered before SelectDSN, which returns only once the dialog is closed. The
        // handler runs after Answer has returned, so it holds its own copy of `pick`.
        qvxtest::AnswerModal<CSelectDSNDlg>(
            [pick](CSelectDSNDlg& dialog)
            {
                if (pick)
                {
                    const auto& entries = dialog.GetEntries();
                    const auto found = std::find_if(entries.begin(), entries.end(), pick);
                    // With no matching row the selection becomes -1, and OK is then pressed with
                    // nothing chosen.
                    dialog.Select(found == entries.end() ? -1 : int(found - entries.begin()));
                    qvxtest::PressButton(dialog, wxID_OK);
                }
                // OK without a selection keeps the dialog open; Cancel then ends it, or SelectDSN
                // would never return.
                if (dialog.IsModal())
                    qvxtest::PressButton(dialog, wxID_CANCEL);
            });
    }

    const std::filesystem::path m_file = qvxtest::GetSandbox().fileDsnDir / "Lager.dsn";
};
} // namespace

TEST_F(DataSourcePicker, ChoosingAnEntryGivesItsConnectionTextWithTheOtherAttributes)
{
    const wxString file = wxString::FromUTF8(m_file.string());
    struct Case
    {
        std::function<bool(const CSelectDSNDlg::Entry&)> pick;
        wxString input;
        wxString expected;
    };
    // A chosen data source goes to the front and the other attributes stay, with the braces around
    // the password intact. An old DSN is replaced rather than kept beside the new FILEDSN. A row
    // without a data source gives a DRIVER attribute.
    const Case cases[] = {
        {[](const auto& e) { return e.dsn == USER_DSN(qvxtest::SQLITE_DSN); }, L"UID=anna;PWD={a;b}",
         L"DSN=QvxSQLite;UID=anna;PWD={a;b}"},
        {[](const auto& e) { return e.dsn.IsFileDSN(); }, L"DSN=Old", L"FILEDSN=" + file},
        {[](const auto& e) { return !e.dsn.IsValid() && e.driver == qvxtest::POSTGRES_DRIVER; }, L"",
         L"DRIVER=PostgreSQL Unicode"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected.utf8_string());
        Answer(c.pick);
        CString connect = c.input;
        EXPECT_TRUE(VELM::ODBC::SelectDSN(nullptr, connect));
        EXPECT_EQ(connect, c.expected);
    }
}

TEST_F(DataSourcePicker, CancelAndOkWithoutASelectionLeaveTheTextAlone)
{
    // The empty function makes Answer press Cancel at once; the second one accepts no row, so OK
    // comes first with no selection.
    for (const auto& pick :
         {std::function<bool(const CSelectDSNDlg::Entry&)>(),
          std::function<bool(const CSelectDSNDlg::Entry&)>([](const auto&) { return false; })})
    {
        Answer(pick);
        CString connect = L"DSN=Whatever;UID=x";
        EXPECT_FALSE(VELM::ODBC::SelectDSN(nullptr, connect));
        EXPECT_EQ(connect, L"DSN=Whatever;UID=x");
    }
}

TEST_F(DataSourcePicker, ListsEverySourceAndDriverAndPreselectsTheNamedOne)
{
    // Constructed but never shown, so no answer has to be registered. Keyword and name are matched
    // ignoring case, while GetConnectString returns the registered spelling "QvxSQLite".
    CSelectDSNDlg dialog(nullptr, L"dsn=qvxsqlite");
    const auto& entries = dialog.GetEntries();
    ASSERT_GE(dialog.GetSelection(), 0);
    EXPECT_EQ(entries[size_t(dialog.GetSelection())].dsn, USER_DSN(qvxtest::SQLITE_DSN));
    EXPECT_EQ(entries[size_t(dialog.GetSelection())].driver, qvxtest::SQLITE_DRIVER);
    EXPECT_EQ(dialog.GetConnectString(), L"DSN=QvxSQLite");

    const auto isDriver = [](const CSelectDSNDlg::Entry& e) { return !e.dsn.IsValid(); };
    // One row each for the SQLite and the PostgreSQL driver, listed whether or not a data source
    // uses them.
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(), isDriver), 2);
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(), [](const auto& e) { return e.dsn.IsFileDSN(); }),
              1);

    CSelectDSNDlg byFile(nullptr, L"FILEDSN=" + wxString::FromUTF8(m_file.string()));
    ASSERT_GE(byFile.GetSelection(), 0);
    EXPECT_TRUE(byFile.GetEntries()[size_t(byFile.GetSelection())].dsn.IsFileDSN());

    CSelectDSNDlg byNothing(nullptr, L"");
    EXPECT_EQ(byNothing.GetSelection(), -1);
    EXPECT_EQ(byNothing.GetConnectString(), L"");
}

// Logging out while the picker is open: the request cancels the picker and closes the main window
// only once the main loop runs again, and the program ends with status 0. Before, the main window
// was deleted inside the picker's own loop and took the picker with it.
TEST(TerminationDeathTest, DuringThePickerCancelsItThenClosesTheMainWindow)
{
    // In this style the child process starts the test program anew, so it sets up its own GUI
    // instead of inheriting a forked one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exit status tells what went wrong: 1 means the picker step never finished, 2 that
    // SelectDSN reported a choice, changed the text or returned with the main window already
    // closing, and 3 that the window outlived the main loop.
    EXPECT_EXIT(
        {
            alarm(30); // a hang fails the test instead of stalling the run
            qvxtest::InitGui();
            auto* frame = new wxFrame(nullptr, wxID_ANY, L"Qorvex");
            frame->Show();
            wxTheApp->SetTopWindow(frame);
            const wxWeakRef<wxFrame> mainFrame(frame);
            platform::OnTerminateRequest(
                [mainFrame]
                {
                    // The weak reference turns null once the frame is destroyed, and `true` means
                    // that no handler can veto the close.
                    if (mainFrame)
                        mainFrame->Close(true);
                });
            qvxtest::AnswerModal<CSelectDSNDlg>([](CSelectDSNDlg&) { std::raise(SIGTERM); });
            int status = 1;
            wxTheApp->CallAfter(
                [&]
                {
                    // Runs from CallAfter, so the picker opens inside the running main loop, as it
                    // does in the program. The main window must still be open when SelectDSN
                    // returns, because the frame passed as parent is in use until then.
                    CString connect = L"DSN=QvxSQLite";
                    const bool chosen = VELM::ODBC::SelectDSN(mainFrame, connect);
                    const bool mainFrameOpen = mainFrame && !mainFrame->IsBeingDeleted();
                    status = !chosen && connect == L"DSN=QvxSQLite" && mainFrameOpen ? 0 : 2;
                });
            wxTheApp->OnRun(); // ends when the main window is gone
            if (mainFrame)
                status = 3;
            qvxtest::RemoveSandbox();
            std::exit(status);
        },
        testing::ExitedWithCode(0), "");
}

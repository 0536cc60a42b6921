// The schema browser's data-source administration, driven as a person's menu choice reaches the
// pane: the item selected, then the command. Real setup dialogs over the sandbox's ODBC ini files
// and the SQLite driver; the person answers message boxes and dialogs.

#include "connectedsource.h"

#include "datasources/schemabrowserbar.h"
#include "datasources/schemabrowsermenus.h"
#include "shell/dsnmanager.h"
#include "shell/mainframe.h"

#include "velconn/dsnattributeeditor.h"
#include "velconn/dsnsetupdlg.h"
#include "velconn/dsnstore.h"
#include "velconn/filedsndlg.h"
#include "velconn/odbcini.h"
#include "velkit/ui/vtreectrl.h"

#include "platform/windowids.h"

#include "support/person.h"

#include <wx/app.h>
#include <wx/event.h>
#include <wx/frame.h>

#include <filesystem>
#include <fstream>
#include <functional>

using VELM::ODBC::DsnScope;

namespace
{
// Serves three ends: the driver that AddSource registers with, the text by which DriverItem finds
// the tree item, and the context expected in a refusal report.
const wxString SQLITE = qvxtest::SQLITE_DRIVER;

wxString SqliteDatabase()
{
    return wxString::FromUTF8(qvxtest::GetSandbox().sqliteDatabase.string());
}

// The name carries its extension, as in "Sb Lager.dsn"; nothing is appended here.
std::filesystem::path FileDSN(const wxString& name)
{
    return qvxtest::GetSandbox().fileDsnDir / std::filesystem::path(name.utf8_string());
}

// Reads the ini file afresh on each call, so the tests compare what was really written and not
// what a dialog or the tree holds. They take an empty list to mean that the source has no section.
VELM::ODBC::AttributeList Section(DsnScope scope, const wxString& name)
{
    VELM::ODBC::AttributeList entries;
    VELM::ODBC::COdbcIni::Load(VELM::ODBC::OdbcIniPath(scope)).GetSection(name, entries);
    return entries;
}

// Anything but User counts as System. File sources have no scope and are built with DSN_FILE
// directly.
int TypeOf(DsnScope scope)
{
    return scope == DsnScope::User ? CVDSN::DSN_USER : CVDSN::DSN_SYSTEM;
}

// Types into the dialog and presses OK; when the dialog refuses, its message box is closed and
// Cancel pressed, as a person gives up.
template <typename Dialog> void FillAndConfirm(std::function<void(Dialog&)> fill)
{
    // This only arranges the answer, so it has to be called before the command that opens the
    // dialog. By then FillAndConfirm has returned, which is why fill is captured by value.
    qvxtest::AnswerModal<Dialog>(
        [fill](Dialog& dialog)
        {
            fill(dialog);
            qvxtest::PressButton(dialog, wxID_OK);
            // An accepted OK ends the modal loop. A dialog that is still modal has refused, and
            // without the Cancel its loop would go on and the test would hang.
            if (dialog.IsModal())
                qvxtest::PressButton(dialog, wxID_CANCEL);
        });
}

// Drives a pane of its own in the test frame. Sources and files that a test makes are noted in
// m_sources and m_files before they exist, so that TearDown can clear them away even when the test
// stops halfway.
class SchemaBrowserDSN : public qvxtest::ConnectedSource
{
protected:
    void SetUp() override
    {
        // Comes first, because the lines below already use the application and the frame.
        ConnectedSource::SetUp();
        m_app->m_Options.LogInOut.QuitConnections = 0; // the disconnect asks
        m_pane = new CSchemaBrowserBar(m_frame);
        m_frame->Layout();
        m_pane->OnInitialUpdate();
        m_tree = m_pane->GetTree();
        // Whatever was reported while the pane was being filled is dropped, so the tests can count
        // reports from zero.
        m_sink.received.clear();
    }

    void TearDown() override
    {
        for (const auto& [scope, name] : m_sources)
        {
            // Disconnect before the removal, while the source is still defined. The false differs
            // from the menu path, where the tests expect a question.
            if (m_app->m_Connections.IsConnected(CVDSN(name, TypeOf(scope))))
                m_app->Disconnect(CVDSN(name, TypeOf(scope)), false);
            // A test may have deleted the source itself, or have noted a name that was never
            // written; both leave no section and nothing to remove.
            if (!Section(scope, name).empty())
                VELM::ODBC::RemoveDataSource(scope, name);
        }
        // Removing a file that is already gone just returns false, so names noted twice or deleted
        // by the test do no harm.
        for (const wxString& name : m_files)
            std::filesystem::remove(FileDSN(name));
        // Only after the ini sections and files are gone, otherwise the manager would list them
        // again.
        theDSNManager.Refresh();
        m_app->m_Options.LogInOut.QuitConnections = 1;
        ConnectedSource::TearDown();
    }

    // A data source over the sandbox's database, listed at once; removed after the test.
    CVDSN AddSource(DsnScope scope, const wxString& name)
    {
        Forget(scope, name);
        VELM::ODBC::AddDataSource(scope, name, SQLITE,
                                  {{L"Description", L"Alt"}, {L"Database", SqliteDatabase()}});
        // The tree finds only what the manager has read, so without this FindDSNItem would miss
        // the new source.
        theDSNManager.Refresh();
        return CVDSN(name, TypeOf(scope));
    }
    // Removed after the test, whoever made it.
    void Forget(DsnScope scope, const wxString& name) { m_sources.emplace_back(scope, name); }

    CVDSN AddFileSource(const wxString& name)
    {
        m_files.push_back(name);
        // The stream is a temporary: it is closed at the end of this statement, so the file is
        // complete when Refresh reads it.
        std::ofstream(FileDSN(name)) << "[ODBC]\nDRIVER=SQLite3\nDatabase=" << SqliteDatabase().utf8_string()
                                     << "\n";
        theDSNManager.Refresh();
        return CVDSN(name, CVDSN::DSN_FILE);
    }

    // Relies on the tree's layout: the first child of the root item is the visible root, and its
    // last child is the folder holding the drivers. An item that isn't found comes back invalid
    // and makes Choose fail.
    wxTreeItemId DriverItem() const
    {
        wxTreeItemIdValue cookie;
        const wxTreeItemId root = m_tree->GetFirstChild(m_tree->GetRootItem(), cookie);
        const wxTreeItemId drivers = m_tree->GetLastChild(root);
        return drivers.IsOk() ? m_tree->GetChildItemByName(drivers, SQLITE) : wxTreeItemId();
    }

    // The person selects the item and chooses the command from its context menu.
    void Choose(const wxTreeItemId& item, int command)
    {
        // Leaves only this helper, not the calling test: the failure is recorded, no command is
        // sent, and the test goes on with its own checks.
        ASSERT_TRUE(item.IsOk());
        m_tree->SelectItem(item);
        wxCommandEvent choice(wxEVT_MENU, platform::WindowId(command));
        choice.SetEventObject(m_pane);
        // Handled synchronously: dialogs and message boxes have been opened and closed when this
        // returns. Answers must therefore be arranged before Choose, and results can be checked
        // right after it.
        m_pane->ProcessWindowEvent(choice);
    }
    // Looks the item up at the time of the call, so a source that has left the tree fails the
    // assertion above.
    void Choose(const CVDSN& dsn, int command) { Choose(m_pane->FindDSNItem(dsn), command); }
    bool Shows(const CVDSN& dsn) const { return m_pane->FindDSNItem(dsn).IsOk(); }

    CSchemaBrowserBar* m_pane = nullptr;
    CVTreeCtrl* m_tree = nullptr;
    std::vector<std::pair<DsnScope, wxString>> m_sources;
    std::vector<wxString> m_files;
};
} // namespace

TEST_F(SchemaBrowserDSN, NewUserAndSystemSourcesForTheDriverJoinTheTree)
{
    for (const auto& [command, scope] :
         {std::pair{SchemaBrowserCommand::ID_NEW_USER_DSN, DsnScope::User},
          std::pair{SchemaBrowserCommand::ID_NEW_SYSTEM_DSN, DsnScope::System}})
    {
        // The scope is part of the name, so the two rounds make two distinct sources.
        const wxString name = L"Sb Neu " + VELM::ODBC::ScopeName(scope);
        SCOPED_TRACE(name.utf8_string());
        Forget(scope, name);
        // Capturing by reference is fine here, as the dialog is answered within the Choose below,
        // while name is still alive.
        qvxtest::AnswerModal<CDSNSetupDlg>(
            [&](CDSNSetupDlg& dialog)
            {
                dialog.SetDSNName(name);
                dialog.GetEditor().SetPending(L"Database", SqliteDatabase());
                // The database is only pending until Set is pressed, so this comes before OK.
                qvxtest::PressButton(dialog, CDSNAttributeEditor::ID_SET);
                qvxtest::PressButton(dialog, wxID_OK);
            });
        Choose(DriverItem(), command);
        EXPECT_TRUE(Shows(CVDSN(name, TypeOf(scope))));
        EXPECT_FALSE(Section(scope, name).empty());
        EXPECT_TRUE(m_sink.received.empty());
    }

    // Cancelled: nothing written, nothing reported.
    qvxtest::AnswerModal<CDSNSetupDlg>([](CDSNSetupDlg& dialog)
                                       { qvxtest::PressButton(dialog, wxID_CANCEL); });
    const size_t count = m_tree->GetCount();
    Choose(DriverItem(), SchemaBrowserCommand::ID_NEW_USER_DSN);
    EXPECT_EQ(m_tree->GetCount(), count);
    EXPECT_TRUE(m_sink.received.empty());

    // A file data source is written for the driver; the list is read again only by a refresh.
    m_files.push_back(L"Sb Datei.dsn");
    FillAndConfirm<CFileDSNDlg>([](CFileDSNDlg& dialog) { dialog.SetFileName(L"Sb Datei"); });
    Choose(DriverItem(), SchemaBrowserCommand::ID_NEW_FILE_DSN);
    // The name was typed without an extension, yet the file on disk has ".dsn".
    EXPECT_TRUE(std::filesystem::exists(FileDSN(L"Sb Datei.dsn")));
    EXPECT_FALSE(Shows(CVDSN(L"Sb Datei.dsn", CVDSN::DSN_FILE)));
    EXPECT_TRUE(m_sink.received.empty());
}

TEST_F(SchemaBrowserDSN, InstallerRefusalsAreReported)
{
    const struct
    {
        const char* what;
        int command;
        // A function, not a finished answer, because each case must arrange its dialog inside the
        // loop, just before its own command.
        std::function<void()> answer;
        const wchar_t* textStart;
        wxString context;
    } cases[] = {
        {"a user source under a name in use", SchemaBrowserCommand::ID_NEW_USER_DSN,
         [] {
             FillAndConfirm<CDSNSetupDlg>([](CDSNSetupDlg& dialog)
                                          { dialog.SetDSNName(qvxtest::SQLITE_DSN); });
         },
         L"Die Benutzer-Datenquelle 'QvxSQLite' existiert bereits. (Code: 18)", wxString()},
        {"a file source with a slash", SchemaBrowserCommand::ID_NEW_FILE_DSN,
         [] { FillAndConfirm<CFileDSNDlg>([](CFileDSNDlg& dialog) { dialog.SetFileName(L"../Ausbruch"); }); },
         L"Der Dateiname '../Ausbruch' darf keinen Schrägstrich", SQLITE},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_sink.received.clear();
        qvxtest::MessageBoxAnswers person; // the dialog shows its refusal first
        c.answer();
        Choose(DriverItem(), c.command);
        // Stops the test here if the count is wrong, since the next line reads the first element.
        ASSERT_EQ(m_sink.received.size(), 1u);
        const CVReport& report = m_sink.received[0];
        EXPECT_EQ(report.m_nType, REPORT_ERROR);
        EXPECT_TRUE(report.m_strText.StartsWith(c.textStart)) << report.m_strText;
        EXPECT_EQ(report.m_strContext, c.context);
    }
    // Appended to the file source directory, "../Ausbruch" would land one level up as
    // "Ausbruch.dsn", so that is where a stray file is looked for.
    EXPECT_FALSE(std::filesystem::exists(qvxtest::GetSandbox().fileDsnDir.parent_path() / "Ausbruch.dsn"));
}

TEST_F(SchemaBrowserDSN, DeleteAsksAndRemovesUserAndSystemSources)
{
    for (const DsnScope scope : {DsnScope::User, DsnScope::System})
    {
        const CVDSN dsn = AddSource(scope, L"Sb Weg Ü");
        SCOPED_TRACE(dsn.GetAsString().utf8_string());
        // No has to come before Yes: the first round leaves the source in place for the second,
        // while the reverse order would leave no item to select.
        for (const int answer : {wxNO, wxYES})
        {
            qvxtest::MessageBoxAnswers person({answer});
            Choose(dsn, SchemaBrowserCommand::ID_DELETE_DSN);
            EXPECT_EQ(person.texts,
                      std::vector<wxString>{wxString::Format(
                          L"Möchten Sie die %s-DSN 'Sb Weg Ü' (Treiber: SQLite3) wirklich löschen?",
                          scope == DsnScope::User ? L"Benutzer" : L"System")});
            // With wxNO the item must be shown and the section filled; with wxYES the item must be
            // gone and the section empty.
            EXPECT_EQ(Shows(dsn), answer == wxNO);
            EXPECT_EQ(Section(scope, dsn.GetDSN()).empty(), answer == wxYES);
        }
        EXPECT_TRUE(m_sink.received.empty());
    }
    // The sandbox's own source must survive the deletion of its neighbours.
    EXPECT_FALSE(Section(DsnScope::User, qvxtest::SQLITE_DSN).empty());
}

TEST_F(SchemaBrowserDSN, DeletingASourceWithoutADriverReportsIt)
{
    // Written by hand, without a "Driver" line (and without a description, which the driver
    // manager would give as the driver instead).
    Forget(DsnScope::User, L"Sb Ohne");
    // Opened for appending to keep the sandbox's other sections; the leading newline separates the
    // new header from whatever the file ends with.
    std::ofstream(qvxtest::GetSandbox().userOdbcIni, std::ios::app) << "\n[Sb Ohne]\nDatabase=kaputt\n";
    theDSNManager.Refresh();
    const CVDSN dsn(L"Sb Ohne", CVDSN::DSN_USER);
    qvxtest::MessageBoxAnswers person;
    Choose(dsn, SchemaBrowserCommand::ID_DELETE_DSN);
    // The driver's name is part of the question, so a source without one is reported before
    // anything is asked.
    EXPECT_TRUE(person.texts.empty());
    ASSERT_EQ(m_sink.received.size(), 1u);
    EXPECT_EQ(m_sink.received[0].m_nType, REPORT_ERROR);
    EXPECT_EQ(m_sink.received[0].m_strSource, dsn.GetAsString());
    EXPECT_EQ(m_sink.received[0].m_strText,
              L"Der Treiber zur Datenquelle 'Sb Ohne' konnte nicht ermittelt werden.");
    EXPECT_TRUE(Shows(dsn));
}

TEST_F(SchemaBrowserDSN, DeletingAConnectedSourceFirstDisconnects)
{
    for (const CVDSN& dsn : {Dsn(), AddSource(DsnScope::System, L"Sb Köln")})
    {
        SCOPED_TRACE(dsn.GetAsString().utf8_string());
        const DsnScope scope = dsn.IsUserDSN() ? DsnScope::User : DsnScope::System;
        ASSERT_TRUE(m_app->ConnectDSN(dsn, true));
        // Connecting may report too; only what the deletion reports is to be counted.
        m_sink.received.clear();
        const wxString disconnect =
            wxString::Format(L"Möchten Sie die Verbindung zur Datenquelle '%s' nun trennen?", dsn.GetDSN());
        {
            qvxtest::MessageBoxAnswers person({wxNO});
            Choose(dsn, SchemaBrowserCommand::ID_DELETE_DSN);
            EXPECT_EQ(person.texts, std::vector<wxString>{disconnect});
            ASSERT_EQ(m_sink.received.size(), 1u);
            EXPECT_EQ(m_sink.received[0].m_nType, REPORT_ERROR);
            EXPECT_EQ(m_sink.received[0].m_strSource, dsn.GetAsString());
            EXPECT_EQ(
                m_sink.received[0].m_strText,
                wxString::Format(L"Die Datei-DSN '%s' kann nicht gelöscht werden, da noch eine Verbindung "
                                 L"zur Datenquelle besteht.",
                                 dsn.GetDSN()));
            EXPECT_TRUE(m_app->m_Connections.IsConnected(dsn));
        }
        // Disconnected, then the deletion is asked for, answered No here.
        qvxtest::MessageBoxAnswers person({wxYES, wxNO});
        // The answers are used in order: Yes to disconnecting, No to deleting. The No matters for
        // the first source in the list, which this fixture hasn't noted and so wouldn't clean up
        // or restore.
        Choose(dsn, SchemaBrowserCommand::ID_DELETE_DSN);
        ASSERT_EQ(person.texts.size(), 2u);
        EXPECT_EQ(person.texts[0], disconnect);
        EXPECT_TRUE(person.texts[1].StartsWith(L"Möchten Sie die ")) << person.texts[1];
        EXPECT_FALSE(m_app->m_Connections.IsConnected(dsn));
        EXPECT_TRUE(Shows(dsn));
        EXPECT_FALSE(Section(scope, dsn.GetDSN()).empty());
    }
}

TEST_F(SchemaBrowserDSN, DeletingAFileSourceRemovesItsFileWithoutAQuestion)
{
    const CVDSN dsn = AddFileSource(L"Sb Lager.dsn");
    ASSERT_TRUE(Shows(dsn));
    {
        qvxtest::MessageBoxAnswers person;
        Choose(dsn, SchemaBrowserCommand::ID_DELETE_DSN);
        EXPECT_TRUE(person.texts.empty());
    }
    EXPECT_FALSE(std::filesystem::exists(FileDSN(dsn.GetDSN())));
    EXPECT_FALSE(Shows(dsn));
    EXPECT_TRUE(m_sink.received.empty());

    // A file that cannot be removed (gone already): reported, and the entry stays.
    AddFileSource(dsn.GetDSN());
    // Removed behind the manager's back, with no Refresh after it, so the tree still has an item
    // to choose.
    std::filesystem::remove(FileDSN(dsn.GetDSN()));
    Choose(dsn, SchemaBrowserCommand::ID_DELETE_DSN);
    ASSERT_EQ(m_sink.received.size(), 1u);
    EXPECT_EQ(m_sink.received[0].m_nType, REPORT_ERROR);
    EXPECT_EQ(m_sink.received[0].m_strSource, dsn.GetAsString());
    EXPECT_EQ(m_sink.received[0].m_strText, L"Die Datei-DSN 'Sb Lager.dsn' konnte nicht gelöscht werden.");
    EXPECT_TRUE(Shows(dsn));
}

TEST_F(SchemaBrowserDSN, EditingAFileSourceOpensItInTheDesktopsApplication)
{
    const CVDSN dsn = AddFileSource(L"Sb Lager.dsn");
    const wxString path = wxString::FromUTF8(FileDSN(dsn.GetDSN()).string());
    {
        qvxtest::RecordingLauncher launcher;
        Choose(dsn, SchemaBrowserCommand::ID_EDIT_DSN);
        EXPECT_EQ(launcher.opened, std::vector<wxString>{path});
        EXPECT_TRUE(m_sink.received.empty());
    }
    // Stands in for a desktop that cannot open the file. The first launcher's scope has ended, so
    // the two don't overlap.
    qvxtest::RecordingLauncher failing(false);
    Choose(dsn, SchemaBrowserCommand::ID_EDIT_DSN);
    EXPECT_EQ(m_sink.Lines(),
              std::vector<wxString>{L"16 Die Datei '" + path + L"' konnte nicht geöffnet werden."});
}

TEST_F(SchemaBrowserDSN, EditingUserAndSystemSourcesShowsTheirSetup)
{
    for (const DsnScope scope : {DsnScope::User, DsnScope::System})
    {
        const CVDSN dsn = AddSource(scope, L"Sb Ändern");
        SCOPED_TRACE(dsn.GetAsString().utf8_string());
        qvxtest::AnswerModal<CDSNSetupDlg>(
            [](CDSNSetupDlg& dialog)
            {
                EXPECT_EQ(dialog.GetDSNName(), L"Sb Ändern");
                dialog.SetDescription(L"Neu");
                qvxtest::PressButton(dialog, wxID_OK);
            });
        Choose(dsn, SchemaBrowserCommand::ID_EDIT_DSN);
        // Compared as a whole: the description changes from "Alt" to "Neu", while driver and
        // database must come through the dialog untouched and no further key may appear.
        const VELM::ODBC::AttributeList expected{
            {L"Driver", SQLITE}, {L"Description", L"Neu"}, {L"Database", SqliteDatabase()}};
        EXPECT_EQ(Section(scope, dsn.GetDSN()), expected);
        EXPECT_TRUE(Shows(dsn));
        EXPECT_TRUE(m_sink.received.empty());
    }

    // Connected, and the person keeps the connection: the command ends without a word.
    ASSERT_TRUE(Connect());
    m_sink.received.clear();
    bool shown = false;
    // Not expected to be used. Should the dialog open after all, it is noted and cancelled, so the
    // test fails instead of hanging.
    qvxtest::AnswerModal<CDSNSetupDlg>(
        [&shown](CDSNSetupDlg& dialog)
        {
            shown = true;
            qvxtest::PressButton(dialog, wxID_CANCEL);
        });
    qvxtest::MessageBoxAnswers person({wxNO});
    Choose(Dsn(), SchemaBrowserCommand::ID_EDIT_DSN);
    // Has to run while shown still exists, as the waiting answer holds a reference to it.
    wxTheApp->ProcessPendingEvents(); // the unused answer gives up
    EXPECT_FALSE(shown);
    EXPECT_EQ(person.texts.size(), 1u);
    EXPECT_TRUE(m_sink.received.empty());
    EXPECT_TRUE(m_app->m_Connections.IsConnected(Dsn()));
}

// "Bearbeiten..." in the main window's schema browser: the setup dialog stands centred on the main
// window, as the other dialogs do, not on the narrow pane that asked for it.
TEST_F(SchemaBrowserDSN, TheSetupDialogIsCentredOnTheMainWindow)
{
    // Choose is tied to the fixture's own pane in the test frame, so this test goes through the
    // main window's browser and sends the command by hand.
    auto* mainFrame = wxDynamicCast(m_app->GetTopWindow(), CMainFrame);
    ASSERT_NE(mainFrame, nullptr);
    auto* browser = wxDynamicCast(mainFrame->GetSchemaBrowserBar(), CSchemaBrowserBar);
    ASSERT_NE(browser, nullptr);
    mainFrame->ShowPane(browser, true);
    const CVDSN dsn = AddSource(DsnScope::User, L"Sb Mitte");
    wxRect dialogRect;
    qvxtest::AnswerModal<CDSNSetupDlg>(
        [&dialogRect](CDSNSetupDlg& dialog)
        {
            // Taken while the dialog is open, as it can't be measured once Choose-like handling
            // has returned.
            dialogRect = dialog.GetScreenRect();
            qvxtest::PressButton(dialog, wxID_CANCEL);
        });
    const wxTreeItemId item = browser->FindDSNItem(dsn);
    ASSERT_TRUE(item.IsOk());
    browser->GetTree()->SelectItem(item);
    wxCommandEvent choice(wxEVT_MENU, platform::WindowId(SchemaBrowserCommand::ID_EDIT_DSN));
    choice.SetEventObject(browser);
    browser->ProcessWindowEvent(choice);
    // The rectangle starts out empty, so it is still empty if the dialog never opened.
    ASSERT_FALSE(dialogRect.IsEmpty()) << "no setup dialog";
    // Halves are whole pixels: a width of 301 at x = 100 gives 100 + 150 = 250.
    const auto centre = [](const wxRect& rect) { return rect.GetPosition() + rect.GetSize() / 2; };
    const wxRect main = mainFrame->GetScreenRect();
    // Two pixels of leeway absorb that rounding, which occurs both when the dialog is placed and
    // when the centres are computed.
    EXPECT_NEAR(centre(dialogRect).x, centre(main).x, 2) << "the main window at " << main.x;
    EXPECT_NEAR(centre(dialogRect).y, centre(main).y, 2);
}

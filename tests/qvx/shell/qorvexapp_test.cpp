// The application's start: the options are there before the main frame is built, reports of the
// start reach the main window in order, and the folder rules of the command line and the profile.

#include "apptesting.h"

#include "shell/aboutdlg.h"

#include "velkit/core/vmakros.h"
#include "velkit/ui/vcommandlineinfo.h"

#include "platform/folders.h"
#include "platform/messages.h"
#include "platform/profile.h"
#include "platform/windowids.h"

#include "support/gui_app.h"
#include "support/person.h"

#include "support/report_sink.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/hyperlink.h>
#include <wx/window.h>

#include <filesystem>
#include <fstream>

namespace
{
namespace fs = std::filesystem;

// The macros that DeclareMakros creates and DeleteMakros removes. The fixture clears them by this
// list, so a name missing here would survive into the next Start.
const wchar_t* const FOLDER_MAKROS[] = {L".ConfigDir", L".WorkingDir", L".MediaDir",
                                        L".PluginDir", L".QVX",        L".QVX_VERSION"};

// Returns a marker text for an unknown macro, so that a macro with an empty value can be told from
// one that does not exist.
CString Makro(const wchar_t* name)
{
    CString value;
    return KT::MAKROS::GetMakroValue(name, value) ? value : CString(L"<undeclared>");
}

// Reads the bytes unchanged, so two calls can show whether a file was altered in any way. A file
// that cannot be opened gives an empty string.
std::string ReadFile(const wxString& path)
{
    std::ifstream file(path.utf8_string(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST(QorvexAppStart, OptionsAreLoadedBeforeTheMainFrameAndEarlyReportsArrive)
{
    // Holds what was noted while the application started, since the moment at which the main frame
    // was built cannot be observed afterwards.
    const qvxtest::StartRecord& record = qvxtest::GetStartRecord();
    EXPECT_EQ(record.loginTimeoutAtFrame, qvxtest::PREPARED_LOGIN_TIMEOUT);
    // The folder checks report while the main window does not exist yet; they arrive first, in order.
    ASSERT_GE(record.reports.size(), 4u);
    // The order matters: report 0 must be about the configuration folder, report 1 about the
    // working folder, and so on.
    const wchar_t* const kinds[] = {L"Konfigurationsverzeichnis", L"Arbeitsverzeichnis", L"Medienverzeichnis",
                                    L"Pluginverzeichnis"};
    for (size_t index = 0; index < std::size(kinds); ++index)
        EXPECT_TRUE(record.reports[index].m_strText.StartsWith(kinds[index]))
            << record.reports[index].m_strText;
    EXPECT_EQ(Makro(L".ConfigDir"), wxString((qvxtest::GetSandbox().configHome / "QVX").string()));
    EXPECT_EQ(Makro(L"$(.AutoStart)"), L"Off");
    EXPECT_EQ(Makro(L"$(.BatchMode)"), L"Off");
}

// A save killed while writing left its temporary file in the configuration folder; the start
// removes it and keeps the configuration file and the person's own files.
TEST(QorvexAppStart, RemovesTheLeftoverOfAKilledSave)
{
    const fs::path folder = qvxtest::GetSandbox().configHome / "QVX";
    EXPECT_FALSE(fs::exists(folder / qvxtest::ABANDONED_SAVE));
    EXPECT_TRUE(fs::exists(folder / "qvx.config"));
    EXPECT_TRUE(fs::exists(folder / qvxtest::PERSONS_FILE));
}

// Runs the folder resolution again with another command line and puts the start's state back after.
class FolderResolution : public testing::Test
{
protected:
    void SetUp() override
    {
        m_app = &qvxtest::StartQorvexApp();
        // Reports now go to the sink, where a test can read them, and no longer to the main
        // window.
        platform::SetMainWindow(&m_sink);
        // Kept so that TearDown can make this window the receiver of reports again.
        m_mainWindow = m_app->GetTopWindow();
        m_existing = qvxtest::GetSandbox().root / "given";
        fs::create_directories(m_existing);
    }
    void TearDown() override
    {
        DeleteFolderMakros();
        // Runs while the sink is still connected, so the reports of this extra start do not reach
        // the real main window.
        Start({});
        m_sink.received.clear();
        platform::SetMainWindow(dynamic_cast<platform::MessageTarget*>(m_mainWindow));
        platform::Profile::DeleteValue(L"Makros", L"ConfigDir");
    }

    // Removes the macros directly. DeleteMakros of the application is not used here, because after
    // it the profile holds ConfigDir, which would influence the next resolution.
    static void DeleteFolderMakros()
    {
        for (const wchar_t* name : FOLDER_MAKROS)
            KT::MAKROS::DeleteMakro(name);
    }

    // The switches as given on the command line, then the folder macros declared anew.
    bool Start(const std::vector<wxString>& arguments)
    {
        // DeclareMakros returns false if the macros exist already, so the old ones have to go
        // first.
        DeleteFolderMakros();
        CStringArray words;
        for (const wxString& word : arguments)
            words.push_back(word);
        CVCommandLineInfo commandLine;
        commandLine.ParseCommandLine(words);
        // The switches must be applied before the macros are declared, because -cd decides the
        // value of .ConfigDir.
        m_app->ApplyCommandLine(commandLine);
        return m_app->DeclareMakros();
    }

    CQorvexApp* m_app = nullptr;
    qvxtest::ReportSink m_sink;
    wxWindow* m_mainWindow = nullptr;
    fs::path m_existing;
};

TEST_F(FolderResolution, ConfigurationFolderFromCommandLineProfileOrDefault)
{
    const wxString existing = m_existing.string();
    const wxString standard = platform::ConfigHome() + L"/QVX";
    const wxString missing = (qvxtest::GetSandbox().root / "missing").string();
    struct Case
    {
        std::vector<wxString> arguments;
        wxString profileValue; // "Makros"/"ConfigDir" before the start
        wxString expected;
    };
    // An existing -cd folder wins, then the folder from the profile, then the default. A missing
    // -cd folder leads straight to the default: in the last case the profile names an existing
    // folder, yet the default is expected.
    const Case cases[] = {
        {{L"-cd", existing}, L"", existing},
        {{L"-cd", missing}, L"", standard},
        {{}, existing, existing},
        {{}, L"", standard},
        {{L"-cd", missing}, existing, standard},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(wxString::Format(L"%zu arguments, profile '%s'", c.arguments.size(), c.profileValue));
        // Written in each round, even when empty, so that the value of the previous case does not
        // carry over.
        platform::Profile::WriteString(L"Makros", L"ConfigDir", c.profileValue);
        EXPECT_TRUE(Start(c.arguments));
        EXPECT_EQ(Makro(L".ConfigDir"), c.expected);
        EXPECT_EQ(Makro(L".WorkingDir"), c.expected);
        EXPECT_EQ(m_app->m_Options.General.WorkingDir, c.expected);
        EXPECT_EQ(Makro(L".QVX"), CQorvexApp::GetModulePath());
        EXPECT_EQ(Makro(L".QVX_VERSION"), CVWinAppEx::GetVersion());
    }
    // Naming a missing folder with -cd must not create it.
    EXPECT_FALSE(wxFileName::DirExists(missing));
}

TEST_F(FolderResolution, NoRegistryLeavesTheProfileUntouched)
{
    platform::Profile::WriteString(L"Makros", L"ConfigDir", wxString(m_existing.string()));
    // A path that would appear in .WorkingDir if the profile were read in spite of the switch.
    platform::Profile::WriteString(L"Makros", L"WorkingDir", L"/profile/working");
    // Taken after both values are written, so that any later difference comes from the
    // application.
    const std::string before = ReadFile(platform::Profile::FilePath());
    const std::vector<wxString> cases[] = {{L"-noregistry"}, {L"-noregistry", L"-cd", m_existing.string()}};
    for (const std::vector<wxString>& arguments : cases)
    {
        SCOPED_TRACE(arguments.size());
        EXPECT_TRUE(Start(arguments));
        // One argument is -noregistry alone, which gives the default folder. Three arguments
        // include -cd with the existing folder.
        const wxString expected =
            arguments.size() == 1 ? platform::ConfigHome() + L"/QVX" : m_existing.string();
        EXPECT_EQ(Makro(L".ConfigDir"), expected);
        EXPECT_EQ(Makro(L".WorkingDir"), expected);
        EXPECT_EQ(Makro(L".MediaDir"), platform::DocumentsFolder());
        EXPECT_EQ(Makro(L".PluginDir"), CVWinAppEx::GetInstallationPath());
        // Deleting the macros comes before the comparison, so that a write to the profile at this
        // step would be noticed as well.
        EXPECT_TRUE(m_app->DeleteMakros());
        EXPECT_EQ(ReadFile(platform::Profile::FilePath()), before);
    }
}

TEST_F(FolderResolution, MakrosDeclaredAndDeleted)
{
    EXPECT_TRUE(Start({L"-cd", wxString(m_existing.string())}));
    // The second declaration must report failure and leave the macros in place, since the deletion
    // below still succeeds.
    EXPECT_FALSE(m_app->DeclareMakros()); // all six exist already
    EXPECT_TRUE(m_app->DeleteMakros());
    for (const wchar_t* name : FOLDER_MAKROS)
        EXPECT_EQ(Makro(name), L"<undeclared>") << name;
    wxString stored;
    // The folder given by -cd is in the profile once the macros are deleted, unlike in a run with
    // -noregistry.
    EXPECT_TRUE(platform::Profile::ReadString(L"Makros", L"ConfigDir", stored));
    EXPECT_EQ(stored, wxString(m_existing.string()));
    // Nothing is left to delete, so the second call reports failure.
    EXPECT_FALSE(m_app->DeleteMakros());
}

TEST_F(FolderResolution, FolderThatCannotBeCreatedFallsBackAfterOneReport)
{
    // A file where the default configuration folder should be: no folder can be made there.
    const fs::path standard = qvxtest::GetSandbox().configHome / "QVX";
    // The real configuration folder is moved aside, not deleted, because it holds the files of the
    // running application.
    const fs::path aside = qvxtest::GetSandbox().root / "QVX-aside";
    fs::rename(standard, aside);
    std::ofstream(standard) << "x";
    Start({});
    // The file has to go before the folder can take its name back. Both steps come before the
    // first check, so a failed assertion cannot leave the sandbox without its configuration
    // folder.
    fs::remove(standard);
    fs::rename(aside, standard);

    const wxString programFolder = wxFileName(CQorvexApp::GetModulePath()).GetPath();
    EXPECT_EQ(Makro(L".ConfigDir"), programFolder); // the test program's folder is writable
    ASSERT_FALSE(m_sink.received.empty());
    EXPECT_EQ(m_sink.received[0].m_nType, REPORT_ERROR);
    // Compares the text only up to the error code, whose value depends on the system.
    EXPECT_TRUE(m_sink.received[0].m_strText.StartsWith(L"Der Pfad '" + wxString(standard.string()) +
                                                        L"' konnte nicht angelegt werden (Fehler-Code: "))
        << m_sink.received[0].m_strText;
}

TEST_F(FolderResolution, AutoStartSwitchesTheRunTimeMakro)
{
    // Each change of the switch stands between a call with false and a call with true, so that the
    // macro is built again from the current value of m_bAutoStart.
    EXPECT_TRUE(m_app->DeclareRuntimeMacros(false));
    Start({L"-autostart"});
    EXPECT_TRUE(m_app->m_bAutoStart);
    EXPECT_TRUE(m_app->DeclareRuntimeMacros(true));
    EXPECT_EQ(Makro(L"$(.AutoStart)"), L"On");
    EXPECT_TRUE(m_app->DeclareRuntimeMacros(false));
    // Ends with the macro at Off again, the value that the start test expects, so the two tests
    // can run in either order.
    Start({});
    EXPECT_TRUE(m_app->DeclareRuntimeMacros(true));
    EXPECT_EQ(Makro(L"$(.AutoStart)"), L"Off");
}

TEST(QorvexAppLanguage, ToggleSwitchesBetweenGermanAndEnglish)
{
    CQorvexApp& app = qvxtest::StartQorvexApp();
    // Sets a known language first, so the result does not depend on the one the application
    // started with. It is given in lower case and reported in upper case.
    app.OnSetLanguage(L"de");
    app.OnToggleLanguage();
    EXPECT_EQ(app.GetLanguage().GetLanguage(), L"EN");
    app.OnToggleLanguage();
    EXPECT_EQ(app.GetLanguage().GetLanguage(), L"DE");
}
// Message boxes are titled with the application's display name, never one made from the program file.
TEST(QorvexAppStart, MessageBoxesCarryTheProductName)
{
    // wxTheApp is set only once the application has been started.
    qvxtest::StartQorvexApp();
    EXPECT_EQ(wxTheApp->GetAppDisplayName(), L"Qorvex");
}

// The About box names the program's version, and its homepage opens through the launcher.
TEST(QorvexAppAbout, ShowsTheVersionAndOpensTheHomepage)
{
    CQorvexApp& app = qvxtest::StartQorvexApp();
    // Has to exist before the link is clicked, so that the address is recorded here.
    qvxtest::RecordingLauncher launcher;
    wxString title, version;
    qvxtest::AnswerModal<CAboutDlg>(
        [&](CAboutDlg& about)
        {
            title = about.GetTitle();
            version = about.FindWindow(platform::WindowId(CAboutDlg::IDC_VERSION))->GetLabel();
            auto* link =
                dynamic_cast<wxHyperlinkCtrl*>(about.FindWindow(platform::WindowId(CAboutDlg::IDC_HOMEPAGE)));
            ASSERT_NE(link, nullptr);
            // The click is built by hand with the link's own address and passed to its event
            // handler, so no mouse input is needed.
            wxHyperlinkEvent click(link, link->GetId(), link->GetURL());
            link->GetEventHandler()->ProcessEvent(click);
            // Ends the dialog, which lets OnAppAbout return.
            qvxtest::PressButton(about, wxID_OK);
        });
    app.OnAppAbout();
    EXPECT_EQ(title, L"Info über Qorvex");
    EXPECT_EQ(version, L"Version: " + CVWinAppEx::GetVersion(CQorvexApp::GetModulePath()));
    const wxString homepage = KT::MAKROS::Makro(L"$(.Homepage)");
    // Without this check, an empty macro and an empty recorded address would also count as equal.
    EXPECT_FALSE(homepage.empty());
    EXPECT_EQ(launcher.opened, std::vector<wxString>{homepage});
}
} // namespace

/*
 * Covers starting a user tool, registering script file types with the desktop, and stopping
 * threads. Tools and registration run against a launcher that records argv and folder, so the
 * starts can be compared word by word, while the type files are really written and read back.
 * Registered types and macros last beyond a test and are removed at its end. The thread tests use
 * real threads and share their state through atomics, since owner and procedure touch it at the
 * same time.
 */
#include "velkit/core/vmakros.h"
#include "velkit/core/vregistershelltype.h"
#include "velkit/core/vthread.h"
#include "velkit/core/vusertool.h"

#include "platform/folders.h"
#include "platform/launcher.h"
#include "support/sandbox.h"

#include <wx/filefn.h>
#include <wx/textfile.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>

namespace
{
// Records what would be started instead of starting it.
struct RecordingLauncher : platform::Launcher
{
    RecordingLauncher() { platform::SetLauncher(this); }
    ~RecordingLauncher() override { platform::SetLauncher(nullptr); }

    // Records before it answers, so a start that is made to fail is listed too. Entries with the
    // same index in started and folders belong together.
    bool Execute(const std::vector<wxString>& argv, const wxString& folder) override
    {
        started.push_back(argv);
        folders.push_back(folder);
        return result;
    }
    bool OpenDocument(const wxString&) override { return false; }
    bool OpenUrl(const wxString&) override { return false; }

    std::vector<std::vector<wxString>> started;
    std::vector<wxString> folders;
    bool result = true;
};

// Opened as binary, so line ends are compared as they were written. A file that cannot be opened
// gives an empty text, and the searches on it then fail.
wxString ReadText(const wxString& path)
{
    std::ifstream in(std::string(path.utf8_str()), std::ios::binary);
    return wxString::FromUTF8(std::string(std::istreambuf_iterator<char>(in), {}));
}
} // namespace

TEST(UserTool, StartsTheCommandWithExpandedArgumentWords)
{
    RecordingLauncher launcher;
    // One value holds a blank and the other holds shell characters: expanding them must neither
    // make new words nor run anything.
    ASSERT_TRUE(KT::MAKROS::DeclareMakro(L"T.Folder", L"/home/a b/QVX"));
    ASSERT_TRUE(KT::MAKROS::DeclareMakro(L"T.Evil", L"x; rm -rf ~ `id`"));

    CVUserTool tool;
    // An empty command returns false before the launcher is asked.
    EXPECT_FALSE(tool.Invoke()) << "no command";
    EXPECT_TRUE(launcher.started.empty());

    tool.m_strCommand = L"$(T.Folder)/editor";
    // The words are split before macros are expanded, or the blank in `/home/a b/QVX` would cut
    // the first word in two. Single quotes group a word as double quotes do, but unlike in a shell
    // the macro inside them is expanded.
    tool.m_strArguments = L"$(T.Folder)/qvx.config \"two words\" '$(T.Evil)' -n";
    tool.m_strInitialDirectory = L"$(T.Folder)";
    EXPECT_TRUE(tool.Invoke());
    ASSERT_EQ(launcher.started.size(), 1u);
    const std::vector<wxString> expected{L"$(T.Folder)/editor", L"/home/a b/QVX/qvx.config", L"two words",
                                         L"x; rm -rf ~ `id`", L"-n"};
    EXPECT_EQ(launcher.started[0], expected) << "the command is not expanded, each word on its own";
    EXPECT_EQ(launcher.folders[0], L"/home/a b/QVX");

    launcher.result = false;
    tool.m_strArguments.clear();
    tool.m_strInitialDirectory.clear();
    // Invoke passes on the launcher's answer.
    EXPECT_FALSE(tool.Invoke());
    // With no arguments argv is the command alone, with no empty word after it.
    EXPECT_EQ(launcher.started[1], std::vector<wxString>{L"$(T.Folder)/editor"});

    KT::MAKROS::DeleteMakro(L"T.Folder");
    KT::MAKROS::DeleteMakro(L"T.Evil");
}

TEST(RegisterShellType, WritesTheDesktopFilesAndRemovesThemAgain)
{
    RecordingLauncher launcher;
    const wxString templates = wxString(qvxtest::GetSandbox().home.string()) + L"/Vorlagen";
    ASSERT_TRUE(wxMkdir(templates));
    // Points the template folder into the sandbox. The variable holds for the whole process, so it
    // is removed at the end.
    setenv("XDG_TEMPLATES_DIR", templates.utf8_str(), 1);

    CVRegisterShellType shell;
    // Refused are names without a leading dot, with nothing after it, or with a slash or a blank.
    // The extension becomes part of file names such as `qorvex-qvxql.xml`, where a slash would
    // lead to another folder.
    for (const wchar_t* bad : {L"qvxql", L".", L".a/b", L"../x", L".a b", L""})
        EXPECT_FALSE(shell.Register(bad)) << bad;
    EXPECT_TRUE(launcher.started.empty());

    ASSERT_FALSE(shell.IsRegistered(L".qvxql"));
    ASSERT_TRUE(shell.Register(L".qvxql"));
    EXPECT_TRUE(shell.IsRegistered(L".qvxql"));

    const wxString data = platform::DataHome();
    const wxString mime = ReadText(data + L"/mime/packages/qorvex-qvxql.xml");
    EXPECT_NE(mime.find(L"<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">"),
              wxString::npos)
        << mime;
    EXPECT_NE(mime.find(L"<mime-type type=\"text/x-qvxql\">"), wxString::npos);
    EXPECT_NE(mime.find(L"<comment>QVX-SL-Skript</comment>"), wxString::npos);
    EXPECT_NE(mime.find(L"<glob pattern=\"*.qvxql\" />"), wxString::npos);

    const wxString entry = ReadText(data + L"/applications/qorvex-qvxql.desktop");
    EXPECT_TRUE(entry.StartsWith(L"[Desktop Entry]\n")) << entry;
    // The line feed at the front ties the match to the start of a line, so a longer key that ends
    // in `Exec` is not taken for it. The quotes keep a program path with blanks one word, and %f
    // stands for a single file.
    EXPECT_NE(entry.find(L"\nExec=\"" + platform::ExecutablePath() + L"\" %f\n"), wxString::npos) << entry;
    EXPECT_NE(entry.find(L"\nMimeType=text/x-qvxql;\n"), wxString::npos);

    const wxString templateFile = templates + L"/QVX-SL-Skript.qvxql";
    EXPECT_TRUE(wxFileExists(templateFile));

    // One run for each database; the test fixes their order, MIME types first.
    ASSERT_EQ(launcher.started.size(), 2u);
    EXPECT_EQ(launcher.started[0], (std::vector<wxString>{L"update-mime-database", data + L"/mime"}));
    EXPECT_EQ(launcher.started[1],
              (std::vector<wxString>{L"update-desktop-database", data + L"/applications"}));

    // A template the person has filled in is theirs.
    std::ofstream(std::string(templateFile.utf8_str())) << "-- mein Kopf\n";
    // The type's own files go, but the template stays because its content is no longer what
    // Register wrote.
    EXPECT_TRUE(shell.UnRegister(L".qvxql"));
    EXPECT_FALSE(shell.IsRegistered(L".qvxql"));
    EXPECT_FALSE(wxFileExists(data + L"/applications/qorvex-qvxql.desktop"));
    EXPECT_TRUE(wxFileExists(templateFile));
    // Removing a type refreshes both databases as well: 2 + 2 = 4 starts.
    EXPECT_EQ(launcher.started.size(), 4u);
    unsetenv("XDG_TEMPLATES_DIR");
}

// Both script types at once: one refresh after both type files are written, since two refreshes
// running side by side fail on each other's temporary files.
TEST(RegisterShellType, RegistersSeveralTypesWithOneRefresh)
{
    RecordingLauncher launcher;
    CVRegisterShellType shell;
    // A bad entry makes the result false without stopping the rest: `.qvxql` comes after it and is
    // still registered.
    EXPECT_FALSE(shell.RegisterAll({L".qsl", L"bad", L".qvxql"})) << "one of them is no extension";
    EXPECT_TRUE(shell.IsRegistered(L".qsl"));
    EXPECT_TRUE(shell.IsRegistered(L".qvxql"));
    const wxString data = platform::DataHome();
    // The whole list is compared: two starts in all, not two for each type.
    EXPECT_EQ(launcher.started,
              (std::vector<std::vector<wxString>>{{L"update-mime-database", data + L"/mime"},
                                                  {L"update-desktop-database", data + L"/applications"}}));

    launcher.started.clear();
    EXPECT_FALSE(shell.RegisterAll({L"bad"}));
    EXPECT_TRUE(launcher.started.empty()) << "nothing written, nothing to refresh";
    shell.UnRegister(L".qsl");
    shell.UnRegister(L".qvxql");
}

// A procedure that shuts its own thread down at once, while the owner is still starting it and
// then shuts it down too: no race on the thread object (the thread sanitizer build tells), no
// failed detach or join, and the procedure's Wait sees the stop.
TEST(Thread, SelfShutdownRacesWithNothing)
{
    // Static, so the lambda needs no capture and converts to a plain function pointer. It also
    // keeps its value if the test is repeated in one process, hence the reset below.
    static std::atomic<int> stopsSeen{0};
    stopsSeen = 0;
    auto procedure = [](void* self) -> unsigned
    {
        auto* thread = static_cast<CVThread*>(self);
        thread->Shutdown();
        // The comparison adds 1 when Wait answers 2, the sign to stop, and 0 otherwise.
        stopsSeen += thread->Wait() == 2;
        return 0;
    };
    // A race shows only at some timings, so start and stop are repeated, with the second shutdown
    // coming from the destructor in even rounds and from the call in odd ones.
    constexpr int ROUNDS = 300;
    for (int round = 0; round < ROUNDS; ++round)
    {
        // The object passes its own address while it is being built; that is allowed, as the
        // procedure uses it only once CreateThread has started it.
        CVThread thread(procedure, &thread);
        ASSERT_TRUE(thread.CreateThread());
        if (round % 2)
            thread.Shutdown(); // else the destructor does
    }
    // The full count also needs each round to wait for its procedure to end; otherwise the last
    // ones could be missing here.
    EXPECT_EQ(stopsSeen, ROUNDS);
}

TEST(Thread, WaitAnswersRunUntilShutdown)
{
    // Leads both sides through fixed steps: the owner publishes the thread, the procedure stores
    // its first answer and sets waited, and only then does the owner shut it down.
    struct Shared
    {
        std::atomic<CVThread*> thread{nullptr};
        std::atomic<int> firstWait{0};
        std::atomic<int> lastWait{0};
        std::atomic<bool> waited{false};
    };
    static Shared shared;
    auto procedure = [](void*) -> unsigned
    {
        // The procedure may run before BeginThread has returned the object to the owner, so it
        // waits for the pointer.
        while (!shared.thread)
            std::this_thread::yield();
        shared.firstWait = shared.thread.load()->Wait();
        // Set after firstWait is stored. Shutdown comes only once this is seen, so the first
        // answer has to be 1.
        shared.waited = true;
        int result = 1;
        // 1 means carry on and 2 means stop, so the loop ends with the shutdown.
        while ((result = shared.thread.load()->Wait()) == 1)
            std::this_thread::yield();
        shared.lastWait = result;
        return 0;
    };
    CVThread* thread = CVThread::BeginThread(procedure, nullptr);
    ASSERT_NE(thread, nullptr);
    shared.thread = thread;
    while (!shared.waited)
        std::this_thread::yield();
    thread->Shutdown();
    // Reading both answers here relies on Shutdown returning only after the procedure has ended.
    EXPECT_EQ(shared.firstWait, 1);
    EXPECT_EQ(shared.lastWait, 2);
    EXPECT_EQ(thread->Wait(), 2);
    // The object from BeginThread belongs to the caller, and it still answers 2 up to this point.
    delete thread;

    // Without a procedure there is no thread object, only null.
    EXPECT_EQ(CVThread::BeginThread(nullptr, nullptr), nullptr);
    CVThread idle(procedure, nullptr);
    idle.Shutdown(); // never started: nothing to wait for
}

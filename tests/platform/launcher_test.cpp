/*
 * Starts real processes through the launcher and judges them by the files they leave in the
 * sandbox. Execute reports whether a program started, not when it finished, so the tests poll for
 * expected files and pause before checking that unwanted ones are absent. A separate table checks
 * which targets count as documents or addresses and which do not.
 */
#include "platform/launcher.h"

#include "support/sandbox.h"

#include <wx/filefn.h>
#include <wx/init.h>
#include <wx/utils.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace
{
// Polls up to 100 times, 50 ms apart, so a missing file costs about five seconds; the last check
// decides the result.
bool WaitForFile(const wxString& path)
{
    for (int attempt = 0; attempt < 100 && !wxFileExists(path); ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return wxFileExists(path);
}
} // namespace

TEST(Launcher, StartsProgramsWithTheirWordsUntouchedByAnyShell)
{
    const wxInitializer wx;
    const wxString folder = wxString(qvxtest::GetSandbox().root.string()) + L"/launch";
    ASSERT_TRUE(wxMkdir(folder));
    // Every character here would mean something to a shell.
    const wxString name = L"a b; touch hacked $(id) `id` *.x";
    // A shell would split the name at the semicolon, run touch for "hacked" and substitute the
    // output of id. A file with exactly this name appears only if the word reached touch whole.
    ASSERT_TRUE(platform::GetLauncher().Execute({L"touch", name}, folder));
    EXPECT_TRUE(WaitForFile(folder + L"/" + name)) << "one argument, in the given folder";
    EXPECT_FALSE(wxFileExists(folder + L"/hacked"));
}

TEST(Launcher, AProgramThatCannotStartIsAFailure)
{
    const wxInitializer wx;
    platform::Launcher& launcher = platform::GetLauncher();
    // No words at all, an empty program name, an unknown program and a file without execute
    // permission all give false.
    EXPECT_FALSE(launcher.Execute({}));
    EXPECT_FALSE(launcher.Execute({L""}));
    EXPECT_FALSE(launcher.Execute({L"qvx-no-such-program-anywhere"}));
    EXPECT_FALSE(launcher.Execute({L"/etc/passwd"})) << "not executable";
}

TEST(Launcher, DocumentsAndAddressesOpenProgramsRun)
{
    const std::filesystem::path folder = qvxtest::GetSandbox().root / "open";
    std::filesystem::create_directories(folder);
    const std::filesystem::path document = folder / "notes.txt";
    std::ofstream(document) << "x";

    // Existing folders and files count as opened, but an executable such as /bin/sh does not, nor
    // does a bare command name or a path that leads nowhere.
    struct Case
    {
        wxString target;
        bool opened;
    } cases[] = {
        {L"https://example.org", true},
        {L"mailto:someone@example.org", true},
        {wxString(folder.wstring()), true},
        {wxString(document.wstring()), true},
        {L"/bin/sh", false},
        {L"touch", false},
        {L"/no/such/file.txt", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.target.utf8_string());
        EXPECT_EQ(platform::IsDocumentOrAddress(c.target), c.opened);
    }
}

// A program runs in the folder it is given or not at all; a relative program path means that folder.
TEST(Launcher, RunsInTheGivenFolderOrNotAtAll)
{
    const wxInitializer wx;
    const std::filesystem::path root = qvxtest::GetSandbox().root / "folders";
    const std::filesystem::path given = root / "given";
    const std::filesystem::path current = root / "current";
    std::filesystem::create_directories(given);
    std::filesystem::create_directories(current);
    // Each script leaves a mark in the folder it runs in.
    for (const auto& [folder, name] : {std::pair{given, "tool.sh"}, std::pair{current, "elsewhere.sh"}})
    {
        // The script's first argument names the mark, so "./tool.sh relative" leaves
        // "ran-relative" in its working folder.
        std::ofstream(folder / name) << "#!/bin/sh\ntouch \"ran-$1\"\n";
        std::filesystem::permissions(folder / name, std::filesystem::perms::owner_all);
    }
    const std::filesystem::path before = std::filesystem::current_path();
    // The test's own working folder holds elsewhere.sh but not tool.sh. A relative path resolved
    // here instead of in the given folder would therefore turn both relative cases round.
    std::filesystem::current_path(current);

    const wxString givenFolder = wxString::FromUTF8(given.string());
    struct Case
    {
        std::vector<wxString> argv;
        wxString folder;
        bool started;
    } cases[] = {
        {{L"touch", L"ran-missing"}, givenFolder + L"/gone", false},
        {{L"touch", L"ran-macro"}, L"$(X)", false},
        {{L"./tool.sh", L"relative"}, givenFolder, true},
        {{L"./elsewhere.sh", L"current"}, givenFolder, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.argv.front() + L" in " + c.folder);
        EXPECT_EQ(platform::GetLauncher().Execute(c.argv, c.folder), c.started);
    }
    EXPECT_TRUE(WaitForFile(givenFolder + L"/ran-relative"));
    // An absent file cannot be waited for, so a wrongly started program gets 200 ms to leave its
    // mark.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // The working folder belongs to the whole process and must be put back for later tests.
    std::filesystem::current_path(before);
    for (const char* mark : {"ran-missing", "ran-macro", "ran-current"})
    {
        EXPECT_FALSE(std::filesystem::exists(current / mark)) << mark;
        EXPECT_FALSE(std::filesystem::exists(given / mark)) << mark;
    }
}

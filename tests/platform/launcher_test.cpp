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
    ASSERT_TRUE(platform::GetLauncher().Execute({L"touch", name}, folder));
    EXPECT_TRUE(WaitForFile(folder + L"/" + name)) << "one argument, in the given folder";
    EXPECT_FALSE(wxFileExists(folder + L"/hacked"));
}

TEST(Launcher, AProgramThatCannotStartIsAFailure)
{
    const wxInitializer wx;
    platform::Launcher& launcher = platform::GetLauncher();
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

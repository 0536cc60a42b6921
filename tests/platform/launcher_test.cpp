#include "platform/launcher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

TEST(Launcher, DocumentsAndAddressesOpenProgramsRun)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "qvx-launcher-test";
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
    std::filesystem::remove_all(folder);
}

TEST(Launcher, ProgramThatIsNotThereDoesNotStart)
{
    EXPECT_FALSE(platform::GetLauncher().Execute({L"/no/such/program"}));
    EXPECT_FALSE(platform::GetLauncher().Execute({L"no-such-program-in-any-folder"}));
    EXPECT_FALSE(platform::GetLauncher().Execute({}));
    EXPECT_TRUE(platform::GetLauncher().Execute({L"true"}));
}

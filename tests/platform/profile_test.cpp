/*
 * Checks the settings store and the folders it builds on. Profile keeps its values in one file
 * under ConfigHome and has one switch for the whole process, while the folder functions follow
 * environment variables. Tests that change the switch or a variable must restore it for those that
 * run later.
 */
#include "platform/folders.h"
#include "platform/profile.h"

#include "support/sandbox.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using platform::Profile;

TEST(Profile, ValuesRoundTripVerbatimInAPrivateFile)
{
    // Written with backslashes and read below with slashes: both spellings must lead to the same
    // section.
    ASSERT_TRUE(Profile::WriteString(L"Software\\ODBC\\odbc.ini", L"DefaultDSNDir", L"$HOME/dsn ä"));
    ASSERT_TRUE(Profile::WriteInt(L"Settings", L"Count", -7));
    wxString value;
    EXPECT_TRUE(Profile::ReadString(L"Software/ODBC/odbc.ini", L"DefaultDSNDir", value));
    EXPECT_EQ(value, L"$HOME/dsn ä") << "no environment expansion";
    EXPECT_EQ(Profile::ReadInt(L"Settings", L"Count", 0), -7);
    EXPECT_EQ(Profile::ReadInt(L"Settings", L"Missing", 5), 5);
    EXPECT_FALSE(Profile::ReadString(L"Settings", L"Missing", value));

    EXPECT_EQ(Profile::FilePath(), platform::ConfigHome() + L"/qorvex/profile.ini");
    struct stat info
    {
    };
    ASSERT_EQ(stat(Profile::FilePath().fn_str(), &info), 0);
    // The mask drops the file type bits; what remains lets the owner read and write and gives
    // others nothing.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    EXPECT_TRUE(Profile::DeleteValue(L"Settings", L"Count"));
    EXPECT_EQ(Profile::ReadInt(L"Settings", L"Count", 1), 1);
}

TEST(Profile, DisabledReadsAndWritesNothing)
{
    ASSERT_TRUE(Profile::WriteString(L"Settings", L"Kept", L"old"));
    Profile::SetEnabled(false);
    EXPECT_FALSE(Profile::WriteString(L"Settings", L"Kept", L"new"));
    wxString value = L"unchanged";
    // A failed read leaves the caller's variable as it was, so a default put there beforehand
    // survives.
    EXPECT_FALSE(Profile::ReadString(L"Settings", L"Kept", value));
    EXPECT_EQ(value, L"unchanged");
    EXPECT_EQ(Profile::ReadInt(L"Settings", L"Kept", 3), 3);
    Profile::SetEnabled(true);
    EXPECT_TRUE(Profile::ReadString(L"Settings", L"Kept", value));
    EXPECT_EQ(value, L"old");
}

TEST(Folders, FollowTheXdgVariables)
{
    const auto& sandbox = qvxtest::GetSandbox();
    EXPECT_EQ(platform::HomeFolder(), wxString(sandbox.home.string()));
    EXPECT_EQ(platform::ConfigHome(), wxString(sandbox.configHome.string()));
    EXPECT_EQ(platform::DocumentsFolder(), wxString((sandbox.home / "Documents").string()));
    // A relative path does not count under the XDG rules, so the folder falls back to .config in
    // the home folder.
    setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    EXPECT_EQ(platform::ConfigHome(), wxString((sandbox.home / ".config").string()));
    setenv("XDG_CONFIG_HOME", sandbox.configHome.c_str(), 1);
}

/*
 * Feeds argument lists to the command line parser and compares its whole result with a table, one
 * named test per row. Each row runs on a fresh info object, because parsing accumulates state: the
 * last switch seen decides what the next plain argument means.
 */
#include "velkit/ui/vcommandlineinfo.h"

#include <gtest/gtest.h>

namespace
{
struct CommandLineCase
{
    const char* name;
    std::vector<const wchar_t*> arguments;
    CVCommandLineInfo::ShellCommand command;
    const wchar_t* file;
    const wchar_t* configDir;
    // The last known switch stays here even after its argument was consumed; an unknown switch
    // sets it back to FLAG_NONE.
    int lastFlag;
    bool noRegistry, autoStart, isNew;
};

class CommandLine : public testing::TestWithParam<CommandLineCase>
{
};

TEST_P(CommandLine, Parses)
{
    const CommandLineCase& c = GetParam();
    CStringArray arguments;
    for (const wchar_t* argument : c.arguments)
        arguments.push_back(argument);
    // All members are compared below, also those a row doesn't touch, so the rows check the
    // defaults as well.
    CVCommandLineInfo info;
    info.ParseCommandLine(arguments);

    EXPECT_EQ(info.m_nShellCommand, c.command);
    EXPECT_EQ(info.m_strFileName, c.file);
    EXPECT_EQ(info.m_strConfigDir, c.configDir);
    EXPECT_EQ(info.m_nLastFlag, c.lastFlag);
    EXPECT_EQ(info.m_bNoRegistry, c.noRegistry);
    EXPECT_EQ(info.m_bAutoStart, c.autoStart);
    EXPECT_EQ(info.m_bNew, c.isNew);
}

using CL = CVCommandLineInfo;
// In "-cd /a /b /c" the first plain argument after -cd is the folder, the second the file, and the
// third is dropped. In "-cd -verbose /tmp" the unknown switch breaks the link, so /tmp becomes the
// file and the folder stays empty. Switches need a single dash and exact case; "/new" is therefore
// a file name.
const CommandLineCase CASES[] = {
    {"Empty", {}, CL::FileNew, L"", L"", CL::FLAG_NONE, false, false, false},
    {"AbsolutePathIsAFile",
     {L"/home/u/a.qsl"},
     CL::FileOpen,
     L"/home/u/a.qsl",
     L"",
     CL::FLAG_NONE,
     false,
     false,
     false},
    {"FolderThenScript",
     {L"-cd", L"/etc/qvx", L"run.qsl"},
     CL::FileOpen,
     L"run.qsl",
     L"/etc/qvx",
     CL::FLAG_CD,
     false,
     false,
     false},
    {"SecondPlainArgumentAfterFolderIsTheFile",
     {L"-cd", L"/a", L"/b", L"/c"},
     CL::FileOpen,
     L"/b",
     L"/a",
     CL::FLAG_CD,
     false,
     false,
     false},
    {"CdLastLeavesFolderEmpty",
     {L"-noregistry", L"-cd"},
     CL::FileNew,
     L"",
     L"",
     CL::FLAG_CD,
     true,
     false,
     false},
    {"AllFourSwitches",
     {L"-noregistry", L"-autostart", L"-new"},
     CL::FileNew,
     L"",
     L"",
     CL::FLAG_NEW,
     true,
     true,
     true},
    {"SwitchesCompareWithCase",
     {L"-NoRegistry", L"-NEW", L"-Cd", L"x.qsl"},
     CL::FileOpen,
     L"x.qsl",
     L"",
     CL::FLAG_NONE,
     false,
     false,
     false},
    {"UnknownSwitchResetsLastFlag",
     {L"-cd", L"-verbose", L"/tmp"},
     CL::FileOpen,
     L"/tmp",
     L"",
     CL::FLAG_NONE,
     false,
     false,
     false},
    {"SlashIsNoSwitchMark",
     {L"/new", L"/noregistry"},
     CL::FileOpen,
     L"/new",
     L"",
     CL::FLAG_NONE,
     false,
     false,
     false},
    {"DoubleDashIsUnknown", {L"--new"}, CL::FileNew, L"", L"", CL::FLAG_NONE, false, false, false},
    {"FileBeforeSwitches",
     {L"a.qsl", L"-new"},
     CL::FileOpen,
     L"a.qsl",
     L"",
     CL::FLAG_NEW,
     false,
     false,
     true},
};

// The row's name becomes part of the test's name, so it must be unique and consist of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CommandLine, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<CommandLineCase>& param)
                         { return param.param.name; });
} // namespace

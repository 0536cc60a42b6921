#include "platform/atomicfile.h"

#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
std::string Read(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The files in the folder, other than those named, that already hold bytes: the temporary files of
// a save under way.
std::vector<fs::path> WrittenTemporaries(const fs::path& folder, const std::vector<std::string>& others)
{
    std::vector<fs::path> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
    {
        const std::string name = entry.path().filename().string();
        if (std::find(others.begin(), others.end(), name) == others.end() && entry.file_size(error) > 0)
            found.push_back(entry.path());
    }
    return found;
}

std::vector<std::string> NamesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace

// The longest names a folder takes save too: the temporary file's name does not grow with them.
TEST(AtomicFile, NamesUpTo255BytesSave)
{
    const fs::path folder = qvxtest::GetSandbox().root / "long-names";
    fs::create_directories(folder);
    const std::string cjk = "\xE6\x96\x87"; // three bytes
    const std::string names[] = {std::string(244, 'a'), std::string(245, 'b'), std::string(255, 'c'),
                                 [&]
                                 {
                                     std::string name;
                                     while (name.size() + cjk.size() <= 255)
                                         name += cjk;
                                     return name;
                                 }()};
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name.size());
        const fs::path file = folder / name;
        const std::string content = "bytes of " + std::to_string(name.size());
        ASSERT_TRUE(platform::ReplaceFile(wxString::FromUTF8(file.string()), content.data(), content.size()));
        EXPECT_EQ(Read(file), content);
        ASSERT_TRUE(platform::ReplaceFile(wxString::FromUTF8(file.string()), "again", 5)) << "over itself";
        EXPECT_EQ(Read(file), "again");
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 4)
        << "no temporary file left";
}

// A writer killed while saving leaves its temporary file. The clean-up of the next start leaves
// one that is still being written and removes it once its writer is gone; the target stays whole.
TEST(AtomicFile, CleanUpRemovesOnlyTheLeftoversOfDeadWriters)
{
    const fs::path folder = qvxtest::GetSandbox().root / "killed-saves";
    fs::create_directories(folder);
    const fs::path target = folder / "qvx.config";
    const std::string content(8 * 1024 * 1024, 'x');
    ASSERT_TRUE(platform::ReplaceFile(wxString::FromUTF8(target.string()), content.data(), content.size()));
    const std::vector<std::string> kept = {".qvx-keep.txt", "qvx.config"};
    std::ofstream(folder / kept[0]) << "a file of the person's own";
    const wxString folderName = wxString::FromUTF8(folder.string());

    // The writer is stopped once one of its temporary files holds bytes, which needs a few tries
    // when it stops between two saves.
    bool caught = false;
    for (int round = 0; round < 50 && !caught; ++round)
    {
        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0)
        {
            for (;;)
                platform::ReplaceFile(wxString::FromUTF8(target.string()), content.data(), content.size());
        }
        while (WrittenTemporaries(folder, kept).empty() && ::waitpid(writer, nullptr, WNOHANG) == 0)
            ;
        ASSERT_EQ(::kill(writer, SIGSTOP), 0) << "the writer ended on its own";
        const std::vector<fs::path> held = WrittenTemporaries(folder, kept);
        caught = !held.empty();
        platform::RemoveAbandonedTemporaryFiles(folderName);
        for (const fs::path& file : held)
            EXPECT_TRUE(fs::exists(file)) << "removed while its writer lived: " << file;
        ::kill(writer, SIGKILL);
        ::waitpid(writer, nullptr, 0);
    }
    ASSERT_TRUE(caught);

    platform::RemoveAbandonedTemporaryFiles(folderName);
    EXPECT_EQ(NamesIn(folder), kept);
    EXPECT_EQ(Read(target), content);
}

// A temporary file for any target, the longest names too, is known to the clean-up: kept while its
// maker holds it open, removed once it is abandoned.
TEST(AtomicFile, TemporaryFilesOfEveryTargetAreCleanedUpOnceAbandoned)
{
    const fs::path folder = qvxtest::GetSandbox().root / "temporary-names";
    fs::create_directories(folder);
    const wxString folderName = wxString::FromUTF8(folder.string());
    std::string cjk;
    while (cjk.size() + 3 <= 255)
        cjk += "\xE6\x96\x87";
    for (const std::string& target : {std::string("qvx.config"), std::string(".odbc.ini"), std::string("a b"),
                                      std::string(255, 'c'), cjk})
    {
        SCOPED_TRACE(target.size());
        std::string temporary;
        const int fd = platform::CreateTemporaryFileFor((folder / target).string(), temporary);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(fs::path(temporary).parent_path(), folder);
        const std::string name = fs::path(temporary).filename().string();
        EXPECT_LE(name.size(), 255u);
        EXPECT_TRUE(wxString::FromUTF8(name).utf8_string() == name) << "whole characters only: " << name;
        platform::RemoveAbandonedTemporaryFiles(folderName);
        EXPECT_TRUE(fs::exists(temporary)) << "removed while held";
        ::close(fd);
        platform::RemoveAbandonedTemporaryFiles(folderName);
        EXPECT_FALSE(fs::exists(temporary)) << "abandoned, yet kept";
    }
}

// Files of a person's own in the folder stay, however near their names come to the temporary
// files' (the older short form ".qvx-" and six characters too); only the exact form goes.
TEST(AtomicFile, CleanUpKeepsFilesOfOtherNames)
{
    const fs::path folder = qvxtest::GetSandbox().root / "near-names";
    fs::create_directories(folder);
    const std::vector<std::string> kept = {
        ".qvx-backup",
        ".qvx-k1ll3d",
        ".qvx-keep.txt",
        "qvx.config",
        "qvx.config.qvx-save-Ab12Cd",
        "..qvx-save-Ab12Cd",
        ".qvx.config.qvx-save-Ab12C",
        ".qvx.config.qvx-save-Ab12Cd7",
        ".qvx.config.qvx-save-Ab12C!",
        ".qvx.config.qvx-save-Ab12Cd.bak",
        ".qvx.config.qvx-copy-Ab12Cd",
    };
    for (const std::string& name : kept)
        std::ofstream(folder / name) << "a file of the person's own";
    std::ofstream(folder / ".qvx.config.qvx-save-Ab12Cd") << "<qvx.config><options>";
    platform::RemoveAbandonedTemporaryFiles(wxString::FromUTF8(folder.string()));
    std::vector<std::string> expected = kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(NamesIn(folder), expected);
}

// A folder that cannot be read, or is none, is left alone without an error.
TEST(AtomicFile, CleanUpOfAFolderThatCannotBeReadGoesOn)
{
    const fs::path root = qvxtest::GetSandbox().root / "unreadable";
    fs::create_directories(root / "closed");
    std::ofstream(root / "closed" / ".qvx.config.qvx-save-Ab12Cd") << "x";
    ::chmod((root / "closed").c_str(), 0);
    std::ofstream(root / "file") << "x";
    for (const fs::path& folder : {root / "closed", root / "file", root / "missing", fs::path()})
    {
        SCOPED_TRACE(folder);
        EXPECT_NO_THROW(platform::RemoveAbandonedTemporaryFiles(wxString::FromUTF8(folder.string())));
    }
    ::chmod((root / "closed").c_str(), 0700);
}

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

// The temporary files in the folder (".qvx-" and six letters) that already hold bytes.
std::vector<fs::path> WrittenTemporaries(const fs::path& folder)
{
    std::vector<fs::path> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
    {
        const std::string name = entry.path().filename().string();
        if (name.size() == 11 && name.rfind(".qvx-", 0) == 0 && entry.file_size(error) > 0)
            found.push_back(entry.path());
    }
    return found;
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
    std::ofstream(folder / ".qvx-keep.txt") << "a file of the person's own";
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
        while (WrittenTemporaries(folder).empty() && ::waitpid(writer, nullptr, WNOHANG) == 0)
            ;
        ASSERT_EQ(::kill(writer, SIGSTOP), 0) << "the writer ended on its own";
        const std::vector<fs::path> held = WrittenTemporaries(folder);
        caught = !held.empty();
        platform::RemoveAbandonedTemporaryFiles(folderName);
        for (const fs::path& file : held)
            EXPECT_TRUE(fs::exists(file)) << "removed while its writer lived: " << file;
        ::kill(writer, SIGKILL);
        ::waitpid(writer, nullptr, 0);
    }
    ASSERT_TRUE(caught);

    platform::RemoveAbandonedTemporaryFiles(folderName);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".qvx-keep.txt", "qvx.config"}));
    EXPECT_EQ(Read(target), content);
}

#include "platform/atomicfile.h"

#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace
{
std::string Read(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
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

/*
 * Checks that a version text is read from the binary file itself: the framework library gives the
 * project's version, and files without a version record give n/a. The library is located through
 * the address of one of its own functions, and the unusable inputs are written to the sandbox
 * folder first.
 */
#include "velkit/ui/vwinappex.h"

#include "platform/version.h"

#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{
std::filesystem::path TestFile(const char* name)
{
    return qvxtest::GetSandbox().root / name;
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Returns at most count bytes. The string is cut to what was really read, so a short file gives
// fewer bytes and a missing one gives none.
std::string ReadBytes(const wxString& path, std::size_t count)
{
    std::ifstream file(path.utf8_string(), std::ios::binary);
    std::string bytes(count, '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    return bytes;
}
} // namespace

TEST(Version, FrameworkLibraryCarriesTheProjectVersion)
{
    const wxString library = platform::ModulePathOf(reinterpret_cast<const void*>(&CVWinAppEx::GetRunning));
    ASSERT_TRUE(library.EndsWith(L"/libvelkit.so")) << library;
    EXPECT_EQ(CVWinAppEx::GetInstallationPath() + L"/libvelkit.so", library);

    const wxString expected = wxString(QVX_PROJECT_VERSION) + L".0  (64 Bit)";
    EXPECT_EQ(CVWinAppEx::GetVersion(), expected) << "two blanks before the bitness";
    EXPECT_EQ(CVWinAppEx::GetVersion(library), expected);
}

TEST(Version, FilesWithoutRecordReadNotAvailable)
{
    const wxString library = CVWinAppEx::GetInstallationPath() + L"/libvelkit.so";
    WriteBytes(TestFile("text.txt"), "not an ELF file");
    // Begins like a real library but ends after 200 bytes, so whatever its header refers to
    // further on is not there.
    WriteBytes(TestFile("truncated.so"), ReadBytes(library, 200));
    WriteBytes(TestFile("empty.so"), "");

    const wxString cases[] = {
        platform::ModulePathOf(reinterpret_cast<const void*>(&TestFile)), // a test program has no record
        wxString(TestFile("text.txt").string()),
        wxString(TestFile("truncated.so").string()),
        wxString(TestFile("empty.so").string()),
        wxString(TestFile("missing.so").string()),
        wxString(),
    };
    for (const wxString& path : cases)
    {
        SCOPED_TRACE(path.utf8_string());
        EXPECT_FALSE(platform::ReadFileVersion(path).has_value());
        // One blank before the bitness here, but two after a version that was found.
        EXPECT_EQ(CVWinAppEx::GetVersion(path), L"n/a (64 Bit)");
    }
}

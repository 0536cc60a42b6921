// The data-source store writing through the ODBC installer into a user odbc.ini of its own.

#include "velconn/dsnstore.h"

#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace VELM::ODBC;

namespace
{
namespace fs = std::filesystem;

// Whether the file holds the text while others may read it: the mode is taken after the read, so a
// text seen was there while the file had that mode or later.
bool ReadableByOthersWith(const fs::path& file, const std::string& text)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::string content;
    char buffer[4096];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        content.append(buffer, size_t(got));
    struct stat status
    {
    };
    const bool open = ::fstat(fd, &status) == 0 && (status.st_mode & 077) != 0;
    ::close(fd);
    return open && content.find(text) != std::string::npos;
}
} // namespace

// A password never stands in the user's odbc.ini while others can read it, neither in a file the
// installer creates nor in one that was readable before, not even between the installer's writes.
TEST(DataSourceStore, PasswordNeverStandsInAFileOthersCanRead)
{
    const fs::path file = qvxtest::GetSandbox().root / "password-odbc.ini";
    const std::string saved = std::getenv("ODBCINI");
    setenv("ODBCINI", file.c_str(), 1);
    const AttributeList attributes = {{L"PWD", L"geheim-1234"},    {L"Description", L"mit Passwort"},
                                      {L"Database", L"/tmp/x.db"}, {L"Timeout", L"1000"},
                                      {L"StepAPI", L"0"},          {L"NoTXN", L"0"}};
    std::atomic<bool> done{false};
    std::atomic<int> exposed{0};
    std::thread watcher(
        [&]
        {
            while (!done)
            {
                if (ReadableByOthersWith(file, "geheim-1234"))
                    ++exposed;
            }
        });
    for (int round = 0; round < 40; ++round)
    {
        fs::remove(file);
        if (round % 2 == 1)
        {
            std::ofstream(file) << "[Andere]\nDriver = " << qvxtest::SQLITE_DRIVER << "\n";
            fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                      fs::perms::others_read);
        }
        AddDataSource(DsnScope::User, L"Geheim", qvxtest::SQLITE_DRIVER, attributes);
    }
    // A password given to a source that had none, in a file readable before.
    fs::remove(file);
    const AttributeList stored(attributes.begin() + 1, attributes.end());
    AddDataSource(DsnScope::User, L"Geheim", qvxtest::SQLITE_DRIVER, stored);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
    UpdateDataSource(DsnScope::User, L"Geheim", stored, attributes);
    done = true;
    watcher.join();
    setenv("ODBCINI", saved.c_str(), 1);

    EXPECT_EQ(exposed, 0);
    struct stat status
    {
    };
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

// A name with a line feed would write "[a" and "b]" as two broken sections: the store refuses it
// and leaves the file as it was.
TEST(DataSourceStore, NameWithALineFeedIsRefused)
{
    const fs::path file = qvxtest::GetSandbox().root / "refused-odbc.ini";
    const std::string saved = std::getenv("ODBCINI");
    setenv("ODBCINI", file.c_str(), 1);
    const std::string before = "[Andere]\nDriver = SQLite3\n";
    std::ofstream(file) << before;
    EXPECT_THROW(
        AddDataSource(DsnScope::User, L"a\nb", qvxtest::SQLITE_DRIVER, {{L"Database", L"/tmp/x.db"}}),
        CInstallerError);
    setenv("ODBCINI", saved.c_str(), 1);
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
}

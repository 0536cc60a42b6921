// The data-source store writing through the ODBC installer into a user odbc.ini of its own.

#include "velconn/dsnstore.h"

#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace VELM::ODBC;

namespace fs = std::filesystem;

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

#pragma once
// Files for the editor tests: raw bytes in and out, and a fresh folder per test.

#include "support/sandbox.h"

#include <gtest/gtest.h>
#include <wx/string.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace qvxtest
{
inline std::string ReadBytes(const wxString& path)
{
    std::ifstream file(path.utf8_str().data(), std::ios::binary);
    EXPECT_TRUE(file.is_open()) << path;
    return std::string(std::istreambuf_iterator<char>(file), {});
}

inline void WriteBytes(const wxString& path, const std::string& bytes)
{
    std::ofstream file(path.utf8_str().data(), std::ios::binary);
    file << bytes;
    EXPECT_TRUE(file.good()) << path;
}

// An empty folder named after the running test, inside the sandbox.
inline wxString TestFolder()
{
    const auto path = GetSandbox().root / testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return wxString::FromUTF8(path.string());
}
} // namespace qvxtest

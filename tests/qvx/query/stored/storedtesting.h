#pragma once
// Each stored-query and snippet test works in a configuration folder of its own, named by
// "$(.ConfigDir)", and hears the reports sent to the main window.

#include "support/report_sink.h"
#include "support/sandbox.h"
#include "velkit/core/vmakros.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace qvxtest
{
class ConfigFolder
{
public:
    ConfigFolder()
    {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        m_folder = GetSandbox().root / "stored" / (std::string(test->test_suite_name()) + "." + test->name());
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        SetFolder(m_folder);
        platform::SetMainWindow(&m_reports);
    }
    ~ConfigFolder() { platform::SetMainWindow({}); }

    // Points "$(.ConfigDir)" at another folder (which need not exist).
    static void SetFolder(const std::filesystem::path& folder)
    {
        KT::MAKROS::DeleteMakro(L".ConfigDir");
        KT::MAKROS::DeclareMakro(L".ConfigDir", wxString::FromUTF8(folder.string()));
    }
    std::filesystem::path File() const { return m_folder / "qvx.config"; }
    std::string Bytes() const { return ReadBytes(File()); }
    void Write(const std::string& bytes) const { WriteBytes(File(), bytes); }
    // A configuration file whose root holds the given sections.
    void WriteSections(const std::string& sections) const
    {
        Write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<qvx.config>" + sections + "</qvx.config>\n");
    }

    static std::string ReadBytes(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void WriteBytes(const std::filesystem::path& file, const std::string& bytes)
    {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }

    const std::filesystem::path& Folder() const { return m_folder; }
    ReportSink m_reports;

private:
    std::filesystem::path m_folder;
};
} // namespace qvxtest

#pragma once
// What the query windows' window tests share: a main window that records the status bar's messages
// and the reports, a real connection to the SQLite or PostgreSQL data source, a reader, and a
// configuration folder of the test's own.

#include "qvx/shell/optionsmanager.h"
#include "qvx/shell/reporting.h"

#include "platform/odbc.h"
#include "platform/odbctext.h"
#include "support/gui_app.h"
#include "support/person.h"
#include "support/sandbox.h"
#include "velkit/core/vmakros.h"
#include "velkit/core/vrecordsetreader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace querytest
{
// Records the status texts ("text:…", "progress:…", "pane4:…") and reports sent to the main window.
class MainWindow : public platform::MessageTarget
{
public:
    MainWindow()
    {
        auto text = [this](const char* prefix)
        {
            return [this, prefix](std::uintptr_t, std::intptr_t lParam)
            {
                std::unique_ptr<CString> received(reinterpret_cast<CString*>(lParam));
                status.push_back(prefix + received->utf8_string());
                return std::intptr_t(0);
            };
        };
        BindMessage(WM_SETSTATUSTEXT, text("text:"));
        BindMessage(WM_SETSTATUSPANE4, text("pane4:"));
        BindMessage(WM_SETSTATUSPROGRESS,
                    [this](std::uintptr_t, std::intptr_t value)
                    {
                        status.push_back("progress:" + std::to_string(value));
                        return std::intptr_t(0);
                    });
        BindMessage(WM_REPORT,
                    [this](std::uintptr_t, std::intptr_t lParam)
                    {
                        reports.push_back(*reinterpret_cast<const CVReport*>(lParam));
                        return std::intptr_t(0);
                    });
        platform::SetMainWindow(this);
    }
    ~MainWindow() override { platform::SetMainWindow({}); }

    std::vector<std::string> status;
    std::vector<CVReport> reports;
};

enum class Backend
{
    Sqlite,
    Postgres
};

inline std::string BackendName(const testing::TestParamInfo<Backend>& info)
{
    return info.param == Backend::Postgres ? "Postgres" : "Sqlite";
}

// A shown frame, a connection over the backend, a reader, the test's own "$(.ConfigDir)" and
// the application's options.
class DriverTest : public qvxtest::GuiTest, public testing::WithParamInterface<Backend>
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        if (GetParam() == Backend::Postgres)
            QVX_REQUIRE_POSTGRES();
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        m_folder = qvxtest::GetSandbox().root / "query" /
                   (std::string(test->name()) + "-" + BackendName({GetParam(), 0}));
        std::filesystem::create_directories(m_folder);
        KT::MAKROS::DeclareMakro(L".ConfigDir", wxString::FromUTF8(m_folder.string()));
        const std::string text = GetParam() == Backend::Postgres
                                     ? qvxtest::PostgresConnectionText()
                                     : qvxtest::SqliteConnectionText() + "StepAPI=1;";
        m_connection = std::make_unique<platform::OdbcConnection>(m_environment);
        m_connection->Connect(text);
    }
    void TearDown() override
    {
        KT::MAKROS::DeleteMakro(L".ConfigDir");
        GuiTest::TearDown();
    }

    // The options section of the test's qvx.config.
    void WriteConfig(const std::string& options) const
    {
        std::ofstream(m_folder / "qvx.config", std::ios::binary)
            << "<?xml version=\"1.0\"?>\n<qvx.config><options>" << options << "</options></qvx.config>";
    }

    void Execute(const wxString& sql)
    {
        platform::OdbcStatement statement(*m_connection);
        std::vector<SQLWCHAR> text = platform::ToSqlText(sql);
        platform::Check(SQLExecDirectW(statement.get(), text.data(), SQL_NTS), SQL_HANDLE_STMT,
                        statement.get(), "SQLExecDirect");
    }

    int Read(const wxString& sql)
    {
        int rows = -1;
        EXPECT_EQ(m_reader.Read(m_connection.get(), sql.wc_str(), rows), 1) << sql;
        return rows;
    }

    // SELECT expression FROM the numbers 1..count (column x), in each dialect.
    wxString Series(int count, const wxString& expression) const
    {
        if (GetParam() == Backend::Postgres)
            return wxString::Format(L"SELECT %s FROM generate_series(1, %d) AS c(x)", expression, count);
        return wxString::Format(
            L"WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %d) "
            L"SELECT %s FROM c",
            count, expression);
    }

    std::filesystem::path m_folder;
    MainWindow m_main;
    COptionsManager m_options;
    platform::OdbcEnvironment m_environment;
    std::unique_ptr<platform::OdbcConnection> m_connection;
    CVRecordsetReader m_reader;
};
} // namespace querytest

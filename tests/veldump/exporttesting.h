#pragma once
// What the text export tests share: veldump.so loaded by a real kernel, a query reader with a
// window title whose reports are kept, and one export pass over a real connection that answers
// the file's bytes.

#include "velkit/core/readertesting.h"

#include "platform/odbctext.h"
#include "support/pluginat.h"
#include "support/sandbox.h"
#include "velkit/core/vpluginkernel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace exporttest
{
inline const wxString VELDUMP = QVX_VELDUMP_PLUGIN;

class TitledReader : public readertest::TestReader
{
public:
    using TestReader::TestReader;
    CString GetTitle() const override { return L"Abfrage1"; }
};

inline std::string FileBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline CVPlugin* Veldump(const CVPluginKernel& kernel)
{
    return qvxtest::PluginAt(kernel, VELDUMP);
}

// The plug-in loaded and one observer of it added to a reader, as a query window has it.
class ExportWindow
{
public:
    explicit ExportWindow(CVPluginKernel& kernel)
    {
        if (!Veldump(kernel))
            kernel.LoadPlugin(VELDUMP.wc_str(), true);
        observer = Veldump(kernel)->CreateObserver();
        reader.AddObserver(observer);
    }
    ~ExportWindow() { Close(); }
    ExportWindow(const ExportWindow&) = delete;
    ExportWindow& operator=(const ExportWindow&) = delete;

    // What the window does when it goes: the observer hands itself back and is deleted.
    void Close()
    {
        if (!observer)
            return;
        reader.RemoveObserver(observer);
        observer->Delete();
        observer = nullptr;
    }

    // One pass: the statements (each must be taken), then the SELECT read to its end.
    int Pass(platform::OdbcConnection* connection, const std::vector<wxString>& statements,
             const wxString& sql)
    {
        reader.RSRInit();
        for (const wxString& statement : statements)
        {
            const RSRCmdResult taken = reader.Cmd(connection, statement.wc_str(), 0);
            EXPECT_EQ(taken, RSRCMD_DONE) << statement;
        }
        int rows = -1;
        const int result = sql.empty() ? 1 : reader.Read(connection, sql.wc_str(), rows);
        reader.RSRExit();
        return result;
    }

    std::vector<wxString> ReportTexts(int type) const
    {
        std::vector<wxString> texts;
        for (const CVReport& report : target.reports)
        {
            if (report.m_nType == type)
                texts.push_back(report.m_strText);
        }
        return texts;
    }

    readertest::ErrorMakros makros;
    readertest::ReportSink target;
    TitledReader reader{&target};
    CVRecordsetObserver* observer = nullptr;
};
} // namespace exporttest

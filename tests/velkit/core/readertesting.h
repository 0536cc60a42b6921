/*
 * The helpers work by registration: a sink binds a handler for WM_REPORT, an observer is added to
 * a reader, and macros, key state and answers are set for the whole process by a constructor and
 * taken back by the destructor. A test creates them before the calls that should meet them and
 * afterwards reads their public members. Several observers can write to one log, which shows the
 * order of calls across them. Nothing here asserts anything; the expectations stay in the tests.
 */
#pragma once
// What the query reader's tests share: a window that keeps the reports it gets, an observer that
// writes down every call, a reader that opens its protected steps to the test, and the error
// macros the application would declare.

#include "platform/keypoller.h"
#include "platform/messagebox.h"
#include "velkit/core/vmakros.h"
#include "velkit/core/vrecordsetreader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace readertest
{
class ReportSink : public platform::MessageTarget
{
public:
    ReportSink()
    {
        BindMessage(WM_REPORT,
                    [this](std::uintptr_t, std::intptr_t lParam)
                    {
                        // The message carries a pointer to the sender's report. The copy lets a
                        // test read it after the call, whatever the sender does with its own
                        // object.
                        reports.push_back(*reinterpret_cast<const CVReport*>(lParam));
                        return 1;
                    });
    }
    std::vector<CVReport> reports;
};

// Writes one line per call, cells included unless told otherwise ("NULL" for SQL NULL).
class RecordingObserver : public CVRecordsetObserver
{
public:
    // Without a log the calls go to the observer's own events. With one, several observers write
    // to the same vector in call order, told apart by their tags: tag `a` gives `a:Begin`. The
    // vector must then outlive the observer's calls, and events stays empty.
    explicit RecordingObserver(std::string tag = {}, std::vector<std::string>* log = nullptr)
        : m_tag(std::move(tag)), m_log(log ? log : &events)
    {
    }

    std::vector<std::string> events;
    std::vector<std::wstring> cells; // the last row's cells, "<NULL>" for SQL NULL
    std::vector<platform::OdbcFieldInfo> columns;
    // When false, rows are still counted and cells still kept, but rows, row ends and cells write
    // no lines to the log.
    bool recordCells = true;
    int active = 1;
    // The answer to each command; another value lets the observer play one that claims the line.
    RSRCmdResult commandAnswer = RSRCMD_NOT_MINE;
    std::vector<std::wstring> keywords;
    // Called inside OnRSRBegin, after `Begin` is logged, so a test can act on the reader in the
    // middle of a run.
    std::function<void(CVRecordsetReader*)> onBegin;

    int IsActive() const override { return active; }
    void GetKeywords(CVStringArray& out) const override
    {
        for (const std::wstring& word : keywords)
            out.Add(word);
    }
    int OnRSRAddToReader(CVRecordsetReader*) override { return Log("Add"); }
    int OnRSRRemoveFromReader(CVRecordsetReader*) override { return Log("Remove"); }
    int OnRSRInit(CVRecordsetReader*) override { return Log("Init"); }
    int OnRSRExit(CVRecordsetReader*) override { return Log("Exit"); }
    RSRCmdResult OnRSRCmd(CVRecordsetReader*, platform::OdbcConnection*, const wchar_t* line) override
    {
        Log("Cmd:" + wxString(line).utf8_string());
        return commandAnswer;
    }
    int OnRSRBegin(CVRecordsetReader* reader, platform::OdbcConnection*) override
    {
        Log("Begin");
        if (onBegin)
            onBegin(reader);
        return 1;
    }
    int OnRSREnd(CVRecordsetReader*, int result) override { return Log("End:" + std::to_string(result)); }
    int OnRSRRecordsetOpened(CVRecordsetReader*) override { return Log("Opened"); }
    int OnRSRRecordsetClosed(CVRecordsetReader*) override { return Log("Closed"); }
    int OnRSRColumnCount(CVRecordsetReader*, int count) override
    {
        return Log("Count:" + std::to_string(count));
    }
    int OnRSRNewCol(CVRecordsetReader*, int column, const platform::OdbcFieldInfo& info) override
    {
        // Grows across recordsets, unlike cells, which starts anew with each row.
        columns.push_back(info);
        return Log("Col:" + std::to_string(column));
    }
    int OnRSRNewRow(CVRecordsetReader*, int row, const wchar_t* text) override
    {
        // Done before the look at recordCells, so cells and rows are right with logging off as
        // well.
        cells.clear();
        ++rows;
        if (!recordCells)
            return 1;
        return Log("Row:" + std::to_string(row) + "=" + wxString(text).utf8_string());
    }
    int OnRSREndRow(CVRecordsetReader*, int row) override
    {
        return recordCells ? Log("EndRow:" + std::to_string(row)) : 1;
    }
    int OnRSRNewCellData(CVRecordsetReader*, int column, int row, const wchar_t* text) override
    {
        // A null pointer stands for SQL NULL, and a string must not be built from it, hence the
        // test here and in the log line. The mark keeps NULL apart from an empty cell.
        cells.push_back(text ? std::wstring(text) : std::wstring(L"<NULL>"));
        if (!recordCells)
            return 1;
        return Log("Cell:" + std::to_string(column) + ":" + std::to_string(row) + "=" +
                   (text ? wxString(text).utf8_string() : std::string("NULL")));
    }
    int OnRSRMessage(CVRecordsetReader*, const CVReport& report) override
    {
        return Log("Message:" + report.m_strText.utf8_string());
    }

    int rows = 0;

private:
    // Returns 1, so a handler can log and give its answer in one expression.
    int Log(const std::string& event)
    {
        m_log->push_back(m_tag.empty() ? event : m_tag + ":" + event);
        return 1;
    }

    std::string m_tag;
    // Points to this object's own events or to a shared vector. A copied observer would keep
    // pointing to the vector of the original.
    std::vector<std::string>* m_log;
};

// The SQL window drives these steps itself; the tests drive them the same way.
class TestReader : public CVRecordsetReader
{
public:
    using CVRecordsetReader::CVRecordsetReader;
    using CVRecordsetReader::GetReport;
    using CVRecordsetReader::RSRBegin;
    using CVRecordsetReader::RSRCmd;
    using CVRecordsetReader::RSRExit;
    using CVRecordsetReader::RSRInit;
    using CVRecordsetReader::RSRMessage;
    using CVRecordsetReader::RSRNewCellData;
    using CVRecordsetReader::SendReport;
};

// The run macros the application declares at start; gone again after the test.
class ErrorMakros
{
public:
    // Declared directly, since a script's DEFINE refuses names that begin with a dot.
    ErrorMakros()
    {
        KT::MAKROS::DeclareMakro(L".ErrorCode", L"0");
        KT::MAKROS::DeclareMakro(L".ErrorText", L"");
    }
    ~ErrorMakros()
    {
        KT::MAKROS::DeleteMakro(L".ErrorCode");
        KT::MAKROS::DeleteMakro(L".ErrorText");
    }
    static CString Value(const wxString& name)
    {
        // For an unknown name GetMakroValue leaves the value alone, so the mark comes back and
        // differs from a macro that is declared but empty.
        CString value = L"<undeclared>";
        KT::MAKROS::GetMakroValue(name, value);
        return value;
    }
};

// A person at the keyboard: Escape held from the start, and a fixed answer to the question.
class Person : public platform::KeyPoller, public platform::MessageBox
{
public:
    // One object plays both roles. The destructor sets both to null, so two persons must not exist
    // at once.
    explicit Person(int answer) : m_answer(answer)
    {
        platform::SetKeyPoller(this);
        platform::SetMessageBox(this);
    }
    ~Person() override
    {
        platform::SetKeyPoller(nullptr);
        platform::SetMessageBox(nullptr);
    }
    bool IsEscapeDown() override { return escapeDown; }
    int Show(const wxString& text, long style) override
    {
        // Both lists grow together: the style at an index belongs to the question at that index.
        questions.push_back(text);
        styles.push_back(style);
        return m_answer;
    }

    // Read at each poll, so a test can let go of the key midway by setting it to false.
    bool escapeDown = true;
    std::vector<wxString> questions;
    std::vector<long> styles;

private:
    int m_answer;
};
} // namespace readertest

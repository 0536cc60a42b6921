#pragma once
// A script runner whose window side writes down what it was asked to do: the output pane, the
// grids, status pane 4, the cursor, the document's data source and the batch timer. Its reports
// land in a sink, as they would in the output pane; its document, settings and connection are
// the test's to set.

#include "qvx/query/script/sqlscriptrunner.h"

#include "support/report_sink.h"

#include <vector>

namespace scripttest
{
// Built before the runner, so the runner can hold it as its target.
struct SinkHolder
{
    qvxtest::ReportSink sink;
};

class RecordingRunner : private SinkHolder, public CSQLScriptRunner
{
public:
    RecordingRunner() : CSQLScriptRunner(&sink) {}

    using SinkHolder::sink;
    std::vector<wxString> window;
    // The document; without a path the window has none.
    wxString documentPath = L"/tmp/skript.qsl";
    CVDSN documentDsn;
    bool tabularView = true;
    int rowLimit = 0;
    bool outputWindow = true;
    int batchInterval = 0; // the running batch timer's interval; 0 when stopped

    // The reports' texts since the last call, "type text" each; the sink is emptied.
    std::vector<wxString> TakeReports()
    {
        std::vector<wxString> lines = sink.Lines();
        sink.received.clear();
        return lines;
    }
    // The last text of status pane 4 with its icon.
    wxString Status() const
    {
        for (auto entry = window.rbegin(); entry != window.rend(); ++entry)
        {
            if (entry->StartsWith(L"status "))
                return entry->Mid(7);
        }
        return {};
    }

protected:
    void ClearOutput() override { window.push_back(L"clear output"); }
    void ShowOutput() override { window.push_back(L"show output"); }
    void CloseResultGrids() override { window.push_back(L"close grids"); }
    void SetStatusText(const wxString& text, int icon) override
    {
        window.push_back(wxString::Format(L"status %s (%d)", text, icon));
    }
    void Repaint() override { window.push_back(L"repaint"); }
    void SetWaitCursor(bool on) override { window.push_back(on ? L"wait on" : L"wait off"); }
    bool HasActiveDocument() const override { return !documentPath.empty(); }
    CString GetDocumentPath() const override { return documentPath; }
    CVDSN GetDocumentDSN() const override { return documentDsn; }
    void SetDocumentDSN(const CVDSN& dsn) override
    {
        documentDsn = dsn;
        window.push_back(L"document dsn " + dsn.GetDSN());
    }
    bool IsTabularViewSetting() const override { return tabularView; }
    int GetRowLimitSetting() const override { return rowLimit; }
    bool IsOutputWindowSetting() const override { return outputWindow; }
    void StartBatchTimer(int milliseconds) override { batchInterval = milliseconds; }
    void StopBatchTimer() override { batchInterval = 0; }
};
} // namespace scripttest

#pragma once
// A consumer of what a query reader reads and of the script lines the reader does not know itself:
// the result grids, the output pane and every plug-in's observer derive from it. Handlers are
// called on the UI thread only, in the order of the reader's list, and only while IsActive says
// so (adding and removing reach every observer). The reader ignores every handler's result but
// OnRSRCmd's.

#include "platform/recordset.h"
#include "velkit/core/vstringarray.h"

class CVPropertyPage;
class CVRecordsetReader;
class CVReport;

// What a command handler (the reader's, an observer's, the script interpreter's) answers.
using RSRCmdResult = int;
enum : int
{
    RSRCMD_ERROR = 0,    // recognised but wrong; the handler reported an error; a run pass stops
    RSRCMD_DONE = 1,     // handled
    RSRCMD_NOT_MINE = 2, // offer the line to the next handler
    RSRCMD_FAILED = -1,  // refused or without effect; a warning may have been reported; the run goes on
    RSRCMD_EXIT = 10,    // the script runner's own: ends the pass without an error
};

class CVRecordsetObserver
{
public:
    CVRecordsetObserver() = default;
    // Out of line, so the class's virtual table and type information live in this library and
    // plug-ins deriving from it share them.
    virtual ~CVRecordsetObserver();
    CVRecordsetObserver(const CVRecordsetObserver&) = delete;
    CVRecordsetObserver& operator=(const CVRecordsetObserver&) = delete;

    void SetName(const wxString& name) { m_strName = name; }
    const CString& GetName() const { return m_strName; }

    // The observer's settings page, owned by the observer; null when it has none. The reader's
    // settings sheet shows it while the observer is active.
    virtual CVPropertyPage* GetPropertyPage(CVRecordsetReader*) const { return nullptr; }
    // The observer's page alone in a modal sheet "Eigenschaften": IDOK or IDCANCEL; 2 without
    // showing anything when there is no page.
    virtual int DoSettingsDlg();
    // Appends the observer's command words (for the editor's highlighting).
    virtual void GetKeywords(CVStringArray&) const {}
    virtual int IsActive() const { return 1; }
    virtual void Activate(int) {}
    // An observer made by a plug-in hands itself back to it, deletes itself and answers 1; the
    // default deletes nothing and answers 0.
    virtual int Delete() { return 0; }

    virtual int OnRSRAddToReader(CVRecordsetReader*) { return 1; }
    virtual int OnRSRRemoveFromReader(CVRecordsetReader*) { return 1; }
    virtual int OnRSRInit(CVRecordsetReader*) { return 1; }
    virtual int OnRSRExit(CVRecordsetReader*) { return 1; }
    // A script line, exactly as the reader got it; answer an RSRCmdResult.
    virtual RSRCmdResult OnRSRCmd(CVRecordsetReader*, platform::OdbcConnection*, const wchar_t*)
    {
        return RSRCMD_NOT_MINE;
    }
    virtual int OnRSRBegin(CVRecordsetReader*, platform::OdbcConnection*) { return 1; }
    // result: 1 when the result set was read to its end or cancelled, 0 after a failure.
    virtual int OnRSREnd(CVRecordsetReader*, int) { return 1; }
    virtual int OnRSRRecordsetOpened(CVRecordsetReader*) { return 1; }
    virtual int OnRSRRecordsetClosed(CVRecordsetReader*) { return 1; }
    virtual int OnRSRColumnCount(CVRecordsetReader*, int) { return 1; }
    virtual int OnRSRNewCol(CVRecordsetReader*, int, const platform::OdbcFieldInfo&) { return 1; }
    // The row text is the 0-based row index in decimal.
    virtual int OnRSRNewRow(CVRecordsetReader*, int, const wchar_t*) { return 1; }
    virtual int OnRSREndRow(CVRecordsetReader*, int) { return 1; }
    // text is null for SQL NULL; it is valid during the call only.
    virtual int OnRSRNewCellData(CVRecordsetReader*, int /*column*/, int /*row*/, const wchar_t*)
    {
        return 1;
    }
    virtual int OnRSRMessage(CVRecordsetReader*, const CVReport&) { return 1; }

protected:
    // The reader's Error, Info and Warn (an observer has no report of its own); nothing without a
    // reader.
    void Error(CVRecordsetReader* reader, const wchar_t* text, int keepDetail);
    void Info(CVRecordsetReader* reader, const wchar_t* text, int keepDetail);
    void Warn(CVRecordsetReader* reader, const wchar_t* text, int keepDetail);

private:
    CString m_strName;
};

#pragma once
// The query reader: runs one SELECT and streams its columns, rows and cells to a list of observers,
// and interprets the reader's own script statements (DEFINE, REDEFINE, UNDEFINE MAKRO, EXECUTE
// PROGRAM), offering every other command line to the observers. The SQL window is a reader.
//
// UI thread only. The reader does not own its observers. Every RSR… operation fans out to the
// active observers in list order, re-reading the list's length at each step, so an observer may add
// observers while a fan-out runs (they are reached when they lie behind the current one).

#include "vmakros.h"
#include "vrecordsetobserver.h"
#include "vregistry.h"
#include "vreport.h"

#include <functional>
#include <memory>
#include <vector>

class wxWindow;

class CVRecordsetReader
{
public:
    // Reports go to the target window (may be empty) and, when asked or of type REPORT_PLAIN, to
    // the main window.
    explicit CVRecordsetReader(platform::WindowHandle target = {});
    virtual ~CVRecordsetReader();
    CVRecordsetReader(const CVRecordsetReader&) = delete;
    CVRecordsetReader& operator=(const CVRecordsetReader&) = delete;

    // The reader's command words, then those of each active observer.
    virtual void GetKeywords(CVStringArray& keywords) const;
    // One script line, already macro-expanded; testMode is 1 in the check pass, 0 in the run pass.
    // RSRCmd, the observers and the script interpreter get it with each line feed turned to a blank
    // (CVSQL::ToCommandLine).
    // Answers an RSRCmdResult (RSRCMD_NOT_MINE: no reader statement, no observer's either).
    virtual RSRCmdResult Cmd(platform::OdbcConnection* database, const wchar_t* line, int testMode);
    // The same for a line in the parts its expansion gave it (KT::MAKROS::ExpandStatementParts): the
    // statements and observers get its text (the typed line feeds made blanks as Cmd does), split
    // into words with every character of a literal part read as it stands (never a separator,
    // quote, brace or escape: SplitArguments), and DEFINE and REDEFINE keep the literal parts of
    // their value literal in the macro, so a macro defined from a text behaves as that text in its
    // place.
    RSRCmdResult CmdParts(platform::OdbcConnection* database, const CVMakros::ExpandedParts& line,
                          int testMode);
    // Reads one result set to its end. 1 when it was read through or the user cancelled it (rows:
    // the rows delivered), 0 after any failure (reported; rows 0). "$(.ErrorCode)" and
    // "$(.ErrorText)" say how it went. Only database failures are caught.
    virtual int Read(platform::OdbcConnection* database, const wchar_t* sql, int& rows);
    // Reads the result set of a statement that has already run on the database, as Read reads a
    // SELECT's: for a statement whose result set only showed once it ran, so it runs only once.
    // Cancelling stops only the reading: for a statement that only reads (readOnly) the report is a
    // SELECT's; for any other it says that the statement ran and its changes stay.
    int ReadResultSet(platform::OdbcConnection* database, platform::OdbcStatement executed, int& rows,
                      bool readOnly);
    // Read, with a cancel reported as ReadResultSet reports it: for a SELECT that may change
    // something as well (… INTO) the report says that it ran and its changes stay.
    int ReadQuery(platform::OdbcConnection* database, const wchar_t* sql, int& rows, bool readOnly);
    // Whether the person cancelled the last read before its end.
    bool WasReadCancelled() const { return m_bReadCancelled; }
    // The reader's own page and then those of the active observers in a modal sheet with the title,
    // opened on the page that was active when it closed last (the first when that one is gone);
    // IDOK or IDCANCEL. Without any page it says "Keine Eigenschaften definiert." and answers IDOK.
    virtual int Settings(const wchar_t* title, wxWindow* parent);
    // The reader's own settings page, owned by the reader; null when it has none.
    virtual CVPropertyPage* GetPropertyPage(CVRecordsetReader*) const { return nullptr; }
    // A key=value list the reader owns, for whatever its owner wants to keep with it; empty at first.
    virtual CVRegistry* GetData() const { return m_data.get(); }
    virtual CString GetTitle() const { return {}; }
    virtual void SendReport(const CVReport& report, int toMain);

    // Null is ignored; an observer is not checked for being in the list already.
    void AddObserver(CVRecordsetObserver* observer);
    // Removes the first entry equal to the observer; nothing when there is none.
    void RemoveObserver(CVRecordsetObserver* observer);

    // Send the text from the reader's report: keepDetail keeps the statement's line reference,
    // 0 clears it. Error also sets "$(.ErrorText)".
    void Error(const wchar_t* text, int keepDetail);
    void Info(const wchar_t* text, int keepDetail);
    void Warn(const wchar_t* text, int keepDetail);

    // Splits the line into the tokens: 0, or -1 for an unbalanced quote or parenthesis; a null line
    // answers 0 and keeps the tokens.
    int Parse(const wchar_t* line);
    // The words of the last line parsed; the script interpreter works on them.
    const CStringArray& GetTokens() const { return m_tokens; }
    const CVReport& GetLastReport() const { return m_report; }

protected:
    // The runner keeps the statement's line reference in the report's detail.
    CVReport& GetReport() { return m_report; }

    virtual void SendReport(int toMain);
    virtual int RSRInit();
    virtual int RSRExit();
    virtual RSRCmdResult RSRCmd(platform::OdbcConnection* database, const wchar_t* line, int testMode);
    virtual int RSRBegin(platform::OdbcConnection* database);
    virtual int RSREnd(int result);
    virtual int RSRRecordsetOpened();
    virtual int RSRRecordsetClosed();
    virtual int RSRColumnCount(int count);
    virtual int RSRNewCol(int column, const platform::OdbcFieldInfo& info);
    virtual int RSRNewRow(int row, const wchar_t* rowText);
    virtual int RSREndRow(int row);
    virtual int RSRNewCellData(int column, int row, const wchar_t* text);
    virtual int RSRMessage(const CVReport& report);

private:
    template <typename Handler> int FanOut(Handler&& handler);
    RSRCmdResult OfferToObservers(platform::OdbcConnection* database, const wchar_t* line);
    bool IsCommandWord(const wxString& word) const;
    // An error or a warning with the line reference, and the matching answer.
    RSRCmdResult Fail(const wxString& text);
    RSRCmdResult Refuse(const wxString& text);
    RSRCmdResult RefuseUnsplittable(const wchar_t* line);
    // The word-count and second-word tests shared by the statements; RSRCMD_DONE when they pass.
    RSRCmdResult CheckWords(size_t fewest, size_t most, const wchar_t* secondWord);
    RSRCmdResult DefineMakro(int testMode);
    RSRCmdResult RedefineMakro();
    // The value of DEFINE or REDEFINE (the fourth word of the line) in parts: what came from a literal
    // part of the line given to CmdParts stays literal, the rest is typed text.
    CVMakros::ExpandedParts ValueParts() const;
    // Which characters of the line are literal, when it is the line CmdParts is running and holds
    // any; null otherwise (all typed).
    const std::vector<bool>* LineLiterals(const wchar_t* line) const;
    RSRCmdResult UndefineMakro(int testMode);
    RSRCmdResult ExecuteProgram(int testMode);
    // The read around opening the result set: begin, the rows, end, with the error macros and
    // reports of a failure.
    // cancelReport: what the report says when the person cancels the read.
    int ReadFrom(platform::OdbcConnection* database, int& rows, const wchar_t* cancelReport,
                 const std::function<std::unique_ptr<platform::Recordset>(platform::OdbcConnection&)>& open);
    int ReadRows(platform::Recordset& recordset, const wchar_t* cancelReport);
    bool UserCancels(const wchar_t* cancelReport);

    CVReport m_report{REPORT_INFO};
    std::vector<CVRecordsetObserver*> m_observers;
    platform::WindowHandle m_target;
    std::unique_ptr<CVRegistry> m_data;
    CStringArray m_tokens;
    int m_nLastSettingsPage = -1;
    bool m_bReadCancelled = false;
    // The line CmdParts is running and which of its characters are literal; both empty outside it
    // and for a line without literal parts.
    CString m_strLine;
    std::vector<bool> m_lineLiterals;
    // Per token of the last line parsed, which of its characters are literal; empty when none is.
    std::vector<std::vector<bool>> m_tokenLiterals;
};

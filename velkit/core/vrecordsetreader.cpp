/*
 * Runs script lines and queries for one reader and streams what comes back to its observers. A
 * line goes through Cmd or CmdParts to RSRCmd, which splits it with Parse into m_tokens, runs the
 * reader's own statements on those words and offers other lines to the observers until one takes
 * it. A query goes through ReadFrom, which resets the error macros, brackets the work with
 * RSRBegin and RSREnd, and lets ReadRows send columns, rows and cells through FanOut. Error, Info
 * and Warn fill the shared m_report before SendReport passes it on.
 */
#include "vrecordsetreader.h"

#include "platform/keypoller.h"
#include "platform/launcher.h"
#include "platform/messagebox.h"
#include "platform/windowids.h"
#include "velkit/ui/vpropertysheet.h"
#include "vmakros.h"
#include "vsql.h"

#include <wx/defs.h>

#include <algorithm>
#include <cwchar>
#include <utility>
#include <vector>

namespace
{
constexpr const wchar_t* ERROR_CODE = L".ErrorCode";
constexpr const wchar_t* ERROR_TEXT = L".ErrorText";

// The reader asks about Escape only from this row index on, so a short result never stops.
constexpr int FIRST_CANCEL_ROW = 11;

constexpr const wchar_t* QUERY_CANCELLED = L"Die Abfrage wurde vom Benutzer abgebrochen.";
// The statement has run whole before its first row is read: what it changed stays changed.
constexpr const wchar_t* READING_CANCELLED =
    L"Das Lesen der Zeilen wurde vom Benutzer abgebrochen. Die Anweisung wurde ausgeführt, ihre "
    L"Änderungen bleiben bestehen.";

// The macro table's own key form, so "$(.Name)" is seen for the system name it is.
struct MakroKey : CVMakros
{
    using CVMakros::Format;
};

bool IsSystemMakroName(const CString& name)
{
    return MakroKey::Format(name).StartsWith(L"$(.");
}

// The row index as text without a formatting call per row.
const wchar_t* FormatRow(int row, wchar_t (&buffer)[16])
{
    // The digits are written backwards from the terminator at index 15, and the result points into
    // the caller's buffer: row 205 puts '5' at 14, '0' at 13 and '2' at 12, where the text then
    // starts. Fifteen places are more than the ten digits a 32-bit int can need. The loop tests at
    // its end so that row 0 still gives "0".
    wchar_t* end = buffer + 15;
    *end = L'\0';
    wchar_t* p = end;
    unsigned value = unsigned(row);
    do
    {
        *--p = wchar_t(L'0' + value % 10);
        value /= 10;
    } while (value);
    return p;
}
} // namespace

CVRecordsetReader::CVRecordsetReader(platform::WindowHandle target)
    : m_target(target), m_data(std::make_unique<CVRegistry>())
{
}

CVRecordsetReader::~CVRecordsetReader() = default;

void CVRecordsetReader::AddObserver(CVRecordsetObserver* observer)
{
    if (!observer)
        return;
    // Listed before the call, so whatever the handler makes the reader send already reaches this
    // observer while it is active.
    m_observers.push_back(observer);
    observer->OnRSRAddToReader(this);
}

void CVRecordsetReader::RemoveObserver(CVRecordsetObserver* observer)
{
    if (!observer)
        return;
    const auto entry = std::find(m_observers.begin(), m_observers.end(), observer);
    if (entry == m_observers.end())
        return;
    observer->OnRSRRemoveFromReader(this);
    // The handler may have changed the list; remove the entry where it is now.
    const auto current = std::find(m_observers.begin(), m_observers.end(), observer);
    if (current != m_observers.end())
        m_observers.erase(current);
}

template <typename Handler> int CVRecordsetReader::FanOut(Handler&& handler)
{
    // Walks by index and reads the size anew each time, because a handler that adds an observer
    // may make the vector reallocate, which would leave an iterator dangling. IsActive is asked
    // just before each call, so an observer switched off by an earlier one is skipped in the same
    // round. What the handlers answer is dropped; the result is always 1.
    for (size_t i = 0; i < m_observers.size(); ++i)
    {
        CVRecordsetObserver* observer = m_observers[i];
        if (observer && observer->IsActive())
            handler(*observer);
    }
    return 1;
}

int CVRecordsetReader::RSRInit()
{
    return FanOut([this](CVRecordsetObserver& o) { o.OnRSRInit(this); });
}

int CVRecordsetReader::RSRExit()
{
    return FanOut([this](CVRecordsetObserver& o) { o.OnRSRExit(this); });
}

int CVRecordsetReader::RSRBegin(platform::OdbcConnection* database)
{
    return FanOut([&](CVRecordsetObserver& o) { o.OnRSRBegin(this, database); });
}

int CVRecordsetReader::RSREnd(int result)
{
    return FanOut([&](CVRecordsetObserver& o) { o.OnRSREnd(this, result); });
}

int CVRecordsetReader::RSRRecordsetOpened()
{
    return FanOut([this](CVRecordsetObserver& o) { o.OnRSRRecordsetOpened(this); });
}

int CVRecordsetReader::RSRRecordsetClosed()
{
    return FanOut([this](CVRecordsetObserver& o) { o.OnRSRRecordsetClosed(this); });
}

int CVRecordsetReader::RSRColumnCount(int count)
{
    return FanOut([&](CVRecordsetObserver& o) { o.OnRSRColumnCount(this, count); });
}

int CVRecordsetReader::RSRNewCol(int column, const platform::OdbcFieldInfo& info)
{
    return FanOut([&](CVRecordsetObserver& o) { o.OnRSRNewCol(this, column, info); });
}

int CVRecordsetReader::RSRNewRow(int row, const wchar_t* rowText)
{
    return FanOut([&](CVRecordsetObserver& o) { o.OnRSRNewRow(this, row, rowText); });
}

int CVRecordsetReader::RSREndRow(int row)
{
    return FanOut([&](CVRecordsetObserver& o) { o.OnRSREndRow(this, row); });
}

int CVRecordsetReader::RSRNewCellData(int column, int row, const wchar_t* text)
{
    return FanOut([&](CVRecordsetObserver& o) { o.OnRSRNewCellData(this, column, row, text); });
}

int CVRecordsetReader::RSRMessage(const CVReport& report)
{
    return FanOut([&](CVRecordsetObserver& o) { o.OnRSRMessage(this, report); });
}

void CVRecordsetReader::GetKeywords(CVStringArray& keywords) const
{
    // IsCommandWord searches this list too, so a word added here also changes which unsplittable
    // lines are reported as wrong commands instead of going on as SQL.
    for (const wchar_t* word : {L"DELIMITER", L"DEFINE", L"REDEFINE", L"RESET", L"UNDEFINE", L"MAKRO",
                                L"PROGRAM", L"EXECUTE", L"ON", L"OFF", L"MAXROWS"})
        keywords.Add(word);
    for (const CVRecordsetObserver* observer : m_observers)
    {
        if (observer && observer->IsActive())
            observer->GetKeywords(keywords);
    }
}

int CVRecordsetReader::Settings(const wchar_t* title, wxWindow* parent)
{
    std::vector<CVPropertyPage*> pages;
    if (CVPropertyPage* own = GetPropertyPage(this))
        pages.push_back(own);
    for (const CVRecordsetObserver* observer : m_observers)
    {
        if (!observer || !observer->IsActive())
            continue;
        if (CVPropertyPage* page = observer->GetPropertyPage(this))
            pages.push_back(page);
    }
    if (pages.empty())
        return platform::ShowMessageBox(L"Keine Eigenschaften definiert.", wxOK);

    CVPropertySheet sheet(title, parent);
    for (CVPropertyPage* page : pages)
        sheet.AddPage(page);
    // Only the position is remembered, while the pages depend on which observers are active now: a
    // stored 3 is ignored when the sheet has three pages (0 to 2), and a stored 1 opens whatever
    // page is second today. The initial -1 leaves the choice to the sheet.
    if (m_nLastSettingsPage >= 0 && m_nLastSettingsPage < sheet.GetPageCount())
        sheet.SetActivePage(m_nLastSettingsPage);
    const int result = sheet.DoModal();
    m_nLastSettingsPage = sheet.GetLastActiveIndex();
    return result;
}

// ---- reports ----------------------------------------------------------------------------------

void CVRecordsetReader::SendReport(int toMain)
{
    // Goes through the virtual overload, so a derived reader that overrides that one gets these
    // reports as well.
    SendReport(m_report, toMain);
}

void CVRecordsetReader::SendReport(const CVReport& report, int toMain)
{
    // The :: picks the free function, which the member overloads of the same name would otherwise
    // hide. Without a target, with toMain 0 and a type other than REPORT_PLAIN, the report is sent
    // nowhere.
    if (m_target.IsGiven())
        ::SendReport(report, m_target);
    if (toMain || report.m_nType == REPORT_PLAIN)
        ::SendReport(report, platform::WindowHandle());
}

// The text holds what came from outside or from an expanded line (a driver's message, a statement's
// words): it is kept as it is, not unescaped or expanded again.
void CVRecordsetReader::Error(const wchar_t* text, int keepDetail)
{
    // Only the text is set here. The code macro is left to ReadFrom, so an error in a command line
    // does not change it.
    KT::MAKROS::SetMakroText(ERROR_TEXT, text);
    // A null detail leaves the line reference as it is, an empty one wipes it.
    m_report.SetError(text, keepDetail ? nullptr : L"");
    SendReport(0);
}

void CVRecordsetReader::Info(const wchar_t* text, int keepDetail)
{
    m_report.SetInfo(text, keepDetail ? nullptr : L"");
    SendReport(0);
}

void CVRecordsetReader::Warn(const wchar_t* text, int keepDetail)
{
    m_report.SetWarning(text, keepDetail ? nullptr : L"");
    SendReport(0);
}

// ---- command lines ----------------------------------------------------------------------------

int CVRecordsetReader::Parse(const wchar_t* line)
{
    if (!line)
        return 0;
    m_tokens.clear();
    // Cleared along with the tokens, since ValueParts and ExecuteProgram take an empty list to
    // mean that the whole line was typed; stale flags would be laid over the new words.
    m_tokenLiterals.clear();
    const std::vector<bool>* literal = LineLiterals(line);
    if (!literal)
        return SplitArguments(line, m_tokens);
    // Holds, for each word, the positions in the line its characters came from; the word alone
    // does not tell them once quotes are dropped. A word taken from positions 7, 8 and 9 gets
    // flags 7, 8 and 9 of the line, so m_tokenLiterals[n][i] belongs to character i of
    // m_tokens[n].
    std::vector<std::vector<size_t>> sources;
    const int result = SplitArguments(line, m_tokens, &sources, literal);
    for (const std::vector<size_t>& word : sources)
    {
        std::vector<bool>& kinds = m_tokenLiterals.emplace_back();
        for (const size_t at : word)
            kinds.push_back((*literal)[at]);
    }
    return result;
}

const std::vector<bool>* CVRecordsetReader::LineLiterals(const wchar_t* line) const
{
    // The line is recognised by its text, so a handler that parses a different line while CmdParts
    // runs gets null and its words count as typed.
    return !m_lineLiterals.empty() && m_strLine == line ? &m_lineLiterals : nullptr;
}

// A statement keeps the line breaks typed inside its quotes for the database; a command reads each
// as a blank, so a quoted argument over two lines stays one word. Most statements have none and go
// on uncopied.
RSRCmdResult CVRecordsetReader::Cmd(platform::OdbcConnection* database, const wchar_t* line, int testMode)
{
    if (!line || !std::wcschr(line, L'\n'))
        return RSRCmd(database, line, testMode);
    // Kept in a local because the pointer passed on points into it and must last through the call.
    const CString commandLine = CVSQL::ToCommandLine(line);
    return RSRCmd(database, commandLine.wc_str(), testMode);
}

// The line breaks of the typed parts become blanks as in Cmd; a literal part stays as it is, and
// its characters stay literal to the word splitting of this line (Parse).
RSRCmdResult CVRecordsetReader::CmdParts(platform::OdbcConnection* database,
                                         const CVMakros::ExpandedParts& line, int testMode)
{
    CString text;
    std::vector<bool> literal;
    for (const CVMakros::ExpandedPart& part : line)
    {
        const bool isLiteral = part.kind == MakroValue::Literal;
        const CString piece = isLiteral ? part.text : CVSQL::ToCommandLine(part.text);
        text += piece;
        // Keeps one flag per character of text: the typed part "DEFINE MAKRO x " followed by a
        // literal "a b" gives fifteen times false and three times true. The length is that of the
        // converted piece, not of part.text, so flags and text stay in step whatever the
        // conversion does.
        literal.insert(literal.end(), piece.length(), isLiteral);
    }
    // Without a literal character both members stay empty and Parse splits the line the plain way.
    if (std::find(literal.begin(), literal.end(), true) == literal.end())
        return RSRCmd(database, text.wc_str(), testMode);
    // Clears both members on every way out, an exception included; left behind, the flags would be
    // applied to a later typed line that happens to have the same text.
    struct Forget
    {
        CVRecordsetReader& reader;
        ~Forget()
        {
            reader.m_strLine.clear();
            reader.m_lineLiterals.clear();
        }
    } hold{*this};
    m_strLine = text;
    m_lineLiterals = std::move(literal);
    return RSRCmd(database, text.wc_str(), testMode);
}

// Cmd and CmdParts both end here, so an override in a derived reader gets the lines of either. A
// null line or one without words answers RSRCMD_ERROR without a report.
RSRCmdResult CVRecordsetReader::RSRCmd(platform::OdbcConnection* database, const wchar_t* line, int testMode)
{
    if (!line)
        return RSRCMD_ERROR;
    if (Parse(line) != 0)
        return RefuseUnsplittable(line);
    if (m_tokens.empty())
        return RSRCMD_ERROR;

    // Refers into m_tokens, which the next Parse clears. An observer may call Parse on this
    // reader, so the reference must not be used after OfferToObservers.
    const CString& word = m_tokens[0];
    if (platform::EqualsNoCase(word, L"DEFINE"))
        return DefineMakro(testMode);
    if (platform::EqualsNoCase(word, L"REDEFINE"))
        return RedefineMakro();
    if (platform::EqualsNoCase(word, L"UNDEFINE"))
        return UndefineMakro(testMode);
    if (platform::EqualsNoCase(word, L"EXECUTE"))
        return ExecuteProgram(testMode);
    // The splitter takes every sound DELIMITER statement itself and leaves only this one.
    if (m_tokens.size() == 2 && platform::EqualsNoCase(word, L"DELIMITER") && m_tokens[1].empty())
        return Fail(FormatString(L"%s: Das Trennzeichen fehlt.", word));
    return OfferToObservers(database, line);
}

RSRCmdResult CVRecordsetReader::OfferToObservers(platform::OdbcConnection* database, const wchar_t* line)
{
    RSRCmdResult result = RSRCMD_NOT_MINE;
    // Stops at the first answer other than RSRCMD_NOT_MINE, an error included, so list order
    // decides who gets a line that two observers know. The index serves the same purpose as in
    // FanOut.
    for (size_t i = 0; i < m_observers.size() && result == RSRCMD_NOT_MINE; ++i)
    {
        CVRecordsetObserver* observer = m_observers[i];
        if (observer && observer->IsActive())
            result = observer->OnRSRCmd(this, database, line);
    }
    return result;
}

bool CVRecordsetReader::IsCommandWord(const wxString& word) const
{
    CVStringArray keywords;
    GetKeywords(keywords);
    return std::any_of(keywords.begin(), keywords.end(),
                       [&](const wxString& keyword) { return platform::EqualsNoCase(keyword, word); });
}

RSRCmdResult CVRecordsetReader::Fail(const wxString& text)
{
    Error(text.wc_str(), 1);
    return RSRCMD_ERROR;
}

RSRCmdResult CVRecordsetReader::Refuse(const wxString& text)
{
    Warn(text.wc_str(), 1);
    return RSRCMD_FAILED;
}

// A line the tokeniser cannot split is often SQL with a quote inside a literal ('O"Brien'): it goes
// on as SQL unless it starts with a command word, which then fails with the reason.
RSRCmdResult CVRecordsetReader::RefuseUnsplittable(const wchar_t* line)
{
    // Counts on m_tokens still holding the words split before the failure. With RSRCMD_NOT_MINE
    // the caller can run the line as SQL; the observers are not offered it.
    if (m_tokens.empty() || !IsCommandWord(m_tokens[0]))
        return RSRCMD_NOT_MINE;
    wxString flat(line);
    // The reason is found by trial. One blank stands in for each break character, which keeps the
    // length, so the literal flags still fit. If the line now splits, a break inside quotes was to
    // blame; if it takes one more quote at the end, as EXECUTE PROGRAM "a b does, a quote was left
    // open. What remains is put down to the parentheses.
    flat.Replace(L"\r", L" ");
    flat.Replace(L"\n", L" ");
    CStringArray probe;
    const std::vector<bool>* literal = LineLiterals(line);
    const wchar_t* reason = L"%s: Die Klammern sind nicht ausgeglichen.";
    if (SplitArguments(flat, probe, nullptr, literal) == 0)
        reason = L"%s: Zeilenumbruch innerhalb von Anführungszeichen.";
    else if (SplitArguments(flat + L"\"", probe, nullptr, literal) == 0)
        reason = L"%s: Ein Anführungszeichen ist nicht geschlossen.";
    return Fail(FormatString(reason, m_tokens[0]));
}

// Callers must ask for at least two words, as m_tokens[1] is read without a test of its own. Once
// this has passed, the statements rely on fixed places: 0 the statement, 1 MAKRO or PROGRAM, 2 the
// name, 3 the optional value or parameter text.
RSRCmdResult CVRecordsetReader::CheckWords(size_t fewest, size_t most, const wchar_t* secondWord)
{
    const CString& statement = m_tokens[0];
    if (m_tokens.size() < fewest)
        return Fail(FormatString(L"%s: Zu wenige Parameter.", statement));
    if (m_tokens.size() > most)
        return Fail(FormatString(L"%s: Zu viele Parameter.", statement));
    if (!platform::EqualsNoCase(m_tokens[1], secondWord))
        return Fail(FormatString(L"%s: Unbekannter Parameter '%s'.", statement, m_tokens[1]));
    return RSRCMD_DONE;
}

RSRCmdResult CVRecordsetReader::DefineMakro(int testMode)
{
    if (CheckWords(3, 4, L"MAKRO") != RSRCMD_DONE)
        return RSRCMD_ERROR;
    const CString statement = m_tokens[0];
    const CString name = m_tokens[2];
    const CString value = m_tokens.size() == 4 ? m_tokens[3] : CString();
    if (IsSystemMakroName(name))
        return Refuse(FormatString(L"%s: Eigene Makros dürfen nicht mit einem '.'-Zeichen beginnen ('%s').",
                                   statement, name));
    CString current;
    if (KT::MAKROS::GetMakroValue(name, current))
    {
        // Defining a macro again with the value it already has changes nothing and gives no
        // warning; only a different value is worth one.
        if (current == value)
            return RSRCMD_FAILED;
        return Refuse(
            FormatString(L"%s: Makro '%s' existiert schon, Wert ist '%s'.", statement, name, current));
    }
    // The check pass declares nothing, but the tests above have run and may have reported.
    if (!testMode)
        KT::MAKROS::DeclareMakroParts(name, ValueParts());
    return RSRCMD_DONE;
}

RSRCmdResult CVRecordsetReader::RedefineMakro()
{
    if (CheckWords(3, 4, L"MAKRO") != RSRCMD_DONE)
        return RSRCMD_ERROR;
    const CString name = m_tokens[2];
    if (!KT::MAKROS::SetMakroParts(name, ValueParts()))
        return Refuse(FormatString(L"%s: Makro '%s' existiert nicht.", m_tokens[0], name));
    return RSRCMD_DONE;
}

CVMakros::ExpandedParts CVRecordsetReader::ValueParts() const
{
    if (m_tokens.size() < 4)
        return {};
    const CString& word = m_tokens[3];
    // No flags at all means that the whole line was typed, so the word is a single part.
    if (m_tokenLiterals.empty())
        return {{word, MakroValue::Expanded}};
    CVMakros::ExpandedParts value;
    // Neighbouring characters of one kind are gathered into one part: a value abcd whose last two
    // characters came from a literal part gives "ab" as Expanded, then "cd" as Literal. Put
    // together in order, the parts give the word again.
    for (size_t i = 0; i < word.length(); ++i)
    {
        const MakroValue kind = m_tokenLiterals[3][i] ? MakroValue::Literal : MakroValue::Expanded;
        if (value.empty() || value.back().kind != kind)
            value.push_back({CString(), kind});
        value.back().text += word[i];
    }
    return value;
}

RSRCmdResult CVRecordsetReader::UndefineMakro(int testMode)
{
    if (CheckWords(3, 3, L"MAKRO") != RSRCMD_DONE)
        return RSRCMD_ERROR;
    const CString statement = m_tokens[0];
    const CString name = m_tokens[2];
    if (IsSystemMakroName(name))
        return Refuse(
            FormatString(L"%s: System-Makros können nicht gelöscht werden ('%s').", statement, name));
    // Answered before the lookup, because the check pass does not carry out DEFINE: a script that
    // defines a macro and later undefines it would otherwise be warned that it does not exist.
    if (testMode)
        return RSRCMD_DONE;
    if (!KT::MAKROS::DeleteMakro(name))
        return Refuse(FormatString(L"%s: Das Makro '%s' existiert nicht.", statement, name));
    return RSRCMD_DONE;
}

// The program gets the parameter text's words as its arguments, split as a script line is (so a
// quoted word may hold blanks); a document or an address opens with the default application.
RSRCmdResult CVRecordsetReader::ExecuteProgram(int testMode)
{
    if (CheckWords(3, 4, L"PROGRAM") != RSRCMD_DONE)
        return RSRCMD_ERROR;
    const CString statement = m_tokens[0];
    const CString program = m_tokens[2];
    std::vector<wxString> argv{program};
    if (m_tokens.size() == 4)
    {
        CStringArray parameters;
        // The fourth word is one token already and is split a second time: a quoted "-a -b"
        // becomes the arguments -a and -b behind the program. Its literal flags go along, so a
        // blank from a literal part does not separate here either. This comes before the test of
        // testMode, so the check pass reports a parameter text that cannot be split.
        if (SplitArguments(m_tokens[3], parameters, nullptr,
                           m_tokenLiterals.empty() ? nullptr : &m_tokenLiterals[3]) != 0)
            return Fail(FormatString(L"%s: Unbekannter Parameter '%s'.", statement, m_tokens[3]));
        argv.insert(argv.end(), parameters.begin(), parameters.end());
    }
    if (testMode)
        return RSRCMD_DONE;
    platform::Launcher& launcher = platform::GetLauncher();
    // Open gets the name alone, so the parameters play no part for a document or an address.
    const bool started =
        platform::IsDocumentOrAddress(program) ? launcher.Open(program) : launcher.Execute(argv);
    if (!started)
        return Refuse(
            FormatString(L"%s: Das Programm '%s' konnte nicht gestartet werden.", statement, program));
    return RSRCMD_DONE;
}

// ---- reading a result set ---------------------------------------------------------------------

int CVRecordsetReader::Read(platform::OdbcConnection* database, const wchar_t* sql, int& rows)
{
    return ReadQuery(database, sql, rows, true);
}

int CVRecordsetReader::ReadQuery(platform::OdbcConnection* database, const wchar_t* sql, int& rows,
                                 bool readOnly)
{
    return ReadFrom(database, rows, readOnly ? QUERY_CANCELLED : READING_CANCELLED,
                    [sql](platform::OdbcConnection& connection)
                    { return std::make_unique<platform::Recordset>(connection, sql ? sql : L""); });
}

int CVRecordsetReader::ReadResultSet(platform::OdbcConnection* database, platform::OdbcStatement executed,
                                     int& rows, bool readOnly)
{
    // The statement is captured by reference and moved into the recordset when open is called,
    // which happens at most once. The reference holds because ReadFrom does not keep the function
    // beyond its own return.
    return ReadFrom(database, rows, readOnly ? QUERY_CANCELLED : READING_CANCELLED,
                    [&executed](platform::OdbcConnection& connection)
                    { return std::make_unique<platform::Recordset>(connection, std::move(executed)); });
}

int CVRecordsetReader::ReadFrom(
    platform::OdbcConnection* database, int& rows, const wchar_t* cancelReport,
    const std::function<std::unique_ptr<platform::Recordset>(platform::OdbcConnection&)>& open)
{
    rows = 0;
    m_bReadCancelled = false;
    // Cleared before the observers begin, so an error one of them reports there (an export file
    // that cannot be opened) is still there for the script when the statement ends.
    KT::MAKROS::SetMakroValue(ERROR_CODE, L"0");
    KT::MAKROS::SetMakroValue(ERROR_TEXT, L"");
    // Sent before the connection is tested, so database may be null here. The RSREnd below follows
    // after success, a missing connection and a database error alike, so an observer can finish
    // there what it began.
    RSRBegin(database);

    int result = 0;
    try
    {
        if (!database || !database->IsConnected())
        {
            KT::MAKROS::SetMakroValue(ERROR_CODE, L"805");
            Error(L"Interner Fehler: Kein Datenbank-Objekt.", 1);
        }
        else
        {
            // The recordset is a temporary that ends with this statement, so it is gone before
            // RSREnd and, after a throw, before the catch block. rows is assigned only when
            // ReadRows returns; a failure in mid-read leaves it at 0 although some rows may have
            // gone out to the observers.
            rows = ReadRows(*open(*database), cancelReport);
            result = 1;
        }
    }
    catch (const platform::OdbcError& error)
    {
        // The macro and the report hold one line: the driver's records are joined by blanks.
        wxString text = error.Text();
        text.Replace(L"\n", L" ");
        // Only the code is set here; Error puts the text into its macro, prefix included.
        KT::MAKROS::SetMakroValue(ERROR_CODE, wxString::Format(L"%d", int(error.ReturnCode())));
        Error(FormatString(L"Datenbank-Fehler: %s", text).wc_str(), 1);
    }
    RSREnd(result);
    return result;
}

// Each cell is converted to text once, into a buffer the recordset reuses, and handed to every
// observer; nothing is kept, so memory stays flat whatever the row count. On a database failure the
// recordset's destruction closes it and RSRRecordsetClosed is not sent.
int CVRecordsetReader::ReadRows(platform::Recordset& recordset, const wchar_t* cancelReport)
{
    RSRRecordsetOpened();
    const int count = recordset.GetODBCFieldCount();
    // The count comes first, then each column, then the rows, so observers know the width before
    // the first cell, and a result without rows still announces its columns.
    RSRColumnCount(count);
    for (int column = 0; column < count; ++column)
        RSRNewCol(column, recordset.GetODBCFieldInfo(column));

    int row = 0;
    wchar_t rowText[16];
    while (!recordset.IsEOF())
    {
        // The buffer is overwritten for the next row, so an observer that needs the row text later
        // must copy it.
        RSRNewRow(row, FormatRow(row, rowText));
        for (int column = 0; column < count; ++column)
            RSRNewCellData(column, row, recordset.GetFieldText(column));
        RSREndRow(row);
        // Asked once the row is complete, so a cancel leaves none half sent. The first question
        // can come after index 11, the twelfth row; a result of eleven rows is read through
        // without one.
        if (row >= FIRST_CANCEL_ROW && UserCancels(cancelReport))
        {
            m_bReadCancelled = true;
            // Counts the row just delivered, since the break skips the increment below: stopped
            // after index 11, the method returns 12.
            ++row;
            break;
        }
        recordset.MoveNext();
        ++row;
    }
    // A cancelled read comes through here too, so the observers get the closing call and ReadFrom
    // answers 1.
    recordset.Close();
    RSRRecordsetClosed();
    return row;
}

bool CVRecordsetReader::UserCancels(const wchar_t* cancelReport)
{
    // The key is looked at first, so the question appears only while Escape is down at the end of
    // a row. An answer other than Yes lets the reading go on, and the question returns after the
    // next row if the key is still held.
    if (!platform::GetKeyPoller().IsEscapeDown())
        return false;
    if (platform::GetMessageBox().Show(L"Möchten Sie die laufende Abfrage abbrechen?",
                                       wxYES_NO | wxICON_QUESTION) != wxYES)
        return false;
    // Sent as information, which leaves the error macros alone: to the script a cancelled read is
    // no failure.
    Info(cancelReport, 1);
    return true;
}

/*
 * Turns the text of a SELECT into lists of fields, tables and sort items plus a filter, and writes
 * the text anew from them. Parse swaps quoted strings for placeholders, then one Scanner passes
 * through ParseFields, ParseTables, ParseFilter and ParseOrderBy in that order; its mode tells
 * each stage whether its part has begun, and only SQL_FINISHED at the end counts as success.
 * Editing methods such as AppendField change the part first and then call Build, so a refused
 * Build leaves the part changed and the text as it was.
 */
#include "sql.h"

#include <stdexcept>

namespace
{
const wchar_t STRING_DELIMITER = L'"';
// Holds no delimiter and no double quote, so the scanner never splits a placeholder and
// ExtractStrings never finds it again.
const wchar_t* const PLACEHOLDER_FORMAT = L"[#%d#]";
// Without the comma, so a comma before SELECT or directly after it stays in the token and fails
// the parse.
const wchar_t* const TOKEN_DELIMITERS = L" \r\n\t";
const wchar_t* const LIST_DELIMITERS = L", \r\n\t";

// Keywords count only as written, in upper case; the clause words are matched without case
// where the parser expects them.
bool IsToken(const wxString& token)
{
    static const wchar_t* const keywords[] = {L"SELECT", L"FROM",     L"WHERE",  L"ORDER", L"BY",
                                              L"GROUP",  L"DISTINCT", L"HAVING", L"ALL",   L""};
    for (const wchar_t* keyword : keywords)
        if (token == keyword)
            return true;
    return false;
}

// Upper case only: a lower-case "and" joins the filter as an ordinary word.
bool IsConjunction(const wxString& token)
{
    return token == L"AND" || token == L"OR";
}

bool IsDirection(const wxString& token)
{
    return platform::EqualsNoCase(token, L"ASC") || platform::EqualsNoCase(token, L"DESC");
}

CString Join(const CStringArray& items)
{
    CString joined;
    for (const CString& item : items)
    {
        if (!joined.empty())
            joined += L',';
        joined += item;
    }
    return joined;
}

// Splits a sort item into its name and its direction ("ASC" when it has none).
void SplitOrderBy(const CString& item, CString& name, CString& direction)
{
    // Without a blank BeforeFirst gives the whole item and AfterFirst an empty text, so "name"
    // splits into name and ASC.
    name = item.BeforeFirst(L' ');
    direction = item.AfterFirst(L' ');
    if (direction.empty())
        direction = L"ASC";
}
} // namespace

// Walks the statement token by token; delimiters between tokens are skipped, so a token is never
// empty, and the end of the text is its own condition.
struct CSQL::Scanner
{
    explicit Scanner(const CString& statement) : text(statement) {}

    // Leaves position on the delimiter behind the token, which the next call skips. The end shows
    // only in the call that finds nothing more, so the last token is still handled: "a, b" gives
    // a, then b, then atEnd.
    void Next(const wchar_t* delimiters)
    {
        const size_t start = text.find_first_not_of(delimiters, position);
        if (start == CString::npos)
        {
            token.clear();
            atEnd = true;
            position = text.size();
            return;
        }
        const size_t end = std::min(text.find_first_of(delimiters, start), text.size());
        token = text.substr(start, end - start);
        position = end;
    }

    // At the end of the text a statement that stands in a list or a filter is finished; one that
    // still waits for its next part is an error.
    bool IsFinished()
    {
        if (!atEnd)
            return false;
        // The mode decides between finished and error, so a stage must set it to match its last
        // token before it asks. A finished statement stays finished when later stages ask again.
        if (mode == SQL_IN_TABLES || mode == SQL_IN_FILTER || mode == SQL_IN_ORDER_BY)
            mode = SQL_FINISHED;
        else if (mode != SQL_FINISHED)
            mode = SQL_ERROR;
        return true;
    }

    bool Fail()
    {
        mode = SQL_ERROR;
        return false;
    }

    CString text;
    size_t position = 0;
    CString token;
    bool atEnd = false;
    ESQLParserMode mode = SQL_START;
};

CSQL::CSQL(const wxString& text, bool parse) : m_strSQL(text)
{
    // A virtual call from a constructor runs CSQL::Parse even when a derived class overrides it.
    if (parse)
        Parse();
}

bool CSQL::SetSQL(const wxString& text)
{
    m_strSQL = text;
    return Parse();
}

// Replaces each double-quoted string by its placeholder; false for a string that is not closed.
bool CSQL::ExtractStrings(CString& text)
{
    for (;;)
    {
        const size_t open = text.find(STRING_DELIMITER);
        if (open == CString::npos)
            return true;
        const size_t close = text.find(STRING_DELIMITER, open + 1);
        if (close == CString::npos)
            return false;
        const CString quoted = text.substr(open, close - open + 1);
        const CString placeholder = CString::Format(PLACEHOLDER_FORMAT, int(m_Strings.size()));
        m_Strings[placeholder] = quoted;
        // Replaces every equal string at once, so a repeated one shares its placeholder: SELECT "x
        // y", "z", "x y" becomes SELECT [#0#], [#1#], [#0#]. Each pass removes the quotes it
        // found, which ends the loop.
        text.Replace(quoted, placeholder);
    }
}

bool CSQL::Parse()
{
    // Emptied before anything can fail, so an unclosed string leaves no parts of the previous
    // statement behind.
    m_Fields.clear();
    m_Strings.clear();
    m_Tables.clear();
    m_strWhere.clear();
    m_OrderBy.clear();
    m_bSelectAll = false;

    CString text = m_strSQL;
    if (!ExtractStrings(text))
        return false;
    Scanner scanner(text);
    scanner.Next(TOKEN_DELIMITERS);
    if (scanner.atEnd || !platform::EqualsNoCase(scanner.token, L"SELECT"))
        return scanner.Fail();
    scanner.mode = SQL_AFTER_SELECT;
    scanner.Next(LIST_DELIMITERS);
    return ParseTokens(scanner);
}

// A statement that stops where a part is still due ("SELECT a FROM") is not finished and fails.
bool CSQL::ParseTokens(Scanner& scanner)
{
    // A stage also returns true when its part is absent or the text has ended, so the chain alone
    // proves nothing: for "SELECT a FROM" ParseTables sets SQL_ERROR and still returns true, and
    // the mode check below gives false.
    const bool parsed =
        ParseFields(scanner) && ParseTables(scanner) && ParseFilter(scanner) && ParseOrderBy(scanner);
    return parsed && scanner.mode == SQL_FINISHED;
}

bool CSQL::ParseFields(Scanner& scanner)
{
    if (scanner.IsFinished())
        return false;
    for (;;)
    {
        const bool first = scanner.mode == SQL_AFTER_SELECT;
        if (!first && platform::EqualsNoCase(scanner.token, L"FROM"))
        {
            scanner.mode = SQL_AFTER_FROM;
            scanner.Next(LIST_DELIMITERS);
            return true;
        }
        if (IsToken(scanner.token))
            return scanner.Fail();
        // Only the first field is put in upper case: "select id, name from t" stores ID and name.
        // A placeholder has no letters, so it still matches its key in m_Strings.
        if (scanner.token == L"*")
            m_bSelectAll = true;
        else
            m_Fields.Add(first ? platform::AsciiUpper(scanner.token) : scanner.token);
        scanner.Next(LIST_DELIMITERS);
        scanner.mode = SQL_IN_FIELDS;
        if (scanner.IsFinished())
            return false;
    }
}

bool CSQL::ParseOrderByStart(Scanner& scanner)
{
    scanner.Next(LIST_DELIMITERS);
    if (scanner.atEnd || !platform::EqualsNoCase(scanner.token, L"BY"))
        return scanner.Fail();
    // If nothing follows BY, this mode makes the next IsFinished call set SQL_ERROR.
    scanner.mode = SQL_AFTER_ORDER_BY;
    scanner.Next(LIST_DELIMITERS);
    return true;
}

bool CSQL::ParseTables(Scanner& scanner)
{
    if (scanner.IsFinished() || (scanner.mode != SQL_AFTER_FROM && scanner.mode != SQL_IN_TABLES))
        return true;
    for (;;)
    {
        if (scanner.mode == SQL_AFTER_FROM)
        {
            if (IsToken(scanner.token))
                return scanner.Fail();
            // A blank separates tables just as a comma does, so "FROM orders o" gives two tables,
            // ORDERS and o, which parse but which Build refuses.
            m_Tables.Add(platform::AsciiUpper(scanner.token));
        }
        else if (platform::EqualsNoCase(scanner.token, L"WHERE"))
        {
            scanner.mode = SQL_AFTER_WHERE;
            scanner.Next(LIST_DELIMITERS);
            return true;
        }
        else if (platform::EqualsNoCase(scanner.token, L"ORDER"))
            return ParseOrderByStart(scanner);
        else if (IsToken(scanner.token))
            return scanner.Fail();
        else
            m_Tables.Add(scanner.token);
        scanner.Next(LIST_DELIMITERS);
        scanner.mode = SQL_IN_TABLES;
        if (scanner.IsFinished())
            return true;
    }
}

// Commas are delimiters here too, so they never reach the filter.
bool CSQL::ParseFilter(Scanner& scanner)
{
    // Without a WHERE the statement is already finished or at its sort list, and this stage lets
    // it pass.
    if (scanner.IsFinished() || (scanner.mode != SQL_AFTER_WHERE && scanner.mode != SQL_IN_FILTER))
        return true;
    for (;;)
    {
        // Says what the end of the text would mean after this token: AND and OR still wait for an
        // operand, so "a = 1 AND" ends in an error while "a = 1" is finished.
        ESQLParserMode next = SQL_IN_FILTER;
        if (scanner.mode == SQL_AFTER_WHERE)
        {
            if (IsToken(scanner.token))
                return scanner.Fail();
            // The first word gets a blank in front as well, so "WHERE a = 1 AND b = 2" is stored
            // as " a = 1 AND b = 2".
            m_strWhere += L' ' + scanner.token;
        }
        else if (platform::EqualsNoCase(scanner.token, L"ORDER"))
            return ParseOrderByStart(scanner);
        else if (IsConjunction(scanner.token))
        {
            m_strWhere += L' ' + scanner.token;
            next = SQL_AFTER_WHERE;
        }
        else if (IsToken(scanner.token))
            return scanner.Fail();
        else
        {
            if (!m_strWhere.empty())
                m_strWhere += L' ';
            m_strWhere += scanner.token;
        }
        scanner.Next(LIST_DELIMITERS);
        scanner.mode = next;
        if (scanner.IsFinished())
            return true;
    }
}

// A keyword in the sort list ends the statement; what follows it is ignored.
bool CSQL::ParseOrderBy(Scanner& scanner)
{
    if (scanner.IsFinished())
        return true;
    if (scanner.mode != SQL_AFTER_ORDER_BY && scanner.mode != SQL_IN_ORDER_BY)
        return scanner.Fail();
    for (;;)
    {
        if (IsToken(scanner.token))
        {
            scanner.mode = SQL_FINISHED;
            return true;
        }
        // The commas are gone by now, so a direction word belongs to the item before it: "name
        // DESC, city" gives "name DESC" and "city". A direction with no item before it is dropped.
        if (!IsDirection(scanner.token))
            m_OrderBy.Add(scanner.token);
        else if (!m_OrderBy.empty())
            m_OrderBy.Last() += L' ' + scanner.token;
        scanner.Next(LIST_DELIMITERS);
        scanner.mode = SQL_IN_ORDER_BY;
        if (scanner.IsFinished())
            return true;
    }
}

CString CSQL::RestoreStrings(const wxString& text) const
{
    CString restored = text;
    for (const auto& [placeholder, quoted] : m_Strings)
        restored.Replace(placeholder, quoted);
    return restored;
}

bool CSQL::Build()
{
    if (m_Tables.size() != 1 || (m_Fields.empty() && !m_bSelectAll))
        return false;
    CString fields = Join(m_Fields);
    // The "*" is not kept in the list, so it is written first wherever it stood: "select a, * from
    // t" is rebuilt as "SELECT *,A FROM T".
    if (m_bSelectAll)
        fields = fields.empty() ? CString(L"*") : L"*," + fields;
    CString text = L"SELECT " + fields + L" FROM " + m_Tables[0];
    if (!m_strWhere.empty())
        text += L" WHERE " + m_strWhere;
    if (!m_OrderBy.empty())
        text += L" ORDER BY " + Join(m_OrderBy);
    m_strSQL = RestoreStrings(text);
    return true;
}

CString CSQL::GetFieldAt(size_t index) const
{
    if (index >= m_Fields.size())
        throw std::out_of_range("CSQL::GetFieldAt: no such field");
    return m_Fields[index];
}

size_t CSQL::GetFields(CStringArray& out, bool withStrings) const
{
    for (const CString& field : m_Fields)
        if (withStrings || !IsString(field))
            out.Add(field);
    return out.size();
}

int CSQL::FindField(const wxString& name) const
{
    for (size_t i = 0; i < m_Fields.size(); ++i)
        if (platform::EqualsNoCase(m_Fields[i], name))
            return int(i);
    return -1;
}

// Also gives false when Build refuses, with the field kept: on an empty object AppendField("a")
// fails for want of a table, and a following SetTable("T") writes "SELECT a FROM T".
bool CSQL::AppendField(const wxString& name)
{
    if (FindField(name) >= 0)
        return false;
    m_Fields.Add(name);
    return Build();
}

// Removing the last field when there is no "*" makes Build refuse: the list is then empty while
// the text still names the field.
bool CSQL::RemoveField(size_t index)
{
    if (index >= m_Fields.size())
        return false;
    m_Fields.RemoveAt(index);
    return Build();
}

// A "*" found by the last parse stays in force, and Build writes it before the new fields.
bool CSQL::SetFields(const CStringArray& fields)
{
    m_Fields = fields;
    return Build();
}

bool CSQL::SetTable(const wxString& name)
{
    if (m_Tables.empty())
        m_Tables.Add(name);
    else
        m_Tables[0] = name;
    return Build();
}

CString CSQL::GetTable(size_t index) const
{
    return index < m_Tables.size() ? m_Tables[index] : CString();
}

// The filter is stored as given, so quoted strings in it reach the text unchanged; placeholders
// taken over from GetWhere are turned back into their strings by Build.
bool CSQL::SetWhere(const wxString& filter)
{
    m_strWhere = filter;
    return Build();
}

bool CSQL::AddOrderBy(const wxString& name, const wchar_t* direction)
{
    m_OrderBy.Add(name + L' ' + (direction ? direction : L"ASC"));
    return Build();
}

bool CSQL::SetOrderBy(const wxString& name, const wxString& direction)
{
    CString current;
    const int index = FindOrderBy(name, current);
    // An item without a direction counts as ASC, so asking for ASC on a plain "name" gives false
    // and leaves the item as it is.
    if (index < 0 || platform::EqualsNoCase(current, direction))
        return false;
    // Only the direction word changes: the name stays as it was written.
    m_OrderBy[index] = m_OrderBy[index].BeforeFirst(L' ') + L' ' + direction;
    return true;
}

// Leaves direction untouched when no item matches. With two items of the same name the first one
// counts.
int CSQL::FindOrderBy(const wxString& name, CString& direction) const
{
    for (size_t i = 0; i < m_OrderBy.size(); ++i)
    {
        CString itemName;
        CString itemDirection;
        SplitOrderBy(m_OrderBy[i], itemName, itemDirection);
        if (platform::EqualsNoCase(itemName, name))
        {
            direction = itemDirection;
            return int(i);
        }
    }
    return -1;
}

CString CSQL::GetOrderBy() const
{
    return Join(m_OrderBy);
}

bool CSQL::GetOrderBy(size_t index, CString& name, CString& direction) const
{
    if (index >= m_OrderBy.size())
        return false;
    SplitOrderBy(m_OrderBy[index], name, direction);
    return true;
}

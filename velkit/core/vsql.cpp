#include "vsql.h"

#include "vreport.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <stdexcept>

namespace
{
constexpr wchar_t DELIMITER_WORD[] = L"DELIMITER";

// The white space that wxString::Trim removes.
bool IsWhiteSpace(wchar_t c)
{
    return c == L' ' || (c >= L'\t' && c <= L'\r');
}

// The tokeniser's word separators outside quotes.
bool IsSeparator(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

// Where the statement's text begins after its leading white space.
size_t TextStart(const CString& statement)
{
    size_t start = 0;
    while (start < statement.length() && IsWhiteSpace(statement[start]))
        ++start;
    return start;
}

// Whether the statement, its leading white space skipped, begins with the word (ASCII letters in
// any case). A statement may be megabytes long, so it is not copied for the test.
bool BeginsWith(const CString& statement, const wchar_t* word)
{
    for (size_t i = TextStart(statement); *word; ++word, ++i)
    {
        if (i >= statement.length() ||
            platform::AsciiUpper(wchar_t(statement[i])) != platform::AsciiUpper(*word))
            return false;
    }
    return true;
}

// A character that may go on a name in one of the dialects: letters, digits, "_", "$" and any
// character beyond ASCII.
bool IsNameCharacter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_' ||
           c == L'$' || c > 0x7F;
}

bool IsAsciiLetter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

// Where the statement's first word begins, past white space and comments; npos when nothing
// follows, or when the dialects disagree on where a comment ends: one nests "/*" in a block comment
// and another does not, one ends a line comment at a carriage return and another only at a line
// feed (which agree when only white space lies between the two).
size_t FirstWordStart(const CString& statement)
{
    const wchar_t* const text = statement.wc_str();
    const size_t length = statement.length();
    auto opens = [&](size_t i, wchar_t first, wchar_t second)
    { return i + 1 < length && text[i] == first && text[i + 1] == second; };
    size_t i = 0;
    for (;;)
    {
        while (i < length && IsWhiteSpace(text[i]))
            ++i;
        if (opens(i, L'-', L'-'))
        {
            bool returned = false;
            for (; i < length && text[i] != L'\n'; ++i)
            {
                if (returned && !IsWhiteSpace(text[i]))
                    return CString::npos;
                returned = returned || text[i] == L'\r';
            }
        }
        else if (opens(i, L'/', L'*'))
        {
            // The "*" opens the comment and cannot close it again, as in "/*/".
            for (i += 2; !opens(i, L'*', L'/'); ++i)
            {
                if (i >= length || opens(i, L'/', L'*'))
                    return CString::npos;
            }
            i += 2;
        }
        else
            return i < length ? i : CString::npos;
    }
}

// Whether the statement's first word begins with the word (ASCII letters in any case); with whole,
// whether it is the word: no dialect goes on with a name after it.
bool FirstWordIs(const CString& statement, const wchar_t* word, bool whole)
{
    const size_t start = FirstWordStart(statement);
    if (start == CString::npos)
        return false;
    const wchar_t* const text = statement.wc_str();
    const size_t length = statement.length();
    size_t i = start;
    for (; *word; ++word, ++i)
    {
        if (i >= length || platform::AsciiUpper(text[i]) != platform::AsciiUpper(*word))
            return false;
    }
    return !whole || i == length || !IsNameCharacter(text[i]);
}

// Whether one of the words (upper case) stands anywhere in the text, in any case, inside literals,
// quoted names and comments too: no dialect's quoting is trusted to hide it. A word begins where no
// letter or "_" comes before it (a digit may end a number the word follows, as in "1INTO") and ends
// where no letter, digit or "_" follows.
bool HasAnyWord(const CString& statement, std::initializer_list<const wchar_t*> words)
{
    const wchar_t* const text = statement.wc_str();
    const size_t length = statement.length();
    auto goesOn = [](wchar_t c) { return IsAsciiLetter(c) || c == L'_'; };
    for (size_t i = 0; i < length; ++i)
    {
        if (i > 0 && goesOn(text[i - 1]))
            continue;
        for (const wchar_t* word : words)
        {
            size_t end = i;
            const wchar_t* w = word;
            for (; *w && end < length && platform::AsciiUpper(text[end]) == *w; ++w, ++end)
            {
            }
            if (!*w && (end == length || !(goesOn(text[end]) || (text[end] >= L'0' && text[end] <= L'9'))))
                return true;
        }
    }
    return false;
}

// Whether the text may hold a second statement that the database runs as well: a ";" with
// anything but white space after it, wherever it stands.
bool MayHoldSeveral(const CString& statement)
{
    const size_t delimiter = statement.find(L';');
    if (delimiter == CString::npos)
        return false;
    const wchar_t* const text = statement.wc_str();
    return std::any_of(text + delimiter + 1, text + statement.length(),
                       [](wchar_t c) { return !IsWhiteSpace(c); });
}
} // namespace

CVSQL::CVSQL(const wchar_t* text)
{
    SetSQL(text);
}

void CVSQL::SetSQL(const wchar_t* text)
{
    m_statements.clear();
    m_endLines.clear();
    m_strSQL = text ? text : L"";
    Parse();
}

const CString& CVSQL::GetAt(std::int64_t index) const
{
    if (index < 0 || index >= GetSize())
        throw std::out_of_range("statement index out of range");
    return m_statements[size_t(index)];
}

bool CVSQL::Append(const CString& statement)
{
    CString copy(statement);
    Keep(copy);
    return true;
}

void CVSQL::Keep(CString& statement)
{
    if (statement.empty())
        return;
    m_statements.emplace_back().swap(statement);
    m_endLines.push_back(m_nLine);
}

CString CVSQL::ToCommandLine(const CString& statement)
{
    CString line(statement);
    line.Replace(L"\n", L" ");
    return line;
}

int CVSQL::PreInterprete(const CString& statement)
{
    // Only a statement that begins with the word is tokenised: a bulk INSERT of many megabytes is
    // not split into words to learn that it is none.
    const size_t afterWord = TextStart(statement) + std::size(DELIMITER_WORD) - 1;
    if (!BeginsWith(statement, DELIMITER_WORD) ||
        (afterWord < statement.length() && !IsSeparator(statement[afterWord])))
        return 0;
    CStringArray words;
    if (SplitArguments(ToCommandLine(statement), words) != 0 || words.size() != 2 ||
        !platform::EqualsNoCase(words[0], DELIMITER_WORD))
        return 0;
    // An empty delimiter word is refused: the statement stays and the reader reports it with its
    // line reference.
    if (words[1].empty())
        return 0;
    m_delimiter = words[1][0];
    return 1;
}

void CVSQL::EndStatement(CString& statement)
{
    statement.Trim(true);
    if (statement.empty())
        return;
    if (PreInterprete(statement))
    {
        m_delimiterSeen = true;
        return;
    }
    Keep(statement);
}

// Quotes are tracked at every parenthesis depth, so a literal such as '(a);b' inside a VALUES list
// neither ends the statement nor unbalances the parentheses.
size_t CVSQL::Scan(size_t from, CString* statement)
{
    const wchar_t* const text = m_strSQL.wc_str();
    const size_t length = m_strSQL.length();
    int depth = 0;
    bool singleQuote = false;
    bool doubleQuote = false;
    bool lineComment = false;
    bool blockComment = false;
    const auto write = [statement](wchar_t c)
    {
        if (statement && (!statement->empty() || !IsWhiteSpace(c)))
            *statement += c;
    };

    for (size_t i = from; i < length; ++i)
    {
        const wchar_t c = text[i];
        const wchar_t next = i + 1 < length ? text[i + 1] : L'#';
        const bool inComment = lineComment || blockComment;
        const bool inQuotes = singleQuote || doubleQuote;

        if (c == L'\n')
        {
            // Inside quotes the line break is the user's data; elsewhere it separates words.
            write(inQuotes ? c : L' ');
            if (statement)
                ++m_nLine;
            lineComment = false;
        }
        else if (c == L'*' && blockComment && next == L'/')
        {
            blockComment = false;
            ++i;
        }
        else if (inComment)
        {
            // dropped; line feeds above still count
        }
        else if (c == L'"')
        {
            write(c);
            if (!singleQuote)
                doubleQuote = !doubleQuote;
        }
        else if (c == L'\'')
        {
            write(c);
            if (!doubleQuote)
                singleQuote = !singleQuote;
        }
        else if (c == L'(' || c == L')')
        {
            if (!inQuotes)
                depth += c == L'(' ? 1 : -1;
            write(c);
        }
        else if (c == L'-' && !inQuotes && next == L'-')
            lineComment = true; // its line feed gives the blank
        else if (c == L'/' && !inQuotes && next == L'*')
        {
            // One blank where the comment began keeps the words on either side apart.
            write(L' ');
            blockComment = true;
            ++i; // the "*" opens the comment and cannot close it again as in "/*/"
        }
        else if (c == m_delimiter && c != L'*' && c != L'-' && c != L'/' && !inQuotes && depth == 0)
            return i;
        else
            write(c);
    }
    return length;
}

// Each statement is scanned twice: once to find its end, then to write it into a text of that
// size, so even a statement of many megabytes is copied once and never regrown.
int CVSQL::Parse()
{
    m_nLine = 1;
    m_delimiterSeen = false;
    const size_t length = m_strSQL.length();
    for (size_t from = 0;;)
    {
        const size_t end = Scan(from, nullptr);
        CString statement;
        statement.reserve(end - from);
        Scan(from, &statement);
        EndStatement(statement);
        if (end >= length)
            break;
        from = end + 1;
    }

    // A text without any statement (only a comment, say) is run as it stands.
    if (m_statements.empty() && !m_delimiterSeen &&
        std::any_of(m_strSQL.begin(), m_strSQL.end(), [](wxUniChar c) { return !IsWhiteSpace(wchar_t(c)); }))
        Append(m_strSQL);
    return 1;
}

bool CVSQL::IsSingleSelectStmt(std::int64_t index) const
{
    if (index == GetSize())
        return false;
    if (index < 0 || index > GetSize())
        index = 0;
    if (m_statements.empty())
        return false;
    // "SELECTED" too, as the runner has always read it.
    return FirstWordIs(m_statements[size_t(index)], L"SELECT", false);
}

// Read-only only when that is certain: a word that may change something counts wherever it
// stands, and a doubt about the first word or about a second statement counts as a change.
bool CVSQL::IsReadOnlyStmt(const CString& statement)
{
    bool readOnly = false;
    if (FirstWordIs(statement, L"SELECT", true))
        readOnly = !HasAnyWord(statement, {L"INTO"});
    else if (FirstWordIs(statement, L"VALUES", true) || FirstWordIs(statement, L"SHOW", true))
        readOnly = true;
    else if (FirstWordIs(statement, L"WITH", true))
        readOnly = !HasAnyWord(statement, {L"INSERT", L"UPDATE", L"DELETE", L"MERGE", L"REPLACE", L"INTO",
                                           L"CREATE", L"DROP", L"ALTER", L"TRUNCATE", L"CALL"});
    // EXPLAIN ANALYZE runs the statement it explains; ANALYSE is the other spelling.
    else if (FirstWordIs(statement, L"EXPLAIN", true))
        readOnly = !HasAnyWord(statement, {L"ANALYZE", L"ANALYSE"});
    return readOnly && !MayHoldSeveral(statement);
}

bool CVSQL::IsQvxCmd(std::int64_t index) const
{
    if (index < 0 || index >= GetSize())
        return false;
    return BeginsWith(m_statements[size_t(index)], L"#");
}

int CVSQL::GetLineFrom(std::int64_t index) const
{
    if (index < 0)
        throw std::out_of_range("statement index out of range");
    if (index == 0)
        return 1;
    if (index < GetSize())
        return m_endLines[size_t(index - 1)] + 1;
    return m_endLines.empty() ? 0 : m_endLines.back();
}

int CVSQL::GetLineTo(std::int64_t index) const
{
    if (index < 0 || m_endLines.empty())
        return 0;
    if (index < GetSize())
        return m_endLines[size_t(index)];
    return m_endLines.back();
}

CString CVSQL::GetLinesAt(std::int64_t index) const
{
    const int from = GetLineFrom(index);
    const int to = GetLineTo(index);
    if (from == to)
        return wxString::Format(L"Zeile %d", to);
    return wxString::Format(L"Zeilen %d-%d", from, to);
}

std::uint64_t CVSQL::FindLine(std::int64_t line) const
{
    for (std::int64_t i = 0; i < GetSize(); ++i)
    {
        if (GetLineFrom(i) <= line && line <= GetLineTo(i))
            return std::uint64_t(i);
    }
    return 0;
}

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

// A character of a word: letters, digits, "_" and "$" as names use them; any character beyond
// ASCII counts as a letter.
bool IsWordCharacter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_' ||
           c == L'$' || c > 0x7F;
}

// Walks a statement's tokens as the splitter reads its text: comments are skipped, a literal or a
// quoted name ('…' or "…") is one token, so is a word, and any other character is a token of its
// own. Nothing is copied: a statement may be megabytes long.
class Tokens
{
public:
    explicit Tokens(const CString& statement) : m_text(statement.wc_str()), m_length(statement.length()) {}

    // Moves to the next token; false after the last.
    bool Next();
    // Whether the token begins with the text (ASCII letters in any case).
    bool StartsWith(const wchar_t* text) const { return Matches(text, false); }
    // Whether the token is the word, whole (ASCII letters in any case).
    bool Is(const wchar_t* word) const { return Matches(word, true); }
    // Moves on to the next token that is one of the words; false when none comes.
    bool FindAny(std::initializer_list<const wchar_t*> words);

private:
    bool Matches(const wchar_t* text, bool whole) const;
    bool Opens(size_t i, wchar_t first, wchar_t second) const
    {
        return i + 1 < m_length && m_text[i] == first && m_text[i + 1] == second;
    }

    const wchar_t* m_text;
    size_t m_length;
    size_t m_begin = 0;
    size_t m_end = 0;
};

bool Tokens::Next()
{
    size_t i = m_end;
    for (;;)
    {
        while (i < m_length && IsWhiteSpace(m_text[i]))
            ++i;
        if (Opens(i, L'-', L'-'))
        {
            while (i < m_length && m_text[i] != L'\n')
                ++i;
        }
        else if (Opens(i, L'/', L'*'))
        {
            // The "*" opens the comment and cannot close it again, as in "/*/".
            i += 2;
            while (i < m_length && !Opens(i, L'*', L'/'))
                ++i;
            i = std::min(i + 2, m_length);
        }
        else
            break;
    }
    m_begin = i;
    if (i >= m_length)
    {
        m_end = i;
        return false;
    }
    const wchar_t first = m_text[i++];
    if (first == L'\'' || first == L'"')
    {
        // A doubled quote ends this token and opens the next, which goes on inside the quotes.
        while (i < m_length && m_text[i] != first)
            ++i;
        i = std::min(i + 1, m_length);
    }
    else if (IsWordCharacter(first))
    {
        while (i < m_length && IsWordCharacter(m_text[i]))
            ++i;
    }
    m_end = i;
    return true;
}

bool Tokens::Matches(const wchar_t* text, bool whole) const
{
    size_t i = m_begin;
    for (; *text; ++text, ++i)
    {
        if (i >= m_end || platform::AsciiUpper(m_text[i]) != platform::AsciiUpper(*text))
            return false;
    }
    return !whole || i == m_end;
}

bool Tokens::FindAny(std::initializer_list<const wchar_t*> words)
{
    while (Next())
    {
        if (std::any_of(words.begin(), words.end(), [this](const wchar_t* word) { return Is(word); }))
            return true;
    }
    return false;
}

// The runner reads a statement whose first token begins with SELECT ("SELECTED" too), so it is
// known to return rows before it runs.
bool IsSelect(const Tokens& first)
{
    return first.StartsWith(L"SELECT");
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
    Tokens tokens(m_statements[size_t(index)]);
    return tokens.Next() && IsSelect(tokens);
}

bool CVSQL::IsReadOnlyStmt(const CString& statement)
{
    Tokens tokens(statement);
    if (!tokens.Next())
        return false;
    if (IsSelect(tokens) || tokens.Is(L"VALUES") || tokens.Is(L"SHOW"))
        return true;
    if (tokens.Is(L"WITH"))
        return !tokens.FindAny(
            {L"INSERT", L"UPDATE", L"DELETE", L"MERGE", L"CREATE", L"DROP", L"ALTER", L"TRUNCATE", L"CALL"});
    // EXPLAIN ANALYZE runs the statement it explains; ANALYSE is the other spelling.
    if (tokens.Is(L"EXPLAIN"))
        return !tokens.FindAny({L"ANALYZE", L"ANALYSE"});
    return false;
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

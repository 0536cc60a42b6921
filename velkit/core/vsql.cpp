#include "vsql.h"

#include "vreport.h"

#include <stdexcept>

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
    if (!statement.empty())
    {
        m_statements.Add(statement);
        m_endLines.push_back(m_nLine);
    }
    return true;
}

int CVSQL::PreInterprete(const CString& statement)
{
    CStringArray words;
    if (SplitArguments(statement, words) != 0 || words.size() != 2 ||
        !platform::EqualsNoCase(words[0], L"DELIMITER"))
        return 0;
    // An empty delimiter word is refused: the statement stays and the reader reports it with its
    // line reference.
    if (words[1].empty())
        return 0;
    m_delimiter = words[1][0];
    return 1;
}

void CVSQL::EndStatement(std::wstring& statement)
{
    CString trimmed(statement);
    trimmed.Trim(false).Trim(true);
    statement.clear();
    if (trimmed.empty())
        return;
    if (PreInterprete(trimmed))
    {
        m_delimiterSeen = true;
        return;
    }
    Append(trimmed);
}

// Quotes are tracked at every parenthesis depth, so a literal such as '(a);b' inside a VALUES list
// neither ends the statement nor unbalances the parentheses.
int CVSQL::Parse()
{
    m_nLine = 1;
    m_delimiterSeen = false;
    std::wstring current;
    int depth = 0;
    bool singleQuote = false;
    bool doubleQuote = false;
    bool lineComment = false;
    bool blockComment = false;

    const std::wstring text = m_strSQL.ToStdWstring();
    for (size_t i = 0; i < text.size(); ++i)
    {
        const wchar_t c = text[i];
        const wchar_t next = i + 1 < text.size() ? text[i + 1] : L'#';
        const bool inComment = lineComment || blockComment;
        const bool inQuotes = singleQuote || doubleQuote;

        if (c == L'\n')
        {
            current += L' ';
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
            current += c;
            if (!singleQuote)
                doubleQuote = !doubleQuote;
        }
        else if (c == L'\'')
        {
            current += c;
            if (!doubleQuote)
                singleQuote = !singleQuote;
        }
        else if (c == L'(' || c == L')')
        {
            if (!inQuotes)
                depth += c == L'(' ? 1 : -1;
            current += c;
        }
        else if (c == L'-' && !inQuotes && next == L'-')
            lineComment = true;
        else if (c == L'/' && !inQuotes && next == L'*')
        {
            blockComment = true;
            ++i; // the "*" opens the comment and cannot close it again as in "/*/"
        }
        else if (c == m_delimiter && c != L'*' && c != L'-' && c != L'/' && !inQuotes && depth == 0)
            EndStatement(current);
        else
            current += c;
    }
    EndStatement(current);

    // A text without any statement (only a comment, say) is run as it stands.
    if (m_statements.empty() && !m_delimiterSeen && !CString(m_strSQL).Trim(false).empty())
    {
        m_statements.Add(m_strSQL);
        m_endLines.push_back(m_nLine);
    }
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
    return platform::StartsWithNoCase(CString(m_statements[size_t(index)]).Trim(false), L"SELECT");
}

bool CVSQL::IsQvxCmd(std::int64_t index) const
{
    if (index < 0 || index >= GetSize())
        return false;
    return CString(m_statements[size_t(index)]).Trim(false).StartsWith(L"#");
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

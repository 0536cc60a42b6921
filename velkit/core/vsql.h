#pragma once
// The statement splitter: turns the text of an editor window into its statements, each with the
// line on which it ends, so the script runner can run them one by one, name their lines in its
// messages and find the statement of a jump target. Statements end at the delimiter (";" until a
// DELIMITER statement in a text changes it, for the life of the object); quotes, parentheses and
// both kinds of SQL comment keep delimiters inside them, and comments are dropped.
//
// A statement is the text as typed except that a line feed outside quotes becomes a blank and a
// block comment becomes one blank; inside quotes every character stays, line breaks included, so a
// literal over several lines reaches the database unchanged. Commands read such a statement through
// ToCommandLine.

#include "platform/text.h"

#include <cstdint>
#include <deque>
#include <vector>

class CVSQL
{
public:
    explicit CVSQL(const wchar_t* text = L"");
    virtual ~CVSQL() = default;

    // Splits the text anew with the current delimiter.
    void SetSQL(const wchar_t* text);
    const CString& GetSQL() const { return m_strSQL; }

    std::int64_t GetSize() const { return std::int64_t(m_statements.size()); }
    // Throws std::out_of_range outside 0 .. GetSize() - 1.
    const CString& GetAt(std::int64_t index) const;
    bool IsSingleStmt() const { return m_statements.size() == 1; }
    bool IsScript() const { return false; }
    // Whether the statement begins with SELECT (any case, after leading white space and comments;
    // false when the dialects end those comments in different places).
    // An index of -1 or beyond the count stands for the first statement; the count itself gives
    // false.
    bool IsSingleSelectStmt(std::int64_t index) const;
    // Whether the statement only reads for certain, so it changes neither data nor the catalog: its
    // first word, after white space and comments, is SELECT and the word INTO stands nowhere in it;
    // or it is VALUES or SHOW; or WITH and none of INSERT, UPDATE, DELETE, MERGE, REPLACE, INTO,
    // CREATE, DROP, ALTER, TRUNCATE, CALL stands in it; or EXPLAIN and neither ANALYZE nor ANALYSE
    // does. Words count whole, in any case and wherever they stand, in literals, quoted names and
    // comments too. A ";" with more text after it, or comments the dialects end in different places,
    // make it not read-only.
    static bool IsReadOnlyStmt(const CString& statement);
    // Whether the statement begins with "#"; false outside the list.
    bool IsQvxCmd(std::int64_t index) const;

    // 1-based lines of a statement: it begins on the line after the previous statement's end, so
    // blank and comment lines before it belong to it. An index at or beyond the count gives the last
    // statement's end line; GetLineFrom throws std::out_of_range for a negative index, GetLineTo
    // answers 0.
    int GetLineFrom(std::int64_t index) const;
    int GetLineTo(std::int64_t index) const;
    // "Zeile 3" or "Zeilen 2-5".
    CString GetLinesAt(std::int64_t index) const;
    // The first statement whose lines hold the line; 0 when none does, so a jump there is refused
    // like one backwards.
    std::uint64_t FindLine(std::int64_t line) const;

    const CStringArray& GetErr() const { return m_errors; }
    // Appends a non-empty statement that ends on the current line; true.
    bool Append(const CString& statement);

    // The statement as the command tokeniser reads it: each line feed a blank, as it always is
    // outside quotes, so a quoted command argument over two lines is one word.
    static CString ToCommandLine(const CString& statement);

protected:
    int Parse();
    // 1 when the statement is "DELIMITER x" (the delimiter is now x's first character), else 0.
    int PreInterprete(const CString& statement);

private:
    // Scans one statement from a position outside quotes, comments and parentheses (where every
    // statement begins) to the delimiter that ends it; answers the delimiter's position, or the
    // text's length when none comes. With a statement given, writes it there without its leading
    // white space and counts the lines.
    size_t Scan(size_t from, CString* statement);
    // A statement ended: DELIMITER statements and empty ones are dropped, any other is kept. Takes
    // the statement's text instead of copying it.
    void EndStatement(CString& statement);
    void Keep(CString& statement);

    CString m_strSQL;
    // A deque: adding a statement never copies those before it (a wxString cannot be moved).
    std::deque<CString> m_statements;
    std::vector<int> m_endLines;
    int m_nLine = 1;
    bool m_delimiterSeen = false; // a DELIMITER statement was taken: the text was not statement-less
    CStringArray m_errors;
    wchar_t m_delimiter = L';';
};

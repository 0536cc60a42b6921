// Statements built from pieces the input chooses: comments before the first word, a first word
// (SELECT, WITH, EXPLAIN, VALUES, SHOW), then words in every quoting form of the dialects, loose
// quote and comment characters, and ";". The generator knows what it placed, and that is the
// reading the read-only test is held to: a statement that holds a word that may change something
// under its first word, or a ";" before more text, is never read-only; one without any, after
// comments that every dialect ends in the same place, always is.

#include "velkit/core/vsql.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace
{
class Choices
{
public:
    Choices(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    // One of count choices; 0 once the input is used up.
    std::size_t Next(std::size_t count) { return m_next < m_size ? m_data[m_next++] % count : 0; }
    bool More() const { return m_next < m_size; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_next = 0;
};

struct Head
{
    const wchar_t* text;
    std::vector<const wchar_t*> changing;
};

const Head HEADS[] = {
    {L"SELECT", {L"INTO"}},
    {L"WITH t AS (SELECT 1)",
     {L"INSERT", L"UPDATE", L"DELETE", L"MERGE", L"REPLACE", L"INTO", L"CREATE", L"DROP", L"ALTER",
      L"TRUNCATE", L"CALL"}},
    {L"EXPLAIN", {L"ANALYZE", L"ANALYSE"}},
    {L"VALUES", {}},
    {L"SHOW", {}},
};

const wchar_t* const WORDS[] = {L"INTO",    L"INSERT",   L"UPDATE", L"DELETE",   L"MERGE",    L"REPLACE",
                                L"CREATE",  L"DROP",     L"ALTER",  L"TRUNCATE", L"CALL",     L"ANALYZE",
                                L"ANALYSE", L"inserted", L"x_drop", L"into1",    L"analyzer", L"select"};

// "W" stands for the word.
const wchar_t* const FORMS[] = {
    L"W",    L"'W'",   L"'it''s W'",     L"E'\\'W'",         L"E'\\'' W", L"E'x'W",    L"$q$W$q$", L"$$W$$",
    L"$q$W", L"\"W\"", L"[W]",           L"[it's] W",        L"`W`",      L"`it's` W", L"/* W */", L"-- W\n",
    L"1W",   L"x$W",   L"/* /* */ W */", L"/* /* */ ' */ W", L"(W)",
};

const wchar_t* const LOOSE[] = {L"'",  L"\"", L"`",  L"[",  L"]",  L"$", L"$$",
                                L"/*", L"*/", L"--", L"\\", L"\r", L"\n"};

struct Comment
{
    const wchar_t* text;
    // Whether the dialects end it in different places, and whether a change then stands outside it
    // in one of them.
    bool inDoubt;
    bool hidesChange;
};

const Comment COMMENTS[] = {
    {L"/* c */ ", false, false},
    {L"-- c\n", false, false},
    {L" \t\r\n", false, false},
    {L"-- c\r\n", false, false},
    {L"/*/ c */", false, false},
    {L"/* /* n */ */ ", true, false},
    {L"-- c\rDROP TABLE t\n", true, true},
    {L"/* /* */ DELETE FROM t -- */\n", true, true},
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Choices choose(data, size);
    wxString statement;
    bool inDoubt = false;
    bool changing = false;
    for (std::size_t n = choose.Next(3); n > 0; --n)
    {
        const Comment& comment = COMMENTS[choose.Next(std::size(COMMENTS))];
        statement += comment.text;
        inDoubt = inDoubt || comment.inDoubt;
        changing = changing || comment.hidesChange;
    }
    const Head& head = HEADS[choose.Next(std::size(HEADS))];
    statement += choose.Next(2) ? wxString(head.text).Lower() : wxString(head.text);

    while (choose.More())
    {
        wxString piece;
        switch (choose.Next(4))
        {
        case 0:
        {
            const wxString word = WORDS[choose.Next(std::size(WORDS))];
            changing = changing || std::any_of(head.changing.begin(), head.changing.end(),
                                               [&](const wchar_t* w) { return word == w; });
            piece = FORMS[choose.Next(std::size(FORMS))];
            piece.Replace(L"W", choose.Next(2) ? word.Lower() : word);
            break;
        }
        case 1:
            piece = LOOSE[choose.Next(std::size(LOOSE))];
            break;
        case 2:
            // Text always follows, so a second statement may.
            piece = L";";
            changing = true;
            break;
        default:
            piece = L"x";
            break;
        }
        statement += L" " + piece;
    }
    statement += L" t";

    const bool readOnly = CVSQL::IsReadOnlyStmt(statement);
    if ((changing && readOnly) || (!changing && !inDoubt && !readOnly))
        __builtin_trap();
    return 0;
}

/*
 * Checks the text helpers with tables: splitting at a separator, wording a count in German and
 * matching a command's tokens. Each row is one input with its expected result, and the failing row
 * is named in the output.
 */
#include "qvx/shell/textfunctions.h"

#include <gtest/gtest.h>

TEST(SplitString, Table)
{
    // There is one part more than there are separators: "a;;b;" has three and gives four parts,
    // two of them empty. An empty text still gives one empty part.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"a;b;c", L"[a][b][c]"}, {L"a;;b;", L"[a][][b][]"}, {L"whole", L"[whole]"}, {L"", L"[]"},
        {L";", L"[][]"},          {L"ä;ö", L"[ä][ö]"},
    };
    for (const auto& [text, expected] : cases)
    {
        CStringArray parts;
        // Old content must be gone after the call, or "[old]" would come first.
        parts.Add(L"old");
        EXPECT_TRUE(SplitString(text, parts, L';'));
        CString shown;
        for (const CString& part : parts)
            shown << L'[' << part << L']';
        EXPECT_EQ(shown, expected) << wxString(text);
    }
    CStringArray parts;
    EXPECT_FALSE(SplitString(nullptr, parts, L';'));
}

TEST(FormatCountMessage, Table)
{
    // Negative counts are worded like zero, one takes the singular with "ein", and larger numbers
    // are written without a thousands separator.
    const std::pair<int, const wchar_t*> cases[] = {
        {-3, L"Es wurden keine SQL-Snippets gefunden."},  {0, L"Es wurden keine SQL-Snippets gefunden."},
        {1, L"Es wurde ein SQL-Snippet gefunden."},       {2, L"Es wurden 2 SQL-Snippets gefunden."},
        {1000, L"Es wurden 1000 SQL-Snippets gefunden."},
    };
    for (const auto& [count, expected] : cases)
        EXPECT_EQ(FormatCountMessage(count, L"SQL-Snippet", L"SQL-Snippets", L"gefunden"), expected) << count;
}

TEST(CheckArguments, Table)
{
    struct Case
    {
        std::vector<const wchar_t*> tokens;
        int min, max;
        const wchar_t* second;
        const wchar_t* third;
        int result;
        int code;
    };
    // The result is 1 for a match, 0 for another command, which is no error, and -1 with a code:
    // -52 for too few tokens, -53 for too many, -50 for a wrong second or third one. Case does not
    // matter: "console Clear" matches.
    const Case cases[] = {
        {{L"console", L"Clear"}, 2, 3, L"CLEAR", nullptr, 1, 0},
        {{L"console", L"Clear"}, 3, 3, L"CLEAR", nullptr, -1, -52},
        {{L"CONSOLE", L"CLEAR", L"x", L"y"}, 2, 3, L"CLEAR", nullptr, -1, -53},
        {{L"CONSOLE", L"PRINT"}, 2, 2, L"CLEAR", nullptr, -1, -50},
        {{L"CONSOLE", L"CLEAR"}, 2, 3, L"CLEAR", L"ALL", 1, 0}, // no third token to compare
        {{L"CONSOLE", L"CLEAR", L"some"}, 2, 3, L"CLEAR", L"ALL", -1, -50},
        {{L"OTHER", L"CLEAR"}, 2, 2, L"CLEAR", nullptr, 0, 0},
        {{}, 0, 2, nullptr, nullptr, 0, 0},
    };
    for (const Case& c : cases)
    {
        CStringArray tokens;
        for (const wchar_t* token : c.tokens)
            tokens.Add(token);
        SCOPED_TRACE(wxJoin(tokens, L' ').ToUTF8().data());
        // Starts at a value no row expects, so the function has to write the code itself, also
        // when it is 0.
        int code = 99;
        EXPECT_EQ(CheckArguments(code, tokens, L"CONSOLE", c.min, c.max, c.second, c.third), c.result);
        EXPECT_EQ(code, c.code);
    }
}

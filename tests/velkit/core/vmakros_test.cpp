#include "velkit/core/vmakros.h"

#include "platform/clock.h"
#include "velkit/core/vrecordsetreader.h"

#include <chrono>
#include <gtest/gtest.h>

using namespace KT::MAKROS;

namespace
{
// Each test declares its own names and deletes them again, so the one table stays clean.
class Makros : public testing::Test
{
protected:
    void Declare(const wxString& name, const wchar_t* value)
    {
        ASSERT_TRUE(DeclareMakro(name, value));
        m_declared.push_back(name);
    }
    void DeclareText(const wxString& name, const wchar_t* value)
    {
        ASSERT_TRUE(DeclareMakroText(name, value));
        m_declared.push_back(name);
    }
    // T.A and two literal values whose edges would form its key with the text beside them.
    void DeclareEdges()
    {
        Declare(L"T.A", L"a");
        DeclareText(L"T.Dollar", L"p$");
        DeclareText(L"T.Paren", L"(T.A)");
    }
    // A name a script declares, deleted with the others.
    void Remember(const wxString& name) { m_declared.push_back(name); }
    void TearDown() override
    {
        for (const wxString& name : m_declared)
            DeleteMakro(name);
    }
    CString Value(const wxString& name)
    {
        CString value = L"<undeclared>";
        GetMakroValue(name, value);
        return value;
    }

private:
    std::vector<wxString> m_declared;
};

struct FixedClock : platform::Clock
{
    platform::LocalTime Now() const override { return {2026, 3, 7, 9, 5, 4, 42}; }
    std::int64_t TickMilliseconds() const override { return 0; }
};
} // namespace

TEST_F(Makros, StoredFormsOfNullEmptyAndNumbers)
{
    Declare(L"T.Null", nullptr);
    Declare(L"T.Empty", L"");
    Declare(L"$(T.Number)", L"17");
    EXPECT_EQ(Value(L"T.Null"), L"(NULL)");
    EXPECT_EQ(Value(L"$(T.Empty)"), L"(EMPTY)");
    EXPECT_EQ(Makro(L"[$(T.Null)]"), L"[(NULL)]");

    EXPECT_TRUE(SetMakroValue(L"T.Null", nullptr));
    EXPECT_EQ(Value(L"T.Null"), L"(EMPTY)") << "the setter never stores (NULL)";
    EXPECT_TRUE(SetMakroValue(L"T.Number", L""));
    EXPECT_EQ(Value(L"T.Number"), L"0");
    EXPECT_TRUE(SetMakroValue(L"T.Number", L"text"));
    EXPECT_EQ(Value(L"T.Number"), L"text");

    EXPECT_FALSE(SetMakroValue(L"T.Undeclared", L"x")) << "setting never declares";
    EXPECT_EQ(Value(L"T.Undeclared"), L"<undeclared>");
}

TEST_F(Makros, DeclareKeepsOldValueDeleteReportsExistence)
{
    Declare(L"T.Once", L"first");
    EXPECT_FALSE(DeclareMakro(L"$(T.Once)", L"second"));
    EXPECT_EQ(Value(L"T.Once"), L"first");
    EXPECT_FALSE(DeleteMakro(L"T.Never"));
    EXPECT_EQ(Value(L"t.once"), L"<undeclared>") << "keys are compared with case";
}

TEST_F(Makros, SetterUnescapesLikeTheTokeniser)
{
    Declare(L"T.Esc", L"x");
    SetMakroValue(L"T.Esc", L"a\\nb\\\\n\\q");
    EXPECT_EQ(Value(L"T.Esc"), L"a\nb\\\\n\\q");
    SetMakroValueByInt(L"T.Esc", 0);
    EXPECT_EQ(Value(L"T.Esc"), L"0");
}

TEST_F(Makros, IntegerValuesKeepSixtyFourBits)
{
    Declare(L"T.Rows", L"0");
    ASSERT_TRUE(SetMakroValueByInt(L"T.Rows", 5000000000LL));
    EXPECT_EQ(Value(L"T.Rows"), L"5000000000");
    std::int64_t rows = 0;
    EXPECT_TRUE(GetMakroValue(L"T.Rows", rows));
    EXPECT_EQ(rows, 5000000000LL);
    SetMakroValueByInt(L"T.Rows", -3);
    EXPECT_TRUE(GetMakroValue(L"T.Rows", rows));
    EXPECT_EQ(rows, -3);

    Declare(L"T.NotNumber", nullptr);
    rows = 99;
    EXPECT_FALSE(GetMakroValue(L"T.NotNumber", rows));
    EXPECT_EQ(rows, 99);
    EXPECT_FALSE(GetMakroValue(L"T.Missing", rows));
}

TEST_F(Makros, ExpansionFollowsChainsAndLeavesUnknownKeys)
{
    EXPECT_EQ(Makro(L"no macros here"), L"no macros here");
    Declare(L"T.A", L"<$(T.B)>");
    EXPECT_EQ(Makro(L"$(T.A) $(T.Unknown) $ $!(T.A)"), L"<$(T.B)> $(T.Unknown) $ $!(T.A)");
    Declare(L"T.B", L"b");
    EXPECT_EQ(Makro(L"$(T.A)$(T.A)"), L"<b><b>");
}

// A text written with the literal escape comes through expansion and unescaping as it was, next to
// a macro of the same name that is expanded: also a text that holds the escape itself.
TEST_F(Makros, EscapedTextSurvivesTheExpansion)
{
    Declare(L"T.A", L"a");
    Declare(L"T.B", L"$!(T.A)");
    const struct
    {
        const wchar_t* name;
        const wchar_t* escaped;
    } cases[] = {
        {L"orders_$(T.A)", L"orders_$!(T.A)"},
        {L"$($(T.A))", L"$!($!(T.A))"},
        {L"$(", L"$!("},
        {L"plain", L"plain"},
        {L"a$!(T.A)b", L"a$!!(T.A)b"},
        {L"a$!!(T.A)b", L"a$!!!(T.A)b"},
        {L"$!(", L"$!!("},
        {L"$$!(T.B)!(", L"$$!!(T.B)!("},
        {L"$!$(T.A)", L"$!$!(T.A)"},
        {L"$ ( $! ! ( $!", L"$ ( $! ! ( $!"},
    };
    for (const auto& entry : cases)
    {
        const wxString name = entry.name;
        SCOPED_TRACE(name);
        const CString escaped = EscapeMakroKeys(name);
        EXPECT_EQ(escaped, CString(entry.escaped));
        EXPECT_EQ(escaped.find(L"$("), wxString::npos);
        EXPECT_EQ(UnescapeMakroKeys(escaped), name);
        EXPECT_EQ(UnescapeMakroKeys(Makro(escaped + L" $(T.A) $(T.B)")), name + L" a $(T.A)");
    }
}

// Typed text: "$!(" is a literal "$(", and each further "!" is one kept.
TEST_F(Makros, UnescapingTakesOneMarkAway)
{
    const struct
    {
        const wchar_t* typed;
        const wchar_t* sent;
    } cases[] = {
        {L"'$!(X)'", L"'$(X)'"}, {L"$!!(X)", L"$!(X)"}, {L"$!!!(", L"$!!("}, {L"$(X)", L"$(X)"},
        {L"$!X(", L"$!X("},      {L"$!", L"$!"},        {L"!(", L"!("},      {L"$$!!(", L"$$!("},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.typed);
        EXPECT_EQ(UnescapeMakroKeys(entry.typed), CString(entry.sent));
    }
}

// A literal value (a catalog name, a folder) arrives as it is: no key in it is expanded, nor one that
// its edges form with the text beside it, and the runner's unescaping leaves it alone.
TEST_F(Makros, LiteralValuesArriveAsTheyAre)
{
    DeclareEdges();
    DeclareText(L"T.Name", L"x$(T.A)y$!(T.A)z");
    Declare(L"T.Chain", L"<$(T.Name)>");
    const struct
    {
        const wchar_t* text;
        const wchar_t* expanded;  // Makro
        const wchar_t* statement; // ExpandStatement
    } cases[] = {
        {L"[$(T.Name)]", L"[x$(T.A)y$!(T.A)z]", L"[x$(T.A)y$!(T.A)z]"},
        {L"'$(T.Name)' $(T.A) $!(T.A)", L"'x$(T.A)y$!(T.A)z' a $!(T.A)", L"'x$(T.A)y$!(T.A)z' a $(T.A)"},
        {L"$(T.Dollar)(T.A)", L"p$(T.A)", L"p$(T.A)"},
        {L"$$(T.Paren) $!$(T.Paren)", L"$(T.A) $!(T.A)", L"$(T.A) $!(T.A)"},
        {L"$(T.Chain)$(T.Chain)", L"<x$(T.A)y$!(T.A)z><x$(T.A)y$!(T.A)z>",
         L"<x$(T.A)y$!(T.A)z><x$(T.A)y$!(T.A)z>"},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.text);
        EXPECT_EQ(Makro(entry.text), CString(entry.expanded));
        EXPECT_EQ(ExpandStatement(entry.text), CString(entry.statement));
    }

    // Set as text, a value is literal; set as a script sets it, it is expanded again.
    ASSERT_TRUE(SetMakroValue(L"T.Name", L"$(T.A)"));
    EXPECT_EQ(Makro(L"$(T.Name)"), L"a");
    ASSERT_TRUE(SetMakroText(L"T.Name", L"$(T.A)"));
    EXPECT_EQ(Makro(L"$(T.Name)"), L"$(T.A)");
}

// A macro defined from a text behaves as that text in its place: what literal values gave the
// line's expansion stays literal in the value, through DEFINE and REDEFINE and any chain of them,
// also where its edge meets typed text; typed text is expanded at the definition as before.
TEST_F(Makros, DefinedValuesKeepTheirLiteralParts)
{
    DeclareEdges();
    DeclareText(L"T.Folder", L"c$(T.A)x$!(T.A)");
    DeclareText(L"T.Work", L"w");
    const struct
    {
        const wchar_t* line;
        const wchar_t* name;
        const wchar_t* value; // GetMakroValue
        const wchar_t* used;  // "$(name)" expanded, by Makro and by ExpandStatement
    } cases[] = {
        {L"DEFINE MAKRO TP \"$(T.Folder)/defined.txt\"", L"TP", L"c$(T.A)x$!(T.A)/defined.txt",
         L"c$(T.A)x$!(T.A)/defined.txt"},
        {L"DEFINE MAKRO TQ \"$(TP)\"", L"TQ", L"c$(T.A)x$!(T.A)/defined.txt", L"c$(T.A)x$!(T.A)/defined.txt"},
        {L"DEFINE MAKRO TR <$(TQ)|$(T.A)>", L"TR", L"<c$(T.A)x$!(T.A)/defined.txt|a>",
         L"<c$(T.A)x$!(T.A)/defined.txt|a>"},
        {L"DEFINE MAKRO TD $(T.Dollar)(T.A)", L"TD", L"p$(T.A)", L"p$(T.A)"},
        {L"DEFINE MAKRO TE $$(T.Paren)", L"TE", L"$(T.A)", L"$(T.A)"},
        // A typed escape is taken at the definition, as before: the key it leaves is expanded in use.
        {L"DEFINE MAKRO TT \"$!(T.A) $(T.Folder)\"", L"TT", L"$(T.A) c$(T.A)x$!(T.A)", L"a c$(T.A)x$!(T.A)"},
        {L"REDEFINE MAKRO T.Work \"$(T.Folder)/sub\"", L"T.Work", L"c$(T.A)x$!(T.A)/sub",
         L"c$(T.A)x$!(T.A)/sub"},
        {L"REDEFINE MAKRO TQ \"$(T.Work)/r.txt\"", L"TQ", L"c$(T.A)x$!(T.A)/sub/r.txt",
         L"c$(T.A)x$!(T.A)/sub/r.txt"},
        {L"REDEFINE MAKRO TP \"$(T.A)$(TQ)\"", L"TP", L"ac$(T.A)x$!(T.A)/sub/r.txt",
         L"ac$(T.A)x$!(T.A)/sub/r.txt"},
    };
    CVRecordsetReader reader;
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.line);
        Remember(entry.name);
        EXPECT_EQ(reader.CmdParts(nullptr, ExpandStatementParts(entry.line), 0), RSRCMD_DONE);
        EXPECT_EQ(Value(entry.name).utf8_string(), wxString(entry.value).utf8_string());
        const wxString key = L"$(" + wxString(entry.name) + L")";
        EXPECT_EQ(Makro(key).utf8_string(), wxString(entry.used).utf8_string());
        EXPECT_EQ(ExpandStatement(L"'" + key + L"'").utf8_string(),
                  "'" + wxString(entry.used).utf8_string() + "'");
    }
}

// A literal value is read as it stands by the word splitting of every statement: its quotes,
// backslashes, braces, parentheses and blanks are characters of the word it stands in, quoted or
// not, while the typed text around it keeps its rules (separators, quotes, braces dropped, escapes).
TEST_F(Makros, ScriptWordsTakeLiteralPartsAsTheyStand)
{
    const wchar_t* const literals[] = {L"c{1}x",  L"b\\nx", L"t\\\"u", L"q\"d",
                                       L" (a b ", L"e\\",   L"{",      L"\\\\"};
    const struct
    {
        const wchar_t* line; // "%" stands for the key of the literal value
        int testMode;
        std::vector<std::wstring> words; // "%" stands for the literal value
        const wchar_t* value;            // the value TL holds afterwards, if the line sets it
    } cases[] = {
        {L"OPEN FILE \"%/f.txt\"", 0, {L"OPEN", L"FILE", L"%/f.txt"}, nullptr},
        {L"OPEN FILE %/f.txt", 0, {L"OPEN", L"FILE", L"%/f.txt"}, nullptr},
        {L"% x", 0, {L"%", L"x"}, nullptr},
        {L"x {%} \"y\\tz\"", 0, {L"x", L"%", L"y\tz"}, nullptr},
        {L"TEXTEXPORT FILENAME \\\"%\\n", 0, {L"TEXTEXPORT", L"FILENAME", L"\"%\n"}, nullptr},
        {L"DEFINE MAKRO TL \"%\\\"|\"", 0, {L"DEFINE", L"MAKRO", L"TL", L"%\"|"}, L"%\"|"},
        {L"REDEFINE MAKRO TL <%>", 0, {L"REDEFINE", L"MAKRO", L"TL", L"<%>"}, L"<%>"},
        {L"EXECUTE PROGRAM tool \"-f %\"", 1, {L"EXECUTE", L"PROGRAM", L"tool", L"-f %"}, nullptr},
    };
    CVRecordsetReader reader;
    Remember(L"TL");
    for (const wchar_t* literal : literals)
    {
        SCOPED_TRACE(wxString(literal).utf8_string());
        DeclareText(L"T.L", literal);
        for (const auto& entry : cases)
        {
            SCOPED_TRACE(wxString(entry.line).utf8_string());
            auto filled = [&](const wxString& text, const wchar_t* with)
            {
                wxString result(text);
                result.Replace(L"%", with);
                return result;
            };
            const RSRCmdResult result =
                reader.CmdParts(nullptr, ExpandStatementParts(filled(entry.line, L"$(T.L)")), entry.testMode);
            EXPECT_NE(result, RSRCMD_ERROR);
            std::vector<std::string> expected;
            for (const std::wstring& word : entry.words)
                expected.push_back(filled(word, literal).utf8_string());
            std::vector<std::string> words;
            for (const wxString& word : reader.GetTokens())
                words.push_back(word.utf8_string());
            EXPECT_EQ(words, expected);
            if (entry.value)
            {
                const std::string value = filled(entry.value, literal).utf8_string();
                EXPECT_EQ(Value(L"TL").utf8_string(), value);
                EXPECT_EQ(ExpandStatement(L"'$(TL)'").utf8_string(), "'" + value + "'");
            }
        }
        DeleteMakro(L"T.L");
        DeleteMakro(L"TL");
    }
}

TEST_F(Makros, CyclicValuesStillEnd)
{
    Declare(L"T.Self", L"x$(T.Self)");
    Declare(L"T.Ping", L"$(T.Pong)");
    Declare(L"T.Pong", L"$(T.Ping)");
    Declare(L"T.Double", L"$(T.Double)$(T.Double)");
    const CString self = Makro(L"$(T.Self)");
    EXPECT_TRUE(self.StartsWith(L"xxxx"));
    EXPECT_TRUE(self.EndsWith(L"$(T.Self)"));
    const CString ping = Makro(L"$(T.Ping)");
    EXPECT_TRUE(ping == L"$(T.Ping)" || ping == L"$(T.Pong)");
    EXPECT_LE(Makro(L"$(T.Double)").length(), 4u * 1024 * 1024 + 20);
}

TEST_F(Makros, TimeMacrosReadTheClockWhenRead)
{
    FixedClock clock;
    platform::SetClock(&clock);
    for (const wchar_t* name :
         {L".Year", L".Month", L".Day", L".Hour", L".Minute", L".Second", L".Milliseconds"})
        Declare(name, L"stored value is never used");
    EXPECT_EQ(Makro(L"$(.Year)-$(.Month)-$(.Day) $(.Hour):$(.Minute):$(.Second).$(.Milliseconds)"),
              L"2026-03-07 09:05:04.042");
    EXPECT_EQ(Value(L".Year"), L"2026");
    platform::SetClock(nullptr);
}

TEST_F(Makros, ListAndIterationSeeEveryKey)
{
    Declare(L"T.L1", L"one");
    Declare(L"T.L2", L"two");
    CStringArray keys;
    GetMakroList(keys);
    EXPECT_NE(keys.Index(L"$(T.L1)"), wxNOT_FOUND);
    EXPECT_NE(keys.Index(L"$(T.L2)"), wxNOT_FOUND);

    const CVMakros& table = Table();
    size_t seen = 0;
    for (auto pos = table.GetFirstMakro(); !table.IsEnd(pos);)
    {
        CString key, value;
        table.GetNextMakro(pos, key, value);
        if (key == L"$(T.L2)")
        {
            EXPECT_EQ(value, L"two");
        }
        ++seen;
    }
    EXPECT_EQ(seen, keys.size());
}

TEST_F(Makros, GrowingCyclesStopQuickly)
{
    Declare(L"T.Grow", (L"$(T.Grow)" + wxString(L'x', 1000)).wc_str());
    Declare(L"T.Triple", L"$(T.Triple)$(T.Triple)$(T.Triple)");
    const auto start = std::chrono::steady_clock::now();
    const CString grown = Makro(L"$(T.Grow) $(T.Triple)");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(grown.StartsWith(L"$(T.Grow)xxx"));
    EXPECT_LT(grown.length(), 4u * 1024 * 1024 + 100) << "the result stays bounded";
}

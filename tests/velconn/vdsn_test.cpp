/*
 * Checks CVDSN, a data source name with a type, in each form it is written to: display text,
 * connection string, script command and binary archive. Where a form can be read back, the test
 * does so and compares the values, so writer and reader must change together. Names with blanks,
 * quotes, braces and semicolons recur because they are what breaks a form that does not quote
 * properly.
 */
#include "velconn/vdsn.h"

#include "velkit/core/vreport.h"

#include <gtest/gtest.h>

namespace
{
constexpr int NONE = CVDSN::DSN_NONE;
constexpr int USER = CVDSN::DSN_USER;
constexpr int SYSTEM = CVDSN::DSN_SYSTEM;
// Plain FILE would be ambiguous with the C library's type of that name.
constexpr int FILE_DSN = CVDSN::DSN_FILE;
constexpr int MYFILE = CVDSN::DSN_MYFILE;
} // namespace

TEST(VDsn, DisplayTextRoundTripsForEveryType)
{
    // "[x]: y" looks like a prefix itself, so it survives only if parsing removes the type's own
    // prefix and nothing more. Doubled blanks and the character above U+FFFF must come back
    // unchanged too.
    const wxString names[] = {L"Sales",        L"a b  c",           L"[x]: y", L"/srv/odbc/Lager 1.dsn",
                              L"Quote\"d;{x}", L"Ümlaut \U0001F600"};
    for (const int type : {USER, SYSTEM, FILE_DSN, MYFILE})
    {
        for (const wxString& name : names)
        {
            SCOPED_TRACE(wxString::Format(L"%d %s", type, name).utf8_string());
            const CVDSN value(name, type);
            EXPECT_EQ(value.GetAsString(), value.GetPrefix() + name);
            EXPECT_EQ(CVDSN(value.GetAsString()), value);
        }
    }
    EXPECT_EQ(SYSTEM_DSN(L"Sales").GetAsString(), L"[System-DSN]: Sales");
    EXPECT_EQ(CVDSN::GetPrefix(NONE), L"[]: ");
    EXPECT_EQ(CVDSN::GetTypeName(MYFILE), L"Weitere Datei-DSN");
    // An unknown type has an empty name rather than causing an error.
    EXPECT_EQ(CVDSN::GetTypeName(7), L"");
}

TEST(VDsn, ParsesOnlyAnExactPrefixAtTheStart)
{
    // Create is applied to `before` and must give `after`. In each row `result` tells whether the
    // value has a name afterwards, not whether the text was parsed: "no prefix" leaves "Old" in
    // place and returns true, while a bare prefix empties the name and returns false.
    struct Case
    {
        const wchar_t* text;
        CVDSN before;
        CVDSN after;
        bool result;
    };
    const Case cases[] = {
        {L"[Benutzer-DSN]: Sales", {}, USER_DSN(L"Sales"), true},
        {L"[Datei-DSN]: /home/u/a.dsn", {}, CVDSN(L"/home/u/a.dsn", FILE_DSN), true},
        {L"[Weitere Datei-DSN]: x", {}, CVDSN(L"x", MYFILE), true},
        {L"DSN=Sales", {}, {}, false},            // a connection string is no display text
        {L"[system-dsn]: Sales", {}, {}, false},  // prefixes are compared with case
        {L" [System-DSN]: Sales", {}, {}, false}, // no trimming
        {L"[]: Sales", {}, {}, false},            // the empty type has no prefix to parse
        {L"[System-DSN]: ", USER_DSN(L"Old"), CVDSN(L"", SYSTEM), false}, // prefix alone sets the type
        {L"no prefix", USER_DSN(L"Old"), USER_DSN(L"Old"), true},         // nothing changes
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(wxString(c.text).utf8_string());
        CVDSN value = c.before;
        EXPECT_EQ(value.Create(c.text), c.result);
        EXPECT_EQ(value, c.after);
    }
    EXPECT_FALSE(CVDSN(L"DSN=Sales").IsValid());
    EXPECT_EQ(CVDSN(L"DSN=Sales").GetType(), NONE);
}

TEST(VDsn, DefaultValueAndComparison)
{
    const CVDSN empty;
    EXPECT_FALSE(empty.IsValid());
    EXPECT_EQ(empty.GetType(), NONE);
    EXPECT_EQ(empty.GetAsString(), L"");
    EXPECT_EQ(empty.GetAsQVXSLCmd(true), L"");
    EXPECT_EQ(empty.GetConnectString(), L"DSN=");

    EXPECT_NE(USER_DSN(L"Sales"), SYSTEM_DSN(L"Sales"));
    EXPECT_NE(USER_DSN(L"Sales"), USER_DSN(L"SALES"));
    // Any nonzero second argument tried here counts as system, not just 1; zero means user.
    EXPECT_EQ(REGISTRY_DSN(L"S", 5), SYSTEM_DSN(L"S"));
    EXPECT_EQ(REGISTRY_DSN(L"S", 0), USER_DSN(L"S"));
    EXPECT_TRUE(CVDSN(L"x", 42).IsValid()); // validity looks at the name only

    CVDSN value = SYSTEM_DSN(L"S");
    value.Reset();
    EXPECT_EQ(value, CVDSN());
}

TEST(VDsn, ConnectStringsNeverLetANameAddAttributes)
{
    struct Case
    {
        CVDSN value;
        const wchar_t* expected;
    };
    // A name holding ';' or a brace is wrapped in braces, and a closing brace inside is doubled:
    // a}b{c becomes {a}}b{c}. A blank alone needs no quoting. DSN_FILE is the one type that gives
    // FILEDSN; DSN_MYFILE and DSN_NONE give DSN.
    const Case cases[] = {
        {USER_DSN(L"Sales"), L"DSN=Sales"},
        {SYSTEM_DSN(L"Sales DB"), L"DSN=Sales DB"},
        {CVDSN(L"/home/u/a.dsn", FILE_DSN), L"FILEDSN=/home/u/a.dsn"},
        {CVDSN(L"/home/u/a.dsn", MYFILE), L"DSN=/home/u/a.dsn"},
        {CVDSN(L"x", NONE), L"DSN=x"},
        {USER_DSN(L"x;DRIVER=Evil"), L"DSN={x;DRIVER=Evil}"},
        {USER_DSN(L"a}b{c"), L"DSN={a}}b{c}"},
        {CVDSN(L"/tmp/a;b.dsn", FILE_DSN), L"FILEDSN={/tmp/a;b.dsn}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value.GetConnectString(), c.expected);
}

TEST(VDsn, ScriptCommandsReadBackToTheSameName)
{
    struct Case
    {
        CVDSN value;
        bool connect;
        const wchar_t* expected;
    };
    // DSN_MYFILE has no keyword of its own, which leaves two blanks after CONNECT. Quotes inside a
    // name are escaped with a backslash.
    const Case cases[] = {
        {SYSTEM_DSN(L"Sales"), true, L"CONNECT SYSTEM_DSN \"Sales\""},
        {USER_DSN(L"Sales"), false, L"DISCONNECT USER_DSN \"Sales\""},
        {CVDSN(L"/a b/c.dsn", FILE_DSN), true, L"CONNECT FILE_DSN \"/a b/c.dsn\""},
        {CVDSN(L"x", MYFILE), true, L"CONNECT  \"x\""},
        {USER_DSN(L"say \"hi\""), true, L"CONNECT USER_DSN \"say \\\"hi\\\"\""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value.GetDSN().utf8_string());
        const CString command = c.value.GetAsQVXSLCmd(c.connect);
        EXPECT_EQ(command, c.expected);
        CStringArray words;
        // Zero means the command was split without error. The last word is the name with quotes
        // and escapes removed, so it must equal the original even when it holds blanks.
        ASSERT_EQ(SplitArguments(command, words), 0);
        EXPECT_EQ(words.Last(), c.value.GetDSN());
    }
}

TEST(VDsn, ArchiveFormIsTheTextThenTheType)
{
    CVDSN stored = SYSTEM_DSN(L"Ab");
    platform::Archive out;
    stored.Serialize(out);
    // After the lead bytes comes the length, 2, counted in characters and not bytes, then 'A' and
    // 'b' in two bytes each, low byte first, and last the type as four bytes holding 1, which is
    // DSN_SYSTEM. Renumbering the types would change what stored archives mean.
    const std::vector<std::uint8_t> expected = {0xFF, 0xFE, 0xFF, 2, 'A', 0, 'b', 0, 1, 0, 0, 0};
    EXPECT_EQ(out.Bytes(), expected);

    CVDSN loaded;
    platform::Archive in(out.Bytes());
    loaded.Serialize(in);
    EXPECT_EQ(loaded, stored);
    EXPECT_TRUE(in.AtEnd());

    // A narrow name, as older archives may hold, and a negative type.
    platform::Archive narrow({3, 'x', 'y', 'z', 0xFF, 0xFF, 0xFF, 0xFF});
    // Here the length 3 is followed by one byte per character. The four FF bytes are -1, the value
    // of DSN_NONE.
    loaded.Serialize(narrow);
    EXPECT_EQ(loaded, CVDSN(L"xyz", NONE));

    // An archive that ends inside the type leaves the value as it was.
    platform::Archive truncated({1, 'q', 2, 0});
    // The name "q" can be read in full, but only two of the type's four bytes are there. Serialize
    // therefore must not assign the name before the type has been read as well.
    EXPECT_THROW(loaded.Serialize(truncated), platform::ArchiveError);
    EXPECT_EQ(loaded, CVDSN(L"xyz", NONE));
}

TEST(VDSN, FromConnectStringNamesTheDataSource)
{
    struct Case
    {
        const wchar_t* text;
        CVDSN expected;
    };
    // A connection string does not say whether a DSN is a user or a system one, so the result is
    // DSN_SYSTEM. DSN wins over FILEDSN even when it comes later, keywords ignore case, and
    // quoting braces are removed. Without a usable name the default value comes back.
    const Case cases[] = {
        {L"DSN=Sales;UID=a;PWD=b", CVDSN(L"Sales", CVDSN::DSN_SYSTEM)},
        {L"uid=a;dsn={Semi;colon}", CVDSN(L"Semi;colon", CVDSN::DSN_SYSTEM)},
        {L"FILEDSN=/home/u/x.dsn;PWD=b", CVDSN(L"/home/u/x.dsn", CVDSN::DSN_FILE)},
        {L"FILEDSN=/home/u/x.dsn;DSN=Sales", CVDSN(L"Sales", CVDSN::DSN_SYSTEM)},
        {L"DRIVER=SQLite3;Database=/tmp/a", CVDSN()},
        {L"DSN=", CVDSN()},
        {L"", CVDSN()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CVDSN::FromConnectString(c.text), c.expected);
    }
}

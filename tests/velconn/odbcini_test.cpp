/*
 * Checks how odbc.ini text is read into sections of key and value entries, and which data source
 * names and attributes are refused because they could not be stored in such a file. The reader
 * tests feed text to Parse and query the result by section and key. The refusal tests expect a
 * CInstallerError whose code tells a bad name (9) from a bad attribute (8).
 */
#include "velconn/dsnstore.h"
#include "velconn/odbcini.h"

#include <gtest/gtest.h>

using VELM::ODBC::AttributeList;
using VELM::ODBC::COdbcIni;

TEST(OdbcIniReader, ReadsSectionsAsTheInstallerDoes)
{
    struct Case
    {
        const char* what;
        std::string text;
        const wchar_t* section;
        bool found;
        AttributeList expected;
    };
    // Keys are compared ignoring case, so "port = 2" counts as a repeat of "Port = 1" and is
    // dropped. In the mixed encoding case the section name is valid UTF-8 while the lone byte E4
    // is not; each must still come out as the right letter.
    const Case cases[] = {
        {"comments and blank lines",
         "# top\n[A]\n\n; note\nkey=1\n  # indented comment\n\nother=2\n",
         L"A",
         true,
         {{L"key", L"1"}, {L"other", L"2"}}},
        {"blanks around '='",
         "[A]\n  Database  =  /tmp/x y.db \t\nEmpty =\n",
         L"A",
         true,
         {{L"Database", L"/tmp/x y.db"}, {L"Empty", L""}}},
        {"a repeated key keeps the first", "[A]\nPort = 1\nport = 2\n", L"A", true, {{L"Port", L"1"}}},
        {"section names ignore case, CRLF lines",
         "[Other]\nx=1\r\n[MyDsn]\r\nDriver = SQLite3\r\n",
         L"mydsn",
         true,
         {{L"Driver", L"SQLite3"}}},
        {"a missing section", "[A]\nx=1\n", L"B", false, {}},
        {"entries before any section and lines without '='",
         "x=1\n[A]\njunk\ny = 2\n",
         L"A",
         true,
         {{L"y", L"2"}}},
        {"UTF-8 and a Latin-1 file written by hand",
         "[Müller]\nPfad = /tmp/\xe4rger\n",
         L"Müller",
         true,
         {{L"Pfad", L"/tmp/\u00e4rger"}}},
        {"a value with '=' and ';' in it", "[A]\nPqopt = a=b;c\n", L"A", true, {{L"Pqopt", L"a=b;c"}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The stale entry must be gone after each call, even when the section is missing and
        // GetSection returns false.
        AttributeList entries{{L"stale", L"x"}};
        EXPECT_EQ(COdbcIni::Parse(c.text).GetSection(c.section, entries), c.found);
        EXPECT_EQ(entries, c.expected);
    }
    const COdbcIni ini = COdbcIni::Parse("[A]\nPort = 5432\n[B]\n");
    EXPECT_EQ(ini.GetValue(L"a", L"PORT"), L"5432");
    // A key that is missing from the section gives an empty value; the Port of section A does not
    // leak into B.
    EXPECT_EQ(ini.GetValue(L"B", L"Port"), L"");
    EXPECT_EQ(ini.GetSectionNames(), (std::vector<wxString>{L"A", L"B"}));
    // A file that cannot be read behaves like one without sections instead of throwing.
    EXPECT_FALSE(COdbcIni::Load(L"/nonexistent/odbc.ini").HasSection(L"A"));
}

TEST(DataSourceChecks, RefuseWhatWouldBreakTheIniFile)
{
    using VELM::ODBC::CheckAttributes;
    using VELM::ODBC::CheckDataSourceName;
    using VELM::ODBC::CInstallerError;
    // The last name has 32 characters, the longest accepted; the list below refuses the same name
    // with 33.
    for (const wchar_t* good : {L"Lager", L"Ümläut mit Blank", L"abcdefghijabcdefghijabcdefghij12"})
        EXPECT_NO_THROW(CheckDataSourceName(good)) << wxString(good);
    for (const wxString bad :
         {L"", L"abcdefghijabcdefghijabcdefghij123", L"a[b", L"a]", L"{x}", L"f(x)", L"a,b", L"Semi;colon",
          L"wer?", L"a*", L"a=b", L"hey!", L"a@b", L"back\\slash"})
        EXPECT_THROW(CheckDataSourceName(bad), CInstallerError) << bad;
    // A line feed would split the section's line in two; no control character belongs in a name.
    for (const wxString& bad : {wxString(L"a\nb"), wxString(L"a\rb"), wxString(L"tab\t"), wxString(L"\x7f"),
                                wxString(L"c1\x85"), wxString(L"nul\0x", 5)})
    {
        SCOPED_TRACE(bad.utf8_string());
        try
        {
            // The name with a NUL is built with an explicit length of 5, as otherwise it would end
            // at the NUL and pass as "nul".
            CheckDataSourceName(bad);
            ADD_FAILURE() << "accepted";
        }
        catch (const CInstallerError& error)
        {
            EXPECT_EQ(error.GetCode(), 9u); // ODBC_ERROR_INVALID_DSN
            // The text's "%s" ends at a NUL.
            EXPECT_TRUE(error.GetText().StartsWith(L"Der Name '") &&
                        error.GetText().Contains(L"' enthält das unzulässige Zeichen '"))
                << error.GetText();
        }
    }

    // Values may hold ';' and '=', because a line is split at its first '=' only, and they may be
    // empty.
    EXPECT_NO_THROW(CheckAttributes({{L"Database", L"/tmp/a;b=c.db"}, {L"Timeout", L""}}));
    // Written out, these would read back as something else: '#' and ';' start comments, '[' starts
    // a section, "a=b" would become key "a", and a line feed would start a second entry. "PORT"
    // repeats "Port", of which the reader keeps only the first.
    const AttributeList refused[] = {
        {{L"", L"x"}},
        {{L"#Key", L"x"}},
        {{L";Key", L"x"}},
        {{L"a=b", L"x"}},
        {{L"[Other", L"x"}},
        {{L"Two\nLines", L"x"}},
        {{L"Key", L"first\nInjected = 1"}},
        {{L"Port", L"1"}, {L"PORT", L"2"}},
    };
    for (const AttributeList& attributes : refused)
    {
        SCOPED_TRACE(attributes.front().key.utf8_string());
        try
        {
            CheckAttributes(attributes);
            ADD_FAILURE() << "accepted";
        }
        catch (const CInstallerError& error)
        {
            EXPECT_EQ(error.GetCode(), 8u); // ODBC_ERROR_INVALID_KEYWORD_VALUE
            EXPECT_TRUE(error.GetText().StartsWith(L"Der Eintrag")) << error.GetText();
        }
    }
}

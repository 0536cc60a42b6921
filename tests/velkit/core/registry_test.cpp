/*
 * Pins down how lists of `key=value` entries are parsed, changed, appended and archived, and how
 * single values are kept in the profile and in an ini file. CVRegistry offers the same entries as
 * text, by index and through a map, and the tests change a list and then compare these views with
 * each other. The profile and ini tests write values and read them back, so their lines depend on
 * the ones before.
 */
#include "velkit/core/registryvalues.h"
#include "velkit/core/voptions.h"
#include "velkit/core/vregistry.h"

#include "platform/profile.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

TEST(Registry, TextLookupIgnoresCaseMapLookupDoesNot)
{
    const CVRegistry facts(L"DBMS=PostgreSQL;DBMS Version=15.4");
    EXPECT_EQ(facts.GetSize(), 2);
    CString value;
    EXPECT_TRUE(facts.GetValue(L"dbms", value));
    EXPECT_EQ(value, L"PostgreSQL");
    // The map answers an unknown key with a null pointer, where GetValue returns false.
    EXPECT_EQ(facts[L"dbms"], nullptr);
    EXPECT_STREQ(facts[L"DBMS"], L"PostgreSQL");
    EXPECT_TRUE(facts.GetKeyValuePairAt(1, value));
    EXPECT_EQ(value, L"DBMS Version=15.4");
    EXPECT_FALSE(facts.GetValue(L"missing", value));
    // With two entries the last index is 1; an index past the end and a negative one both throw.
    EXPECT_THROW(facts.GetKeyAt(2), std::invalid_argument);
    EXPECT_THROW(facts.IsSection(-1), std::invalid_argument);

    // The semicolons give five parts, of which two count: a part without `=` and the empty ones
    // are dropped. Only the first `=` divides, so C has the value `x=y`.
    const CVRegistry odd(L"A=1;no equals;C=x=y;;");
    EXPECT_EQ(odd.GetSize(), 2);
    EXPECT_EQ(odd.GetKeyAt(1), L"C");
    EXPECT_TRUE(odd.GetValueAt(1, value));
    EXPECT_EQ(value, L"x=y");
    EXPECT_TRUE(CVRegistry().IsEmpty());
}

TEST(Registry, SetValueReplacesOnlyThatKeysEntries)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* key;
        const wchar_t* value;
        const wchar_t* expected;
    };
    // Covered in turn: an empty list, an entry in the middle, XDSN before and after DSN, which
    // must not be taken for it, a key in other case, which keeps its spelling in the text, a key
    // that stands twice, where both entries change, and a new key with an empty value.
    const Case cases[] = {
        {L"", L"DSN", L"x", L"DSN=x"},
        {L"A=1;B=2;C=3", L"B", L"9", L"A=1;B=9;C=3"},
        {L"XDSN=a;DSN=a", L"DSN", L"b", L"XDSN=a;DSN=b"},
        {L"DSN=a;XDSN=a", L"DSN", L"b", L"DSN=b;XDSN=a"},
        {L"DSN=a;UID=u", L"dsn", L"b", L"DSN=b;UID=u"},
        {L"A=1;junk;A=2", L"A", L"3", L"A=3;junk;A=3"},
        {L"A=1", L"B", L"", L"A=1;B="},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        CVRegistry list(c.text);
        list.SetValue(c.key, c.value);
        EXPECT_EQ(list.GetAsString(), c.expected);
        // The map and the key order read as a fresh parse of the text would.
        const CVRegistry reparsed(list.GetAsString().wc_str());
        // Equal sizes come first, because GetKeyAt throws for an index past the end.
        ASSERT_EQ(list.GetSize(), reparsed.GetSize());
        for (int index = 0; index < list.GetSize(); ++index)
        {
            const CString key = list.GetKeyAt(index);
            EXPECT_EQ(key, reparsed.GetKeyAt(index));
            EXPECT_STREQ(list[key], reparsed[key]);
        }
    }
}

TEST(Registry, SectionsAndAppending)
{
    CVRegistry hint;
    EXPECT_TRUE(hint.AddNewSection(L"Allgemein"));
    // Section names clash regardless of case, and the refused call adds nothing to the text.
    EXPECT_FALSE(hint.AddNewSection(L"allgemein"));
    hint.SetValue(L"Name", L"QvxSQLite");
    // A section is an ordinary entry whose key wraps the name, so it counts in GetSize and has an
    // index.
    EXPECT_EQ(hint.GetAsString(), L"SECTION[Allgemein]=Allgemein;Name=QvxSQLite");
    EXPECT_TRUE(hint.IsSection(0));
    EXPECT_FALSE(hint.IsSection(1));

    CVRegistry more(L"Name=other;Typ=DSN");
    hint.Append(more);
    EXPECT_EQ(hint.GetAsString(), L"SECTION[Allgemein]=Allgemein;Name=QvxSQLite;Name=other;Typ=DSN");
    // Append does not look for existing keys as SetValue does. Name now stands twice and counts
    // twice, 2 + 2 = 4, and the map gives the later value.
    EXPECT_EQ(hint.GetSize(), 4);
    EXPECT_STREQ(hint[L"Name"], L"other");
    // The colon is used for parsing only; the text gets `=`. The part without a separator adds
    // nothing, so the size goes from 4 to 5.
    hint.Append(L"Port:5432", L':');
    hint.Append(L"no separator", L':');
    EXPECT_TRUE(hint.GetAsString().EndsWith(L";Port=5432"));
    EXPECT_EQ(hint.GetSize(), 5);
}

TEST(Registry, ArchiveHoldsTheTextAlone)
{
    // Map and key order are not stored but rebuilt from the text on loading. The bytes equal those
    // of a plain CString; another layout would make stored archives unreadable.
    CVRegistry facts(L"DBMS=SQLite;ODBC Version=03.80");
    platform::Archive out;
    facts.Serialize(out);
    platform::Archive expected;
    expected << CString(L"DBMS=SQLite;ODBC Version=03.80");
    EXPECT_EQ(out.Bytes(), expected.Bytes());

    // An archive made from bytes is read from, so the same Serialize call now loads. AtEnd shows
    // that no bytes are left over.
    platform::Archive in(out.Bytes());
    CVRegistry loaded;
    loaded.Serialize(in);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(loaded.GetSize(), 2);
    EXPECT_STREQ(loaded[L"ODBC Version"], L"03.80");
}

TEST(RegistryValues, LiveInTheProfileAndWriteOnlyExistingSections)
{
    using namespace VELM::Registry;
    const wxString section = L"Software\\Qorvex\\Values";
    EXPECT_FALSE(SetValue(Root::CurrentUser, section, L"Name", L"x")) << "the section is not created";
    // Creates the section, which lets the SetValue call refused above succeed below.
    ASSERT_TRUE(platform::Profile::WriteString(section, L"Other", L"1"));
    EXPECT_TRUE(SetValue(Root::CurrentUser, section, L"Name", L"Wert ä"));
    // A null value is refused and the stored text stays, as the next read shows.
    EXPECT_FALSE(SetValue(Root::CurrentUser, section, L"Name", nullptr));
    CString value;
    // Written under CurrentUser and read under LocalMachine: both roots reach the same entry.
    EXPECT_TRUE(GetValue(Root::LocalMachine, section, L"Name", value));
    EXPECT_EQ(value, L"Wert ä");
    EXPECT_FALSE(GetValue(Root::CurrentUser, section, L"Missing", value));

    // 99 characters are the longest value GetValue hands out. With 100 it fails and leaves the
    // caller's string alone, which still holds the 99.
    ASSERT_TRUE(platform::Profile::WriteString(section, L"Long", wxString(L'x', 99)));
    EXPECT_TRUE(GetValue(Root::CurrentUser, section, L"Long", value));
    ASSERT_TRUE(platform::Profile::WriteString(section, L"Long", wxString(L'x', 100)));
    EXPECT_FALSE(GetValue(Root::CurrentUser, section, L"Long", value));
    EXPECT_EQ(value, wxString(L'x', 99));
}

TEST(IniOptions, ReadAndWriteAnIniFile)
{
    CVOptions options;
    CString text;
    int number = 0;
    EXPECT_FALSE(options.IsValid());
    EXPECT_FALSE(options.SetIniOption(L"S", L"k", L"v"));
    // The return value is the length of the text, here 4 for `dflt`; without an ini file the
    // default is used.
    EXPECT_EQ(options.GetIniOption(L"S", L"k", L"dflt", text), 4);
    EXPECT_EQ(text, L"dflt");

    const std::string path = (qvxtest::GetSandbox().root / "options.ini").string();
    std::ofstream(path) << "; hand written\n[Grid]\nRows=12\nName=Ab $HOME\nBad=x7\n";
    // The free functions share one file name, which is set back to empty at the end of the test.
    ASSERT_TRUE(SetIniFile(wxString::FromUTF8(path)));
    EXPECT_EQ(GetIniFile(), wxString::FromUTF8(path));
    // The number form returns a text length too: 2 for `12`, and 1 for the default 5 below.
    EXPECT_EQ(GetIniOption(L"Grid", L"Rows", 5, number), 2);
    EXPECT_EQ(number, 12);
    EXPECT_EQ(GetIniOption(L"Grid", L"Missing", 5, number), 1);
    EXPECT_EQ(number, 5);
    // A value that is present but no number reads as 0, not as the default.
    GetIniOption(L"Grid", L"Bad", 5, number);
    EXPECT_EQ(number, 0);
    EXPECT_EQ(GetIniOption(L"Grid", L"Name", L"", text), 8);
    EXPECT_EQ(text, L"Ab $HOME") << "no environment expansion";

    EXPECT_TRUE(SetIniOption(L"Neu", L"Zahl", -3));
    EXPECT_TRUE(SetIniOption(L"Grid", L"Long", wxString(L'y', 300)));
    GetIniOption(L"Neu", L"Zahl", 0, number);
    EXPECT_EQ(number, -3);
    // 300 characters were written and 259 come back: reading cuts the text and returns the length
    // after the cut.
    EXPECT_EQ(GetIniOption(L"Grid", L"Long", L"", text), 259);
    SetIniFile(L"");
}

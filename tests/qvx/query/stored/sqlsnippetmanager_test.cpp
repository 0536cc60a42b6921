/*
 * Checks reading, merging, saving and importing of SQL snippets against real files in a folder per
 * test. Most tests start from the known snippets a and b, change the configuration file or write
 * an import file, call the manager once, and compare the flat lines built by Texts. Import and
 * Reload first read the configuration file again and then write it, so the tests look at both the
 * manager and the file's bytes. A refused call must leave both as they were.
 */
#include "qvx/query/stored/sqlsnippetmanager.h"

#include "storedtesting.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace
{
// "name: default | dbms=text | …" per snippet, in array order.
std::vector<wxString> Texts(const CSqlSnippetManager& manager)
{
    // Null asks for the snippets of all databases, so no filter hides any from the comparison.
    std::vector<CSqlSnippet*> snippets;
    manager.GetSnippets(snippets, nullptr);
    std::vector<wxString> texts;
    for (const CSqlSnippet* snippet : snippets)
    {
        // A snippet without a default keeps the blank after the colon, which gives two blanks
        // before the bar, as in "t:  | PG=pg".
        wxString line = snippet->GetName() + L": " + snippet->GetDefaultSQL();
        for (const auto& [dbms, sql] : snippet->GetVariants())
            line += L" | " + dbms + L"=" + sql;
        texts.push_back(line);
    }
    return texts;
}

std::string SnippetsSection(const std::string& snippets)
{
    return "<snippets>" + snippets + "</snippets>";
}

// The manager starts empty; a test that needs content calls WriteKnownSnippets or writes its own
// sections.
class Snippets : public testing::Test
{
protected:
    // The configuration file holds a and b; the manager has read it.
    void WriteKnownSnippets()
    {
        m_config.WriteSections(SnippetsSection("<sqlsnippet name=\"a\"><sql>SELECT a</sql></sqlsnippet>"
                                               "<sqlsnippet name=\"b\"><sql dbms=\"Oracle\">SELECT b</sql>"
                                               "</sqlsnippet>"));
        // A failed ASSERT leaves only this helper; the calling test goes on with an unfilled
        // manager.
        ASSERT_EQ(m_manager.Load(), 1);
    }
    // Callers that need several files at once pass different names, since the same name would
    // overwrite the earlier file.
    fs::path ImportFile(const std::string& bytes, const char* name = "import.config")
    {
        const fs::path file = m_config.Folder() / name;
        qvxtest::ConfigFolder::WriteBytes(file, bytes);
        return file;
    }
    static wxString PathText(const fs::path& path) { return wxString::FromUTF8(path.string()); }

    qvxtest::ConfigFolder m_config;
    CSqlSnippetManager m_manager;
};
} // namespace

// Snippets with the same name become one, in the place of the first. For s, "two" replaces "one",
// DB2 is added, and the empty Oracle element does not erase "o1". Element names count with case,
// so SqlSnippet and SQL are ignored, and t keeps only its PG text.
TEST_F(Snippets, LoadMergesByNameAndIgnoresOtherElements)
{
    m_config.WriteSections(
        SnippetsSection("<sqlsnippet name=\"s\"><sql>one</sql><sql dbms=\"Oracle\">o1</sql>"
                        "</sqlsnippet>"
                        "<SqlSnippet name=\"case\"><sql>x</sql></SqlSnippet>"
                        "<sqlsnippet name=\"t\"><SQL>upper</SQL><sql></sql>"
                        "<sql dbms=\"PG\">pg</sql></sqlsnippet>"
                        "<sqlsnippet name=\"s\"><sql>two</sql><sql dbms=\"DB2\">d</sql>"
                        "<sql dbms=\"Oracle\"></sql></sqlsnippet>"));
    ASSERT_EQ(m_manager.Load(), 1);
    EXPECT_EQ(Texts(m_manager), (std::vector<wxString>{L"s: two | DB2=d | Oracle=o1", L"t:  | PG=pg"}));
    // The result is a zero-based position, or -1 if no name matches exactly.
    EXPECT_EQ(m_manager.FindByName(L"t"), 1);
    EXPECT_EQ(m_manager.FindByName(L"S"), -1);

    struct Case
    {
        const wchar_t* dbms;
        std::vector<wxString> names;
    };
    // Null lists both snippets. A dbms lists those with a text for it or a default to fall back
    // on: "PG" gives s through its default and t through its variant, while "pg" matches no
    // variant and leaves s. The empty string asks for a default, which t lacks.
    const Case cases[] = {{nullptr, {L"s", L"t"}}, {L"", {L"s"}}, {L"PG", {L"s", L"t"}}, {L"pg", {L"s"}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.dbms ? c.dbms : L"null");
        std::vector<CSqlSnippet*> snippets;
        // The result 1 means success, not a count: the null case returns it with two snippets.
        EXPECT_EQ(m_manager.GetSnippets(snippets, c.dbms), 1);
        std::vector<wxString> names;
        for (const CSqlSnippet* snippet : snippets)
            names.push_back(snippet->GetName());
        EXPECT_EQ(names, c.names);
    }
    // A failed load returns 0 and keeps the snippets already held.
    EXPECT_EQ(m_manager.Load(PathText(m_config.Folder() / "missing.config").wc_str()), 0);
    EXPECT_EQ(m_manager.GetCount(), 2);
}

// Pins the written layout byte for byte: tabs, line breaks and order. The input lists B, A and
// then the default; the output has the default first and the variants sorted by dbms. The comment
// element inside the section is not written back.
TEST_F(Snippets, SaveWritesTheProgramsLayout)
{
    m_config.WriteSections("<queries/>" + SnippetsSection("<sqlsnippet name=\"v\"><sql dbms=\"B\">b</sql>"
                                                          "<sql dbms=\"A\">a &lt;&amp;&gt;</sql><sql>d</sql>"
                                                          "</sqlsnippet><comment/>"));
    m_manager.Load();
    ASSERT_EQ(m_manager.Save(), 1);
    const std::string bytes = m_config.Bytes();
    const auto start = bytes.find("<snippets>");
    ASSERT_NE(start, std::string::npos) << bytes;
    // The cut ends just before the closing tag, so the expected text finishes with that tag's
    // indentation, a line break and one tab.
    EXPECT_EQ(bytes.substr(start, bytes.find("</snippets>") - start),
              "<snippets>\n"
              "\t\t<sqlsnippet name=\"v\">\n"
              "\t\t\t<sql>d</sql>\n"
              "\t\t\t<sql dbms=\"A\">a &amp;lt;&amp;amp;&amp;gt;</sql>\n"
              "\t\t\t<sql dbms=\"B\">b</sql>\n"
              "\t\t</sqlsnippet>\n\t");
    EXPECT_NE(bytes.find("<queries"), std::string::npos) << "other sections stay";
}

// The import merges text by text: b gains a default and a PG text and has its Oracle text
// replaced, c is appended, and a is untouched.
TEST_F(Snippets, ImportAddsAndReplacesTexts)
{
    WriteKnownSnippets();
    const fs::path file = ImportFile(
        "<qvx.config>" +
        SnippetsSection("<sqlsnippet name=\"b\"><sql>new default</sql><sql dbms=\"Oracle\">new b</sql>"
                        "<sql dbms=\"PG\">pg</sql></sqlsnippet>"
                        "<sqlsnippet name=\"c\"><sql>SELECT c</sql></sqlsnippet>") +
        "</qvx.config>");
    CString error;
    ASSERT_TRUE(m_manager.Import(PathText(file), error)) << error;
    const std::vector<wxString> expected = {L"a: SELECT a", L"b: new default | Oracle=new b | PG=pg",
                                            L"c: SELECT c"};
    EXPECT_EQ(Texts(m_manager), expected);
    // A fresh manager knows only what Import saved.
    CSqlSnippetManager reread;
    reread.Load();
    EXPECT_EQ(Texts(reread), expected) << "the file holds the merge";
}

// The manager holds a and b while the file has since been changed to hold "edited" alone. Import
// reads the file again before merging, so the result is "edited" plus c; merging into the old
// memory would have lost the hand edit on saving.
TEST_F(Snippets, ImportKeepsHandEditsMadeAfterStart)
{
    WriteKnownSnippets();
    m_config.WriteSections(SnippetsSection("<sqlsnippet name=\"edited\"><sql>by hand</sql></sqlsnippet>"));
    const fs::path file =
        ImportFile("<qvx.config>" + SnippetsSection("<sqlsnippet name=\"c\"><sql>c</sql></sqlsnippet>") +
                   "</qvx.config>");
    CString error;
    ASSERT_TRUE(m_manager.Import(PathText(file), error)) << error;
    EXPECT_EQ(Texts(m_manager), (std::vector<wxString>{L"edited: by hand", L"c: c"}));
}

// Goes from unusable import files to a damaged configuration file and finally to a folder that
// cannot be created. The manager must keep its first state through all three stages, which is why
// "before" is taken once at the top.
TEST_F(Snippets, RefusedImportsChangeNothing)
{
    WriteKnownSnippets();
    const std::vector<wxString> before = Texts(m_manager);
    const std::string bytesBefore = m_config.Bytes();

    // An ordinary open of a FIFO for reading waits for a writer, so the file type has to be
    // checked before opening or the test would hang.
    const fs::path fifo = m_config.Folder() / "fifo.config";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path big = ImportFile("<qvx.config><snippets/>", "big.config");
    // 16 * 1024 * 1024 + 1 is 16777217 bytes, one more than 16 MiB. The content is not well-formed
    // either, so the expected cause shows that the size is checked before parsing.
    fs::resize_file(big, 16 * 1024 * 1024 + 1);
    struct Case
    {
        fs::path file;
        const wchar_t* cause;
    };
    // The causes follow the stages of the import: file type, size, well-formed XML, then at least
    // one usable snippet. The last file has a snippet, but its element name differs in case and
    // does not count.
    const Case cases[] = {
        {fifo, L"keine reguläre Datei"},
        {m_config.Folder(), L"keine reguläre Datei"},
        {m_config.Folder() / "missing.config", L"keine reguläre Datei"},
        {big, L"größer als 16 MiB"},
        {ImportFile("<qvx.config><snippets>", "cut.config"), L"kein wohlgeformtes XML"},
        {ImportFile("", "empty.config"), L"kein wohlgeformtes XML"},
        {ImportFile("<qvx.config><queries/></qvx.config>", "none.config"), L"keine SQL-Snippets"},
        {ImportFile("<qvx.config><snippets><SQLSnippet name=\"x\"><sql>x</sql></SQLSnippet></snippets>"
                    "</qvx.config>",
                    "case.config"),
         L"keine SQL-Snippets"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file.string());
        CString error;
        EXPECT_FALSE(m_manager.Import(PathText(c.file), error));
        EXPECT_EQ(error, wxString::Format(L"Die Datei '%s' konnte nicht importiert werden: %s.",
                                          PathText(c.file), c.cause));
        // Checked after each case, so a change is blamed on the file that caused it.
        EXPECT_EQ(Texts(m_manager), before);
        EXPECT_EQ(m_config.Bytes(), bytesBefore);
    }

    // The configuration file no longer parses: neither read nor written over.
    const fs::path good = ImportFile(
        "<qvx.config><snippets><sqlsnippet name=\"c\"><sql>c</sql></sqlsnippet></snippets></qvx.config>",
        "good.config");
    const std::string corrupt = "<qvx.config><snippets>";
    // From here the import file is good and the configuration file is damaged, so the message must
    // name the latter.
    m_config.Write(corrupt);
    CString error;
    EXPECT_FALSE(m_manager.Import(PathText(good), error));
    EXPECT_EQ(error, wxString::Format(L"Die Konfigurationsdatei '%s' konnte nicht eingelesen werden.",
                                      CSqlSnippetManager::GetConfigPath()));
    EXPECT_FALSE(m_manager.Reload(error));
    EXPECT_EQ(error, wxString::Format(L"Die Konfigurationsdatei '%s' konnte nicht eingelesen werden.",
                                      CSqlSnippetManager::GetConfigPath()));
    EXPECT_EQ(Texts(m_manager), before);
    EXPECT_EQ(m_config.Bytes(), corrupt);

    // A configuration folder that cannot be created: the save fails, the manager stays.
    qvxtest::ConfigFolder::WriteBytes(m_config.Folder() / "plain", "x");
    // The configuration path now lies below a regular file. Reading finds nothing there and is not
    // what fails; the error comes from the save, and the merged snippets must not stay in the
    // manager.
    qvxtest::ConfigFolder::SetFolder(m_config.Folder() / "plain" / "sub");
    EXPECT_FALSE(m_manager.Import(PathText(good), error));
    EXPECT_EQ(error, wxString::Format(L"Die SQL-Snippets konnten nicht in '%s' gespeichert werden.",
                                      CSqlSnippetManager::GetConfigPath()));
    EXPECT_FALSE(m_manager.Reload(error));
    EXPECT_EQ(Texts(m_manager), before);
}

// Reload also writes the section back. The two elements named n become one, with the default ahead
// of the variant although the file had them the other way round.
TEST_F(Snippets, ReloadReadsHandEditsAndNormalisesTheSection)
{
    WriteKnownSnippets();
    m_config.WriteSections(SnippetsSection("<sqlsnippet name=\"n\"><sql dbms=\"X\">x</sql></sqlsnippet>"
                                           "<sqlsnippet name=\"n\"><sql>d</sql></sqlsnippet>"));
    CString error;
    ASSERT_TRUE(m_manager.Reload(error)) << error;
    EXPECT_EQ(Texts(m_manager), (std::vector<wxString>{L"n: d | X=x"}));
    EXPECT_NE(
        m_config.Bytes().find("<sqlsnippet name=\"n\">\n\t\t\t<sql>d</sql>\n\t\t\t<sql dbms=\"X\">x</sql>"),
        std::string::npos)
        << m_config.Bytes();
}

// The import file declares an entity b that would expand to eight times eight letters A, and an
// entity ext that names another file. Neither the expanded letters nor that file's content may
// reach the manager or the configuration file.
TEST_F(Snippets, DocumentTypeEntitiesAreNeitherExpandedNorRead)
{
    WriteKnownSnippets();
    const fs::path secret = ImportFile("SECRET-CONTENT", "secret.txt");
    const fs::path file = ImportFile("<?xml version=\"1.0\"?>\n"
                                     "<!DOCTYPE qvx.config [\n"
                                     "<!ENTITY a \"AAAAAAAA\">\n"
                                     "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">\n"
                                     "<!ENTITY ext SYSTEM \"file://" +
                                     secret.string() +
                                     "\">\n]>\n"
                                     "<qvx.config><snippets><sqlsnippet name=\"e\"><sql>x &b; &ext; y</sql>"
                                     "</sqlsnippet></snippets></qvx.config>");
    CString error;
    // The result is not checked: the import may be refused or accepted, as long as the contents
    // below stay out.
    m_manager.Import(PathText(file), error);
    const std::string bytes = m_config.Bytes();
    EXPECT_EQ(bytes.find("AAAAAAAA"), std::string::npos);
    EXPECT_EQ(bytes.find("SECRET-CONTENT"), std::string::npos);
    for (const wxString& text : Texts(m_manager))
    {
        EXPECT_EQ(text.Find(L"AAAAAAAA"), wxNOT_FOUND);
        EXPECT_EQ(text.Find(L"SECRET"), wxNOT_FOUND);
    }
}

// The start-up load runs on a second, empty manager reached through the global pointer, so its
// count of 2 comes from the file.
TEST_F(Snippets, StartUpLoadReportsTheCount)
{
    WriteKnownSnippets();
    CSqlSnippetManager manager;
    SetSnippetManager(&manager);
    LoadSnippetsAtStart(GetSnippetManager());
    // Cleared before the checks, because a failing ASSERT would leave the test and destroy the
    // local manager while it was still registered.
    SetSnippetManager(nullptr);
    EXPECT_EQ(manager.GetCount(), 2);
    // Exactly one report also shows that the earlier load in WriteKnownSnippets sent none.
    ASSERT_EQ(m_config.m_reports.received.size(), 1u);
    EXPECT_EQ(m_config.m_reports.received[0].m_strText, L"Es wurden 2 SQL-Snippets gefunden.");
}

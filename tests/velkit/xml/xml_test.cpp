/*
 * Tests the XML document class CXml and its nodes: the coding of text and attributes, finding and
 * creating children, and saving and loading. Documents are built in memory or written as raw bytes
 * to the sandbox folder, then compared byte for byte or opened again with a fresh object, which
 * covers the file format as well as the round trip. A lookup that finds nothing gives a null node
 * that can still be called, so the checks chain calls and ask IsNull where it matters.
 */
#include "velkit/xml/xml.h"

#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <fstream>

using Domkit::CXml;
using Domkit::CXmlNode;

namespace
{
std::string SandboxFile(const char* name)
{
    return (qvxtest::GetSandbox().root / name).string();
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Goes on one character after each hit, so overlapping hits count as well.
size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}
} // namespace

TEST(Xml, ElementTextCodingIsStoredExactlyAndReadsBack)
{
    const std::string path = SandboxFile("coding.xml");
    struct Case
    {
        const wchar_t* text;
        const char* stored; // between the element's tags in the file
    };
    // Text is coded twice: SetValue turns special characters into entities, and the writer then
    // escapes the ampersands of those. A "<" becomes "&lt;" and in the file "&amp;lt;". An
    // apostrophe also gets a blank after its entity, which reading takes away again.
    const Case cases[] = {
        {L"it's", "it&amp;apos; s"},
        {L"&lt;", "&amp;amp;lt;"},
        {L"a<b>\"c\"&d", "a&amp;lt;b&amp;gt;&amp;quot;c&amp;quot;&amp;amp;d"},
        {L"Grüße €", "Grüße €"},
        {L"", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        CXml xml;
        ASSERT_TRUE(xml.Create(L"root"));
        ASSERT_TRUE(xml.GetRoot()->NewChild(L"v")->SetValue(c.text));
        ASSERT_TRUE(xml.SaveFormatted(wxString::FromUTF8(path).wc_str(), L"UTF-8"));
        const std::string bytes = ReadBytes(path);
        // An element with empty text is written as a single closed tag, so that row needs another
        // pattern.
        const std::string expected =
            *c.stored ? std::string("<v>") + c.stored + "</v>" : std::string("<v />");
        EXPECT_NE(bytes.find(expected), std::string::npos) << bytes;

        CXml reread;
        ASSERT_TRUE(reread.Open(wxString::FromUTF8(path)));
        EXPECT_EQ(reread.GetRoot()->GetChild(L"v", false)->GetValue(), c.text);
    }

    // A file written earlier, with an apostrophe entity directly followed by text.
    WriteBytes(path, "<?xml version=\"1.0\"?><root><v>x&amp;apos; y&amp;apos;z</v><w>  padded  </w></root>");
    CXml old;
    ASSERT_TRUE(old.Open(wxString::FromUTF8(path)));
    // Only an apostrophe entity with its blank is decoded. The first one has it and becomes an
    // apostrophe, the blank disappearing; the second is followed by z and stays as it is.
    EXPECT_EQ(old.GetRoot()->GetChild(L"v", false)->GetValue(), L"x'y&apos;z");
    EXPECT_EQ(old.GetRoot()->GetChild(L"w", false)->GetValue(), L"  padded  ");
}

TEST(Xml, ValueDefaultsAreWrittenIntoTheNode)
{
    CXml xml;
    ASSERT_TRUE(xml.Create(L"root"));
    auto node = xml.GetRoot()->NewChild(L"sql");
    CString caller = L"don't";
    // The node has no text yet, so the default is returned and also stored. That is why the later
    // call with "other" still gets the first default. The caller's string must not be changed by
    // the coding.
    EXPECT_EQ(node->GetValue(caller.wc_str()), L"don't");
    EXPECT_EQ(caller, L"don't");
    CString stored;
    EXPECT_TRUE(node->ReadValue(stored));
    EXPECT_EQ(stored, L"don't");
    EXPECT_EQ(node->GetValue(L"other"), L"don't");

    ASSERT_TRUE(node->NewChild(L"inner")->SetValue(L"b"));
    CString text = L"<a>";
    // Replaces the whole content, including the child element just added. A caller who still needs
    // the plain text has to copy it first.
    ASSERT_TRUE(node->WriteValue(text));
    EXPECT_EQ(text, L"&lt;a&gt;") << "WriteValue codes the caller's text in place";
    EXPECT_FALSE(node->HasChildren());
    // Succeeds although no child elements are left, and removes the text too.
    EXPECT_TRUE(node->RemoveChildren());
    EXPECT_EQ(node->GetValue(), L"");
}

TEST(Xml, AttributesWithDefaults)
{
    CXml xml;
    ASSERT_TRUE(xml.Create(L"root"));
    auto node = xml.GetRoot();
    ASSERT_TRUE(node->SetAttribute(L"empty", L""));
    ASSERT_TRUE(node->SetAttribute(L"word", L"abc"));
    ASSERT_TRUE(node->SetAttribute(L"num", -42));
    // Too large for 32 bits, so it shows that the wide overload does not cut the number; it is
    // read back as text below. The next value fits 32 bits only without a sign.
    ASSERT_TRUE(node->SetAttribute(L"big", 5000000000LL));
    ASSERT_TRUE(node->SetAttribute(L"count", 4000000000UL));
    ASSERT_TRUE(node->SetAttribute(L"flag", true));
    ASSERT_TRUE(node->SetAttribute(L"yes", L"yes"));
    ASSERT_TRUE(node->SetAttribute(L"quote", L"a\"b<c>&'d\n"));

    struct IntCase
    {
        const wchar_t* name;
        int expected;
    };
    // The default stands in for a missing or empty attribute only. Text that is no number gives 0,
    // so "abc" does not return 7.
    for (const IntCase& c : {IntCase{L"missing", 7}, {L"empty", 7}, {L"word", 0}, {L"num", -42}})
        EXPECT_EQ(node->GetAttribute(c.name, 7), c.expected) << c.name;
    EXPECT_EQ(node->GetAttribute(L"count", 1UL), 4000000000UL);
    EXPECT_EQ(node->GetAttribute(L"missing", 9UL), 9UL);
    EXPECT_EQ(node->GetAttribute(L"big", static_cast<const wchar_t*>(nullptr)), L"5000000000");
    EXPECT_TRUE(node->GetAttribute(L"flag", false));
    // For a truth value, anything but 1 and 0 gives the default: "yes" returns false here, and
    // "abc" returns true in the next line.
    EXPECT_FALSE(node->GetAttribute(L"yes", false)) << "only 1 and 0 count";
    EXPECT_TRUE(node->GetAttribute(L"word", true));
    EXPECT_EQ(node->GetAttribute(L"empty", L"dflt"), L"dflt");
    EXPECT_EQ(node->GetAttribute(L"empty", static_cast<const wchar_t*>(nullptr)), L"");
    EXPECT_EQ(node->GetAttribute(L"quote", L""), L"a\"b<c>&'d\n") << "attributes hold plain values";

    EXPECT_TRUE(node->RemoveAttribute(L"num"));
    // Removing an attribute that was never there counts as success.
    EXPECT_TRUE(node->RemoveAttribute(L"never"));
    EXPECT_EQ(node->GetAttribute(L"num", 3), 3);
    EXPECT_FALSE(node->SetAttribute(L"bad name", 1)) << "no attribute that would make the file unloadable";
    EXPECT_FALSE(node->SetAttribute(L"x", 1, L"1p"));
    // Sets two attributes: the prefixed one and the declaration of its namespace, without which
    // the prefix would mean nothing when the file is loaded.
    EXPECT_TRUE(node->SetAttribute(L"lang", L"de", L"q", L"urn:q"));
    EXPECT_EQ(node->GetAttribute(L"xmlns:q", L""), L"urn:q");
    EXPECT_EQ(node->GetAttribute(L"q:lang", L""), L"de");

    const std::string path = SandboxFile("attributes.xml");
    ASSERT_TRUE(xml.SaveFormatted(wxString::FromUTF8(path).wc_str(), L"UTF-8"));
    CXml reread;
    ASSERT_TRUE(reread.Open(wxString::FromUTF8(path)));
    // The line break is the delicate part. An XML parser turns a literal one inside an attribute
    // into a blank, so it has to be saved as a character reference to come back.
    EXPECT_EQ(reread.GetRoot()->GetAttribute(L"quote", L""), L"a\"b<c>&'d\n");
}

TEST(Xml, ChildrenFoundOrCreatedOnDemand)
{
    CXml xml;
    ASSERT_TRUE(xml.Create(L"root"));
    auto root = xml.GetRoot();
    EXPECT_TRUE(root->GetChild(L"a", false)->IsNull());
    // Asked twice, since a first lookup that created the child would show up in the second.
    EXPECT_TRUE(root->GetChild(L"a", false)->IsNull());
    EXPECT_FALSE(root->HasChildren()) << "looking creates nothing";

    auto created = root->GetChild(L"a", true);
    ASSERT_FALSE(created->IsNull());
    EXPECT_TRUE(root->GetChild(L"a", true)->SetAttribute(L"id", 1));
    EXPECT_EQ(root->GetChildren()->GetCount(), 1) << "an existing child is returned, not a second one";
    EXPECT_EQ(created->GetAttribute(L"id", 0), 1);

    root->NewChild(L"b");
    root->NewChild(L"a");
    // Names that are empty, begin with a digit, or contain a blank, quote, colon or angle bracket.
    // Both ways of creating a child must refuse them, and the count of three below shows that none
    // was added.
    for (const wchar_t* bad : {L"", L"1x", L"a b", L"a'b", L"x:y", L"<x>"})
    {
        EXPECT_TRUE(root->GetChild(bad, true)->IsNull()) << bad;
        EXPECT_TRUE(root->NewChild(bad)->IsNull()) << bad;
    }
    const auto children = root->GetChildren();
    ASSERT_EQ(children->GetCount(), 3);
    EXPECT_EQ(children->GetItem(1)->GetName(), L"b");
    EXPECT_TRUE(children->GetItem(3)->IsNull());
    EXPECT_TRUE(children->GetItem(-1)->IsNull());
    // Two children are called a; the first in document order is returned, which is the one with
    // the id. Case matters in the name.
    EXPECT_EQ(children->GetItemByName(L"a")->GetAttribute(L"id", 0), 1);
    EXPECT_TRUE(children->GetItemByName(L"A")->IsNull());
    // A list with no node behind it reports -1, and so does the list of a null node below.
    EXPECT_EQ(Domkit::CXmlNodes().GetCount(), -1);

    const CXmlNode null;
    EXPECT_TRUE(null.GetChildren()->GetCount() == -1);
    CString text = L"kept";
    // Reads from a null node fail and leave the caller's string as it was, so a value set
    // beforehand works as a default.
    EXPECT_FALSE(null.ReadAttribute(L"x", text));
    EXPECT_FALSE(null.ReadValue(text));
    EXPECT_EQ(text, L"kept");
    EXPECT_EQ(null.GetName(), L"");

    // A node keeps its document alive after the document object is gone.
    std::unique_ptr<CXmlNode> survivor;
    {
        CXml scoped;
        ASSERT_TRUE(scoped.Create(L"r"));
        // The copy on the heap outlives both the document object and the node it was copied from,
        // so a node must hold its own share of the document.
        survivor = std::make_unique<CXmlNode>(scoped.GetRoot()->NewChild(L"kept"));
    }
    EXPECT_EQ(survivor->GetName(), L"kept");
}

TEST(Xml, PrefixedChildrenMatchByLocalName)
{
    const std::string path = SandboxFile("prefixed.xml");
    WriteBytes(path, "<root xmlns:q=\"urn:q\"><!-- note --><q:item n=\"1\"/>text<item n=\"2\"/></root>");
    CXml xml;
    ASSERT_TRUE(xml.Open(wxString::FromUTF8(path)));
    auto item = xml.GetRoot()->GetChild(L"item", false);
    // The search ignores the prefix and takes the first match, yet the name returned includes it.
    EXPECT_EQ(item->GetName(), L"q:item");
    EXPECT_EQ(xml.GetRoot()->GetChildren()->GetCount(), 2) << "elements only";
    EXPECT_TRUE(xml.GetRoot()->RemoveChildren());
    EXPECT_FALSE(xml.GetRoot()->HasChildren());
    CString text;
    EXPECT_TRUE(xml.GetRoot()->ReadValue(text));
    EXPECT_EQ(text, L"") << "text, comments and elements all gone";
}

TEST(Xml, OneDeclarationIndentedAndLoadableAgain)
{
    const std::string path = SandboxFile("saved.xml");
    CXml xml;
    ASSERT_TRUE(xml.Create(L"qvx.config"));
    xml.GetRoot()->GetChild(L"options", true)->NewChild(L"set")->SetAttribute(L"name", L"Grid");
    // A null path means the path the document was last opened from or saved to, and there is none
    // so far.
    EXPECT_FALSE(xml.SaveFormatted(nullptr, L"UTF-8")) << "a new document has no path yet";
    // The encoding has to be checked before the file is opened for writing, or a wrong name would
    // leave an empty file or destroy an existing one.
    EXPECT_FALSE(xml.SaveFormatted(wxString::FromUTF8(path).wc_str(), L"Latin-9"));
    EXPECT_FALSE(std::ifstream(path).good()) << "no file written by a failed save";
    ASSERT_TRUE(xml.SaveFormatted(wxString::FromUTF8(path).wc_str(), L"UTF-8"));
    EXPECT_EQ(xml.GetPath(), wxString::FromUTF8(path));
    ASSERT_TRUE(xml.SaveFormatted(nullptr, L"UTF-8")) << "now the stored path is used";

    const std::string bytes = ReadBytes(path);
    // Searching backwards from position 0 can match only at the very start, so this tests how the
    // file begins. Each level is indented by one more tab.
    EXPECT_EQ(
        bytes.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<qvx.config>\n\t<options>\n\t\t<set", 0), 0u)
        << bytes;
    EXPECT_EQ(Count(bytes, "<?xml"), 1u);

    // A hand-written file with its own declaration keeps one, and its comments.
    WriteBytes(path, "<?xml version='1.0'?>\n<!-- mine --><r/>");
    CXml hand;
    ASSERT_TRUE(hand.Open(wxString::FromUTF8(path)));
    // The name of the encoding is accepted in lower case too.
    ASSERT_TRUE(hand.SaveFormatted(nullptr, L"utf-8"));
    const std::string resaved = ReadBytes(path);
    // The declaration that was read must not be written again beside the new one, as a second one
    // would make the file unloadable.
    EXPECT_EQ(Count(resaved, "<?xml"), 1u) << resaved;
    EXPECT_NE(resaved.find("<!-- mine -->"), std::string::npos);
}

TEST(Xml, OpenFailsForMissingAndMalformedFiles)
{
    CXml xml;
    EXPECT_FALSE(xml.Open(L"/no/such/file.xml"));
    EXPECT_FALSE(xml.IsOpen());
    EXPECT_TRUE(xml.GetRoot()->IsNull());

    const std::string path = SandboxFile("broken.xml");
    // In turn: a tag left open, an empty file, text without an element, and two root elements. The
    // same object is used throughout, so each failure must leave it closed and ready for the next
    // Open.
    for (const char* bytes : {"<root><open></root>", "", "no xml at all", "<a/><b/>"})
    {
        WriteBytes(path, bytes);
        EXPECT_FALSE(xml.Open(wxString::FromUTF8(path))) << bytes;
        EXPECT_FALSE(xml.IsOpen());
    }
}

// Text the parser cannot decode would be dropped unseen and lost at the next save: such a file is
// not read at all. Text valid in its encoding reads whole.
TEST(Xml, OpenRefusesTextThatIsNotValidInItsEncoding)
{
    const std::string path = SandboxFile("encoding.xml");
    // With a byte-order mark, little-endian.
    const auto utf16 = [](const std::u16string& text)
    {
        // The units follow with the low byte first, to suit the mark: "<", 0x003C, becomes 3C 00.
        std::string bytes = "\xFF\xFE";
        for (const char16_t unit : text)
            bytes += {char(unit & 0xFF), char(unit >> 8)};
        return bytes;
    };
    struct Case
    {
        const char* what;
        std::string bytes;
        const wchar_t* uid; // nullptr: the file is refused
    };
    // Some of the refused rows in numbers: C3 announces a second byte, but a quote follows; C0 80
    // spells NUL in two bytes where one would do; F4 90 80 80 would be U+110000, one past the last
    // code point.
    const Case cases[] = {
        {"Latin-1 without a declaration", "<r uid=\"M\xFCller\"/>", nullptr},
        {"Latin-1 declared as UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r uid=\"M\xFCller\"/>",
         nullptr},
        {"a sequence cut off", "<r uid=\"M\xC3\"/>", nullptr},
        {"an overlong NUL",
         "<r uid=\"ab\xC0\x80"
         "cd\"/>",
         nullptr},
        {"a surrogate in UTF-8", "<r uid=\"\xED\xA0\x80\"/>", nullptr},
        {"past U+10FFFF", "<r uid=\"\xF4\x90\x80\x80\"/>", nullptr},
        {"a lone surrogate in UTF-16", utf16(u"<r uid=\"\xD800\"/>"), nullptr},
        {"UTF-8", "<r uid=\"M\xC3\xBCller\"/>", L"Müller"},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF<r uid=\"M\xC3\xBCller\"/>", L"Müller"},
        {"Latin-1 declared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r uid=\"M\xFCller\"/>",
         L"Müller"},
        {"UTF-16", utf16(u"<r uid=\"M\xFCller\"/>"), L"Müller"},
        // Encodings the parser does not know are read as they are declared, even where the bytes
        // would pass for UTF-8.
        {"windows-1252 that passes for UTF-8",
         "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r uid=\"M\xC3\xBCller\"/>", L"MÃ¼ller"},
        {"windows-1252", "<?xml version=\"1.0\" encoding=\"Windows-1252\"?><r uid=\"\x80 M\xFCller\"/>",
         L"€ Müller"},
        {"ISO-8859-15", "<?xml version='1.0' encoding='ISO-8859-15'?><r uid=\"\xA4 M\xFCller\"/>",
         L"€ Müller"},
        {"a byte windows-1252 leaves undefined",
         "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r uid=\"M\x81ller\"/>", nullptr},
        {"an encoding the system does not know",
         "<?xml version=\"1.0\" encoding=\"x-no-such-code\"?><r uid=\"M\xC3\xBCller\"/>", nullptr},
        {"UTF-8 with a byte-order mark, declared otherwise",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"windows-1252\"?><r uid=\"M\xC3\xBCller\"/>",
         L"Müller"},
    };
    // Without a mark the declaration decides: C3 BC declared as windows-1252 are two characters.
    // With a UTF-8 mark in front, the same two bytes are one umlaut despite the declaration.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        WriteBytes(path, c.bytes);
        CXml xml;
        // Must stop the case on a mismatch, since the attribute can be compared only when the file
        // was opened.
        ASSERT_EQ(xml.Open(wxString::FromUTF8(path)), c.uid != nullptr);
        if (c.uid)
            EXPECT_EQ(xml.GetRoot()->GetAttribute(L"uid", L""), c.uid);
        else
            EXPECT_FALSE(xml.IsOpen());
    }
}

// A file read from an encoding the parser does not know is saved as UTF-8 and says so.
TEST(Xml, ConvertedFileIsSavedAsUtf8)
{
    const std::string path = SandboxFile("windows-1252.xml");
    WriteBytes(path, "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<r uid=\"M\xFCller \x80\"/>");
    CXml xml;
    ASSERT_TRUE(xml.Open(wxString::FromUTF8(path)));
    ASSERT_TRUE(xml.SaveFormatted(nullptr, L"UTF-8"));
    // The whole file is compared. FC becomes C3 BC and 80 becomes E2 82 AC, and the declaration
    // has to change with them, or the next load would decode the new bytes by the old encoding.
    EXPECT_EQ(ReadBytes(path),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r uid=\"M\xC3\xBCller \xE2\x82\xAC\" />\n");
    CXml again;
    ASSERT_TRUE(again.Open(wxString::FromUTF8(path)));
    EXPECT_EQ(again.GetRoot()->GetAttribute(L"uid", L""), L"Müller €");
}

// Indentation stops at a fixed depth: the saved size grows in step with the nesting, and the file
// loads again as it was.
TEST(Xml, DeepNestingSavesInSizeInStepWithTheDepth)
{
    const std::string path = SandboxFile("deep.xml");
    // One depth below the limit of 64 tabs and two above it, the last far enough for the growth to
    // show.
    for (const size_t depth : {size_t(10), size_t(100), size_t(2000)})
    {
        SCOPED_TRACE(depth);
        std::string text;
        for (size_t level = 0; level < depth; ++level)
            text += "<e n=\"" + std::to_string(level) + "\">";
        text += "<leaf>x</leaf>";
        for (size_t level = 0; level < depth; ++level)
            text += "</e>";
        WriteBytes(path, text);
        CXml xml;
        ASSERT_TRUE(xml.Open(wxString::FromUTF8(path)));
        ASSERT_TRUE(xml.SaveFormatted(nullptr, L"UTF-8"));
        // With one more tab on each level, 2000 levels would need 0 + 1 + ... + 1999, about two
        // million tabs, for the opening tags alone. The limit below allows 130,000 bytes for all
        // line breaks and tabs.
        const std::string saved = ReadBytes(path);
        // The declaration, the text as it was, and no more than 64 tabs and a line break a level.
        EXPECT_LE(saved.size(), 40 + text.size() + depth * 65) << saved.substr(0, 2000);

        CXml reread;
        ASSERT_TRUE(reread.Open(wxString::FromUTF8(path)));
        auto node = reread.GetRoot();
        // The root is level 0, so the walk takes depth - 1 steps and ends at the innermost e,
        // whose n is depth - 1.
        for (size_t level = 1; level < depth; ++level)
            node = node->GetChild(L"e", false);
        EXPECT_EQ(node->GetAttribute(L"n", L""), wxString::Format(L"%zu", depth - 1));
        EXPECT_EQ(node->GetChild(L"leaf", false)->GetValue(), L"x");
    }
}

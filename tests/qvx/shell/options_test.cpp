/*
 * Checks how the option sets behind COptionsManager load, save and reset their values, using real
 * configuration files in a sandbox. A single table lists each numeric option with accessors and
 * expected values, so most tests loop over it instead of naming members. The fixture points the
 * "$(.ConfigDir)" macro at a folder per test before any option set is used, and the tests write a
 * file there, call Load or LoadAll, then compare members, or call Save or SaveAll and parse the
 * result again. Fonts, folders and the keyword list don't fit the table and are checked
 * separately.
 */
#include "qvx/shell/optionsmanager.h"

#include "support/sandbox.h"
#include "velkit/core/vmakros.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

namespace fs = std::filesystem;

namespace
{
// One numeric option: where the file keeps it and its three values.
struct OptionCase
{
    // The element is the child of "options" that holds the value as an attribute. The attribute
    // name is also the member name, since OPTION_FIELD stringizes it, so renaming a member changes
    // the name expected in the file.
    const char* element;
    const char* attribute;
    // The accessors go through long long so that colours, counts and choices share one type. The
    // setter casts back to the member's own type and writes the member directly, so no range check
    // takes place.
    std::function<long long(const COptionsManager&)> get;
    std::function<void(COptionsManager&, long long)> set;
    // Held by a newly constructed manager, and kept when the file has no "options" element.
    long long initial;
    // Taken when the option's element exists but the attribute is absent or empty. It can differ
    // from the initial value: MaxRows starts at 150 but becomes 200 when a "grid" element lacks
    // it.
    long long readDefault;
    std::optional<long long> reset; // none: SetDefaults leaves it
};

// clang-format off
#define OPTION_FIELD(set, name)                                                                \
    #name,                                                                                     \
    [](const COptionsManager& m) -> long long { return m.set.name; },                          \
    [](COptionsManager& m, long long v) { m.set.name = decltype(m.set.name)(v); }
// clang-format on

const std::vector<OptionCase>& OptionTable()
{
    // Each OPTION_FIELD supplies the first three values after the element name; the numbers that
    // follow are initial, readDefault and reset, in that order. The order of the rows matters too,
    // because the round-trip test assigns its list of values by index.
    static const std::vector<OptionCase> options = {
        {"init", OPTION_FIELD(LogInOut, OpenDB), 0, 0, 0},
        {"init", OPTION_FIELD(LogInOut, LoadCursorLib), 1, 1, 1},
        {"init", OPTION_FIELD(LogInOut, LoginTimeout), 15, 15, 15},
        {"exit", OPTION_FIELD(LogInOut, SaveDocuments), 0, 1, 1},
        {"exit", OPTION_FIELD(LogInOut, QuitConnections), 0, 1, 1},
        {"grid", OPTION_FIELD(Grid, AutoShow), 1, 1, std::nullopt},
        {"grid", OPTION_FIELD(Grid, EnableColors), 1, 1, std::nullopt},
        {"grid", OPTION_FIELD(Grid, ColorBKG1), 0xFFC8C8, 0xFFC8C8, 0xFEF0C8},
        {"grid", OPTION_FIELD(Grid, ColorBKG2), 0xFF9696, 0xFF9696, 0xFEDCC8},
        {"grid", OPTION_FIELD(Grid, ColorNULL), 0x969696, 0x969696, 0xE3DFD6},
        {"grid", OPTION_FIELD(Grid, AutoSize), 0, 0, std::nullopt},
        {"grid", OPTION_FIELD(Grid, MaxRows), 150, 200, std::nullopt},
        {"editor", OPTION_FIELD(Editor, LineNumbers), 1, 1, 1},
        {"editor", OPTION_FIELD(Editor, CodeCompletion), 1, 1, 1},
        {"editor", OPTION_FIELD(Editor, SyntaxHighlighting), 1, 1, 1},
        {"sql", OPTION_FIELD(SQL, Quotes), 1, 1, 1},
        {"sql", OPTION_FIELD(SQL, AddComments), 1, 1, 1},
        {"sql", OPTION_FIELD(SQL, AddHeader), 1, 1, 1},
        {"sql", OPTION_FIELD(SQL, AddConnectCmd), 1, 1, 1},
        {"sql", OPTION_FIELD(SQL, AddDisconnectCmd), 0, 1, 0},
        {"sql", OPTION_FIELD(SQL, AddGridViewCmd), 1, 1, 1},
        {"console", OPTION_FIELD(Console, AutoShowLocal), 1, 1, 1},
        {"console", OPTION_FIELD(Console, AutoShowGlobal), 0, 1, 1},
        {"console", OPTION_FIELD(Console, AutoShowMessageBox), 1, 1, 1},
        {"browser", OPTION_FIELD(SchemaBrowser, ShowSelectColDlg), 1, 1, 1},
    };
    return options;
}

// Must name every element used in the table. An element left out here would not be written by the
// tests that build their file from this list, and its options would then miss the expected read
// values.
constexpr const char* ELEMENTS[] = {"init", "exit", "grid", "editor", "sql", "console", "browser"};
constexpr const wchar_t* FOLDER_MACROS[] = {L".WorkingDir", L".MediaDir", L".PluginDir"};

// Each test keeps its configuration file in a folder of its own, named by "$(.ConfigDir)", and
// has the folder macros declared as the application declares them at start.
class OptionSets : public testing::Test
{
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so no test runs against a
    // configuration folder that was not declared. TearDown still runs in that case.
    void SetUp() override
    {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        m_folder = qvxtest::GetSandbox().root / "options" / test->name();
        fs::create_directories(m_folder);
        ASSERT_TRUE(KT::MAKROS::DeclareMakro(L".ConfigDir", wxString::FromUTF8(m_folder.string())));
        // The placeholder text lets a test tell whether loading replaced a macro or left it alone.
        for (const wchar_t* macro : FOLDER_MACROS)
            ASSERT_TRUE(KT::MAKROS::DeclareMakro(macro, L"from the profile"));
    }
    void TearDown() override
    {
        // The macros are not part of the fixture object, so they would otherwise stay declared for
        // the next test, including a ".ConfigDir" naming this test's folder.
        KT::MAKROS::DeleteMakro(L".ConfigDir");
        for (const wchar_t* macro : FOLDER_MACROS)
            KT::MAKROS::DeleteMakro(macro);
    }

    fs::path File() const { return m_folder / "qvx.config"; }
    // Passing an empty string leaves out the "options" element entirely, which is a different case
    // from an empty one. The connections section is there so that a test can see whether saving
    // keeps unrelated content.
    void Write(const std::string& options) const
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before anything loads it.
        std::ofstream(File(), std::ios::binary) << "<?xml version=\"1.0\"?>\n<qvx.config>" << options
                                                << "<connections><connection/></connections></qvx.config>";
    }
    // Reads in binary mode so that comparisons see the exact bytes, without newline translation.
    std::string Bytes() const
    {
        std::ifstream in(File(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The returned node is only a handle into the caller's document, which must outlive it. If an
    // element is missing the node is null, and further child or attribute lookups on it yield
    // empty results instead of crashing.
    pugi::xml_node Load(pugi::xml_document& document) const
    {
        EXPECT_TRUE(document.load_file(File().c_str()));
        return document.child("qvx.config").child("options");
    }
    // Every numeric option holds a value that is none of its three.
    static void Scramble(COptionsManager& manager)
    {
        // 77 is stored unclamped even in options that accept only a few choices, so a value still
        // at 77 proves that nothing wrote to it.
        for (const OptionCase& option : OptionTable())
            option.set(manager, 77);
    }

    fs::path m_folder;
};

TEST_F(OptionSets, FileWithoutOptionsKeepsInitialValuesAndSaveAllWritesEverything)
{
    // With no "options" element, loading must not fall back to the read defaults: MaxRows stays
    // 150, not 200.
    Write("");
    COptionsManager manager;
    manager.LoadAll();
    for (const OptionCase& option : OptionTable())
        EXPECT_EQ(option.get(manager), option.initial) << option.attribute;

    manager.SaveAll();
    pugi::xml_document document;
    const pugi::xml_node options = Load(document);
    for (const OptionCase& option : OptionTable())
        EXPECT_STREQ(options.child(option.element).attribute(option.attribute).value(),
                     std::to_string(option.initial).c_str())
            << option.attribute;
    // Colours are written in decimal: 0xFFC8C8 is 255 * 65536 + 200 * 256 + 200 = 16763080.
    EXPECT_STREQ(options.child("grid").attribute("ColorBKG1").value(), "16763080");
    EXPECT_STREQ(options.child("editor").attribute("Font").value(),
                 "-11;0;0;0;400;0;0;0;1;0;0;0;0;Monospace");
    // Folder options are saved even when empty, one "option" element for each of the three
    // folders.
    int folders = 0;
    for (const pugi::xml_node option : options.children("option"))
    {
        EXPECT_STREQ(option.text().get(), "") << option.attribute("name").value();
        ++folders;
    }
    EXPECT_EQ(folders, 3);
    EXPECT_TRUE(document.child("qvx.config").child("connections").child("connection"))
        << "other sections stay";
}

TEST_F(OptionSets, MissingOrEmptyAttributesGiveTheReadDefaults)
{
    std::string elements;
    // MaxRows is present but empty while the other attributes are missing, so both forms are
    // covered; each must give the read default.
    for (const char* element : ELEMENTS)
        elements += std::string("<") + element + (element == std::string("grid") ? " MaxRows=\"\"/>" : "/>");
    Write("<options>" + elements + "</options>");
    COptionsManager manager;
    // Scrambling first shows that the defaults are really assigned by loading and are not just
    // left over from construction.
    Scramble(manager);
    manager.LoadAll();
    for (const OptionCase& option : OptionTable())
        EXPECT_EQ(option.get(manager), option.readDefault) << option.attribute;
}

TEST_F(OptionSets, ANonNumberReadsAsZero)
{
    std::string elements;
    for (const char* element : ELEMENTS)
    {
        elements += std::string("<") + element;
        // The names are compared as std::string because comparing two const char pointers would
        // compare addresses.
        for (const OptionCase& option : OptionTable())
            if (option.element == std::string(element))
                elements += std::string(" ") + option.attribute + "=\"abc\"";
        elements += "/>";
    }
    Write("<options>" + elements + "</options>");
    COptionsManager manager;
    manager.LoadAll();
    // Text that is present but not numeric does not count as missing: LoginTimeout becomes 0 here,
    // not its read default of 15.
    for (const OptionCase& option : OptionTable())
        EXPECT_EQ(option.get(manager), 0) << option.attribute;
}

TEST_F(OptionSets, ChoicesOutsideTheirListAreMovedToTheNearerEnd)
{
    // Values above and below the permitted choices are both tried: 7 becomes 2, -3 becomes 0 and
    // 99 becomes 3. MaxRows has no such list, so -5 passes through.
    Write("<options><init OpenDB=\"7\"/><exit SaveDocuments=\"-3\" QuitConnections=\"2\"/>"
          "<grid AutoSize=\"99\" MaxRows=\"-5\"/></options>");
    COptionsManager manager;
    manager.LoadAll();
    EXPECT_EQ(manager.LogInOut.OpenDB, 2);
    EXPECT_EQ(manager.LogInOut.SaveDocuments, 0);
    EXPECT_EQ(manager.LogInOut.QuitConnections, 1);
    EXPECT_EQ(manager.Grid.AutoSize, 3);
    EXPECT_EQ(manager.Grid.MaxRows, -5) << "a number, not a choice";
}

TEST_F(OptionSets, SaveAllThenLoadAllGivesEveryValueBack)
{
    // A set's element loses whatever it held besides the attributes.
    Write("<options><grid><old/></grid></options>");
    COptionsManager saved;
    // One value per table row, in table order, each different from that option's initial value, so
    // a load that did nothing would fail for every row.
    const std::vector<long long> values = {2, 0, 30, 2, 1, 0, 0, 0x123456, 0xFFFFFF, 0, 3, 0, 0,
                                           0, 0, 0,  0, 0, 0, 1, 0,        0,        1, 0, 0};
    ASSERT_EQ(values.size(), OptionTable().size());
    for (size_t i = 0; i < values.size(); ++i)
        OptionTable()[i].set(saved, values[i]);
    StringToLogFont(L"-16;0;0;0;700;1;0;0;0;3;2;5;49;DejaVu Sans Mono", saved.Editor.Font);
    // The ampersand and angle brackets check that markup characters survive being saved and read
    // back.
    saved.General.WorkingDir = L"/home/ana/work & <more>";
    saved.General.MediaDir = L"/srv/media";
    saved.General.PluginDir = L"/opt/plugins";
    saved.SaveAll();

    COptionsManager loaded;
    loaded.LoadAll();
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(OptionTable()[i].get(loaded), values[i]) << OptionTable()[i].attribute;
    CString font;
    LogFontToString(loaded.Editor.Font, font);
    EXPECT_EQ(font, L"-16;0;0;0;700;1;0;0;0;3;2;5;49;DejaVu Sans Mono");
    EXPECT_EQ(loaded.General.WorkingDir, L"/home/ana/work & <more>");
    EXPECT_EQ(loaded.General.MediaDir, L"/srv/media");
    EXPECT_EQ(loaded.General.PluginDir, L"/opt/plugins");
    // Loading also updates the folder macro, which held the placeholder text until now.
    EXPECT_EQ(KT::MAKROS::Makro(L"$(.PluginDir)"), L"/opt/plugins");

    pugi::xml_document document;
    EXPECT_FALSE(Load(document).child("grid").first_child()) << "old children removed";
}

TEST_F(OptionSets, FontTextNeedsExactlyFourteenParts)
{
    // The cases have 13, 15, no and 14 parts separated by semicolons. Only the last is accepted;
    // the others leave the initial font in place as a whole, with no partial use of the leading
    // numbers.
    struct Case
    {
        const char* text;
        const wchar_t* expected;
    } cases[] = {
        {"-13;0;0;0;700;0;0;0;0;0;0;0;0", L"-11;0;0;0;400;0;0;0;1;0;0;0;0;Monospace"},
        {"-13;0;0;0;700;0;0;0;0;0;0;0;0;Consolas;x", L"-11;0;0;0;400;0;0;0;1;0;0;0;0;Monospace"},
        {"", L"-11;0;0;0;400;0;0;0;1;0;0;0;0;Monospace"},
        {"-13;1;2;3;700;1;1;1;238;3;2;5;49;Consolas", L"-13;1;2;3;700;1;1;1;238;3;2;5;49;Consolas"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        Write(std::string("<options><editor Font=\"") + c.text + "\"/></options>");
        // A new object for each case keeps a font accepted earlier from hiding a rejected one.
        COptionsEditor editor;
        editor.Load();
        CString font;
        LogFontToString(editor.Font, font);
        EXPECT_EQ(font, c.expected);
    }
}

TEST_F(OptionSets, FolderOptionsMatchWithoutCaseAndTheLaterOneWins)
{
    Write("<options>"
          "<option name=\"workingdir\">/first</option>"
          "<option name=\"WORKINGDIR\">C:\\new\\tmp</option>"
          "<option name=\"MediaDir\">/media &amp;1</option>"
          "<option name=\"Other\">/other</option>"
          "<folder name=\"PluginDir\">/not/an/option</folder>"
          "</options>");
    COptionsGeneral general;
    // No "option" element names PluginDir, and the "folder" element of that name must be ignored.
    // The member therefore keeps this value, and its macro keeps the placeholder, because loading
    // declares macros only for the options it finds.
    general.PluginDir = L"/from/profile";
    general.Load();
    EXPECT_EQ(general.WorkingDir, L"C:\\new\\tmp");
    EXPECT_EQ(general.MediaDir, L"/media &1");
    EXPECT_EQ(general.PluginDir, L"/from/profile");
    EXPECT_EQ(KT::MAKROS::Makro(L"$(.WorkingDir)"), L"C:\\new\\tmp") << "backslashes are no escapes";
    EXPECT_EQ(KT::MAKROS::Makro(L"$(.MediaDir)"), L"/media &1");
    EXPECT_EQ(KT::MAKROS::Makro(L"$(.PluginDir)"), L"from the profile");

    general.WorkingDir = L"/both";
    general.ConfigDir = L"/never/written";
    general.Save();
    pugi::xml_document document;
    const pugi::xml_node options = Load(document);
    std::vector<std::pair<std::string, std::string>> found;
    // Saving updates both spellings of the working folder, leaves the unknown "Other" alone and
    // appends the PluginDir option that was absent. pugixml has already decoded entities once
    // here, so a remaining "&amp;" means that the raw file holds "&amp;amp;".
    for (const pugi::xml_node option : options.children("option"))
        found.emplace_back(option.attribute("name").value(), option.text().get());
    // Element texts carry the configuration file's own entity coding.
    const std::vector<std::pair<std::string, std::string>> expected = {{"workingdir", "/both"},
                                                                       {"WORKINGDIR", "/both"},
                                                                       {"MediaDir", "/media &amp;1"},
                                                                       {"Other", "/other"},
                                                                       {"PluginDir", "/from/profile"}};
    EXPECT_EQ(found, expected);
    EXPECT_STREQ(options.child("folder").text().get(), "/not/an/option");
    EXPECT_EQ(Bytes().find("/never/written"), std::string::npos);
}

TEST_F(OptionSets, GeneralLoadCreatesAMissingFile)
{
    // No file is written beforehand, so the one found afterwards was created by loading.
    COptionsGeneral general;
    general.Load();
    EXPECT_TRUE(fs::exists(File()));
    EXPECT_EQ(general.WorkingDir, L"");
}

TEST_F(OptionSets, SetDefaultsResetsOnlyItsOwnSetsResetValues)
{
    COptionsManager manager;
    // Pairs each set with the elements it owns. The general set owns none of the table's options,
    // so resetting it must leave every one at 77.
    const std::pair<COptions*, std::vector<std::string>> sets[] = {{&manager.General, {}},
                                                                   {&manager.LogInOut, {"init", "exit"}},
                                                                   {&manager.Grid, {"grid"}},
                                                                   {&manager.Editor, {"editor"}},
                                                                   {&manager.SQL, {"sql"}},
                                                                   {&manager.Console, {"console"}},
                                                                   {&manager.SchemaBrowser, {"browser"}}};
    const CString font = L"-20;0;0;0;700;0;0;0;0;0;0;0;0;Courier";
    StringToLogFont(font, manager.Editor.Font);
    manager.General.WorkingDir = L"/kept";
    for (const auto& [set, elements] : sets)
    {
        SCOPED_TRACE(elements.empty() ? "general" : elements.front());
        Scramble(manager);
        set->SetDefaults();
        for (const OptionCase& option : OptionTable())
        {
            // Three outcomes are possible: options of other sets stay at 77, owned options with a
            // reset value take it, and owned options without one also stay at 77. For the grid,
            // ColorBKG1 becomes 0xFEF0C8 while MaxRows remains 77.
            const bool own = std::find(elements.begin(), elements.end(), option.element) != elements.end();
            EXPECT_EQ(option.get(manager), own && option.reset ? *option.reset : 77) << option.attribute;
        }
    }
    // The font and the working folder were set once before the loop, so they have now survived the
    // reset of every set, their own included.
    CString after;
    LogFontToString(manager.Editor.Font, after);
    EXPECT_EQ(after, font);
    EXPECT_EQ(manager.General.WorkingDir, L"/kept");
}

TEST_F(OptionSets, KeywordsAreTheOdbcReservedWords)
{
    const COptionsEditor editor;
    ASSERT_EQ(editor.ODBCKeywords.size(), 235u);
    EXPECT_EQ(editor.ODBCKeywords.front(), L"ABSOLUTE");
    EXPECT_EQ(editor.ODBCKeywords.back(), L"ZONE");
    EXPECT_GE(editor.ODBCKeywords.Find(L"ROWS", true), 0);
    EXPECT_GE(editor.ODBCKeywords.Find(L"SCHEMA", true), 0);
    EXPECT_GE(editor.ODBCKeywords.Find(L"END-EXEC", true), 0);
    // Sorting a copy and finding it unchanged proves that the list is already stored in sorted
    // order.
    CVStringArray sorted = editor.ODBCKeywords;
    sorted.Sort(true);
    EXPECT_EQ(sorted, editor.ODBCKeywords);
}

TEST_F(OptionSets, AnUnreadableFileIsNeitherReadNorReplaced)
{
    // The elements are never closed, so parsing fails although a readable MaxRows comes first. The
    // value 5 must not be picked up, and saving must leave the bytes as they were so that the
    // user's damaged file is not overwritten.
    const std::string broken = "<qvx.config><options><grid MaxRows=\"5\"/>";
    std::ofstream(File(), std::ios::binary) << broken;
    COptionsManager manager;
    manager.LoadAll();
    EXPECT_EQ(manager.Grid.MaxRows, 150);
    manager.SaveAll();
    EXPECT_EQ(Bytes(), broken);
}
} // namespace

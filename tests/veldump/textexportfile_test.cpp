// The export file's writer on its own: what no driver hands over (code points that are no
// characters), line breaks inside values, values read back after every rule applied at once, and
// the stream's failures.

#include "csvreadback.h"
#include "veldump/textexportfile.h"

#include <wx/string.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using exporttest::ReadBack;
using exporttest::Record;

TEST(TextExportFile, CodePointsThatAreNoCharactersBecomeTheReplacementCharacter)
{
    CTextExportFile file;
    const wchar_t text[] = {L'a', wchar_t(0xD800), wchar_t(0x110000), L'b', 0};
    file.AppendValue(text, L";\n\t ");
    EXPECT_EQ(file.GetLine(), "a\xEF\xBF\xBD\xEF\xBF\xBD"
                              "b");
}

// Line breaks inside a value reach the file as they are (the value enclosed); only the line end's
// line feed becomes CR LF.
TEST(TextExportFile, LineBreaksInValuesAreWrittenAsTheyAre)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "qvx-linebreak-test.csv";
    CTextExportFile file;
    wxString reason;
    ASSERT_TRUE(file.Open(path.string(), reason));
    const std::wstring triggers = L";\n\t ";
    for (const std::wstring value : {L"a\nb", L"c\r\nd", L"e\rf", L"\n\r"})
    {
        if (!file.IsLineEmpty())
            file.AppendText(L";");
        file.AppendValue(value, triggers);
    }
    ASSERT_TRUE(file.WriteLine(L"\n", reason));
    file.AppendText(L"x");
    ASSERT_TRUE(file.WriteLine(L"\n", reason));
    ASSERT_TRUE(file.Close(reason));
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(bytes, "\"a\nb\";\"c\r\nd\";\"e\rf\";\"\n\r\"\r\nx\r\n");
    std::filesystem::remove(path);
}

// Every awkward value in one row, with separators that are themselves special, reads back whole.
TEST(TextExportFile, EveryValueReadsBack)
{
    const std::vector<std::wstring> values = {L"",        L"\"",     L"\"\"",    L"a\"", L"\"a",
                                              L"a\r",     L"\r\n",   L"\n\n",    L" ",   L"x;y",
                                              L"x,\"y\"", L"\t\"\t", L"ü\u00A0", L"end"};
    for (const std::wstring separator : {L";", L",", L"\t", L"||", L" "})
    {
        SCOPED_TRACE(wxString(separator).utf8_string());
        const std::filesystem::path path = std::filesystem::temp_directory_path() / "qvx-writer-test.csv";
        CTextExportFile file;
        wxString reason;
        ASSERT_TRUE(file.Open(path.string(), reason));
        const std::wstring triggers = separator + L"\n\t ";
        Record expected;
        for (size_t index = 0; index < values.size(); ++index)
        {
            if (index > 0)
                file.AppendText(separator);
            file.AppendValue(values[index], triggers);
            expected.push_back(wxString(values[index]).utf8_string());
        }
        ASSERT_TRUE(file.WriteLine(L"\n", reason));
        ASSERT_TRUE(file.Close(reason));
        std::ifstream in(path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(ReadBack(bytes, wxString(separator).utf8_string()), std::vector<Record>{expected});
        std::filesystem::remove(path);
    }
}

TEST(TextExportFile, FailuresCarryTheSystemsReason)
{
    CTextExportFile file;
    wxString reason;
    EXPECT_FALSE(file.Open(L"/nonexistent-qvx-folder/x.csv", reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_FALSE(file.IsOpen());
    EXPECT_TRUE(file.Close(reason)) << "nothing open closes fine";

    ASSERT_TRUE(file.Open(L"/dev/full", reason));
    file.AppendText(L"x");
    EXPECT_TRUE(file.WriteLine(L"\n", reason)) << "still in the stream's buffer";
    reason.clear();
    EXPECT_FALSE(file.Close(reason));
    EXPECT_FALSE(reason.empty());
}

#include "velkit/ui/scitext.h"

#include <gtest/gtest.h>

#include <string>

TEST(SciTextTest, DecodeKeepsEveryCharacterAndReplacesBadBytes)
{
    struct Case
    {
        std::string bytes;
        std::wstring text;
    };
    const Case cases[] = {
        {"", L""},
        {"select 1", L"select 1"},
        {"\xC3\xA4\xE2\x82\xAC", L"\u00E4\u20AC"},
        {"\xF0\x9F\x98\x80", L"\U0001F600"},
        {"\xEF\xBB\xBFx", L"\uFEFFx"}, // a byte-order mark is a character
        {"a\xFF"
         "b",
         L"a\uFFFDb"}, // never a lead byte
        {"a\x80"
         "b",
         L"a\uFFFDb"},         // stray continuation byte
        {"a\xC3", L"a\uFFFD"}, // cut at the end
        {"\xC3"
         "a",
         L"\uFFFDa"},                                      // cut by an ASCII byte
        {"\xC0\xAF", L"\uFFFD\uFFFD"},                     // overlong
        {"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},           // surrogate
        {"\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"}, // above U+10FFFF
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(SciText::Decode(c.bytes).ToStdWstring(), c.text);
    }
}

TEST(SciTextTest, CharStartSnapsIntoWellFormedSequencesOnly)
{
    // a  ä(2)  €(3)  😀(4)
    const std::string text = "a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80";
    const std::size_t starts[] = {0, 1, 1, 3, 3, 3, 6, 6, 6, 6, 10, 11};
    for (std::size_t pos = 0; pos < std::size(starts); ++pos)
    {
        SCOPED_TRACE(pos);
        EXPECT_EQ(SciText::CharStart(text, pos), starts[pos]);
    }
    // Bytes that belong to no well-formed sequence are characters of their own.
    EXPECT_EQ(SciText::CharStart("a\x80\x80", 2), 2u);
    EXPECT_EQ(SciText::CharStart("\xC3\xA4\x80", 2), 2u);
    EXPECT_EQ(SciText::CharStart("\xE2\x82"
                                 "a",
                                 1),
              1u);
    EXPECT_EQ(SciText::CharStart("\x80", 0), 0u);
}

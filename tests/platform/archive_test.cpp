#include "platform/archive.h"

#include <gtest/gtest.h>

using platform::Archive;
using platform::ArchiveError;

TEST(Archive, TextLengthsUseTheWiderFormsPastTheirLimits)
{
    struct Case
    {
        size_t length;
        std::vector<std::uint8_t> header; // after the Unicode marker FF FE FF
    };
    const Case cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {0xFFFD, {0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.length);
        const wxString text(L'x', c.length);
        Archive out;
        out << text;
        const std::vector<std::uint8_t>& bytes = out.Bytes();
        ASSERT_EQ(bytes.size(), 3 + c.header.size() + 2 * c.length);
        EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 3),
                  (std::vector<std::uint8_t>{0xFF, 0xFE, 0xFF}));
        EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 3, bytes.begin() + 3 + long(c.header.size())),
                  c.header);
        Archive in(bytes);
        wxString back;
        in >> back;
        EXPECT_EQ(back, text);
        EXPECT_TRUE(in.AtEnd());
    }
}

TEST(Archive, RoundTripsTextAndIntegers)
{
    Archive out;
    out << wxString(L"Grüße \U0001F600") << std::int32_t(-2) << wxString() << std::int32_t(0x12345678);
    Archive in(out.Bytes());
    wxString a, b;
    std::int32_t x = 0, y = 0;
    in >> a >> x >> b >> y;
    EXPECT_EQ(a, L"Grüße \U0001F600");
    EXPECT_EQ(x, -2);
    EXPECT_EQ(b, L"");
    EXPECT_EQ(y, 0x12345678);
    EXPECT_TRUE(in.AtEnd());
}

TEST(Archive, NarrowTextsAreWidenedFromWindows1252)
{
    Archive in({4, 'a', 0xE4, 0x80, 0x81, 0xFF, 0x02, 0x00, 'o', 'k'});
    wxString text, longer;
    in >> text >> longer;
    EXPECT_EQ(text, wxString(L"a\u00E4\u20AC\u0081"));
    EXPECT_EQ(longer, L"ok");
}

TEST(Archive, ShortOrImpossibleInputThrows)
{
    const std::vector<std::vector<std::uint8_t>> inputs = {
        {},
        {0xFF, 0xFE, 0xFF, 3, 'a', 0},                    // text ends early
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, // a length far past the data
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},
    };
    for (const auto& bytes : inputs)
    {
        Archive in(bytes);
        wxString text;
        EXPECT_THROW(in >> text, ArchiveError);
    }
    Archive in({1, 2, 3});
    std::int32_t value = 0;
    EXPECT_THROW(in >> value, ArchiveError);
}

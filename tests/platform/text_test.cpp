/*
 * Checks that case folding and the case-blind comparisons change the letters A to Z and leave
 * letters such as ä and ß as they are.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

TEST(Text, AsciiFoldingIgnoresOtherLetters)
{
    EXPECT_EQ(platform::AsciiUpper(wxString(L"select äöü ß i")), wxString(L"SELECT äöü ß I"));
    EXPECT_EQ(platform::AsciiLower(wxString(L"DEFINE Ä")), wxString(L"define Ä"));
    EXPECT_TRUE(platform::EqualsNoCase(L"Makro", L"MAKRO"));
    EXPECT_FALSE(platform::EqualsNoCase(L"Ä", L"ä"));
    EXPECT_FALSE(platform::EqualsNoCase(L"MAKRO", L"MAKROS"));
    EXPECT_TRUE(platform::StartsWithNoCase(L"select * from t", L"SELECT"));
    // A text shorter than the prefix does not match.
    EXPECT_FALSE(platform::StartsWithNoCase(L"SEL", L"SELECT"));
}

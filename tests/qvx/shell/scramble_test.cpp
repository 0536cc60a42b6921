/*
 * Checks that scrambling is its own inverse: each UTF-16 unit is combined with a key by exclusive
 * or, so applying it twice gives the text back. The key is the default one unless the profile
 * holds another, which the second test sets and finally deletes.
 */
#include "qvx/shell/scramble.h"

#include "platform/profile.h"

#include <gtest/gtest.h>

TEST(Scramble, RoundTripTable)
{
    const wchar_t* const texts[] = {L"",           L"geheim", L"Pässwört;{}\"", L"\U0001F600 emoji",
                                    L"\u00A5 yen", L"a\nb"};
    for (const wchar_t* text : texts)
    {
        SCOPED_TRACE(wxString(text).ToUTF8().data());
        const CString scrambled = ScrambleText(text, 1);
        EXPECT_EQ(UnscrambleText(scrambled, 1), text);
        EXPECT_EQ(ScrambleText(scrambled, 1), text) << "both directions are the same operation";
        // An empty text stays empty and cannot differ from its scrambled form.
        if (*text)
        {
            EXPECT_NE(scrambled, text);
        }
        EXPECT_EQ(ScrambleText(text, 0), L"");
        EXPECT_EQ(UnscrambleText(text, 2), L"");
    }
}

TEST(Scramble, EveryUtf16UnitWithTheKey)
{
    EXPECT_EQ(ScrambleText(L"A", 1), wxString(wchar_t(L'A' ^ DEFAULT_SCRAMBLE_KEY)));

    // An installation that used another key is read by setting it in the profile.
    ASSERT_TRUE(platform::Profile::WriteInt(L"Settings", L"LegacyScrambleKey", 0x1234));
    // Worked through: 0x0041 ^ 0x1234 = 0x1275.
    EXPECT_EQ(ScrambleText(L"A", 1), wxString(wchar_t(L'A' ^ 0x1234)));
    const CString text = L"x\U0001F600y";
    EXPECT_EQ(UnscrambleText(ScrambleText(text, 1), 1), text);
    // A key that turns surrogates into other units still gives the text back.
    ASSERT_TRUE(platform::Profile::WriteInt(L"Settings", L"LegacyScrambleKey", 0xFFFF));
    // The emoji is the pair D83D DE00; this key turns it into 27C2 21FF, which are no surrogates.
    EXPECT_EQ(UnscrambleText(ScrambleText(text, 1), 1), text);
    platform::Profile::DeleteValue(L"Settings", L"LegacyScrambleKey");
}

/*
 * Checks that a LogFont becomes fourteen parts joined by semicolons and comes back from them
 * unchanged, and what reading makes of text that does not fit that form.
 */
#include "qvx/shell/logfont.h"

#include <gtest/gtest.h>

namespace
{
LogFont Consolas()
{
    // Fields not set here come out as 0 in the text expected below.
    LogFont font;
    font.lfHeight = -13;
    font.lfWeight = 700;
    font.lfItalic = 1;
    font.lfCharSet = 255;
    font.lfQuality = 5;
    font.lfPitchAndFamily = 49;
    wcscpy(font.lfFaceName, L"Consolas");
    return font;
}
} // namespace

TEST(LogFontText, WritesAndReadsTheStoredForm)
{
    CString text;
    EXPECT_TRUE(LogFontToString(Consolas(), text));
    EXPECT_EQ(text, L"-13;0;0;0;700;1;0;0;255;0;0;5;49;Consolas");

    LogFont read;
    EXPECT_TRUE(StringToLogFont(text, read));
    CString again;
    LogFontToString(read, again);
    EXPECT_EQ(again, text);

    LogFont copy;
    EXPECT_TRUE(CopyLogFont(read, copy));
    EXPECT_EQ(std::wstring(copy.lfFaceName), L"Consolas");
    EXPECT_EQ(copy.lfCharSet, 255);
}

TEST(LogFontText, ReadingTable)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* expected; // the font written again afterwards
    };
    const Case cases[] = {
        // Not fourteen parts: the font stays as it was.
        {L"-13;0;0;0;700;1;0;0;255;0;0;5;49", L"-13;0;0;0;700;1;0;0;255;0;0;5;49;Consolas"},
        {L"1;2;3;4;5;6;7;8;9;10;11;12;13;Face;extra", L"-13;0;0;0;700;1;0;0;255;0;0;5;49;Consolas"},
        {L"", L"-13;0;0;0;700;1;0;0;255;0;0;5;49;Consolas"},
        // Parts that are no numbers give 0, a number followed by text counts as far as it goes.
        {L"x;12px; 7;-;400;;0;0;0;0;0;0;0;Mono", L"0;12;7;0;400;0;0;0;0;0;0;0;0;Mono"},
        {L"10;0;0;0;400;0;0;0;0;0;0;0;0;", L"10;0;0;0;400;0;0;0;0;0;0;0;0;"},
        {L"10;0;0;0;400;0;0;0;0;0;0;0;0;ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789",
         L"10;0;0;0;400;0;0;0;0;0;0;0;0;ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(wxString(c.text).ToUTF8().data());
        // Each case starts from Consolas, so text that is refused shows up as Consolas written out
        // again.
        LogFont font = Consolas();
        // True even for text with the wrong number of parts, so the result does not tell whether
        // the font changed. A face name is cut to 31 characters: of the 36 given, the 26 letters
        // and 01234 remain.
        EXPECT_TRUE(StringToLogFont(c.text, font));
        CString written;
        LogFontToString(font, written);
        EXPECT_EQ(written, c.expected);
    }
}

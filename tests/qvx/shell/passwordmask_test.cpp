/*
 * Feeds connection strings to MaskPasswords and compares the whole result, so the replaced values
 * and the text around them are both checked.
 */
#include "shell/passwordmask.h"

#include <gtest/gtest.h>

TEST(MaskPasswords, HidesEveryPasswordValueAndLeavesOtherTextsAlone)
{
    // In {a;b}};c} the doubled }} stands for one literal brace, so the value ends at the last }
    // and UID=x stays readable.
    const struct
    {
        const wchar_t* text;
        const wchar_t* masked;
    } cases[] = {
        {L"DSN=Lager;UID=anna;PWD=geheim", L"DSN=Lager;UID=anna;PWD=********"},
        {L"DSN=Lager;pwd=geheim", L"DSN=Lager;pwd=********"},
        {L"DSN=Lager;Password=geheim;", L"DSN=Lager;Password=********"},
        {L"DSN=Lager;PWD={a;b}};c};UID=x", L"DSN=Lager;PWD=********;UID=x"},
        {L"DSN=Lager; PWD =geheim", L"DSN=Lager;PWD=********"},
        {L"Lager", L"Lager"},
        {L"DSN={Lager;West};UID=anna", L"DSN={Lager;West};UID=anna"},
        {L"", L""},
        {L"DSN={x;y};PWD=z", L"DSN={x;y};PWD=********"},
        {L"PWDX=sichtbar", L"PWDX=sichtbar"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.text);
        EXPECT_EQ(MaskPasswords(test.text), test.masked);
    }
}

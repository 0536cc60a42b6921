#include "platform/filedialogs.h"

#include <gtest/gtest.h>

// The system dialog matches patterns with case: each pattern gets a copy that ignores it, behind
// the pattern itself, so the dialog still reads its default extension from the first one.
TEST(FileDialogs, WildcardPatternsAlsoMatchOtherCases)
{
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"QVX-SL Skript-Dateien (*.qsl;*.qvxql)|*.qsl;*.qvxql|Alle Dateien (*)|*",
         L"QVX-SL Skript-Dateien (*.qsl;*.qvxql)|*.qsl;*.[qQ][sS][lL];*.qvxql;*.[qQ][vV][xX][qQ][lL]|"
         L"Alle Dateien (*)|*"},
        {L"Log (*.TXT)|*.TXT", L"Log (*.TXT)|*.TXT;*.[tT][xX][tT]"},
        {L"Bibliothek|lib*.so.1", L"Bibliothek|lib*.so.1;[lL][iI][bB]*.[sS][oO].1"},
        // Brackets of its own: left as written.
        {L"Bilder|*.[pP][nN][gG]", L"Bilder|*.[pP][nN][gG]"},
        {L"*.qsl", L"*.qsl"},
        {L"", L""},
    };
    for (const auto& [wildcard, expected] : cases)
    {
        SCOPED_TRACE(wildcard);
        EXPECT_EQ(platform::CaseInsensitiveWildcard(wildcard), expected);
    }
}

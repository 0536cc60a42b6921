// The program's locale under a plain and a German desktop: numbers keep their decimal point, dates
// and the desktop's dialogs follow the desktop, and the toolkit's own texts are German in both.

#include "platform/programlocale.h"

#include "support/gui_app.h"

#include <gtest/gtest.h>

#include <wx/intl.h>
#include <wx/string.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace
{
// The process's environment locale and C library locale as they were, restored at the end.
class LocaleScope
{
public:
    explicit LocaleScope(const char* environment)
    {
        if (const char* all = std::getenv("LC_ALL"))
            m_environment = all;
        m_hadEnvironment = std::getenv("LC_ALL") != nullptr;
        m_locale = std::setlocale(LC_ALL, nullptr);
        setenv("LC_ALL", environment, 1);
    }
    ~LocaleScope()
    {
        if (m_hadEnvironment)
            setenv("LC_ALL", m_environment.c_str(), 1);
        else
            unsetenv("LC_ALL");
        std::setlocale(LC_ALL, m_locale.c_str());
    }

private:
    std::string m_environment;
    bool m_hadEnvironment = false;
    std::string m_locale;
};

std::string Category(int category)
{
    const char* name = std::setlocale(category, nullptr);
    return name ? name : "";
}
} // namespace

TEST(ProgramLocale, NumbersKeepTheirPointAndTheToolkitSpeaksGermanUnderAnyDesktop)
{
    qvxtest::InitGui();
    for (const char* desktop : {"C.UTF-8", "de_DE.UTF-8"})
    {
        SCOPED_TRACE(desktop);
        const LocaleScope scope(desktop);
        // As a toolkit that takes the whole locale from the environment leaves it.
        std::setlocale(LC_ALL, "");
        platform::UseProgramLocale();
        ASSERT_EQ(Category(LC_TIME), desktop) << "the locale is not installed (tools/install-deps makes it)";
        EXPECT_EQ(Category(LC_MESSAGES), desktop);
        EXPECT_EQ(Category(LC_NUMERIC), "C");
        EXPECT_EQ(wxString::Format(L"%.2f;%g", 1234.5, -0.125), L"1234.50;-0.125");
        EXPECT_EQ(wxGetTranslation(L"Close"), L"Schließen");
        EXPECT_EQ(wxGetTranslation(L"Page %d of %d"), L"Seite %d von %d");
        EXPECT_EQ(wxGetTranslation(L"&Cancel"), L"Ab&brechen");
    }
}

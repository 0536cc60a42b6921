#pragma once
// One category of the C library's locale set for as long as the object lives, and the character
// type the program sets at its start.

#include <clocale>
#include <string>

namespace qvxtest
{
class LocaleCategory
{
public:
    LocaleCategory(int category, const char* name)
        : m_category(category), m_previous(std::setlocale(category, nullptr))
    {
        std::setlocale(category, name);
    }
    ~LocaleCategory() { std::setlocale(m_category, m_previous.c_str()); }
    LocaleCategory(const LocaleCategory&) = delete;
    LocaleCategory& operator=(const LocaleCategory&) = delete;

private:
    int m_category;
    std::string m_previous;
};

// UTF-8, as the program sets it at its start. The driver manager converts texts for drivers without
// wide calls (the SQLite driver) in it, so what such a driver gives back is seen as the program
// sees it.
class ProgramCharacterType : public LocaleCategory
{
public:
    ProgramCharacterType() : LocaleCategory(LC_CTYPE, "C.UTF-8") {}
};
} // namespace qvxtest

#pragma once
// The character type the program sets at its start, UTF-8, for as long as the object lives. The
// driver manager converts texts for drivers without wide calls (the SQLite driver) in it, so what
// such a driver gives back is seen as the program sees it.

#include <clocale>
#include <string>

namespace qvxtest
{
class ProgramCharacterType
{
public:
    ProgramCharacterType() : m_previous(std::setlocale(LC_CTYPE, nullptr))
    {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    ~ProgramCharacterType() { std::setlocale(LC_CTYPE, m_previous.c_str()); }
    ProgramCharacterType(const ProgramCharacterType&) = delete;
    ProgramCharacterType& operator=(const ProgramCharacterType&) = delete;

private:
    std::string m_previous;
};
} // namespace qvxtest

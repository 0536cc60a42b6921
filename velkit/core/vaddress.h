#pragma once
// A record of nine texts and two numbers, with no meaning of its own beyond these operations.

#include "platform/text.h"

#include <array>

class CVAddress
{
public:
    virtual ~CVAddress() = default;

    // The nine texts, then both numbers as "%8.6f", joined with the separator.
    CString GetAsString(wchar_t separator) const;
    // False when both the third and the fourth text are empty.
    bool IsValid() const;

    std::array<CString, 9> m_strTexts;
    double m_dNumber1 = 0;
    double m_dNumber2 = 0;
};

#include "vaddress.h"

namespace
{
// "%8.6f" with a decimal point whatever locale the program runs in.
CString FormatNumber(double value)
{
    const CString text = wxString::FromCDouble(value, 6);
    return text.length() < 8 ? wxString(L' ', 8 - text.length()) + text : text;
}
} // namespace

CString CVAddress::GetAsString(wchar_t separator) const
{
    CString text;
    for (const CString& part : m_strTexts)
        text << part << separator;
    text << FormatNumber(m_dNumber1) << separator << FormatNumber(m_dNumber2);
    return text;
}

bool CVAddress::IsValid() const
{
    return !m_strTexts[2].empty() || !m_strTexts[3].empty();
}

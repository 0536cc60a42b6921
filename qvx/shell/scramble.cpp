#include "scramble.h"

#include "platform/profile.h"

#include <vector>

namespace
{
std::uint16_t ScrambleKey()
{
    return std::uint16_t(platform::Profile::ReadInt(L"Settings", L"LegacyScrambleKey", DEFAULT_SCRAMBLE_KEY));
}

// wxString holds code points; the scramble works on UTF-16 units. A unit that does not pair up
// stays a code point of its own, so scrambled text, which need not be valid UTF-16, survives the
// way back.
std::vector<std::uint16_t> ToUnits(const CString& text)
{
    std::vector<std::uint16_t> units;
    for (const wchar_t c : text)
    {
        const auto code = std::uint32_t(c);
        if (code > 0xFFFF)
        {
            units.push_back(std::uint16_t(0xD800 + ((code - 0x10000) >> 10)));
            units.push_back(std::uint16_t(0xDC00 + ((code - 0x10000) & 0x3FF)));
        }
        else
            units.push_back(std::uint16_t(code));
    }
    return units;
}

CString FromUnits(const std::vector<std::uint16_t>& units)
{
    std::wstring text;
    for (size_t i = 0; i < units.size(); ++i)
    {
        const std::uint16_t unit = units[i];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
        {
            text += wchar_t(0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        }
        else
            text += wchar_t(unit);
    }
    return CString(text);
}

CString Scramble(const CString& text, int mode)
{
    if (mode != 1)
        return CString();
    const std::uint16_t key = ScrambleKey();
    std::vector<std::uint16_t> units = ToUnits(text);
    for (std::uint16_t& unit : units)
        unit ^= key;
    return FromUnits(units);
}
} // namespace

CString ScrambleText(const CString& text, int mode)
{
    return Scramble(text, mode);
}

CString UnscrambleText(const CString& text, int mode)
{
    return Scramble(text, mode);
}

/*
 * Decodes UTF-8 strictly, one sequence at a time. Both public functions rest on Sequence, whose
 * result 0 marks malformed input: Decode walks forward with it, while CharStart steps back over
 * continuation bytes to a possible lead byte and then asks how far that sequence reaches.
 */
#include "scitext.h"

#include <string>

namespace SciText
{
namespace
{
constexpr wchar_t REPLACEMENT = 0xFFFD;

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed sequence at `pos` and its code point; 0 when there is none.
std::size_t Sequence(std::string_view bytes, std::size_t pos, char32_t& code)
{
    const auto lead = static_cast<unsigned char>(bytes[pos]);
    std::size_t length;
    char32_t minimum;
    if (lead < 0x80)
    {
        code = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0)
        length = 2, minimum = 0x80, code = lead & 0x1F;
    else if ((lead & 0xF0) == 0xE0)
        length = 3, minimum = 0x800, code = lead & 0x0F;
    else if ((lead & 0xF8) == 0xF0)
        length = 4, minimum = 0x10000, code = lead & 0x07;
    else
        return 0;
    if (bytes.size() - pos < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i)
    {
        const auto byte = static_cast<unsigned char>(bytes[pos + i]);
        if (!IsContinuation(byte))
            return 0;
        code = code << 6 | (byte & 0x3F);
    }
    // C0 80 has the right shape but yields 0, below its minimum 0x80, so it is refused as
    // overlong.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}
} // namespace

wxString Decode(std::string_view bytes)
{
    std::wstring text;
    text.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();)
    {
        char32_t code = 0;
        const std::size_t length = Sequence(bytes, pos, code);
        text += length ? static_cast<wchar_t>(code) : REPLACEMENT;
        // A malformed byte still advances by one, or the loop would never end.
        pos += length ? length : 1;
    }
    return wxString(text);
}

std::size_t CharStart(std::string_view bytes, std::size_t pos)
{
    if (pos >= bytes.size() || !IsContinuation(static_cast<unsigned char>(bytes[pos])))
        return pos;
    for (std::size_t back = 1; back <= 3 && back <= pos; ++back)
    {
        const std::size_t lead = pos - back;
        if (IsContinuation(static_cast<unsigned char>(bytes[lead])))
            continue;
        char32_t code = 0;
        // With E2 82 AC and `pos` 2, the lead is found at `back` 2 and its length 3 covers `pos`;
        // with 41 80 and `pos` 1, length 1 does not.
        return Sequence(bytes, lead, code) > back ? lead : pos;
    }
    return pos;
}
} // namespace SciText

/*
 * Packs integers and texts into a byte vector and reads them back. The stream operators first
 * check the archive's direction, then move their bytes through Put and Take, which fix the
 * little-endian order whatever the host uses. Values carry no type tag and Take only moves
 * forward, so loading must ask for the same types in the order they were stored. A failed read
 * does not rewind m_position, so the archive cannot be read on from there.
 */
#include "archive.h"

#include "odbctext.h"

namespace platform
{
namespace
{
// The one-byte length 0xFF says "a wider length or the Unicode marker follows".
constexpr std::uint8_t WIDER_LENGTH = 0xFF;
constexpr std::uint16_t UNICODE_MARKER = 0xFFFE;
constexpr std::uint16_t WIDER_THAN_WORD = 0xFFFF;
constexpr std::uint32_t WIDER_THAN_DWORD = 0xFFFFFFFF;

// Windows-1252 from 0x80 to 0x9F; the five bytes it leaves open keep their own code points, as
// Windows widens them. Every other byte is its Latin-1 code point.
constexpr char16_t CP1252_HIGH[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

wchar_t WidenCp1252(std::uint8_t byte)
{
    return (byte >= 0x80 && byte < 0xA0) ? wchar_t(CP1252_HIGH[byte - 0x80]) : wchar_t(byte);
}
} // namespace

Archive::Archive(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)), m_storing(false) {}

void Archive::RequireStoring() const
{
    if (!m_storing)
        throw std::logic_error("archive is loading");
}

void Archive::RequireLoading() const
{
    if (m_storing)
        throw std::logic_error("archive is storing");
}

void Archive::Put(std::uint64_t value, unsigned size)
{
    for (unsigned i = 0; i < size; ++i)
        m_bytes.push_back(std::uint8_t(value >> (8 * i)));
}

std::uint64_t Archive::Take(unsigned size)
{
    // m_position never passes the size, so the subtraction cannot wrap, and a short archive throws
    // before this call consumes a byte.
    if (m_bytes.size() - m_position < size)
        throw ArchiveError("archive ends early");
    std::uint64_t value = 0;
    for (unsigned i = 0; i < size; ++i)
        value |= std::uint64_t(m_bytes[m_position++]) << (8 * i);
    return value;
}

Archive& Archive::operator<<(std::int32_t value)
{
    RequireStoring();
    Put(std::uint32_t(value), 4);
    return *this;
}

Archive& Archive::operator>>(std::int32_t& value)
{
    RequireLoading();
    value = std::int32_t(std::uint32_t(Take(4)));
    return *this;
}

Archive& Archive::operator<<(const wxString& text)
{
    RequireStoring();
    std::vector<SQLWCHAR> units = ToSqlText(text);
    units.pop_back(); // the terminator is not stored
    const std::uint64_t length = units.size();
    Put(WIDER_LENGTH, 1);
    Put(UNICODE_MARKER, 2);
    // Three units are stored as FF FE FF 03 and six bytes of text; 300 units need the wider
    // length, FF FE FF FF 2C 01.
    if (length < WIDER_LENGTH)
        Put(length, 1);
    else
    {
        Put(WIDER_LENGTH, 1);
        // A word length of 0xFFFE would be read back as the marker, so 65534 units already take
        // the four-byte form.
        if (length < UNICODE_MARKER)
            Put(length, 2);
        else
        {
            Put(WIDER_THAN_WORD, 2);
            if (length < WIDER_THAN_DWORD)
                Put(length, 4);
            else
            {
                Put(WIDER_THAN_DWORD, 4);
                Put(length, 8);
            }
        }
    }
    for (const SQLWCHAR unit : units)
        Put(unit, 2);
    return *this;
}

Archive& Archive::operator>>(wxString& text)
{
    RequireLoading();
    bool wide = false;
    std::uint64_t length = Take(1);
    if (length == WIDER_LENGTH)
    {
        length = Take(2);
        if (length == UNICODE_MARKER)
        {
            wide = true;
            length = Take(1);
            if (length == WIDER_LENGTH)
                length = Take(2);
        }
        // Reached with or without the marker. A one-byte length is below 0xFF and passes by;
        // 0xFFFF announces four more bytes.
        if (length >= UNICODE_MARKER)
        {
            length = Take(4);
            if (length == WIDER_THAN_DWORD)
                length = Take(8);
        }
    }
    const std::uint64_t bytes = wide ? length * 2 : length;
    // The first test is needed because doubling can wrap: a wide length of 0x8000000000000000
    // gives 0 bytes and would pass the second alone. Both come before the buffers are sized, so a
    // damaged length cannot ask for huge memory.
    if (length > m_bytes.size() || bytes > m_bytes.size() - m_position)
        throw ArchiveError("archive ends inside a text");
    if (wide)
    {
        std::vector<SQLWCHAR> units(length);
        for (SQLWCHAR& unit : units)
            unit = SQLWCHAR(Take(2));
        text = FromSqlText(units.data(), units.size());
    }
    else
    {
        std::wstring widened;
        widened.reserve(length);
        for (std::uint64_t i = 0; i < length; ++i)
            widened += WidenCp1252(std::uint8_t(Take(1)));
        text = wxString(widened);
    }
    return *this;
}
} // namespace platform

#pragma once
// A small byte archive in the layout the Windows program's archives used, so values stored by it
// stay readable: texts in the length-prefixed string form (UTF-16LE behind a Unicode marker; a text
// without the marker is single-byte Windows-1252 and is widened on loading), integers as 32-bit
// little-endian. The bytes live in memory; writing them to a file is the caller's business.

#include <wx/string.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace platform
{
// Thrown when a loading archive runs out of bytes or holds a length that cannot be right.
class ArchiveError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class Archive
{
public:
    // A storing archive, empty.
    Archive() = default;
    // A loading archive over the given bytes.
    explicit Archive(std::vector<std::uint8_t> bytes);

    bool IsStoring() const { return m_storing; }
    bool IsLoading() const { return !m_storing; }

    // Storing only.
    Archive& operator<<(const wxString& text);
    Archive& operator<<(std::int32_t value);
    // Loading only; throw ArchiveError.
    Archive& operator>>(wxString& text);
    Archive& operator>>(std::int32_t& value);

    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
    // Loading: true when every byte has been read.
    bool AtEnd() const { return m_position == m_bytes.size(); }

private:
    void Put(std::uint64_t value, unsigned size);
    std::uint64_t Take(unsigned size);
    void RequireStoring() const;
    void RequireLoading() const;

    std::vector<std::uint8_t> m_bytes;
    std::size_t m_position = 0;
    bool m_storing = true;
};
} // namespace platform

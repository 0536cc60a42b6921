#include "ids.h"

#include <wx/defs.h>

namespace platform
{
namespace
{
struct Range
{
    unsigned first;
    unsigned last;
    int shift; // added on the way to wxWidgets
};

constexpr Range RANGES[] = {
    {4999, 5999, 14000},
    {0x8000, 0x8FFF, -0x2000},
    {0xE000, 0xEFFE, -0x7000},
};
// Unchanged ids end below the shifted ranges and leave out the one that 4999-5999 moves to.
constexpr unsigned LAST_PLAIN_ID = 0x5FFF;
constexpr unsigned FIRST_SHIFTED_CONTROL = 4999 + 14000;
constexpr unsigned LAST_SHIFTED_CONTROL = 5999 + 14000;
} // namespace

int ToWindowId(unsigned id)
{
    for (const Range& range : RANGES)
    {
        if (id >= range.first && id <= range.last)
            return static_cast<int>(id) + range.shift;
    }
    const bool plain = id <= LAST_PLAIN_ID && (id < FIRST_SHIFTED_CONTROL || id > LAST_SHIFTED_CONTROL);
    return plain ? static_cast<int>(id) : wxID_NONE;
}

unsigned FromWindowId(int id)
{
    for (const Range& range : RANGES)
    {
        const int first = static_cast<int>(range.first) + range.shift;
        const int last = static_cast<int>(range.last) + range.shift;
        if (id >= first && id <= last)
            return static_cast<unsigned>(id - range.shift);
    }
    return static_cast<unsigned>(id);
}
} // namespace platform

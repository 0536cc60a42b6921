/*
 * Translates in both directions from the same two tables, so an entry added to one serves both
 * functions. Standard ids are looked up first, then the ranges; other numbers pass unchanged,
 * except that WindowId turns those above LAST_WX_ID into wxID_NONE.
 */
#include "windowids.h"

#include <wx/defs.h>

namespace platform
{
namespace
{
struct StandardId
{
    int program;
    int wx;
};
constexpr StandardId STANDARD_IDS[] = {
    {IDOK, wxID_OK},
    {IDCANCEL, wxID_CANCEL},
    {IDYES, wxID_YES},
    {IDNO, wxID_NO},
};

struct ShiftedRange
{
    int first;
    int last;
    int shift; // added on the way to wx
};
// Bounds are inclusive and on the program's side. For example, 0x8001 becomes 0x6601, and
// ProgramId subtracts the same shift to get 0x8001 back.
constexpr ShiftedRange SHIFTED_RANGES[] = {
    {wxID_LOWEST, wxID_HIGHEST, 20000},
    {0x8000, 0x87FF, 0x6600 - 0x8000},
    {0xE000, 0xEFFE, 0x7000 - 0xE000},
};

constexpr int LAST_WX_ID = 0x7FFE;
} // namespace

int WindowId(int id)
{
    for (const auto& standard : STANDARD_IDS)
        if (standard.program == id)
            return standard.wx;
    for (const auto& range : SHIFTED_RANGES)
        if (id >= range.first && id <= range.last)
            return id + range.shift;
    return id <= LAST_WX_ID ? id : wxID_NONE;
}

int ProgramId(int windowId)
{
    for (const auto& standard : STANDARD_IDS)
        if (standard.wx == windowId)
            return standard.program;
    for (const auto& range : SHIFTED_RANGES)
        if (windowId >= range.first + range.shift && windowId <= range.last + range.shift)
            return windowId - range.shift;
    return windowId;
}
} // namespace platform

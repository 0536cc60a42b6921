#include "windowids.h"

#include <wx/defs.h>

namespace platform
{
namespace
{
constexpr int RESERVED_SHIFT = 20000;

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

bool IsReserved(int id)
{
    return id >= wxID_LOWEST && id <= wxID_HIGHEST;
}
} // namespace

int WindowId(int id)
{
    for (const auto& standard : STANDARD_IDS)
        if (standard.program == id)
            return standard.wx;
    return IsReserved(id) ? id + RESERVED_SHIFT : id;
}

int ProgramId(int windowId)
{
    for (const auto& standard : STANDARD_IDS)
        if (standard.wx == windowId)
            return standard.program;
    return IsReserved(windowId - RESERVED_SHIFT) ? windowId - RESERVED_SHIFT : windowId;
}
} // namespace platform

#include "vmfcpropertygridctrl.h"

namespace
{
constexpr int NAME_COLUMN_WIDTH = 100;
}

CVMFCPropertyGridCtrl::CVMFCPropertyGridCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                             const wxSize& size, long style)
    : wxPropertyGrid(parent, id, pos, size, style)
{
    SetSplitterPosition(NAME_COLUMN_WIDTH);
}

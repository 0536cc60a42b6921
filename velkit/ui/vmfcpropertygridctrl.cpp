#include "vmfcpropertygridctrl.h"

#include "platform/messagebox.h"

namespace
{
constexpr int NAME_COLUMN_WIDTH = 100;
}

CVMFCPropertyGridCtrl::CVMFCPropertyGridCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                             const wxSize& size, long style)
    : wxPropertyGrid(parent, id, pos, size, style)
{
    SetSplitterPosition(NAME_COLUMN_WIDTH);
    SetValidationFailureBehavior(wxPG_VFB_STAY_IN_PROPERTY | wxPG_VFB_MARK_CELL | wxPG_VFB_SHOW_MESSAGE);
}

CVMFCPropertyGridCtrl::~CVMFCPropertyGridCtrl()
{
    EditorsValueWasNotModified();
    ClearSelection(false);
}

void CVMFCPropertyGridCtrl::DoShowPropertyError(wxPGProperty*, const wxString& message)
{
    platform::ShowMessageBox(message, wxOK | wxICON_ERROR);
}

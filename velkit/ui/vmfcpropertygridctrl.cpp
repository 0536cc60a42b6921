#include "vmfcpropertygridctrl.h"

#include "platform/messagebox.h"

#include <wx/dcclient.h>

#include <algorithm>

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
    Bind(wxEVT_SIZE, &CVMFCPropertyGridCtrl::OnSize, this);
}

CVMFCPropertyGridCtrl::~CVMFCPropertyGridCtrl()
{
    EditorsValueWasNotModified();
    ClearSelection(false);
}

void CVMFCPropertyGridCtrl::FitLabelColumn()
{
    m_bFitLabels = true;
    SetSplitterLeft(true);
    if (!HasFlag(wxPG_BOLD_MODIFIED))
        return;
    // The toolkit fits the column to the labels in the grid's font; a changed value's label is
    // drawn in the caption font, which is bold and wider.
    wxClientDC dc(this);
    int wider = 0;
    for (auto item = GetIterator(wxPG_ITERATE_PROPERTIES); !item.AtEnd(); ++item)
    {
        const wxString& label = (*item)->GetLabel();
        dc.SetFont(GetFont());
        const int normal = dc.GetTextExtent(label).x;
        dc.SetFont(GetCaptionFont());
        wider = std::max(wider, dc.GetTextExtent(label).x - normal);
    }
    SetSplitterPosition(GetSplitterPosition() + wider);
}

void CVMFCPropertyGridCtrl::OnSize(wxSizeEvent& event)
{
    // The toolkit moves the splitter as the width changes (down to nothing while a sheet lays out
    // its pages): its own handling first, then the fitted column again.
    OnResize(event);
    if (m_bFitLabels)
        FitLabelColumn();
}

void CVMFCPropertyGridCtrl::DoShowPropertyError(wxPGProperty*, const wxString& message)
{
    platform::ShowMessageBox(message, wxOK | wxICON_ERROR);
}

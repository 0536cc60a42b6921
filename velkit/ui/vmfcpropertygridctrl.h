#pragma once
// The property grid of the options pages: wxPropertyGrid with its name column 100 pixels wide to
// start with. UI thread only.

#include <wx/propgrid/propgrid.h>

class CVMFCPropertyGridCtrl : public wxPropertyGrid
{
public:
    CVMFCPropertyGridCtrl(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                          const wxSize& size = wxDefaultSize, long style = wxPG_DEFAULT_STYLE);
};

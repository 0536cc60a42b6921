#pragma once
// The view of a query window. It owns its canvas window, which lives in the view's child frame.

#include <wx/docview.h>

class CSQLView : public wxView
{
public:
    bool OnCreate(wxDocument* doc, long flags) override;
    void OnDraw(wxDC*) override {}

    wxWindow* GetCanvas() const { return m_pCanvas; }

private:
    wxWindow* m_pCanvas = nullptr; // a child of the frame, destroyed with it

    wxDECLARE_DYNAMIC_CLASS(CSQLView);
};

#pragma once
// The view of a query window; its canvas lives in the view's child frame.

#include "velkit/ui/vview.h"

class CSQLView : public CVView
{
public:
    bool OnCreate(wxDocument* doc, long flags) override;

private:
    wxDECLARE_DYNAMIC_CLASS(CSQLView);
};

#pragma once
// The frame of a query window, a tab of the main frame.

#include "velkit/ui/vchildframe.h"

class CSQLChildFrame : public CVChildFrame
{
    wxDECLARE_DYNAMIC_CLASS(CSQLChildFrame);
};

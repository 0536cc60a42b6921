#pragma once
// Options of the result grids: element "grid". The result grid pane keeps a set of its own and
// loads it for every grid it builds, so it takes the colours from the file.

#include "options.h"

class COptionsGrid : public COptions
{
public:
    // Puts back the three colours only.
    void SetDefaults() override;

    // Show each SELECT result in a grid pane; a SQL window's first tabular-view state.
    int AutoShow = 1;
    // Colour the rows and the NULL cells.
    int EnableColors = 1;
    // The alternating row backgrounds (the options page: odd and even rows).
    COLORREF ColorBKG1 = RGB(200, 200, 255);
    COLORREF ColorBKG2 = RGB(150, 150, 255);
    // Background of cells holding NULL.
    COLORREF ColorNULL = RGB(150, 150, 150);
    // Column width after a result: 0 none, 1 by the header, 2 by the data, 3 by both.
    int AutoSize = 0;
    // Most rows shown; 0 is no limit.
    int MaxRows = 150;

protected:
    std::vector<Element> GetElements() override;
};

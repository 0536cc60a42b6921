/*
 * Ties the result grid's options to the element "grid". The reset colours are a different set from
 * the read defaults, which stand in for a missing attribute; a stored AutoSize of 7 is read as 3.
 */
#include "optionsgrid.h"

void COptionsGrid::SetDefaults()
{
    ColorBKG1 = RGB(200, 240, 254);
    ColorBKG2 = RGB(200, 220, 254);
    ColorNULL = RGB(214, 223, 227);
}

std::vector<COptions::Element> COptionsGrid::GetElements()
{
    return {{L"grid",
             {Number(L"AutoShow", AutoShow, 1), Number(L"EnableColors", EnableColors, 1),
              Color(L"ColorBKG1", ColorBKG1, RGB(200, 200, 255)),
              Color(L"ColorBKG2", ColorBKG2, RGB(150, 150, 255)),
              Color(L"ColorNULL", ColorNULL, RGB(150, 150, 150)), Choice(L"AutoSize", AutoSize, 0, 3),
              Number(L"MaxRows", MaxRows, 200)}}};
}

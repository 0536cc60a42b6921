/*
 * Ties the three console switches to attributes of the element "console"; the reset values equal
 * the read defaults, all 1.
 */
#include "optionsconsole.h"

void COptionsConsole::SetDefaults()
{
    AutoShowLocal = 1;
    AutoShowGlobal = 1;
    AutoShowMessageBox = 1;
}

std::vector<COptions::Element> COptionsConsole::GetElements()
{
    return {{L"console",
             {Number(L"AutoShowLocal", AutoShowLocal, 1), Number(L"AutoShowGlobal", AutoShowGlobal, 1),
              Number(L"AutoShowMessageBox", AutoShowMessageBox, 1)}}};
}

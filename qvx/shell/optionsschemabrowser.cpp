/*
 * Sets and lists the schema browser's single option, which is on by default.
 */
#include "optionsschemabrowser.h"

void COptionsSchemaBrowser::SetDefaults()
{
    ShowSelectColDlg = 1;
}

std::vector<COptions::Element> COptionsSchemaBrowser::GetElements()
{
    return {{L"browser", {Number(L"ShowSelectColDlg", ShowSelectColDlg, 1)}}};
}

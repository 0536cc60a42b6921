#pragma once
// Options of the schema browser: element "browser".

#include "options.h"

class COptionsSchemaBrowser : public COptions
{
public:
    void SetDefaults() override;

    // Ask for the columns before a script is generated from the schema browser.
    int ShowSelectColDlg = 1;

protected:
    std::vector<Element> GetElements() override;
};

#pragma once
// Options of the output and log panes: element "console".

#include "options.h"

class COptionsConsole : public COptions
{
public:
    void SetDefaults() override;

    // Show a SQL window's output pane when an error report arrives.
    int AutoShowLocal = 1;
    // Create the log pane visible and show it when an error report arrives.
    int AutoShowGlobal = 0;
    // Show an error report in the log's details dialog as well (else only a beep).
    int AutoShowMessageBox = 1;

protected:
    std::vector<Element> GetElements() override;
};

#pragma once
// The seven option sets of the program. The application owns the one manager for the whole run;
// the rest of the program reads and writes the sets' fields through it directly. UI thread only.

#include "optionsconsole.h"
#include "optionseditor.h"
#include "optionsgeneral.h"
#include "optionsgrid.h"
#include "optionsloginout.h"
#include "optionsschemabrowser.h"
#include "optionssql.h"

#include <array>

class COptionsManager
{
public:
    // Load, then Save, of every set in member order. Each set opens and saves the file itself.
    void LoadAll();
    void SaveAll();

    COptionsGeneral General;
    COptionsLogInOut LogInOut;
    COptionsGrid Grid;
    COptionsEditor Editor;
    COptionsSQL SQL;
    COptionsConsole Console;
    COptionsSchemaBrowser SchemaBrowser;

private:
    std::array<COptions*, 7> Sets()
    {
        return {&General, &LogInOut, &Grid, &Editor, &SQL, &Console, &SchemaBrowser};
    }
};

#pragma once
// The seven pages of the options dialog, each over its option set (the general page over the
// folders, which it writes together with their macros and which no OK or Cancel saves or reloads).
// UI thread only.

#include "optionsbasepage.h"

class COptionsConsole;
class COptionsEditor;
class COptionsGeneral;
class COptionsGrid;
class COptionsLogInOut;
class COptionsSchemaBrowser;
class COptionsSQL;

class COptionsGeneralPage : public COptionsBasePage
{
public:
    explicit COptionsGeneralPage(COptionsGeneral& folders);
};

class COptionsLogInOutPage : public COptionsBasePage
{
public:
    explicit COptionsLogInOutPage(COptionsLogInOut& options);
};

class COptionsEditorPage : public COptionsBasePage
{
public:
    explicit COptionsEditorPage(COptionsEditor& options);
};

class COptionsSQLPage : public COptionsBasePage
{
public:
    explicit COptionsSQLPage(COptionsSQL& options);
};

class COptionsGridPage : public COptionsBasePage
{
public:
    explicit COptionsGridPage(COptionsGrid& options);
};

class COptionsConsolePage : public COptionsBasePage
{
public:
    explicit COptionsConsolePage(COptionsConsole& options);
};

class COptionsSchemaBrowserPage : public COptionsBasePage
{
public:
    explicit COptionsSchemaBrowserPage(COptionsSchemaBrowser& options);
};

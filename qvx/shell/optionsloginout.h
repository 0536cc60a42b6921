#pragma once
// Options of logging in and out: elements "init" (connecting) and "exit" (closing documents and
// connections).

#include "options.h"

class COptionsLogInOut : public COptions
{
public:
    void SetDefaults() override;

    // How a connect logs in: 0 the program's own login dialog, 1 always the driver's dialog,
    // 2 never the driver's dialog.
    int OpenDB = 0;
    // Load the ODBC cursor library; the default of a new saved connection's flag.
    int LoadCursorLib = 1;
    // Seconds: login time-out of a new database object and the limit of the connect progress.
    int LoginTimeout = 15;
    // Closing a modified SQL document: 0 ask, 1 save without asking, 2 discard without asking.
    int SaveDocuments = 0;
    // Open connections at disconnect or exit: 0 ask before disconnecting, 1 do not ask.
    int QuitConnections = 0;

protected:
    std::vector<Element> GetElements() override;
};

#pragma once
// Options of generated SQL and scripts: element "sql".

#include "options.h"

class COptionsSQL : public COptions
{
public:
    void SetDefaults() override;

    // Quote every table and column name (else only names holding '-' or a blank).
    int Quotes = 1;
    // What generated scripts carry: comment lines, a header block, CONNECT, DISCONNECT, GRIDVIEW.
    int AddComments = 1;
    int AddHeader = 1;
    int AddConnectCmd = 1;
    int AddDisconnectCmd = 0;
    int AddGridViewCmd = 1;

protected:
    std::vector<Element> GetElements() override;
};

/*
 * Sets the defaults for generated SQL and scripts, with everything on but DISCONNECT, and lists
 * the fields as numbers under one element.
 */
#include "optionssql.h"

void COptionsSQL::SetDefaults()
{
    Quotes = 1;
    AddComments = 1;
    AddHeader = 1;
    AddConnectCmd = 1;
    AddDisconnectCmd = 0;
    AddGridViewCmd = 1;
}

std::vector<COptions::Element> COptionsSQL::GetElements()
{
    return {
        {L"sql",
         {Number(L"Quotes", Quotes, 1), Number(L"AddComments", AddComments, 1),
          Number(L"AddHeader", AddHeader, 1), Number(L"AddConnectCmd", AddConnectCmd, 1),
          Number(L"AddDisconnectCmd", AddDisconnectCmd, 1), Number(L"AddGridViewCmd", AddGridViewCmd, 1)}}};
}

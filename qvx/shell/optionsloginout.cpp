/*
 * Sets the login and logout defaults and lists, under "init" and "exit", the named entry for each
 * field; the number after each field equals its SetDefaults value, so keep the two in step.
 */
#include "optionsloginout.h"

void COptionsLogInOut::SetDefaults()
{
    OpenDB = 0;
    LoadCursorLib = 1;
    LoginTimeout = 15;
    SaveDocuments = 1;
    QuitConnections = 1;
}

std::vector<COptions::Element> COptionsLogInOut::GetElements()
{
    return {
        {L"init",
         {Choice(L"OpenDB", OpenDB, 0, 2), Number(L"LoadCursorLib", LoadCursorLib, 1),
          Number(L"LoginTimeout", LoginTimeout, 15)}},
        {L"exit",
         {Choice(L"SaveDocuments", SaveDocuments, 1, 2), Choice(L"QuitConnections", QuitConnections, 1, 1)}}};
}

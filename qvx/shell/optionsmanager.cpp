/*
 * Loads or saves the option sets one after another, in the order Sets() gives.
 */
#include "optionsmanager.h"

void COptionsManager::LoadAll()
{
    for (COptions* set : Sets())
        set->Load();
}

void COptionsManager::SaveAll()
{
    for (COptions* set : Sets())
        set->Save();
}

#pragma once
// The plug-in server the kernel keeps: the same list, with the entries also seen as observers.

#include "vpluginserver.h"

class CVRecordsetObserver;

class CVRecordsetServer : public CVPluginServer
{
public:
    // The entry at the index when it is an observer as well, else null. Throws
    // std::invalid_argument for an index outside the list.
    CVRecordsetObserver* GetObserver(int index) const;
};

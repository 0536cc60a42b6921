#include "vrecordsetserver.h"

#include "vpluginobject.h"
#include "vrecordsetobserver.h"

CVRecordsetObserver* CVRecordsetServer::GetObserver(int index) const
{
    // A plug-in object is an observer only when its class derives from both.
    return dynamic_cast<CVRecordsetObserver*>(GetAt(index));
}

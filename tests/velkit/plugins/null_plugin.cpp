// A plug-in whose registration hands back no object (and that tells no version).

#include "velkit/core/vplugin.h"

CVPluginObject* QVXPRegister(CVPluginKernel&)
{
    return nullptr;
}

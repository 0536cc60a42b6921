#pragma once
// The loaded plug-in a kernel keeps under a path, for tests that need its CVPlugin.

#include "velkit/core/vpluginkernel.h"

namespace qvxtest
{
inline CVPlugin* PluginAt(const CVPluginKernel& kernel, const wxString& wanted)
{
    for (auto position = kernel.GetFirstPluginPosition(); !kernel.IsEnd(position);)
    {
        CString path;
        CVPlugin* plugin = nullptr;
        kernel.GetNextPlugin(position, path, plugin);
        if (path == wanted)
            return plugin;
    }
    return nullptr;
}
} // namespace qvxtest

/*
 * Keeps two plain pointers for the whole process; it never deletes what they point to, so the
 * setter's caller keeps ownership.
 */
#include "appservices.h"

#include "optionsmanager.h"

namespace AppServices
{
namespace
{
COptionsManager* g_options = nullptr;
CVConnections* g_connections = nullptr;
} // namespace

COptionsManager& GetOptions()
{
    if (g_options)
        return *g_options;
    // Built on the first call that finds no options set.
    static COptionsManager initialValues;
    return initialValues;
}

void SetOptions(COptionsManager* options)
{
    g_options = options;
}

CVConnections* GetConnections()
{
    return g_connections;
}

void SetConnections(CVConnections* connections)
{
    g_connections = connections;
}
} // namespace AppServices

/*
 * Holds the plug-in objects by raw pointer in the order they were added, finds them by address for
 * removal and hands them out by position until they are removed or the list is cleared.
 */
#include "vpluginserver.h"

#include "vpluginobject.h"

#include <algorithm>
#include <stdexcept>

CVPluginServer::~CVPluginServer() = default;

void CVPluginServer::AddPlugin(CVPluginObject* object)
{
    if (object && std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end())
        return;
    m_objects.push_back(object);
}

void CVPluginServer::RemovePlugin(CVPluginObject* object)
{
    const auto entry = std::find(m_objects.begin(), m_objects.end(), object);
    if (entry == m_objects.end())
        return;
    // Erased before the delete, so the object's destructor meets a list that no longer holds it.
    m_objects.erase(entry);
    delete object;
}

void CVPluginServer::Clear()
{
    // Taken out first, so an object's destructor that looks at the server finds it consistent.
    std::vector<CVPluginObject*> objects;
    objects.swap(m_objects);
    for (CVPluginObject* object : objects)
        delete object;
}

CVPluginObject* CVPluginServer::GetAt(int index) const
{
    if (index < 0 || index >= GetCount())
        throw std::invalid_argument("CVPluginServer::GetAt: index out of range");
    return m_objects[size_t(index)];
}

#pragma once
// The list of the plug-in objects the loaded libraries registered. UI thread only.
//
// Ownership: an object added is owned by the server from then on, but only RemovePlugin and Clear
// delete objects; the destructor leaves the remaining ones alone, since their code may live in a
// library that is no longer there. The kernel empties its server before it releases libraries.

#include <vector>

class CVPluginObject;

class CVPluginServer
{
public:
    CVPluginServer() = default;
    virtual ~CVPluginServer();
    CVPluginServer(const CVPluginServer&) = delete;
    CVPluginServer& operator=(const CVPluginServer&) = delete;

    // Appends the object; an object the server holds already is not added twice (it could not be
    // deleted twice).
    void AddPlugin(CVPluginObject* object);
    // Deletes the object and takes it out of the list; nothing when the server does not hold it.
    void RemovePlugin(CVPluginObject* object);
    // Deletes every object in list order, then empties the list.
    void Clear();

    // Throws std::invalid_argument for an index outside 0 .. GetCount() - 1.
    CVPluginObject* GetAt(int index) const;
    int GetCount() const { return int(m_objects.size()); }

private:
    std::vector<CVPluginObject*> m_objects;
};

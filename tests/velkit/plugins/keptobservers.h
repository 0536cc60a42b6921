// The observer bookkeeping of the test plug-ins: the plug-in object keeps each observer it made
// until the observer leaves it.

#pragma once

#include "velkit/core/vpluginobject.h"
#include "velkit/core/vrecordsetobserver.h"

#include <algorithm>
#include <vector>

namespace qvxtest
{
// Observer must be constructible from the CVPlugin* that CreateObserver receives.
template <class Observer> class KeptObserversPlugin : public CVPluginObject
{
public:
    using CVPluginObject::CVPluginObject;

    CVRecordsetObserver* CreateObserver(CVPlugin* plugin) override
    {
        m_observers.push_back(new Observer(plugin));
        return m_observers.back();
    }
    int DeleteObserver(CVRecordsetObserver* observer) override
    {
        const auto entry = std::find(m_observers.begin(), m_observers.end(), observer);
        if (entry == m_observers.end())
            return 0;
        m_observers.erase(entry);
        return 1;
    }

private:
    std::vector<CVRecordsetObserver*> m_observers;
};
} // namespace qvxtest

// A well-behaved plug-in: one observer per query window, each with a settings page, a settings
// dialog of the base (none of its own), an About box of its own, and a CanBeRemoved the tests
// switch.

#include "probe.h"
#include "support/testpage.h"
#include "velkit/core/vplugin.h"
#include "velkit/core/vpluginkernel.h"
#include "velkit/core/vpluginobject.h"
#include "velkit/core/vrecordsetobserver.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace probe = qvxtest::pluginprobe;

namespace
{
class CGoodObserver : public CVRecordsetObserver
{
public:
    explicit CGoodObserver(CVPlugin* plugin) : m_plugin(plugin)
    {
        SetName(L"Good");
        probe::Record("observer made");
    }

    CVPropertyPage* GetPropertyPage(CVRecordsetReader*) const override { return m_page.get(); }
    int IsActive() const override { return m_plugin->IsActive(); }
    void GetKeywords(CVStringArray& keywords) const override { keywords.Add(L"GOODWORD"); }
    int Delete() override
    {
        m_plugin->DeleteObserver(this);
        delete this;
        return 1;
    }

protected:
    ~CGoodObserver() override { probe::Record("observer gone"); }

private:
    CVPlugin* m_plugin;
    std::unique_ptr<qvxtest::TestPage> m_page = std::make_unique<qvxtest::TestPage>(L"Good");
};

class CGoodPlugin : public CVPluginObject
{
public:
    CGoodPlugin() : CVPluginObject(L"Good") { probe::Record("object made"); }
    ~CGoodPlugin() override { probe::Record("object gone"); }

    CVRecordsetObserver* CreateObserver(CVPlugin* plugin) override
    {
        m_observers.push_back(new CGoodObserver(plugin));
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
    int DoAboutDlg() override
    {
        probe::Record("about shown");
        return 1;
    }
    int CanBeRemoved() const override { return probe::IsRemovable() ? 1 : 0; }

private:
    std::vector<CVRecordsetObserver*> m_observers;
};

__attribute__((destructor)) void LibraryGone()
{
    probe::Record("library gone");
}
} // namespace

CVPluginObject* QVXPRegister(CVPluginKernel& kernel)
{
    auto* plugin = new CGoodPlugin;
    kernel.GetRecordsetServer().AddPlugin(plugin);
    return plugin;
}

QVXPModuleVersion QVXPVersion()
{
    return {{2, 0, 1, 5}};
}

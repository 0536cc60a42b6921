// A well-behaved plug-in: one observer per query window, each with a settings page, a settings
// dialog of the base (none of its own), an About box of its own, and a CanBeRemoved the tests
// switch.

#include "keptobservers.h"
#include "probe.h"
#include "support/testpage.h"
#include "velkit/core/vplugin.h"
#include "velkit/core/vpluginkernel.h"
#include "velkit/core/vrecordsetobserver.h"

#include <memory>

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

class CGoodPlugin : public qvxtest::KeptObserversPlugin<CGoodObserver>
{
public:
    CGoodPlugin() : KeptObserversPlugin(L"Good") { probe::Record("object made"); }
    ~CGoodPlugin() override { probe::Record("object gone"); }

    int DoAboutDlg() override
    {
        probe::Record("about shown");
        return 1;
    }
    int CanBeRemoved() const override { return probe::IsRemovable() ? 1 : 0; }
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

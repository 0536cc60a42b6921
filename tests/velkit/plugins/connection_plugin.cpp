// A plug-in whose observer uses the connection the reader hands it with a command line: the
// statement DBMSNAME asks that connection for its DBMS's name and records "dbms <name>", "dbms
// unreadable" when the driver does not answer, or "dbms none" when the reader handed no connection
// or a closed one.

#include "keptobservers.h"
#include "probe.h"
#include "velkit/core/vplugin.h"
#include "velkit/core/vpluginkernel.h"
#include "velkit/core/vrecordsetobserver.h"

#include "platform/odbc.h"
#include "platform/text.h"

namespace probe = qvxtest::pluginprobe;

namespace
{
class CConnectionObserver : public CVRecordsetObserver
{
public:
    explicit CConnectionObserver(CVPlugin* plugin) : m_plugin(plugin) { SetName(L"Connection"); }

    void GetKeywords(CVStringArray& keywords) const override { keywords.Add(L"DBMSNAME"); }
    RSRCmdResult OnRSRCmd(CVRecordsetReader*, platform::OdbcConnection* database,
                          const wchar_t* line) override
    {
        if (!platform::EqualsNoCase(line, L"DBMSNAME"))
            return RSRCMD_NOT_MINE;
        if (!database || !database->IsConnected())
            probe::Record("dbms none");
        else if (const auto name = database->GetInfoText(SQL_DBMS_NAME))
            probe::Record("dbms " + name->utf8_string());
        else
            probe::Record("dbms unreadable");
        return RSRCMD_DONE;
    }
    int Delete() override
    {
        m_plugin->DeleteObserver(this);
        delete this;
        return 1;
    }

private:
    CVPlugin* m_plugin;
};

class CConnectionPlugin : public qvxtest::KeptObserversPlugin<CConnectionObserver>
{
public:
    CConnectionPlugin() : KeptObserversPlugin(L"Connection") {}
};
} // namespace

CVPluginObject* QVXPRegister(CVPluginKernel& kernel)
{
    auto* plugin = new CConnectionPlugin;
    kernel.GetRecordsetServer().AddPlugin(plugin);
    return plugin;
}

QVXPModuleVersion QVXPVersion()
{
    return {{1, 0, 0, 0}};
}

// A plug-in whose registration adds an object to the server and then throws, in the way the probe
// asks for.

#include "probe.h"
#include "velkit/core/vplugin.h"
#include "velkit/core/vpluginkernel.h"
#include "velkit/core/vpluginobject.h"

#include <stdexcept>

namespace probe = qvxtest::pluginprobe;

namespace
{
class CFailingPlugin : public CVPluginObject
{
public:
    CFailingPlugin() : CVPluginObject(L"Failing") { probe::Record("failing object made"); }
    ~CFailingPlugin() override { probe::Record("failing object gone"); }
};

// Its what() and destructor live in this library.
class OwnFailure : public std::exception
{
public:
    const char* what() const noexcept override { return "eigener Fehler"; }
};

__attribute__((destructor)) void LibraryGone()
{
    probe::Record("failing library gone");
}
} // namespace

CVPluginObject* QVXPRegister(CVPluginKernel& kernel)
{
    kernel.GetRecordsetServer().AddPlugin(new CFailingPlugin);
    if (probe::Failure() == "plugin")
        throw CVPluginException(L"Registrierung fehlgeschlagen", L"Detail");
    if (probe::Failure() == "runtime")
        throw std::runtime_error("kaputt");
    throw OwnFailure();
}

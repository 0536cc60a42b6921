#pragma once
// What the plug-in kernel tests share: the fixture plug-ins under their configured paths (the
// build defines their folder and file names), a macro setter and a fresh start for the probe.

#include "probe.h"
#include "support/pluginat.h"
#include "velkit/core/vmakros.h"
#include "velkit/core/vpluginkernel.h"

namespace plugintest
{
namespace probe = qvxtest::pluginprobe;
using Events = std::vector<std::string>;

inline const wxString GOOD = L"$(.PluginDir)/" QVX_GOOD_PLUGIN;
inline const wxString NUL = QVX_NULL_PLUGIN; // relative: found in the plug-in folder
inline const wxString NO_EXPORT = L"$(.PluginDir)/" QVX_NO_EXPORT_PLUGIN;
inline const wxString FAILING = L"$(.PluginDir)/" QVX_FAILING_PLUGIN;

inline void SetMakro(const wxString& name, const wxString& value)
{
    if (!KT::MAKROS::DeclareMakro(name, value))
        KT::MAKROS::SetMakroText(name, value);
}

// "$(.PluginDir)" names the fixture plug-ins' folder; the probe has seen nothing yet.
inline void Prepare()
{
    SetMakro(L".PluginDir", QVX_TEST_PLUGIN_DIR);
    probe::Events().clear();
    probe::SetRemovable(true);
    probe::SetFailure("");
}

using qvxtest::PluginAt;
} // namespace plugintest

/*
 * Rewrites one configuration section as a whole: opens the file, empties the section's node, has
 * it refilled, marks the change and closes.
 */
#include "configsection.h"

#include "velkit/core/qvxconfig.h"

bool RewriteConfigSection(const wchar_t* section, const std::function<void(Domkit::CXmlNode&)>& fill)
{
    CQvxConfig config(nullptr, false);
    if (!config.Open())
        return false;
    const auto node = config.GetNode(section, true);
    if (node->IsNull())
        return false;
    node->RemoveChildren();
    fill(*node);
    config.SetModified(true);
    return config.Close();
}

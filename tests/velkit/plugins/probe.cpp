#include "probe.h"

namespace qvxtest::pluginprobe
{
namespace
{
bool g_removable = true;
} // namespace

std::vector<std::string>& Events()
{
    static std::vector<std::string> events;
    return events;
}

void Record(const std::string& event)
{
    Events().push_back(event);
}

void SetRemovable(bool removable)
{
    g_removable = removable;
}

bool IsRemovable()
{
    return g_removable;
}
} // namespace qvxtest::pluginprobe

/*
 * Keeps the event log, made at its first use, and two settings that hold until set again;
 * recording appends, so the oldest event stays first.
 */
#include "probe.h"

namespace qvxtest::pluginprobe
{
namespace
{
bool g_removable = true;
std::string g_failure;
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

void SetFailure(const std::string& kind)
{
    g_failure = kind;
}

const std::string& Failure()
{
    return g_failure;
}
} // namespace qvxtest::pluginprobe

#pragma once
// Shared by the test plug-ins and the tests: what the plug-ins did, and the answer the good
// plug-in gives when asked whether it may be removed.

#include <string>
#include <vector>

namespace qvxtest::pluginprobe
{
// Oldest first: "object made", "object gone", "observer made", "observer gone", "library gone",
// "about shown".
std::vector<std::string>& Events();
void Record(const std::string& event);

// What the good plug-in's CanBeRemoved answers; true until set.
void SetRemovable(bool removable);
bool IsRemovable();
} // namespace qvxtest::pluginprobe

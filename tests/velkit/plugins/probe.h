#pragma once
// Shared by the test plug-ins and the tests: what the plug-ins did, and the answer the good
// plug-in gives when asked whether it may be removed.

#include <string>
#include <vector>

namespace qvxtest::pluginprobe
{
// Oldest first: "object made", "object gone", "observer made", "observer gone", "library gone",
// "about shown",
// "failing object made", "failing object gone", "failing library gone".
std::vector<std::string>& Events();
void Record(const std::string& event);

// What the good plug-in's CanBeRemoved answers; true until set.
void SetRemovable(bool removable);
bool IsRemovable();

// How the failing plug-in's registration throws, after it has added an object to the server:
// "plugin" (CVPluginException), "runtime" (std::runtime_error) or "own" (an exception class of the
// library's own).
void SetFailure(const std::string& kind);
const std::string& Failure();
} // namespace qvxtest::pluginprobe

// A shared library that is no plug-in: it lacks the registration export.

#include "probe.h"

namespace
{
__attribute__((destructor)) void LibraryGone()
{
    qvxtest::pluginprobe::Record("no-export library gone");
}
} // namespace

extern "C" __attribute__((visibility("default"))) int QVXPNothing()
{
    return 0;
}

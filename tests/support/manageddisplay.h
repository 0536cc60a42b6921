#pragma once
// A display of a test's own with a window manager (openbox) on it. The window tests share one
// display without a window manager; a test that must also hold where a window manager decides who
// gets the keyboard and where windows go runs on a display of its own, so the others stay as they
// are.

#include <string>

#include <sys/types.h>

namespace qvxtest
{
// While it lives: an Xvfb display of its own, managed by openbox, is the one DISPLAY names; the
// shared display comes back when it ends. Programs and toolkits started meanwhile use it.
class ManagedDisplay
{
public:
    ManagedDisplay();
    ~ManagedDisplay();
    ManagedDisplay(const ManagedDisplay&) = delete;
    ManagedDisplay& operator=(const ManagedDisplay&) = delete;

    // Whether the display is up, managed and the one DISPLAY names.
    bool IsManaged() const { return m_managed; }

private:
    pid_t m_server = 0;
    pid_t m_manager = 0;
    std::string m_name;
    std::string m_shared;
    bool m_managed = false;
};

// Set for a test process that runs on a managed display of its own, which the test main starts
// before any window opens.
inline constexpr const char* MANAGED_DISPLAY_VARIABLE = "QVX_TEST_MANAGED_DISPLAY";

// The test main's part: the managed display of a process started with the variable set.
void StartManagedDisplayWhenAsked();
void StopManagedDisplay();

// For a window test that must hold under a window manager too. In a process on a managed display
// of its own the answer is true: the test goes on. Elsewhere the running test runs again in such a
// process, whose failures are reported here, and the answer is false: the test ends here.
bool UnderWindowManager();
} // namespace qvxtest

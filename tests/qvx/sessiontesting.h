#pragma once
// What the session test needs around the program: the real application object started as the
// program starts it (no arguments, the sandbox's HOME) and ended as it ends; the next start in a
// child process on the same sandbox; a person's menu clicks; waiting; a screenshot of each step; and
// a watch over the toolkit's complaints (wx assertions, GLib/GTK warnings and criticals on the error
// output), which the program should never cause.

#include <wx/timer.h>

#include <functional>
#include <string>
#include <vector>

class CMainFrame;
class CQorvexApp;
class wxDialog;
class wxMenuEvent;
class wxWindow;

namespace qvxtest
{
// Starts the program's application object in this process: wxWidgets (a failed wx assertion is
// written to the error output), then its start-up, the main frame up and its splash screen clicked
// away. Throws when it does not start. Once per process: wxWidgets keeps toolkit widgets of its
// own across a clean-up, so a second start runs in a new process.
CQorvexApp& StartProgram();
// Waits for the main frame to go (a close the test started), then runs the application's exit and
// wxWidgets' clean-up, as the program's end does; false when the frame did not go.
bool EndProgram();
CMainFrame& MainFrame();

// A menu item of the main frame clicked: it must exist and be enabled after the menus' update, as a
// person sees it; its event then goes through the menu to the frame (and on to the active window).
// False when the item is missing or disabled.
bool ClickMenu(unsigned command);

// While it lives, chooses from the next popup menu of the window with the keyboard, as a person does
// once the menu is up: the keys go through the X server to the open menu.
class PopupChoice
{
public:
    PopupChoice(wxWindow& window, std::vector<int> keys);
    ~PopupChoice();
    bool Opened() const { return m_opened; }

private:
    void OnOpen(wxMenuEvent& event);

    wxWindow& m_window;
    std::vector<int> m_keys;
    wxTimer m_timer;
    bool m_opened = false;
};

// A right click of the mouse on the screen point, through the X server.
void RightClickAt(const wxPoint& point);

// Lets the program run (events, idle, timers) until `done` or the time is up; the last answer of done.
bool WaitUntil(const std::function<bool()>& done, int milliseconds = 10000);
// Lets pending events and the idle time run for a moment.
void LetRun(int milliseconds = 50);

// Writes the shown top-level windows (the area around all of them) to the screens folder as
// "NN-name.png", numbered in the order taken. Only for people to look at.
void Screenshot(const std::string& name);
// Empties the screens folder.
void ClearScreenshots();

// Runs one test of this program in a child process that works in this process's sandbox (a later
// start of the program, as a person's next start is a new process); its exit status, -1 when it
// did not end by itself within the time.
int RunTestInChildProcess(const std::string& test, int seconds);

// Watches the error output from now on (it still reaches the terminal), with wx assertions written
// there; Complaints ends the watch and gives its lines that carry a GLib/GTK warning or critical or
// an assertion.
void WatchToolkitComplaints();
std::vector<std::string> Complaints();
} // namespace qvxtest

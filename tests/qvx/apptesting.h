#pragma once
// The program's application object as the application of a test process: started once, before the
// first test, on a configuration prepared in the sandbox. Its main frame records what reached it
// while the start ran.

#include "shell/qorvexapp.h"

#include "velkit/core/vreport.h"

#include <vector>

namespace qvxtest
{
// What the start-up left for the tests to look at.
struct StartRecord
{
    // The login time-out the options held when the main frame was built (the prepared file says 7).
    int loginTimeoutAtFrame = -1;
    // Whether the log pane showed once the start was over (the prepared file says AutoShowGlobal 1,
    // the profile holds no layout).
    bool logShownAfterStart = false;
    // Reports that reached the main window, in order.
    std::vector<CVReport> reports;
};

// The running application (started on first use) and what its start recorded.
CQorvexApp& StartQorvexApp();
const StartRecord& GetStartRecord();

// The login time-out the prepared configuration file holds.
constexpr int PREPARED_LOGIN_TIMEOUT = 7;
// The temporary file a save killed while writing left in the configuration folder before the start.
constexpr const char* ABANDONED_SAVE = ".qvx.config.qvx-save-k1ll3d";
// A file of the person's own in the configuration folder, named near the temporary files.
constexpr const char* PERSONS_FILE = ".qvx-backup";
} // namespace qvxtest

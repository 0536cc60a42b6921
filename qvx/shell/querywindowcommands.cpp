/*
 * Gives the main frame a fallback update rule for a fixed table of command ids: when an update
 * event for one of them reaches the frame, the item is disabled. Nothing here runs a command; the
 * rule concerns the enabled state alone and keeps no state of its own.
 */
#include "querywindowcommands.h"

#include "maincommands.h"
#include "mainframe.h"

#include "velkit/core/vcommands.h"

#include "platform/windowids.h"

using namespace MainCommand;

namespace
{
// What the active query window (its frame, editor and result grids) handles; with none active they
// are disabled.
const unsigned QUERY_WINDOW_COMMANDS[] = {
    ID_FILE_PRINT,
    ID_FILE_PRINT_PREVIEW,
    ID_EDIT_UNDO,
    ID_EDIT_CUT,
    ID_EDIT_COPY,
    ID_EDIT_PASTE,
    ID_BOOKMARK_SET,
    ID_BOOKMARK_DELETE,
    ID_BOOKMARK_PREVIOUS,
    ID_BOOKMARK_NEXT,
    ID_INSERT_TABLE,
    ID_INSERT_COLUMNS,
    ID_INSERT_SNIPPET,
    ID_INSERT_DATE,
    ID_INSERT_TIME,
    ID_INSERT_TIMESTAMP,
    ID_INSERT_DATETIME,
    ID_INSERT_ODBC_KEYWORD,
    ID_INSERT_DRIVER_KEYWORD,
    ID_COMMENT,
    ID_UNCOMMENT,
    ID_VIEW_OUTPUT,
    ID_LINE_NUMBERS,
    ID_VIEW_LINE_ENDS,
    ID_VIEW_WHITESPACE,
    ID_RUN,
    ID_CHECK,
    ID_END_BATCH,
    ID_EXECUTION_PROPERTIES,
    ID_CLOSE_RESULTS,
    ID_COMPLETION,
    ID_TAB_COPY_PATH,
    ID_TAB_OPEN_FOLDER,
    ID_EDIT_FIND,
    ID_EDIT_FIND_NEXT,
    ID_EDIT_REPLACE,
    ID_RECORD_FIRST,
    ID_RECORD_PREV,
    ID_RECORD_NEXT,
    ID_RECORD_LAST,
};
} // namespace

void BindQueryWindowCommands(CMainFrame& frame)
{
    // The handler does not skip the event, so the answer is final: a window that wants a command
    // enabled must handle its update before the frame does.
    for (unsigned command : QUERY_WINDOW_COMMANDS)
        frame.Bind(
            wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(false); },
            platform::WindowId(int(command)));
}

#pragma once
// The main window's commands: their numbers, menu texts and descriptions, and the one keyboard
// table of the main window. The menus, the toolbars' tips and the keyboard map read these, so a
// command is named the same everywhere.

#include "velkit/ui/vacceleratortable.h"

#include "platform/text.h"

#include <span>

namespace MainCommand
{
enum : unsigned
{
    ID_CONNECT = 32866,
    ID_DISCONNECT = 32867,
    ID_ODBC_ADMINISTRATOR = 32827,
    ID_NEW_DSN = 32978,
    ID_DATA_TYPES = 32862,
    ID_GET_INFO = 32965,
    ID_FILE_DSN_FOLDER = 32984,
    ID_NOT_AVAILABLE = 32980,
    ID_NOTHING = 32816,
    ID_REFRESH = 32947,
    ID_SNIPPETS = 33015,
    ID_QUERY_MANAGER = 32858,
    ID_MACROS = 32850,
    ID_OPEN_WORKING_DIR = 33025,
    ID_OPEN_CONFIG_DIR = 33027,
    ID_OPEN_MEDIA_DIR = 33030,
    ID_OPEN_PLUGIN_DIR = 33031,
    ID_OPEN_CONFIG_FILE = 32997,
    ID_PLUGINS = 32995,
    ID_CUSTOMIZE = 32775,
    ID_OPTIONS = 32828,
    ID_KEYBOARD_MAP = 32777,
    ID_TOOLS_ENTRY = 32780,
    ID_TOOLS_FIRST = 32936,
    ID_TOOLS_LAST = 32941,
    ID_HOMEPAGE = 32778,
    ID_DOCUMENTATION = 33039,
    ID_CHECK_UPDATES = 32957,
    ID_TOGGLE_LANGUAGE = 33037,
    ID_VIEW_SCHEMA_BROWSER = 32781,
    ID_VIEW_PROPERTIES = 32782,
    ID_VIEW_LOG = 32784,
    ID_VIEW_TABS = 32845,
    ID_VIEW_FULLSCREEN = 32776,
    ID_VIEW_TOOLBARS = 59392,
    ID_VIEW_STATUS_BAR = 59393,
    ID_WINDOWS_DIALOG = 131,
    ID_NEXT_WINDOW = 33041,
    ID_PREV_WINDOW = 33042,
    ID_LOOK_FIRST = 205,
    ID_LOOK_LAST = 219,
    // Status-bar panes whose double-click is a command.
    ID_INDICATOR_LOG = 103,
    ID_INDICATOR_DSN = 106,
    // Commands of the query windows that the main menu and toolbars carry.
    ID_RUN = 32774,
    ID_CHECK = 33017,
    ID_END_BATCH = 33040,
    ID_EXECUTION_PROPERTIES = 32998,
    ID_CLOSE_RESULTS = 32817,
    ID_VIEW_OUTPUT = 32891,
    ID_LINE_NUMBERS = 32823,
    ID_VIEW_LINE_ENDS = 32914,
    ID_VIEW_WHITESPACE = 32915,
    ID_COMMENT = 32848,
    ID_UNCOMMENT = 32849,
    ID_BOOKMARK_SET = 32896,
    ID_BOOKMARK_DELETE = 32897,
    ID_BOOKMARK_PREVIOUS = 32898,
    ID_BOOKMARK_NEXT = 32899,
    ID_INSERT_SNIPPET = 33011,
    ID_INSERT_TABLE = 32971,
    ID_INSERT_COLUMNS = 32954,
    ID_INSERT_DATE = 32883,
    ID_INSERT_TIME = 32886,
    ID_INSERT_TIMESTAMP = 32888,
    ID_INSERT_DATETIME = 32890,
    ID_INSERT_ODBC_KEYWORD = 32951,
    ID_INSERT_DRIVER_KEYWORD = 32952,
    ID_COMPLETION = 32846,
    ID_EDIT_FIND_NEXT = 57640,
    ID_EDIT_REPLACE = 57641,
    ID_NEXT_PANE = 57680,
    ID_PREV_PANE = 57681,
    // The MDI tab menu's commands (menu 358).
    ID_TAB_COPY_PATH = 32991,
    ID_TAB_OPEN_FOLDER = 32992,
};
} // namespace MainCommand

struct CommandText
{
    unsigned id;
    const wchar_t* label;       // the menu text
    const wchar_t* description; // what the command does, for the keyboard map and the status line
};

// Every command of the main window with a text, in menu order.
std::span<const CommandText> GetCommandTexts();
// The command's texts; null for a number without any.
const CommandText* FindCommandText(unsigned command);

// "description\ntip" of a command for the toolbars' tips (the menu text without '&' and "...");
// empty for a number without texts.
CString GetCommandTip(unsigned command);

// The main window's keys (F6/Shift+F6 and the window keys included).
CVAcceleratorTable CreateMainAccelerators();

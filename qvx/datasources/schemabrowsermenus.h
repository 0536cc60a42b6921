#pragma once
// The schema browser's command numbers, its five context menus (one per item kind that has one)
// and the status and tip texts of its commands. UI thread only.

#include "platform/text.h"

#include <memory>

class wxMenu;

namespace SchemaBrowserCommand
{
enum : int
{
    ID_TOGGLE_SORT = 504,
    ID_SELECT_STATEMENT = 32783,
    ID_STORED_QUERIES = 32803,
    ID_DATA_TYPES = 32862,
    ID_CONNECT = 32866,
    ID_DISCONNECT = 32867,
    ID_SELECT_TO_EDITOR = 32927,
    ID_INSERT_TO_EDITOR = 32928,
    ID_UPDATE_TO_EDITOR = 32929,
    ID_DELETE_TO_EDITOR = 32930,
    ID_OPEN_TABLE = 32932,
    ID_SELECT_TO_CLIPBOARD = 32934,
    ID_SELECT_TO_FILE = 32936,
    ID_INSERT_TO_CLIPBOARD = 32938,
    ID_UPDATE_TO_CLIPBOARD = 32940,
    ID_DELETE_TO_CLIPBOARD = 32941,
    ID_INSERT_TO_FILE = 32942,
    ID_UPDATE_TO_FILE = 32944,
    ID_DELETE_TO_FILE = 32945,
    ID_DELETE_DSN = 32961,
    ID_EDIT_DSN = 32962,
    ID_NEW_SYSTEM_DSN = 32968,
    ID_NEW_USER_DSN = 32969,
    ID_NEW_FILE_DSN = 32976,
    ID_CONFORMANCE = 32994,
    ID_SET_DSN_IN_EDITOR = 33004,
    ID_INSERT_SNIPPET = 33011,
    ID_EXECUTE_PROCEDURE = 33013,
    ID_REFRESH = 33033,
    ID_NEW_QUERY = 0xE100,
};

// The commands that deliver one generated table statement: new window, clipboard, file.
struct TableScriptCommands
{
    int editor;
    int clipboard;
    int file;
};
// SELECT, INSERT, UPDATE and DELETE, in this order.
inline constexpr TableScriptCommands TABLE_SCRIPT_COMMANDS[] = {
    {ID_SELECT_TO_EDITOR, ID_SELECT_TO_CLIPBOARD, ID_SELECT_TO_FILE},
    {ID_INSERT_TO_EDITOR, ID_INSERT_TO_CLIPBOARD, ID_INSERT_TO_FILE},
    {ID_UPDATE_TO_EDITOR, ID_UPDATE_TO_CLIPBOARD, ID_UPDATE_TO_FILE},
    {ID_DELETE_TO_EDITOR, ID_DELETE_TO_CLIPBOARD, ID_DELETE_TO_FILE},
};
} // namespace SchemaBrowserCommand

// The context menu of an item kind (data source, table, column, procedure, driver), its items
// carrying the program's command numbers through platform::WindowId and their status texts as
// help; null for every other kind.
std::unique_ptr<wxMenu> CreateSchemaBrowserMenu(int itemKind);

// "status text\ntip" of a command, empty for a command without texts.
CString GetSchemaBrowserCommandTip(int command);

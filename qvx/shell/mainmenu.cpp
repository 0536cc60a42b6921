/*
 * Builds the complete menu bar from lists of command numbers and labels its menus in the current
 * language. A list goes through MenuOf to AppendCommand, which looks up the text of each command,
 * so a menu is changed by editing its list. CreateMainMenuBar collects the finished menus in the
 * order of CAPTION_KEYS and leaves the final captions to ApplyMainMenuCaptions, which can be run
 * again when the language changes. Item ids pass through platform::WindowId, so code that looks up
 * an item has to convert the command number in the same way.
 */
#include "mainmenu.h"

#include "maincommands.h"

#include "velkit/core/vcommands.h"
#include "velkit/core/vlanguage.h"

#include "platform/windowids.h"

#include <wx/menu.h>

using namespace MainCommand;

namespace
{
// Marks a separator in the command lists, so no real command may have the number 0.
constexpr unsigned SEPARATOR = 0;
// Language keys in menu order. The order must match the Append calls in CreateMainMenuBar, because
// captions are assigned by index alone.
constexpr const wchar_t* CAPTION_KEYS[] = {L"IDM_FILE",   L"IDM_EDIT",    L"IDM_VIEW", L"IDM_ODBC",
                                           L"IDM_EXTRAS", L"IDM_WINDOWS", L"IDM_HELP"};

void AppendCommand(wxMenu& menu, unsigned command, wxItemKind kind = wxITEM_NORMAL)
{
    if (command == SEPARATOR)
    {
        menu.AppendSeparator();
        return;
    }
    // The lookup gives null for a command without a text; label and description are then empty
    // strings.
    const CommandText* text = FindCommandText(command);
    menu.Append(platform::WindowId(int(command)), text ? text->label : L"", text ? text->description : L"",
                kind);
}

wxMenu* MenuOf(std::initializer_list<unsigned> commands)
{
    // The caller owns the menu until it is attached to a parent menu or a menu bar, which then
    // deletes it.
    auto* menu = new wxMenu;
    for (unsigned command : commands)
        AppendCommand(*menu, command);
    return menu;
}

wxMenu* CreateFileMenu(wxMenu*& recentFiles)
{
    wxMenu* menu = MenuOf({ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_CLOSE, ID_FILE_SAVE, ID_FILE_SAVE_AS, SEPARATOR,
                           ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP, SEPARATOR});
    // The file menu owns this submenu. The pointer handed back is only for filling it and must not
    // be used after the menu bar is gone.
    recentFiles = new wxMenu;
    menu->AppendSubMenu(recentFiles, L"&Zuletzt geöffnete Dateien");
    menu->AppendSeparator();
    AppendCommand(*menu, ID_APP_EXIT);
    return menu;
}

wxMenu* CreateEditMenu()
{
    wxMenu* menu = MenuOf({ID_EDIT_UNDO, SEPARATOR, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, SEPARATOR,
                           ID_EDIT_FIND, ID_EDIT_FIND_NEXT, ID_EDIT_REPLACE, SEPARATOR});
    menu->AppendSubMenu(MenuOf({ID_BOOKMARK_SET, ID_BOOKMARK_DELETE, ID_BOOKMARK_PREVIOUS, ID_BOOKMARK_NEXT}),
                        L"&Lesezeichen");
    menu->AppendSeparator();
    AppendCommand(*menu, ID_INSERT_SNIPPET);
    wxMenu* insert = MenuOf({ID_INSERT_TABLE, ID_INSERT_COLUMNS, ID_MACROS, SEPARATOR, ID_INSERT_DATE,
                             ID_INSERT_TIME, ID_INSERT_TIMESTAMP, ID_INSERT_DATETIME, SEPARATOR});
    insert->AppendSubMenu(MenuOf({ID_INSERT_ODBC_KEYWORD, ID_INSERT_DRIVER_KEYWORD}), L"&Schlüsselwort");
    menu->AppendSubMenu(insert, L"E&infügen");
    menu->AppendSeparator();
    AppendCommand(*menu, ID_COMMENT);
    AppendCommand(*menu, ID_UNCOMMENT);
    return menu;
}

wxMenu* CreateViewMenu(const std::vector<ToolbarEntry>& toolbars)
{
    auto* menu = new wxMenu;
    auto* toolbarList = new wxMenu;
    for (const ToolbarEntry& toolbar : toolbars)
        toolbarList->AppendCheckItem(platform::WindowId(int(toolbar.id)), toolbar.title);
    toolbarList->AppendSeparator();
    AppendCommand(*toolbarList, ID_CUSTOMIZE);
    // Appended with an id, unlike the submenu of looks below, so its item can be addressed as
    // ID_VIEW_TOOLBARS.
    menu->Append(platform::WindowId(int(ID_VIEW_TOOLBARS)), L"&Symbolleisten", toolbarList);
    for (unsigned command :
         {ID_VIEW_SCHEMA_BROWSER, ID_VIEW_PROPERTIES, ID_VIEW_LOG, ID_VIEW_OUTPUT, ID_VIEW_STATUS_BAR,
          ID_LINE_NUMBERS, ID_VIEW_LINE_ENDS, ID_VIEW_WHITESPACE, ID_VIEW_TABS, ID_VIEW_FULLSCREEN})
        AppendCommand(*menu, command, wxITEM_CHECK);
    menu->AppendSeparator();
    auto* looks = new wxMenu;
    // Neighbouring radio items form one group, so choosing a look clears the mark of the previous
    // one. Each number from first to last becomes an item, which requires the look commands to be
    // numbered without gaps.
    for (unsigned look = ID_LOOK_FIRST; look <= ID_LOOK_LAST; ++look)
        AppendCommand(*looks, look, wxITEM_RADIO);
    menu->AppendSubMenu(looks, L"&Darstellung");
    return menu;
}

wxMenu* CreateExtrasMenu()
{
    wxMenu* menu = MenuOf({ID_RUN,
                           ID_CHECK,
                           ID_END_BATCH,
                           ID_EXECUTION_PROPERTIES,
                           ID_CLOSE_RESULTS,
                           SEPARATOR,
                           ID_SNIPPETS,
                           ID_QUERY_MANAGER,
                           ID_MACROS,
                           SEPARATOR,
                           ID_OPEN_WORKING_DIR,
                           ID_OPEN_CONFIG_DIR,
                           ID_OPEN_MEDIA_DIR,
                           ID_OPEN_PLUGIN_DIR,
                           ID_OPEN_CONFIG_FILE,
                           SEPARATOR,
                           ID_PLUGINS,
                           ID_CUSTOMIZE,
                           ID_OPTIONS,
                           ID_KEYBOARD_MAP,
                           SEPARATOR});
    // The main window's own name for the macro list; the insert menu keeps the editor's.
    menu->FindChildItem(platform::WindowId(int(ID_MACROS)))->SetItemLabel(L"&Makros...");
    // ID_TOOLS_ENTRY must have an entry in the command texts, since its label is read directly.
    // The submenu starts empty.
    menu->Append(platform::WindowId(int(ID_TOOLS_ENTRY)), FindCommandText(ID_TOOLS_ENTRY)->label, new wxMenu);
    return menu;
}
} // namespace

wxMenuBar* CreateMainMenuBar(const std::vector<ToolbarEntry>& toolbars, wxMenu*& recentFiles)
{
    auto* menuBar = new wxMenuBar;
    // The keys only stand in for the captions until ApplyMainMenuCaptions replaces them at the
    // end.
    menuBar->Append(CreateFileMenu(recentFiles), CAPTION_KEYS[0]);
    menuBar->Append(CreateEditMenu(), CAPTION_KEYS[1]);
    menuBar->Append(CreateViewMenu(toolbars), CAPTION_KEYS[2]);
    menuBar->Append(MenuOf({ID_CONNECT, ID_DISCONNECT, SEPARATOR, ID_ODBC_ADMINISTRATOR, ID_NEW_DSN,
                            SEPARATOR, ID_DATA_TYPES, ID_REFRESH}),
                    CAPTION_KEYS[3]);
    menuBar->Append(CreateExtrasMenu(), CAPTION_KEYS[4]);
    wxMenu* windows = MenuOf({ID_WINDOWS_DIALOG});
    menuBar->Append(windows, CAPTION_KEYS[5]);
    menuBar->Append(MenuOf({ID_HOMEPAGE, ID_DOCUMENTATION, ID_CHECK_UPDATES, SEPARATOR, ID_TOGGLE_LANGUAGE,
                            SEPARATOR, ID_APP_ABOUT}),
                    CAPTION_KEYS[6]);
    ApplyMainMenuCaptions(*menuBar);
    return menuBar;
}

void ApplyMainMenuCaptions(wxMenuBar& menuBar)
{
    // The shorter of the two counts ends the loop: menus after the seventh keep their labels, and
    // a bar with fewer menus is not indexed past its end.
    for (size_t index = 0; index < std::size(CAPTION_KEYS) && index < menuBar.GetMenuCount(); ++index)
        menuBar.SetMenuLabel(index, KT::Lang::Trans(CAPTION_KEYS[index]));
}

/*
 * Builds the schema browser's popup menus and answers lookups of command texts.
 * CreateSchemaBrowserMenu picks a builder by item kind, and every command entry goes through the
 * local Append, which maps the number with platform::WindowId and takes its help from the table
 * that GetSchemaBrowserCommandTip searches. The table menu is assembled from two parallel arrays,
 * popup titles here and command numbers in the header, so their order must agree. No state is
 * kept: each call builds a new menu that the caller owns.
 */
#include "schemabrowsermenus.h"

#include "schemabrowserbar.h"

#include "platform/windowids.h"

#include <wx/menu.h>

#include <iterator>

using namespace SchemaBrowserCommand;

namespace
{
struct CommandTip
{
    int command;
    const wchar_t* texts; // "status text\ntip"
};
// Commands missing here still get their menu entries, only with empty help. Each text needs its
// newline, since without one Append would take the whole text as help.
const CommandTip COMMAND_TIPS[] = {
    {ID_CONNECT, L"Mit Datenquelle verbinden\nVerbinden"},
    {ID_DISCONNECT, L"Verbindung zur Datenquelle trennen\nTrennen"},
    {ID_DATA_TYPES, L"Datentypen der Datenquelle anzeigen\nDatentypen"},
    {ID_OPEN_TABLE, L"Öffnet ein SELECT-Skript im einem neuen Text-Editor-Fenster und führt die Abfrage "
                    L"sofort aus\nÖffnen und ausführen"},
    {ID_INSERT_SNIPPET, L"Ein SQL-Snippet einfügen\nSQL-Snippet"},
};

// The help is the part of the texts before the newline: ID_CONNECT gives "Mit Datenquelle
// verbinden", while ID_REFRESH has no table entry and gets an empty string.
void Append(wxMenu& menu, int command, const wchar_t* text)
{
    menu.Append(platform::WindowId(command), text, GetSchemaBrowserCommandTip(command).BeforeFirst(L'\n'));
}

// The table menu's "… in" popups, in the order of TABLE_SCRIPT_COMMANDS.
struct ScriptPopupTexts
{
    const wchar_t* title;
    const wchar_t* editor;
};
const ScriptPopupTexts SCRIPT_POPUPS[] = {
    {L"&SELECT in", L"&Neues Abfrage-Editor-Fenster"},
    {L"&INSERT in", L"Neues Abfrage-Editor-Fenster"},
    {L"&UPDATE in", L"Neues Abfrage-Editor-Fenster"},
    {L"&DELETE in", L"Neues Abfrage-Editor-Fenster"},
};
// Compares only the lengths, four and four. Swapping two rows in one array would still compile and
// put, say, the INSERT commands under the SELECT title.
static_assert(std::size(SCRIPT_POPUPS) == std::size(TABLE_SCRIPT_COMMANDS));

std::unique_ptr<wxMenu> DataSourceMenu()
{
    auto menu = std::make_unique<wxMenu>();
    Append(*menu, ID_CONNECT, L"Verbinden ...");
    Append(*menu, ID_DISCONNECT, L"&Trennen ...");
    menu->AppendSeparator();
    Append(*menu, ID_NEW_QUERY, L"Neue Abfrage");
    menu->AppendSeparator();
    Append(*menu, ID_SET_DSN_IN_EDITOR, L"Im aktiven Abfrage-Editor-Fenster setzen");
    menu->AppendSeparator();
    Append(*menu, ID_DATA_TYPES, L"Datentypen...");
    Append(*menu, ID_CONFORMANCE, L"Interface Conformance Level...");
    menu->AppendSeparator();
    Append(*menu, ID_DELETE_DSN, L"Löschen...");
    Append(*menu, ID_EDIT_DSN, L"Bearbeiten...");
    menu->AppendSeparator();
    Append(*menu, ID_REFRESH, L"&Aktualisieren");
    return menu;
}

std::unique_ptr<wxMenu> TableMenu()
{
    auto menu = std::make_unique<wxMenu>();
    Append(*menu, ID_OPEN_TABLE, L"&Öffnen");
    // Plain new because AppendSubMenu hands the submenu to its parent, which deletes it; a
    // unique_ptr still holding it would delete it a second time.
    auto* script = new wxMenu;
    for (size_t index = 0; index < std::size(SCRIPT_POPUPS); ++index)
    {
        const TableScriptCommands& commands = TABLE_SCRIPT_COMMANDS[index];
        auto* popup = new wxMenu;
        Append(*popup, commands.editor, SCRIPT_POPUPS[index].editor);
        popup->AppendSeparator();
        Append(*popup, commands.clipboard, L"&Zwischenablage");
        Append(*popup, commands.file, L"&Datei...");
        script->AppendSubMenu(popup, SCRIPT_POPUPS[index].title);
    }
    menu->AppendSubMenu(script, L"Skript für Tabelle als");
    menu->AppendSeparator();
    Append(*menu, ID_INSERT_SNIPPET, L"SQL-Snippet einfügen...");
    return menu;
}
} // namespace

std::unique_ptr<wxMenu> CreateSchemaBrowserMenu(int itemKind)
{
    switch (itemKind)
    {
    case CSchemaBrowserBar::SBI_DSN:
        return DataSourceMenu();
    case CSchemaBrowserBar::SBI_TABLE:
        return TableMenu();
    case CSchemaBrowserBar::SBI_COLUMN:
    {
        auto menu = std::make_unique<wxMenu>();
        Append(*menu, ID_DATA_TYPES, L"Datentyp...");
        return menu;
    }
    case CSchemaBrowserBar::SBI_PROCEDURE:
    {
        auto menu = std::make_unique<wxMenu>();
        Append(*menu, ID_EXECUTE_PROCEDURE, L"&Ausführen");
        return menu;
    }
    case CSchemaBrowserBar::SBI_DRIVER:
    {
        auto menu = std::make_unique<wxMenu>();
        Append(*menu, ID_NEW_USER_DSN, L"Neue &Benutzer-Datenquelle einrichten...");
        Append(*menu, ID_NEW_SYSTEM_DSN, L"Neue &System-Datenquelle einrichten...");
        Append(*menu, ID_NEW_FILE_DSN, L"Neue &Datei-Datenquelle einrichten...");
        return menu;
    }
    default:
        return nullptr;
    }
}

// Returns both parts still joined by the newline; splitting is left to the caller, as Append does.
CString GetSchemaBrowserCommandTip(int command)
{
    for (const CommandTip& tip : COMMAND_TIPS)
        if (tip.command == command)
            return tip.texts;
    return CString();
}

#include "schemabrowsermenus.h"

#include "schemabrowserbar.h"

#include "platform/windowids.h"

#include <wx/menu.h>

using namespace SchemaBrowserCommand;

namespace
{
struct CommandTip
{
    int command;
    const wchar_t* texts; // "status text\ntip"
};
const CommandTip COMMAND_TIPS[] = {
    {ID_CONNECT, L"Mit Datenquelle verbinden\nVerbinden"},
    {ID_DISCONNECT, L"Verbindung zur Datenquelle trennen\nTrennen"},
    {ID_DATA_TYPES, L"Datentypen der Datenquelle anzeigen\nDatentypen"},
    {ID_OPEN_TABLE, L"Öffnet ein SELECT-Skript im einem neuen Text-Editor-Fenster und führt die Abfrage "
                    L"sofort aus\nÖffnen und ausführen"},
    {ID_INSERT_SNIPPET, L"Ein SQL-Snippet einfügen\nSQL-Snippet"},
};

void Append(wxMenu& menu, int command, const wchar_t* text)
{
    menu.Append(platform::WindowId(command), text, GetSchemaBrowserCommandTip(command).BeforeFirst(L'\n'));
}

// A statement's "… in" popup of the table menu: new window, clipboard, file.
struct StatementTargets
{
    const wchar_t* title;
    int editor;
    const wchar_t* editorText;
    int clipboard;
    int file;
};
const StatementTargets TABLE_SCRIPTS[] = {
    {L"&SELECT in", ID_SELECT_TO_EDITOR, L"&Neues Abfrage-Editor-Fenster", ID_SELECT_TO_CLIPBOARD,
     ID_SELECT_TO_FILE},
    {L"&INSERT in", ID_INSERT_TO_EDITOR, L"Neues Abfrage-Editor-Fenster", ID_INSERT_TO_CLIPBOARD,
     ID_INSERT_TO_FILE},
    {L"&UPDATE in", ID_UPDATE_TO_EDITOR, L"Neues Abfrage-Editor-Fenster", ID_UPDATE_TO_CLIPBOARD,
     ID_UPDATE_TO_FILE},
    {L"&DELETE in", ID_DELETE_TO_EDITOR, L"Neues Abfrage-Editor-Fenster", ID_DELETE_TO_CLIPBOARD,
     ID_DELETE_TO_FILE},
};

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
    auto* script = new wxMenu;
    for (const StatementTargets& targets : TABLE_SCRIPTS)
    {
        auto* popup = new wxMenu;
        Append(*popup, targets.editor, targets.editorText);
        popup->AppendSeparator();
        Append(*popup, targets.clipboard, L"&Zwischenablage");
        Append(*popup, targets.file, L"&Datei...");
        script->AppendSubMenu(popup, targets.title);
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

CString GetSchemaBrowserCommandTip(int command)
{
    for (const CommandTip& tip : COMMAND_TIPS)
        if (tip.command == command)
            return tip.texts;
    return CString();
}

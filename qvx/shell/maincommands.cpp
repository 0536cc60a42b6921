/*
 * Holds the German texts of the main window's commands in one constant table and builds the
 * window's keyboard table. Both refer to a command by its number, and nothing ties them together
 * at compile time. A tip is not stored but derived: GetCommandTip finds the row through
 * FindCommandText and joins the description to a trimmed label. GetCommandTexts hands out the same
 * rows, so a list of commands and a tip cannot disagree about a text. The table is constant and
 * each call builds its own result, so the functions may be called in any order.
 */
#include "maincommands.h"

#include "velkit/core/vcommands.h"

#include <wx/defs.h>

#include <algorithm>

using namespace MainCommand;

namespace
{
// clang-format off
const CommandText COMMAND_TEXTS[] = {
    {ID_FILE_NEW, L"&Neue Abfrage", L"Öffnet ein neues SQL-Fenster."},
    {ID_FILE_OPEN, L"Ö&ffnen...", L"Öffnet ein vorhandenes Dokument."},
    {ID_FILE_CLOSE, L"&Schließen", L"Schließt das aktive Dokument."},
    {ID_FILE_SAVE, L"&Speichern", L"Speichert das aktive Dokument."},
    {ID_FILE_SAVE_AS, L"Speichern &unter...", L"Speichert das aktive Dokument unter einem neuen Namen."},
    {ID_FILE_PRINT, L"&Drucken...", L"Druckt das aktive Dokument."},
    {ID_TAB_COPY_PATH, L"Vollständigen Pfad kopieren", L"Kopiert den vollständigen Pfad des Dokuments in die Zwischenablage."},
    {ID_TAB_OPEN_FOLDER, L"Enthaltenen Ordner öffnen", L"Öffnet den Ordner, in dem das Dokument liegt."},
    {ID_FILE_PRINT_PREVIEW, L"Seiten&ansicht", L"Zeigt die ganze Seite an."},
    {ID_FILE_PRINT_SETUP, L"Seite ein&richten...", L"Ändert die Druckoptionen."},
    {ID_APP_EXIT, L"&Beenden", L"Beendet das Programm."},
    {ID_EDIT_UNDO, L"&Rückgängig", L"Macht die letzte Aktion rückgängig."},
    {ID_EDIT_REDO, L"&Wiederholen", L"Wiederholt die zuletzt rückgängig gemachte Aktion."},
    {ID_EDIT_CUT, L"&Ausschneiden", L"Schneidet die Markierung aus und legt sie in die Zwischenablage."},
    {ID_EDIT_COPY, L"&Kopieren", L"Kopiert die Markierung in die Zwischenablage."},
    {ID_EDIT_PASTE, L"&Einfügen", L"Fügt den Inhalt der Zwischenablage ein."},
    {ID_EDIT_SELECT_ALL, L"Alles &markieren", L"Markiert den ganzen Text."},
    {ID_EDIT_FIND, L"&Suchen...", L"Sucht den angegebenen Text."},
    {ID_EDIT_FIND_NEXT, L"&Weitersuchen", L"Sucht die nächste Stelle des Texts."},
    {ID_EDIT_REPLACE, L"&Ersetzen...", L"Ersetzt einen Text durch einen anderen."},
    {ID_BOOKMARK_SET, L"Lesezeichen einfügen", L"Setzt ein Lesezeichen in der aktuellen Zeile."},
    {ID_BOOKMARK_DELETE, L"Lesezeichen &löschen", L"Entfernt das Lesezeichen der aktuellen Zeile."},
    {ID_BOOKMARK_PREVIOUS, L"V&orheriges Lesezeichen", L"Springt zum vorherigen Lesezeichen."},
    {ID_BOOKMARK_NEXT, L"N&ächstes Lesezeichen", L"Springt zum nächsten Lesezeichen."},
    {ID_INSERT_SNIPPET, L"&SQL-Snippet...", L"Fügt ein SQL-Snippet ein."},
    {ID_INSERT_TABLE, L"Tabelle...", L"Fügt den Namen einer Tabelle ein."},
    {ID_INSERT_COLUMNS, L"Spalten einer Tabelle...", L"Fügt Spalten einer Tabelle ein."},
    {ID_MACROS, L"Makro-&Variable...", L"Zeigt die Makro-Variablen."},
    {ID_INSERT_DATE, L"Datum (&Heute)", L"Fügt das heutige Datum ein."},
    {ID_INSERT_TIME, L"Zeit (&Jetzt)", L"Fügt die aktuelle Uhrzeit ein."},
    {ID_INSERT_TIMESTAMP, L"Datum und Zeit (Heute &und Jetzt)", L"Fügt Datum und Uhrzeit ein."},
    {ID_INSERT_DATETIME, L"&Datum und Uhrzeit auswählen...", L"Fügt ein gewähltes Datum ein."},
    {ID_INSERT_ODBC_KEYWORD, L"Von ODBC vorgegeben...", L"Fügt ein Schlüsselwort von ODBC ein."},
    {ID_INSERT_DRIVER_KEYWORD, L"Vom Treiber vorgegeben...", L"Fügt ein Schlüsselwort des Treibers ein."},
    {ID_COMMENT, L"Aus&wahl kommentieren", L"Kommentiert die Auswahl aus."},
    {ID_UNCOMMENT, L"Ausko&mmentierung der Auswahl aufheben", L"Hebt die Auskommentierung auf."},
    {ID_CUSTOMIZE, L"&Anpassen...", L"Symbolleisten und externe Tools anpassen."},
    {ID_VIEW_SCHEMA_BROWSER, L"Schema-&Browser", L"Zeigt oder verbirgt den Schema-Browser."},
    {ID_VIEW_PROPERTIES, L"&Eigenschaftenfenster", L"Zeigt oder verbirgt das Eigenschaftenfenster."},
    {ID_VIEW_LOG, L"Log-Fenster", L"Zeigt oder verbirgt das Log-Fenster."},
    {ID_VIEW_OUTPUT, L"Ausgabefenster", L"Zeigt oder verbirgt das Ausgabefenster des SQL-Fensters."},
    {ID_VIEW_STATUS_BAR, L"&Statusleiste", L"Zeigt oder verbirgt die Statusleiste."},
    {ID_LINE_NUMBERS, L"Zeilennummern", L"Zeigt oder verbirgt die Zeilennummern."},
    {ID_VIEW_LINE_ENDS, L"&Zeilenumbrücke anzeigen", L"Zeigt die Zeilenenden."},
    {ID_VIEW_WHITESPACE, L"&Leerstelle anzeigen", L"Zeigt Leerzeichen und Tabulatoren."},
    {ID_VIEW_TABS, L"&Registerkarten", L"Schaltet die Registerkarten der Fenster ein oder aus."},
    {ID_VIEW_FULLSCREEN, L"&Vollbild", L"Schaltet den Vollbildmodus ein oder aus."},
    {ID_CONNECT, L"Mit Datenquelle verbinden...", L"Verbindet mit der aktiven Datenquelle."},
    {ID_DISCONNECT, L"Verbindung trennen...", L"Trennt die Verbindung zur aktiven Datenquelle."},
    {ID_ODBC_ADMINISTRATOR, L"&ODBC-Datenquellen-Administrator...", L"Verwaltet die ODBC-Datenquellen."},
    {ID_NEW_DSN, L"&Neue Datenquelle (DSN) anlegen...", L"Legt eine neue ODBC-Datenquelle an."},
    {ID_DATA_TYPES, L"&Datentypen...", L"Zeigt die Datentypen der aktiven Datenquelle."},
    {ID_REFRESH, L"Aktualisieren", L"Liest das Schema der aktiven Datenquelle neu."},
    {ID_RUN, L"A&usführen", L"Führt das Skript des aktiven SQL-Fensters aus."},
    {ID_CHECK, L"&Prüfen", L"Prüft das Skript des aktiven SQL-Fensters."},
    {ID_END_BATCH, L"Batch-Ausführung &beenden", L"Beendet die Batch-Ausführung."},
    {ID_EXECUTION_PROPERTIES, L"Eigenschaften zur SQL-Ausführung", L"Einstellungen der SQL-Ausführung."},
    {ID_CLOSE_RESULTS, L"Ergebnis-Fenster schließen", L"Schließt alle Ergebnis-Fenster."},
    {ID_SNIPPETS, L"SQL-Snippets verwalten...", L"Verwaltet die SQL-Snippets."},
    {ID_QUERY_MANAGER, L"&Gespeicherte Abfragen...", L"Verwaltet die gespeicherten Abfragen."},
    {ID_OPEN_WORKING_DIR, L"$(.WorkingDir) öffnen", L"Öffnet das Arbeitsverzeichnis."},
    {ID_OPEN_CONFIG_DIR, L"$(.ConfigDir) öffnen", L"Öffnet das Konfigurationsverzeichnis."},
    {ID_OPEN_MEDIA_DIR, L"$(.MediaDir) öffnen", L"Öffnet das Medienverzeichnis."},
    {ID_OPEN_PLUGIN_DIR, L"$(.PluginDir) öffnen", L"Öffnet das Plugin-Verzeichnis."},
    {ID_OPEN_CONFIG_FILE, L"&qvx.config öffnen...", L"Öffnet die Konfigurationsdatei im Texteditor."},
    {ID_PLUGINS, L"&Plugins...", L"Verwaltet die Plugins."},
    {ID_OPTIONS, L"&Optionen...", L"Ändert die Optionen."},
    {ID_KEYBOARD_MAP, L"Tastaturbelegung...", L"Zeigt alle Befehle mit ihren Tasten."},
    {ID_TOOLS_ENTRY, L"Externe Tools", L"Startet ein externes Tool."},
    {ID_WINDOWS_DIALOG, L"&Fenster...", L"Verwaltet die geöffneten Fenster."},
    {ID_NEXT_WINDOW, L"Nächstes Fenster", L"Wechselt zum nächsten Abfrage-Fenster."},
    {ID_PREV_WINDOW, L"Vorheriges Fenster", L"Wechselt zum vorherigen Abfrage-Fenster."},
    {ID_HOMEPAGE, L"Homepage...", L"Öffnet die Homepage."},
    {ID_DOCUMENTATION, L"Dokumentation...", L"Öffnet die Dokumentation."},
    {ID_CHECK_UPDATES, L"Suche nach Aktualisierungen...", L"Sucht nach einer neuen Version."},
    {ID_TOGGLE_LANGUAGE, L"Sprache wechseln (Deutsch/Englisch)", L"Wechselt die Sprache der Oberfläche."},
    {ID_APP_ABOUT, L"&Info über Qorvex...", L"Zeigt Version und Copyright an."},
    {ID_RECORD_FIRST, L"Erster Datensatz", L"Springt zum ersten Datensatz."},
    {ID_RECORD_PREV, L"Vorheriger Datensatz", L"Springt zum vorherigen Datensatz."},
    {ID_RECORD_NEXT, L"Nächster Datensatz", L"Springt zum nächsten Datensatz."},
    {ID_RECORD_LAST, L"Letzter Datensatz", L"Springt zum letzten Datensatz."},
    {ID_COMPLETION, L"Autovervollständigung", L"Zeigt die Vorschläge der Autovervollständigung."},
    {ID_NEXT_PANE, L"Nächster Bereich", L"Wechselt zum nächsten Bereich."},
    {ID_PREV_PANE, L"Vorheriger Bereich", L"Wechselt zum vorherigen Bereich."},
    {205, L"Windows 2000", L"Darstellung im Stil von Windows 2000."},
    {206, L"Office XP", L"Darstellung im Stil von Office XP."},
    {207, L"Windows XP", L"Darstellung im Stil von Windows XP."},
    {208, L"Office 2003", L"Darstellung im Stil von Office 2003."},
    {209, L"Visual Studio 2005", L"Darstellung im Stil von Visual Studio 2005."},
    {210, L"Visual Studio 2008", L"Darstellung im Stil von Visual Studio 2008."},
    {211, L"Office 2007", L"Darstellung im Stil von Office 2007."},
    {212, L"Office 2007 (aktueller Stil)", L"Darstellung im Stil von Office 2007."},
    {213, L"Office 2007 (hell)", L"Darstellung im Stil von Office 2007."},
    {214, L"Office 2007 (dunkel)", L"Darstellung im Stil von Office 2007."},
    {215, L"Office 2007 (blau)", L"Darstellung im Stil von Office 2007, blau."},
    {216, L"Office 2007 (schwarz)", L"Darstellung im Stil von Office 2007, schwarz."},
    {217, L"Office 2007 (silber)", L"Darstellung im Stil von Office 2007, silber."},
    {218, L"Office 2007 (aqua)", L"Darstellung im Stil von Office 2007, aqua."},
    {219, L"Windows 7", L"Darstellung im Stil von Windows 7."},
};
// clang-format on
} // namespace

// The span looks straight into the constant table and copies nothing. The rows and their string
// literals last as long as the program, so a caller may keep the span or a pointer to a row, and
// must not free either.
std::span<const CommandText> GetCommandTexts()
{
    // The span takes its length from the array itself, so a row added to the table is seen here
    // and in FindCommandText without a count to adjust.
    return COMMAND_TEXTS;
}

// Searches the table from the top and returns the first row with this number, so a second row with
// the same number would never be found. The rows follow the menus and not the numbers, which rules
// out a binary search. The looks are entered as plain numbers: 205 gives the row "Windows 2000"
// and 219 the row "Windows 7".
const CommandText* FindCommandText(unsigned command)
{
    // The command is captured by value and compared with the program's own number. An identifier
    // that went through platform::WindowId has to be turned back with platform::ProgramId before
    // it is looked up here.
    const auto found = std::find_if(std::begin(COMMAND_TEXTS), std::end(COMMAND_TEXTS),
                                    [command](const CommandText& text) { return text.id == command; });
    // The end of the array is one past the last row and must not be read, so it becomes null here.
    // Callers have to test for null: ID_VIEW_TOOLBARS, for one, has a number but no row.
    return found == std::end(COMMAND_TEXTS) ? nullptr : found;
}

// The frame registers this function as the language table's source of command texts, so the
// signature has to stay one that SetCommandTextSource accepts. The two halves are split at the
// line break: the long description comes first, the short tip second.
CString GetCommandTip(unsigned command)
{
    const CommandText* text = FindCommandText(command);
    // Numbers without a row are an ordinary case and give an empty text rather than an error.
    if (!text)
        return CString();
    // The label is copied because the trimming below changes the text, while the literal in the
    // table must keep its '&' and dots for the menus.
    wxString tip = text->label;
    // Every '&' goes, wherever it stands: "Ö&ffnen..." becomes "Öffnen..." and "Datum (&Heute)"
    // becomes "Datum (Heute)". A doubled "&&", which a menu shows as one sign, would vanish as
    // well, so a label that needs a visible '&' cannot be written that way for the tip.
    tip.Replace(L"&", L"");
    // Only three plain dots at the very end are cut, so "Öffnen..." becomes "Öffnen". Dots inside
    // a label stay, as in "$(.WorkingDir) öffnen", and the single character for an ellipsis would
    // not match.
    if (tip.EndsWith(L"..."))
        tip.RemoveLast(3);
    // For ID_FILE_OPEN the result is "Öffnet ein vorhandenes Dokument.", a line break and
    // "Öffnen". The description is wrapped in a CString first, because two plain wide literals
    // cannot be joined with '+'.
    return CString(text->description) + L"\n" + tip;
}

// Builds a fresh table on each call and returns it by value, so a caller may change its copy
// freely. The fixed keys are entered first and the window keys added after them; that order
// decides who wins when both name the same key.
CVAcceleratorTable CreateMainAccelerators()
{
    // A command may have several keys: undo, cut, copy and paste each keep the older
    // Alt+Backspace, Shift+Delete, Ctrl+Insert and Shift+Insert beside the letter. Letters are
    // given in upper case, and Shift counts only where its flag is set. F2 shows how the modifiers
    // part one key: alone it goes to the next bookmark, with Shift to the previous one, with Ctrl
    // it sets one and with both it deletes it.
    CVAcceleratorTable keys{
        {wxACCEL_CTRL, 'N', ID_FILE_NEW},
        {wxACCEL_CTRL, 'O', ID_FILE_OPEN},
        {wxACCEL_CTRL, 'S', ID_FILE_SAVE},
        {wxACCEL_CTRL, 'P', ID_FILE_PRINT},
        {wxACCEL_CTRL, 'Z', ID_EDIT_UNDO},
        {wxACCEL_ALT, WXK_BACK, ID_EDIT_UNDO},
        {wxACCEL_CTRL, 'X', ID_EDIT_CUT},
        {wxACCEL_SHIFT, WXK_DELETE, ID_EDIT_CUT},
        {wxACCEL_CTRL, 'C', ID_EDIT_COPY},
        {wxACCEL_CTRL, WXK_INSERT, ID_EDIT_COPY},
        {wxACCEL_CTRL, 'V', ID_EDIT_PASTE},
        {wxACCEL_SHIFT, WXK_INSERT, ID_EDIT_PASTE},
        {wxACCEL_CTRL, 'F', ID_EDIT_FIND},
        {wxACCEL_NORMAL, WXK_F3, ID_EDIT_FIND_NEXT},
        {wxACCEL_CTRL, 'H', ID_EDIT_REPLACE},
        {wxACCEL_CTRL, WXK_F2, ID_BOOKMARK_SET},
        {wxACCEL_CTRL | wxACCEL_SHIFT, WXK_F2, ID_BOOKMARK_DELETE},
        {wxACCEL_NORMAL, WXK_F2, ID_BOOKMARK_NEXT},
        {wxACCEL_SHIFT, WXK_F2, ID_BOOKMARK_PREVIOUS},
        {wxACCEL_NORMAL, WXK_F5, ID_RUN},
        {wxACCEL_NORMAL, WXK_F7, ID_CHECK},
        {wxACCEL_CTRL, 'I', ID_INSERT_SNIPPET},
        {wxACCEL_CTRL, WXK_SPACE, ID_COMPLETION},
        {wxACCEL_ALT, WXK_F11, ID_MACROS},
        {wxACCEL_ALT, '2', ID_VIEW_LOG},
        {wxACCEL_ALT, WXK_RETURN, ID_VIEW_PROPERTIES},
        {wxACCEL_NORMAL, WXK_F6, ID_NEXT_PANE},
        {wxACCEL_SHIFT, WXK_F6, ID_PREV_PANE},
        {wxACCEL_CTRL, WXK_HOME, ID_RECORD_FIRST},
        {wxACCEL_CTRL, WXK_END, ID_RECORD_LAST},
        {wxACCEL_CTRL, WXK_DOWN, ID_RECORD_NEXT},
        {wxACCEL_CTRL, WXK_UP, ID_RECORD_PREV},
    };
    // The keys of every desktop's multi-document window, wherever the list above leaves them free.
    keys.AddUnlessTaken(wxACCEL_CTRL, WXK_F4, ID_FILE_CLOSE);
    // Ctrl+Tab and Ctrl+F6 both lead to the next window, and adding Shift turns each of them
    // round.
    keys.AddUnlessTaken(wxACCEL_CTRL, WXK_TAB, ID_NEXT_WINDOW);
    keys.AddUnlessTaken(wxACCEL_CTRL | wxACCEL_SHIFT, WXK_TAB, ID_PREV_WINDOW);
    // F6 and Shift+F6 are already used above for the panes. Ctrl makes this a different key, so
    // the two pairs do not clash.
    keys.AddUnlessTaken(wxACCEL_CTRL, WXK_F6, ID_NEXT_WINDOW);
    keys.AddUnlessTaken(wxACCEL_CTRL | wxACCEL_SHIFT, WXK_F6, ID_PREV_WINDOW);
    return keys;
}

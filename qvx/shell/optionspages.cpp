/*
 * Describes the options pages as data: each constructor hands the base class an option set, a tab
 * title and groups of items, and has no code of its own. Each item borrows a field of the object
 * passed in, so that object must outlive the page, and a change on the grid is written straight
 * into it. Item ids must be unique within a page, because the id is also the property's name;
 * other pages use the same numbers again.
 */
#include "optionspages.h"

#include "optionsmanager.h"

// The null first argument stands where the other pages pass their option set, so the base class
// gets no set to work with here. The configuration folder also has a null field: a change to it
// writes the macro .ConfigDir and nothing else, while the other three items write both their field
// and their macro. The macro names are passed bare, with the leading dot but without the $(...)
// shown in the descriptions.
COptionsGeneralPage::COptionsGeneralPage(COptionsGeneral& folders)
    : COptionsBasePage(nullptr, L" Allgemein ",
                       {{L"Verzeichnisse",
                         {FolderItem(1000, L"Konfigurationsverzeichnis", L"Makrovariable: $(.ConfigDir).",
                                     nullptr, L".ConfigDir"),
                          FolderItem(1001, L"Arbeitsverzeichnis", L"Makrovariable: $(.WorkingDir).",
                                     &folders.WorkingDir, L".WorkingDir"),
                          FolderItem(1002, L"Medienverzeichnis", L"Makrovariable: $(.MediaDir).",
                                     &folders.MediaDir, L".MediaDir"),
                          FolderItem(1003, L"Pluginverzeichnis", L"Makrovariable: $(.PluginDir).",
                                     &folders.PluginDir, L".PluginDir")}}})
{
}

// The position of a combo choice is the number kept in the field, so the choices must stay in the
// order of the values documented in the option set. Picking "Ohne ODBC-Dialog (noOdbcDialog)", the
// third choice, writes 2 to OpenDB. Inserting or reordering choices would give numbers already
// saved another meaning. The literals of "Dokumente schließen" are joined by the compiler, so only
// the ';' separates choices and the line break inside "automatisch speichern" does not. The
// time-out accepts 0 to 60.
COptionsLogInOutPage::COptionsLogInOutPage(COptionsLogInOut& options)
    : COptionsBasePage(
          &options, L" Anmelden und Abmelden ",
          {{L"Anmelden (ODBC Login)",
            {BoolItem(1000, L"Cursor-Bibliothek verwenden",
                      L"Geben Sie an, ob die ODBC Cursor-Bibliothek geladen werden soll.",
                      options.LoadCursorLib),
             ComboItem(1001, L"Anmelden",
                       L"Geben Sie an, wie Sie sich mit einer Datenquelle verbinden möchten.", options.OpenDB,
                       L"Standard;Mit ODBC-Dialog (forceOdbcDialog);Ohne ODBC-Dialog (noOdbcDialog)"),
             SpinItem(1002, L"Login-Timeout",
                      L"The number of seconds to allow before a connection attempt times out.",
                      options.LoginTimeout, 0, 60)}},
           {L"Abmelden (ODBC Logout)",
            {ComboItem(1010, L"Dokumente schließen", L"", options.SaveDocuments,
                       L"Nachfragen (falls noch nicht gespeichert);Nicht nachfragen (automatisch "
                       L"speichern);Nicht nachfragen (automatisch verwerfen)"),
             ComboItem(1011, L"Verbindungen beenden", L"", options.QuitConnections,
                       L"Nachfragen;Nicht nachfragen (sofort beenden)")}}})
{
}

// One font item covers the whole LogFont, so face, height and style are edited as parts of item
// 999 and need no ids of their own. The other three items are flags written back as 1 or 0.
COptionsEditorPage::COptionsEditorPage(COptionsEditor& options)
    : COptionsBasePage(
          &options, L" Text-Editor ",
          {{L"Allgemeine Einstellungen",
            {FontItem(999, L"Schriftart", L"Schriftart im Editor", options.Font),
             BoolItem(1000, L"Zeilennummern anzeigen", L"Zeilennummern anzeigen.", options.LineNumbers),
             BoolItem(1001, L"Code-Vervollständigung", L"Code-Vervollständigung aktivieren.",
                      options.CodeCompletion)}},
           {L"Syntax-Hervorhebung",
            {BoolItem(1002, L"Syntax-Hervorhebung", L"Syntax-Hervorhebung aktivieren.",
                      options.SyntaxHighlighting)}}})
{
}

// The two groups only divide the display: Quotes and the five script flags are fields of the same
// COptionsSQL and are stored together under its element "sql". The long descriptions are adjacent
// literals joined into one string, so each piece needs its own trailing blank where a word ends.
COptionsSQLPage::COptionsSQLPage(COptionsSQL& options)
    : COptionsBasePage(
          &options, L" Code-Generierung (SQL und QVX-SL) ",
          {{L"SQL / ODBC",
            {BoolItem(1000, L"Quotes",
                      L"Spalten- und Tabellennamen automatisch mit Anführungszeichen (Quotes) versehen.",
                      options.Quotes)}},
           {L"QVX Scripting Language (QVX-SL)",
            {BoolItem(1001, L"Kommentare hinzufügen",
                      L"Bei der Skript-Erzeugung Anweisungen mit Kommentaren ergänzen.", options.AddComments),
             BoolItem(1002, L"Header hinzufügen",
                      L"Bei der Skript-Erzeugung wird ein allgemeiner Informationsblock (Username, "
                      L"Zeit/Datum) als "
                      L"Kommentar vorangestellt.",
                      options.AddHeader),
             BoolItem(1003, L"CONNECT hinzufügen",
                      L"Bei der Skript-Erzeugung die CONNECT-Anweisung hinzufügen.", options.AddConnectCmd),
             BoolItem(1004, L"DISCONNECT hinzufügen",
                      L"Bei der Skript-Erzeugung die DISCONNECT-Anweisung hinzufügen.",
                      options.AddDisconnectCmd),
             BoolItem(1005, L"GRIDVIEW hinzufügen",
                      L"Bei der Skript-Erzeugung automatisch Parameter zur tabellarischen Anzeige (GRIDVIEW) "
                      L"hinzufügen. Die Parameter werden mit Default-Werten belegt.",
                      options.AddGridViewCmd)}}})
{
}

// The ids do not follow the order of the list, so take care to pick a free one for a new item: 999
// to 1005 are in use. The column width combo has four choices and writes 0 to 3; "An Überschrift
// und Daten orientieren" gives 3. The row limit runs up to 2147483647, the largest value a 32-bit
// int field can hold, and 0 stands for no limit.
COptionsGridPage::COptionsGridPage(COptionsGrid& options)
    : COptionsBasePage(
          &options, L" Darstellung von Tabellen (Grids) ",
          {{L"Eigenschaften",
            {BoolItem(1004, L"Automatisch einblenden", L"Blendet die Tabellenansicht (Grid) automatisch ein.",
                      options.AutoShow),
             ComboItem(1003, L"Automatische Spaltenbreite", L"Automatische Spaltenbreite.", options.AutoSize,
                       L"Standard;An der Breite der Überschrift orientieren;An der Breite der Daten "
                       L"orientieren;An Überschrift und Daten orientieren"),
             SpinItem(
                 1005, L"Maximale Anzahl darzustellender Zeilen",
                 L"Die Anzahl der anzuzeigenden Zeilen kann automatisch begrenzt werden. Geben Sie 0 ein, um "
                 L"diese Option nicht zu nutzen.",
                 options.MaxRows, 0, 2147483647)}},
           {L"Farbgebung",
            {BoolItem(999, L"Farben aktivieren",
                      L"Aktiviert/Deaktiviert die Farbgebung in der Tabellenansicht.", options.EnableColors),
             ColourItem(1000, L"Farbe Zeile 1", L"Hintergrundfarbe für alle ungeradzahligen Zeilen.",
                        options.ColorBKG1),
             ColourItem(1001, L"Farbe Zeile 2", L"Hintergrundfarbe für alle geradzahligen Zeilen.",
                        options.ColorBKG2),
             ColourItem(1002, L"Farbe NULL-Werte", L"Hintergrundfarbe für alle Zellen mit NULL-Werten.",
                        options.ColorNULL)}}})
{
}

// Items 1000 and 1010 carry the same label, "Automatisch einblenden", and are told apart by their
// group and id: the first writes AutoShowLocal, the second AutoShowGlobal. The message box flag is
// a separate field beside the global one.
COptionsConsolePage::COptionsConsolePage(COptionsConsole& options)
    : COptionsBasePage(
          &options, L" Ausgabe-Fenster ",
          {{L"Lokale Ausgabe",
            {BoolItem(1000, L"Automatisch einblenden",
                      L"Blendet die lokale Ausgabe automatisch ein, falls neue Meldungen vorliegen.",
                      options.AutoShowLocal)}},
           {L"Globale Ausgabe",
            {BoolItem(1010, L"Automatisch einblenden",
                      L"Blendet die globale Ausgabe automatisch ein, falls neue Meldungen vorliegen.",
                      options.AutoShowGlobal),
             BoolItem(1011, L"Fehlermeldungen zusätzlich im Dialog anzeigen",
                      L"Blendet Fehlermeldungen in einem Dialog automatisch ein.",
                      options.AutoShowMessageBox)}}})
{
}

// A single flag: 1 asks for the columns before a script is made, 0 makes it directly with all
// columns in their given order.
COptionsSchemaBrowserPage::COptionsSchemaBrowserPage(COptionsSchemaBrowser& options)
    : COptionsBasePage(
          &options, L" Schema-Browser ",
          {{L"Allgemeine Einstellungen",
            {BoolItem(1000, L"Spalten-Auswahl-Dialog verwenden",
                      L"Wenn Sie hier nein angeben, werden die Skripte aus dem Kontextmenü direkt (mit "
                      L"allen Spalten und in der gegebenen Spaltenreihenfolge) erzeugt. Geben Sie 'ja' "
                      L"an, wenn Sie selbst entscheiden möchten, welche Spalten verwendet werden sollen.",
                      options.ShowSelectColDlg)}}})
{
}

/*
 * Turns a table and a choice of columns into SQL text and frames a finished statement as a script.
 * The composers share their helpers: Quoted writes names, Placeholders supplies a value text per
 * column, and JoinWithPrefixes lays out the lists. Composed statements carry no closing semicolon;
 * ComposeSelectScript adds it. INSERT and UPDATE take a database that is not const, because
 * Placeholders loads column information through it.
 */
#include "sqltemplates.h"

#include "vdatabase.h"

#include "qvx/shell/optionsgrid.h"
#include "qvx/shell/optionssql.h"
#include "velconn/vdsn.h"
#include "velkit/core/vmakros.h"
#include "velkit/core/vregistry.h"

namespace
{
// Each item after its prefix: the first one's, then the further ones'.
CString JoinWithPrefixes(const CStringArray& items, const wchar_t* first, const wchar_t* further)
{
    // Items a and b with the prefixes "" and ", " give "a, b". An empty list gives an empty text,
    // which ComposeSelectStatement relies on to choose "*".
    CString text;
    for (size_t i = 0; i < items.size(); ++i)
        text += (i == 0 ? first : further) + items[i];
    return text;
}

CStringArray Placeholders(CVDatabase& database, const QualifiedName& table, const CStringArray& columns)
{
    // The whole table first: a cache that loaded a single column would know no other.
    std::vector<CVODBCObject*> loaded;
    // Called for its effect on the cache alone; the loaded list is not read afterwards.
    database.GetColumns(loaded, table);
    CStringArray placeholders;
    for (const CString& column : columns)
    {
        CString typeInfo;
        if (!database.GetColumnTypeInfo(table, column, typeInfo))
            typeInfo.clear();
        placeholders.Add(FormatValuePlaceholder(typeInfo, column));
    }
    return placeholders;
}

CStringArray Quoted(const CVDatabase& database, const CStringArray& names)
{
    CStringArray quoted;
    for (const CString& name : names)
        quoted.Add(database.QuoteIdentifier(name));
    return quoted;
}

CString Quoted(const CVDatabase& database, const QualifiedName& table)
{
    // Only schema and name enter the text; the catalog of the table is not written.
    return database.QuoteTableName(table.schema, table.name);
}
} // namespace

CString FormatValuePlaceholder(const wxString& typeInfo, const wxString& column)
{
    if (typeInfo.empty())
        return L"???";
    wxString entries = typeInfo;
    entries.Replace(L"\n", L";");
    const CVRegistry info(entries.wc_str());
    CString prefix, typeName, size, suffix;
    info.GetValue(L"LiteralPrefix", prefix);
    info.GetValue(L"TypeName", typeName);
    info.GetValue(L"ColumnSize", size);
    info.GetValue(L"LiteralSuffix", suffix);
    // A column city with prefix and suffix ', type varchar and size 50 gives '<city, varchar,
    // 50>'. The size is passed on as text and never converted to a number.
    return CString::Format(L"%s<%s, %s, %s>%s", prefix, KT::MAKROS::EscapeMakroKeys(column), typeName, size,
                           suffix);
}

CString ComposeSelectStatement(const CVDatabase& database, const QualifiedName& table,
                               const TemplateColumns& columns)
{
    // Names are quoted before the alias is put in front, so the dot stands outside the quotes and
    // alias and column remain two identifiers.
    CStringArray items = Quoted(database, columns.names);
    if (!columns.alias.empty())
        for (CString& item : items)
            item = columns.alias + L"." + item;
    // The seven spaces are the width of "SELECT ", which puts each further column right below the
    // first.
    CString list = JoinWithPrefixes(items, L"", L",\n       ");
    if (list.empty())
        list = L"*";
    CString text = CString::Format(L"SELECT %s\n  FROM %s", list, Quoted(database, table));
    if (!columns.alias.empty())
        text += L" AS " + columns.alias;
    return text;
}

CString ComposeInsertStatement(CVDatabase& database, const QualifiedName& table, const CStringArray& columns)
{
    // The empty text is a signal: the statement builders stop on it and leave their output
    // unchanged.
    if (columns.empty())
        return CString();
    // The same prefixes serve names and placeholders, so both lists line up row by row. The
    // opening parenthesis is part of the first prefix, while the closing one is appended after
    // each list.
    const wchar_t* first = L"\n           ( ";
    const wchar_t* further = L"\n           , ";
    return L"INSERT INTO " + Quoted(database, table) +
           JoinWithPrefixes(Quoted(database, columns), first, further) + L")\n     VALUES" +
           JoinWithPrefixes(Placeholders(database, table, columns), first, further) + L")";
}

CString ComposeUpdateStatement(CVDatabase& database, const QualifiedName& table, const CStringArray& columns)
{
    if (columns.empty())
        return CString();
    const CStringArray placeholders = Placeholders(database, table, columns);
    CStringArray assignments;
    // Pairs name and placeholder by index, which holds because Placeholders returns as many items
    // as it is given columns.
    for (size_t i = 0; i < columns.size(); ++i)
        assignments.Add(database.QuoteIdentifier(columns[i]) + L" = " + placeholders[i]);
    return L"UPDATE " + Quoted(database, table) + JoinWithPrefixes(assignments, L"\n   SET ", L"\n      ,") +
           L"\n WHERE (1=0) -- Filterbedingung angeben";
}

CString ComposeDeleteStatement(const CVDatabase& database, const QualifiedName& table)
{
    return L"DELETE FROM " + Quoted(database, table);
}

CString ComposeSelectScript(const CVDSN& dsn, const wxString& statement, const COptionsSQL& sql,
                            const COptionsGrid& grid, const wxString& author, const platform::LocalTime& now)
{
    const bool comments = sql.AddComments != 0;
    // Each comment text carries its own line break, so a comment that is switched off leaves no
    // blank line behind.
    auto comment = [comments](const wchar_t* text) { return comments ? CString(text) : CString(); };
    // A row of dashes begins with "--" and is therefore an SQL comment itself.
    const CString dashes = CString(L'-', 53) + L"\n";
    // The runner expands macros in each line: a "$(" in a data source's name or a file data source's
    // path must reach it as a literal.
    auto dsnCommand = [&dsn](bool connect)
    { return KT::MAKROS::EscapeMakroKeys(dsn.GetAsQVXSLCmd(connect)); };
    CString script;
    // The header depends on AddHeader alone; it is written even when AddComments is off.
    if (sql.AddHeader)
    {
        script += dashes + L"-- QVX-SL Skript: \n" + L"--   <Kurze Beschreibung einfügen ...> \n" + dashes;
        script += CString::Format(L"-- Autor.....: %s \n", author);
        // Day, month and time are padded to two digits: day 5, month 3 at 9:07:03 appears as
        // "05.03." and "09:07:03".
        script += CString::Format(L"-- Datum/Zeit: %02d.%02d.%04d %02d:%02d:%02d \n", now.day, now.month,
                                  now.year, now.hour, now.minute, now.second);
        script += dashes + L"-- Hinweis: Die Code-Generierung kann in den Optionen\n" +
                  L"--          konfiguriert werden.\n" + dashes + L"\n";
    }
    // BATCHMODE OFF and the connect command share one option and appear together or not at all.
    if (sql.AddConnectCmd)
        script += comment(L"-- Steuerung der Ausführung\n") + L"BATCHMODE OFF;\n\n" +
                  comment(L"-- Verbindung direkt aufbauen\n") + dsnCommand(true) + L";\n\n";
    // Placed before the statement, so that the grid settings are already in force when its result
    // arrives.
    if (sql.AddGridViewCmd)
        script +=
            comment(L"-- Ausgabe anpassen\n") + CString::Format(L"GRIDVIEW %s;\nGRIDVIEW MAXROWS %d;\n\n",
                                                                grid.AutoShow ? L"ON" : L"OFF", grid.MaxRows);
    // The semicolon is added here, so the statement has to come in without one.
    script += comment(L"-- Datenbank-Operation\n") + statement + L";\n\n";
    // Independent of AddConnectCmd: a script can disconnect without having connected, and the
    // reverse.
    if (sql.AddDisconnectCmd)
        script += comment(L"-- Verbindung wieder beenden\n") + dsnCommand(false) + L";\n\n";
    return script;
}

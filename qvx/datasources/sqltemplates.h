#pragma once
// The texts of the statements the schema browser generates for one table, and the script that
// frames a generated SELECT. Everything here works on a database and a column choice already
// made, with no window: the column picker runs before, in the commands that call these. A table is
// named as its catalog row names it (its catalog and schema empty where the driver reports none),
// and its columns' types are those of exactly that table. Every table and column name is written by
// CVDatabase::QuoteTableName and QuoteIdentifier, so the text runs as generated: the table with its
// schema, macro text in a name as the runner's literal.

#include "vodbcobject.h"

#include "platform/clock.h"
#include "platform/text.h"

class CVDatabase;
class CVDSN;
class COptionsSQL;
class COptionsGrid;

// The columns the person chose for a statement, in their order, and the SELECT's table alias.
struct TemplateColumns
{
    CStringArray names;
    CString alias;
};

// "SELECT a,\n       b\n  FROM t" (with "AS alias" and "alias." before each column when an alias
// is set); "*" when no column is chosen.
CString ComposeSelectStatement(const CVDatabase& database, const QualifiedName& table,
                               const TemplateColumns& columns);
// "INSERT INTO t\n           ( a\n           , b)\n     VALUES\n           ( <a>\n           , <b>)"
// with one value placeholder per column. Empty when no column is chosen.
CString ComposeInsertStatement(CVDatabase& database, const QualifiedName& table, const CStringArray& columns);
// "UPDATE t\n   SET a = <a>\n      ,b = <b>\n WHERE (1=0) -- Filterbedingung angeben": the condition
// matches no row until the person writes one. Empty when no column is chosen.
CString ComposeUpdateStatement(CVDatabase& database, const QualifiedName& table, const CStringArray& columns);
CString ComposeDeleteStatement(const CVDatabase& database, const QualifiedName& table);

// The value placeholder of a column from the text form of its type information ("key=value" lines):
// literal prefix, "<column, type name, column size>", literal suffix; a missing key gives an empty
// part. "???" when the type information is empty (none found). A "$(" in the column name is written
// as the runner's literal "$!(".
CString FormatValuePlaceholder(const wxString& typeInfo, const wxString& column);

// The SELECT statement framed as a script, part by part as the options say: header (with author and
// time), BATCHMODE OFF and CONNECT, GRIDVIEW, the statement, DISCONNECT; comments before each part
// when AddComments is on. With every option off: the statement, ";" and an empty line.
CString ComposeSelectScript(const CVDSN& dsn, const wxString& statement, const COptionsSQL& sql,
                            const COptionsGrid& grid, const wxString& author, const platform::LocalTime& now);

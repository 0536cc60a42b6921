/*
 * Supplies the editor's keyword list and starting font and ties its options to the element
 * "editor". The constructor fills both; the keywords take no part in GetElements and so never
 * reach the file. The switches use the base's ready-made attributes, while the font brings its own
 * pair of functions that convert it to text and back.
 */
#include "optionseditor.h"

#include <cwchar>
#include <iterator>

namespace
{
// The reserved keywords of the ODBC SQL grammar as the ODBC reference lists them.
// clang-format off
constexpr const wchar_t* ODBC_KEYWORDS[] = {
    L"ABSOLUTE", L"ACTION", L"ADA", L"ADD", L"ALL", L"ALLOCATE", L"ALTER", L"AND", L"ANY", L"ARE",
    L"AS", L"ASC", L"ASSERTION", L"AT", L"AUTHORIZATION", L"AVG", L"BEGIN", L"BETWEEN", L"BIT",
    L"BIT_LENGTH", L"BOTH", L"BY", L"CASCADE", L"CASCADED", L"CASE", L"CAST", L"CATALOG", L"CHAR",
    L"CHAR_LENGTH", L"CHARACTER", L"CHARACTER_LENGTH", L"CHECK", L"CLOSE", L"COALESCE", L"COLLATE",
    L"COLLATION", L"COLUMN", L"COMMIT", L"CONNECT", L"CONNECTION", L"CONSTRAINT", L"CONSTRAINTS",
    L"CONTINUE", L"CONVERT", L"CORRESPONDING", L"COUNT", L"CREATE", L"CROSS", L"CURRENT",
    L"CURRENT_DATE", L"CURRENT_TIME", L"CURRENT_TIMESTAMP", L"CURRENT_USER", L"CURSOR", L"DATE", L"DAY",
    L"DEALLOCATE", L"DEC", L"DECIMAL", L"DECLARE", L"DEFAULT", L"DEFERRABLE", L"DEFERRED", L"DELETE",
    L"DESC", L"DESCRIBE", L"DESCRIPTOR", L"DIAGNOSTICS", L"DISCONNECT", L"DISTINCT", L"DOMAIN",
    L"DOUBLE", L"DROP", L"ELSE", L"END", L"END-EXEC", L"ESCAPE", L"EXCEPT", L"EXCEPTION", L"EXEC",
    L"EXECUTE", L"EXISTS", L"EXTERNAL", L"EXTRACT", L"FALSE", L"FETCH", L"FIRST", L"FLOAT", L"FOR",
    L"FOREIGN", L"FORTRAN", L"FOUND", L"FROM", L"FULL", L"GET", L"GLOBAL", L"GO", L"GOTO", L"GRANT",
    L"GROUP", L"HAVING", L"HOUR", L"IDENTITY", L"IMMEDIATE", L"IN", L"INCLUDE", L"INDEX", L"INDICATOR",
    L"INITIALLY", L"INNER", L"INPUT", L"INSENSITIVE", L"INSERT", L"INT", L"INTEGER", L"INTERSECT",
    L"INTERVAL", L"INTO", L"IS", L"ISOLATION", L"JOIN", L"KEY", L"LANGUAGE", L"LAST", L"LEADING",
    L"LEFT", L"LEVEL", L"LIKE", L"LOCAL", L"LOWER", L"MATCH", L"MAX", L"MIN", L"MINUTE", L"MODULE",
    L"MONTH", L"NAMES", L"NATIONAL", L"NATURAL", L"NCHAR", L"NEXT", L"NO", L"NONE", L"NOT", L"NULL",
    L"NULLIF", L"NUMERIC", L"OCTET_LENGTH", L"OF", L"ON", L"ONLY", L"OPEN", L"OPTION", L"OR", L"ORDER",
    L"OUTER", L"OUTPUT", L"OVERLAPS", L"PAD", L"PARTIAL", L"PASCAL", L"POSITION", L"PRECISION",
    L"PREPARE", L"PRESERVE", L"PRIMARY", L"PRIOR", L"PRIVILEGES", L"PROCEDURE", L"PUBLIC", L"READ",
    L"REAL", L"REFERENCES", L"RELATIVE", L"RESTRICT", L"REVOKE", L"RIGHT", L"ROLLBACK", L"ROWS",
    L"SCHEMA", L"SCROLL", L"SECOND", L"SECTION", L"SELECT", L"SESSION", L"SESSION_USER", L"SET",
    L"SIZE", L"SMALLINT", L"SOME", L"SPACE", L"SQL", L"SQLCA", L"SQLCODE", L"SQLERROR", L"SQLSTATE",
    L"SQLWARNING", L"SUBSTRING", L"SUM", L"SYSTEM_USER", L"TABLE", L"TEMPORARY", L"THEN", L"TIME",
    L"TIMESTAMP", L"TIMEZONE_HOUR", L"TIMEZONE_MINUTE", L"TO", L"TRAILING", L"TRANSACTION",
    L"TRANSLATE", L"TRANSLATION", L"TRIM", L"TRUE", L"UNION", L"UNIQUE", L"UNKNOWN", L"UPDATE",
    L"UPPER", L"USAGE", L"USER", L"USING", L"VALUE", L"VALUES", L"VARCHAR", L"VARYING", L"VIEW",
    L"WHEN", L"WHENEVER", L"WHERE", L"WITH", L"WORK", L"WRITE", L"YEAR", L"ZONE"
};
// clang-format on

// The stock GUI font of the Windows version (8 points at 96 dpi, normal weight, the default
// character set), with a fixed-pitch face.
LogFont DefaultFont()
{
    LogFont font;
    // A negative height means the character height in pixels without the internal leading: 8
    // points at 96 dpi are 8 * 96 / 72 = 10.67, rounded to 11.
    font.lfHeight = -11;
    font.lfWeight = 400;
    font.lfCharSet = 1;
    // Copies the terminator as well, so the face name needs room for ten characters here; a longer
    // name must still fit the array.
    std::wcscpy(font.lfFaceName, L"Monospace");
    return font;
}
} // namespace

COptionsEditor::COptionsEditor() : Font(DefaultFont())
{
    // Room for the whole table at once, so the loop does not have to grow the array. The entries
    // are added in table order, which the list keeps.
    ODBCKeywords.reserve(std::size(ODBC_KEYWORDS));
    for (const wchar_t* keyword : ODBC_KEYWORDS)
        ODBCKeywords.Add(keyword);
}

void COptionsEditor::SetDefaults()
{
    // Changes the fields only; the file keeps its old values until Save.
    SyntaxHighlighting = 1;
    CodeCompletion = 1;
    LineNumbers = 1;
}

std::vector<COptions::Element> COptionsEditor::GetElements()
{
    // Made by hand because Number, Choice and Color bind only integers and colours. Both functions
    // reach Font through this at the time they run, so a save writes the font as it is then, and
    // neither may be called after the object is gone. A missing attribute reaches StringToLogFont
    // as an empty text.
    const Attribute font{[this](const Domkit::CXmlNode& node)
                         { StringToLogFont(node.GetAttribute(L"Font", L""), Font); },
                         [this](Domkit::CXmlNode& node)
                         {
                             // LogFontToString delivers through its second parameter, so the text
                             // needs a variable of its own before it can become the attribute.
                             CString text;
                             LogFontToString(Font, text);
                             node.SetAttribute(L"Font", text);
                         }};
    // The order here is the order of the attributes in the file, not that of the fields in the
    // class. A file without one of the switches reads it as 1, the value SetDefaults gives as
    // well.
    return {{L"editor",
             {Number(L"LineNumbers", LineNumbers, 1), Number(L"CodeCompletion", CodeCompletion, 1),
              Number(L"SyntaxHighlighting", SyntaxHighlighting, 1), font}}};
}

// Each catalog row class against the real catalogs of both drivers, read through the database's
// getters (and so through the schema cache).

#include "catalogtesting.h"

#include "qvx/datasources/odbctypeinfo.h"
#include "qvx/datasources/vschema.h"

#include <wx/init.h>
#include <wx/propgrid/props.h>
#include <wx/regex.h>

#include <gtest/gtest.h>

using namespace catalogtest;

namespace
{
using Rows = CatalogTest;

// The groups of FillPropertyGrid: each category with its items.
struct Group
{
    wxString title;
    std::vector<const wxPGProperty*> items;
};

// The grid gives one flat list, in which a category entry opens a group and the entries after it
// belong to it. The groups hold plain pointers into properties, so they are usable only while the
// view lives.
struct PropertyView
{
    explicit PropertyView(const CVODBCObject& object)
    {
        object.FillPropertyGrid(properties);
        // An item that comes before the first category has no group and is left out, so the counts
        // in the tests cover only items under a category.
        for (const auto& property : properties)
            if (property->IsCategory())
                groups.push_back({property->GetLabel(), {}});
            else if (!groups.empty())
                groups.back().items.push_back(property.get());
    }
    // Declared first, so it is constructed before the properties and destroyed after them.
    wxInitializer wx; // property objects need the library's globals while they live
    CVPropertyGroups properties;
    std::vector<Group> groups;
};

// The result matches the input index for index. A row of another class stays in it as a null
// pointer and is reported without ending the test. The rows are borrowed; nothing here deletes
// them.
template <typename Row> std::vector<const Row*> As(const std::vector<CVODBCObject*>& objects)
{
    std::vector<const Row*> rows;
    for (const CVODBCObject* object : objects)
    {
        rows.push_back(dynamic_cast<const Row*>(object));
        EXPECT_NE(rows.back(), nullptr);
    }
    return rows;
}

TEST_P(Rows, TablesAndViewsWithTheirTypes)
{
    Execute(L"CREATE TABLE base_t (a INTEGER)");
    Execute(L"CREATE VIEW view_v AS SELECT a FROM base_t");
    // The open in SetUp filled the cache before these two statements ran, so it is read anew to
    // hold them.
    m_database->RefreshSchema();
    std::vector<CVODBCObject*> objects;
    ASSERT_TRUE(m_database->GetTables(objects));
    const auto tables = As<CODBCTable>(objects);
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[0]->m_strName, L"base_t");
    EXPECT_EQ(tables[0]->m_strTableType, L"TABLE");
    EXPECT_EQ(tables[1]->m_strName, L"view_v");
    EXPECT_EQ(tables[1]->m_strTableType, L"VIEW");
    EXPECT_EQ(tables[0]->m_strSchema, m_schema);

    // The old text must be gone afterwards: a table's ToString replaces its argument, while those
    // of type infos and procedures append to it.
    CString text = L"old";
    tables[0]->ToString(text);
    EXPECT_TRUE(text.StartsWith(L"Catalog=")) << text;
    EXPECT_TRUE(text.EndsWith(L";Schema=" + m_schema + L";TableName=base_t;TableType=TABLE;Remarks=;"))
        << text;

    CStringArray names;
    // The name is matched without regard to case and comes back in the catalog's own spelling.
    ASSERT_TRUE(m_database->GetTableNames(names, L"VIEW_V"));
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], L"view_v");
}

// A column without a default shows no default, whatever the column before it had.
TEST_P(Rows, ColumnsWithAndWithoutDefault)
{
    Execute(L"CREATE TABLE defaults (a VARCHAR(10) DEFAULT 'x', b INTEGER, c VARCHAR(20) DEFAULT 'y', "
            L"d INTEGER NOT NULL)");
    std::vector<CVODBCObject*> objects;
    ASSERT_TRUE(m_database->GetColumns(objects, Own(L"defaults")));
    const auto columns = As<CODBCColumn>(objects);
    ASSERT_EQ(columns.size(), 4u);
    const wchar_t* names[] = {L"a", L"b", L"c", L"d"};
    for (size_t i = 0; i < columns.size(); ++i)
    {
        // In a column row m_strName is the table. The column's own name is in m_strColumnName,
        // which is also what GetName answers.
        EXPECT_EQ(columns[i]->m_strName, L"defaults");
        EXPECT_EQ(columns[i]->m_strColumnName, names[i]);
        EXPECT_EQ(columns[i]->m_nOrdinalPosition, SQLINTEGER(i + 1));
    }
    // PostgreSQL answers NULL for "no default", the SQLite driver the word NULL.
    const wxString none = IsPostgres() ? L"" : L"NULL";
    // Only the letter is looked for, because a driver may put quotes or a cast around the default.
    EXPECT_NE(columns[0]->m_strColumnDef.Find(L"x"), wxNOT_FOUND) << columns[0]->m_strColumnDef;
    EXPECT_EQ(columns[1]->m_strColumnDef, none);
    EXPECT_NE(columns[2]->m_strColumnDef.Find(L"y"), wxNOT_FOUND) << columns[2]->m_strColumnDef;
    EXPECT_EQ(columns[3]->m_strColumnDef, none);
    EXPECT_EQ(columns[1]->m_nDataType, SQL_INTEGER);
    EXPECT_EQ(columns[2]->m_nColumnSize, 20);
    EXPECT_EQ(columns[3]->m_nNullable, SQL_NO_NULLS);
    EXPECT_EQ(columns[0]->GetName(), L"a");

    CString text;
    columns[2]->ToString(text);
    EXPECT_TRUE(text.EndsWith(L"TableName=defaults;ColumnName=c;TypeName=" + columns[2]->m_strTypeName +
                              L";ColumnSize=20;"))
        << text;

    const PropertyView view(*columns[0]);
    const std::vector<Group>& groups = view.groups;
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[1].title, L"ODBC 1.0");
    EXPECT_EQ(groups[2].title, L"ODBC 3.0");
    ASSERT_EQ(groups[0].items.size(), 3u);
    ASSERT_EQ(groups[1].items.size(), 9u);
    ASSERT_EQ(groups[2].items.size(), 6u);
    EXPECT_EQ(groups[0].items[2]->GetLabel(), L"Table Name");
    EXPECT_EQ(groups[0].items[2]->GetValue().GetString(), L"defaults");
    EXPECT_EQ(groups[1].items[0]->GetLabel(), L"ColumnName");
    EXPECT_FALSE(groups[1].items[0]->GetHelpString().empty());
    EXPECT_EQ(groups[1].items[1]->GetValue().GetLong(), columns[0]->m_nDataType);
    EXPECT_EQ(groups[2].items[0]->GetValue().GetString(), columns[0]->m_strColumnDef);
    EXPECT_EQ(groups[2].items[3]->GetLabel(), L"CharOctetLenth");
}

// A NULL number goes back to the class's initial value instead of keeping the row before.
TEST_P(Rows, NullNumbersStartAgain)
{
    if (!IsPostgres())
        GTEST_SKIP() << "the SQLite driver answers numbers where PostgreSQL answers NULL";
    // The numeric column stands first, so digits 3 and radix 10 left over from it would show in f,
    // where the initial 0 is expected.
    Execute(L"CREATE TABLE numbers (e NUMERIC(10,3), f VARCHAR(5))");
    std::vector<CVODBCObject*> objects;
    m_database->GetColumns(objects, Own(L"numbers"));
    const auto columns = As<CODBCColumn>(objects);
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0]->m_nDecimalDigits, 3);
    EXPECT_EQ(columns[0]->m_nNumPrecRadix, 10);
    EXPECT_EQ(columns[1]->m_nDecimalDigits, 0);
    EXPECT_EQ(columns[1]->m_nNumPrecRadix, 0);

    Execute(
        L"CREATE FUNCTION numbers_f(a numeric(10,3), b varchar) RETURNS integer LANGUAGE sql AS 'SELECT 1'");
    objects.clear();
    m_database->GetProcedureColumns(objects, Own(L"numbers_f"));
    const auto parameters = As<CODBCProcedureColumn>(objects);
    // The row at index 0 is the function's return value, so a is at 1 and b at 2.
    ASSERT_EQ(parameters.size(), 3u);
    EXPECT_EQ(parameters[1]->m_nNumPrecRadix, 10);
    EXPECT_EQ(parameters[2]->m_strColumnName, L"b");
    // The initial value is -1 in this class, where CODBCColumn starts from 0.
    EXPECT_EQ(parameters[2]->m_nDecimalDigits, -1);
    EXPECT_EQ(parameters[2]->m_nNumPrecRadix, -1);
}

TEST_P(Rows, CompositePrimaryKeyInKeyOrder)
{
    // The key is declared as (b, a) against the table order a, b, so the two orders can be told
    // apart: by key order b has sequence 1 and a has 2.
    Execute(L"CREATE TABLE pair (a INTEGER NOT NULL, b INTEGER NOT NULL, c INTEGER, PRIMARY KEY (b, a))");
    std::vector<CVODBCObject*> objects;
    ASSERT_TRUE(m_database->GetPrimaryKeys(objects, Own(L"pair")));
    const auto keys = As<CODBCPrimaryKey>(objects);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0]->m_nKeySeq, 1);
    EXPECT_EQ(keys[1]->m_nKeySeq, 2);
    // The SQLite driver numbers key columns in table order, not in key order.
    EXPECT_EQ(keys[0]->m_strColumnName, IsPostgres() ? L"b" : L"a");
    EXPECT_EQ(keys[1]->m_strColumnName, IsPostgres() ? L"a" : L"b");
    EXPECT_EQ(keys[1]->GetColumnName(), keys[1]->m_strColumnName);
    EXPECT_EQ(keys[1]->GetName(), keys[1]->m_strPKName);

    objects.clear();
    Execute(L"CREATE TABLE keyless (a INTEGER)");
    // A table without key rows makes the getter return false. GetStatistics differs: it returns
    // true with an empty list.
    EXPECT_FALSE(m_database->GetPrimaryKeys(objects, Own(L"keyless")));
}

TEST_P(Rows, ForeignKeysByReferencedTable)
{
    Execute(L"CREATE TABLE parent (id INTEGER PRIMARY KEY)");
    Execute(L"CREATE TABLE child_a (pid INTEGER REFERENCES parent (id))");
    Execute(L"CREATE TABLE child_b (x INTEGER, ref INTEGER, FOREIGN KEY (ref) REFERENCES parent (id))");
    Execute(L"CREATE TABLE other (id INTEGER PRIMARY KEY)");
    std::vector<CVODBCObject*> objects;
    ASSERT_TRUE(m_database->GetForeignKeys(objects, Own(L"parent")));
    auto keys = As<CODBCForeignKey>(objects);
    ASSERT_EQ(keys.size(), 2u);
    // The order in which the drivers list the referencing tables is not relied on; sorting by name
    // puts child_a at 0 and child_b at 1.
    std::sort(keys.begin(), keys.end(),
              [](auto* a, auto* b) { return a->m_strFKTableName < b->m_strFKTableName; });
    // In a foreign key row m_strName is the referenced table; the referencing side is in the
    // m_strFK fields.
    EXPECT_EQ(keys[0]->m_strName, L"parent");
    EXPECT_EQ(keys[0]->m_strPKColumnName, L"id");
    EXPECT_EQ(keys[0]->m_strFKTableName, L"child_a");
    EXPECT_EQ(keys[0]->m_strFKColumnName, L"pid");
    EXPECT_EQ(keys[1]->m_strFKTableName, L"child_b");
    EXPECT_EQ(keys[1]->m_strFKColumnName, L"ref");
    // The column ref is the second of child_b but the first of its key, and the sequence counts
    // within the key.
    EXPECT_EQ(keys[1]->m_nKeySeq, 1);
    EXPECT_EQ(keys[1]->GetColumnName(), L"ref");
    // The call named only the referenced table.
    EXPECT_EQ(keys[1]->GetApiDescription(), L"ODBCAPI=SQLForeignKeys;TableName=child_b");

    objects.clear();
    EXPECT_FALSE(m_database->GetForeignKeys(objects, Own(L"other")));
}

TEST_P(Rows, StatisticsKeepOnlyIndexRows)
{
    Execute(L"CREATE TABLE indexed (a INTEGER, b INTEGER)");
    Execute(L"CREATE INDEX ix_ab ON indexed (a, b)");
    Execute(L"CREATE TABLE plain (a INTEGER)");
    // Throws away the announcements made so far, so that the later calls of Take return only what
    // GetStatistics causes.
    m_observer.Take();

    std::vector<CVODBCObject*> objects;
    // Success with an empty list: SQLStatistics can return a row of type SQL_TABLE_STAT about the
    // table itself, and such a row must not come through as an index.
    ASSERT_TRUE(m_database->GetStatistics(objects, Own(L"plain"), SQL_INDEX_ALL));
    EXPECT_TRUE(objects.empty());
    EXPECT_TRUE(m_observer.Take().empty());

    ASSERT_TRUE(m_database->GetStatistics(objects, Own(L"indexed"), SQL_INDEX_ALL));
    const auto rows = As<CODBCStatistics>(objects);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->m_strIndexName, L"ix_ab");
    EXPECT_EQ(rows[0]->m_strColumnName, L"a");
    EXPECT_EQ(rows[0]->m_nOrdinalPosition, 1);
    EXPECT_EQ(rows[1]->m_strColumnName, L"b");
    EXPECT_EQ(rows[1]->m_nOrdinalPosition, 2);
    EXPECT_EQ(rows[0]->m_nNonUnique, SQL_TRUE);
    EXPECT_NE(rows[0]->m_nType, SQL_TABLE_STAT);
    // One index over two columns makes two rows and so two announcements, in column order.
    EXPECT_EQ(m_observer.Take(),
              (std::vector<std::string>{"IndexAdded indexed.ix_ab.a", "IndexAdded indexed.ix_ab.b"}));
}

TEST_P(Rows, DataTypes)
{
    CStringArray types;
    ASSERT_TRUE(m_database->GetTypeNames(types, SQL_INTEGER));
    ASSERT_FALSE(types.empty());
    for (const wxString& text : types)
    {
        EXPECT_TRUE(text.StartsWith(L"TypeName=")) << text;
        // 4 is the value of SQL_INTEGER. The newlines on both sides keep out a value such as 40
        // and a longer field name with the same ending.
        EXPECT_NE(text.Find(L"\nDataType=4\n"), wxNOT_FOUND) << text;
        EXPECT_FALSE(text.EndsWith(L"\n")) << text;
    }

    // Two blocks into one text: the second begins on the line of the first's last value.
    CODBCTypeInfo cursor(m_database.get());
    ASSERT_TRUE(cursor.Open());
    ASSERT_TRUE(cursor.GetTypeInfo(SQL_ALL_TYPES));
    CString text;
    ASSERT_TRUE(cursor.Fetch());
    cursor.ToString(text);
    // The cursor is also the current row, so the name is copied before the next Fetch overwrites
    // it.
    const CString first = cursor.m_strTypeName;
    ASSERT_TRUE(cursor.Fetch());
    const CString second = cursor.m_strTypeName;
    cursor.ToString(text);
    cursor.Close();
    EXPECT_TRUE(text.StartsWith(L"TypeName=" + first + L"\n"));
    EXPECT_TRUE(wxRegEx(L"\nIntervalPrecision=-?[0-9]+TypeName=" + second + L"\n").Matches(text)) << text;
    // A block has 19 fields joined by 18 newlines, with none at its end. Two blocks make 2 * 18 =
    // 36, as nothing is put between them.
    EXPECT_EQ(text.Freq(L'\n'), 36u);

    Execute(L"CREATE TABLE typed (n INTEGER)");
    CString info;
    ASSERT_TRUE(m_database->GetColumnTypeInfo(Own(L"typed"), L"n", info));
    EXPECT_NE(info.Find(L"\nDataType=4\n"), wxNOT_FOUND) << info;
    EXPECT_FALSE(m_database->GetColumnTypeInfo(Own(L"typed"), L"missing", info));
}

// Each Rows test runs once per backend, with the word from BackendName ending its name. Rows and
// PostgresRows are the same fixture class; the alias a test is written with decides which backends
// it gets.
INSTANTIATE_TEST_SUITE_P(Drivers, Rows, testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

// Procedures exist on the PostgreSQL side only (the SQLite driver lists none).
using PostgresRows = CatalogTest;

TEST_P(PostgresRows, ProceduresAndTheirColumns)
{
    Execute(L"CREATE FUNCTION add_one(a integer) RETURNS integer LANGUAGE sql AS 'SELECT a + 1'");
    Execute(L"CREATE FUNCTION split_name(full_name varchar, OUT first_part varchar, OUT rest varchar) "
            L"LANGUAGE sql AS 'SELECT full_name, full_name'");
    m_database->RefreshSchema();
    std::vector<CVODBCObject*> objects;
    ASSERT_TRUE(m_database->GetProcedures(objects, L"ADD_ONE"));
    const auto procedures = As<CODBCProcedures>(objects);
    ASSERT_EQ(procedures.size(), 1u);
    EXPECT_EQ(procedures[0]->m_strProcedureName, L"add_one");
    EXPECT_EQ(procedures[0]->m_strProcedureSchem, m_schema);
    EXPECT_EQ(procedures[0]->GetName(), L"add_one");
    // A procedure row leaves m_strName empty, so its name has to be read through GetName or
    // m_strProcedureName.
    EXPECT_TRUE(procedures[0]->m_strName.empty());
    // A procedure's ToString keeps what the text held and ends its own last line with a newline.
    CString text = L"before\n";
    procedures[0]->ToString(text);
    EXPECT_TRUE(text.StartsWith(L"before\nProcedureCat=")) << text;
    EXPECT_TRUE(
        text.EndsWith(wxString::Format(L"\nProcedureType=%d\n", int(procedures[0]->m_nProcedureType))));

    objects.clear();
    ASSERT_TRUE(m_database->GetProcedureColumns(objects, Own(L"add_one")));
    auto columns = As<CODBCProcedureColumn>(objects);
    std::vector<std::pair<std::string, SQLINTEGER>> seen;
    for (const CODBCProcedureColumn* column : columns)
        seen.emplace_back(column->m_strColumnName.utf8_string(), column->m_nColumnType);
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, SQLINTEGER>>{{"", SQL_RETURN_VALUE},
                                                                     {"a", SQL_PARAM_INPUT}}));

    objects.clear();
    ASSERT_TRUE(m_database->GetProcedureColumns(objects, Own(L"split_name")));
    columns = As<CODBCProcedureColumn>(objects);
    seen.clear();
    for (const CODBCProcedureColumn* column : columns)
        seen.emplace_back(column->m_strColumnName.utf8_string(), column->m_nColumnType);
    // With OUT parameters there is no row for a return value, unlike add_one, where that row comes
    // first with an empty name.
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, SQLINTEGER>>{{"full_name", SQL_PARAM_INPUT},
                                                                     {"first_part", SQL_PARAM_OUTPUT},
                                                                     {"rest", SQL_PARAM_OUTPUT}}));

    // One group without descriptions; COLUMN_TYPE and NUM_PREC_RADIX are not shown.
    const PropertyView view(*columns[0]);
    const std::vector<Group>& groups = view.groups;
    ASSERT_EQ(groups.size(), 1u);
    // SQLProcedureColumns describes 19 columns. Without the two hidden ones 17 remain, and the
    // data type follows the column name directly at index 4.
    ASSERT_EQ(groups[0].items.size(), 17u);
    EXPECT_EQ(groups[0].items[3]->GetLabel(), L"Column name");
    EXPECT_EQ(groups[0].items[4]->GetLabel(), L"Data type");
    EXPECT_EQ(groups[0].items[4]->GetHelpString(), L"");
}

TEST_P(PostgresRows, SchemaArgumentSelectsOneOfTwoTables)
{
    const wxString other = m_schema + L"_b";
    // Without a schema in the statement the table lands in m_schema, which the connection's
    // search_path names.
    Execute(L"CREATE TABLE same_name (mine INTEGER)");
    Execute(L"CREATE SCHEMA " + other);
    Execute(L"CREATE TABLE " + other + L".same_name (theirs INTEGER)");
    m_database->RefreshSchema();
    std::vector<CVODBCObject*> objects;
    m_database->GetTables(objects, L"same_name");
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]->m_strSchema, m_schema);
    CStringArray columns;
    m_database->GetColumnNames(columns, m_database->ResolveTableName(L"same_name"));
    EXPECT_EQ(std::vector<wxString>(columns.begin(), columns.end()), std::vector<wxString>{L"mine"});

    m_database->Close();
    const wxString mine = m_schema;
    // Open hands m_schema to the cache, so the other schema is put there for this one call. It is
    // taken back afterwards because TearDown drops the schema m_schema names. The connection text
    // is unchanged and its search_path still names the first schema, so what changes the answer is
    // the schema set for the cache.
    m_schema = other;
    Open();
    m_schema = mine;
    objects.clear();
    m_database->GetTables(objects, L"same_name");
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]->m_strSchema, other);
    columns.clear();
    m_database->GetColumnNames(columns, m_database->ResolveTableName(L"same_name"));
    EXPECT_EQ(std::vector<wxString>(columns.begin(), columns.end()), std::vector<wxString>{L"theirs"});
    // TearDown drops only m_schema, so the second schema goes here, and CASCADE takes its table
    // along.
    Execute(L"DROP SCHEMA " + other + L" CASCADE");
}

INSTANTIATE_TEST_SUITE_P(Drivers, PostgresRows, testing::Values(Backend::Postgres), BackendName);
} // namespace

// The catalog cursor's life cycle and its reports, over both drivers, and the equality keys and
// macro values of the row classes.

#include "catalogtesting.h"

#include "qvx/datasources/odbctypeinfo.h"
#include "qvx/datasources/vschema.h"

#include <gtest/gtest.h>

using namespace catalogtest;

namespace
{
using Cursor = CatalogTest;

// A cursor built without a database cannot open, but Close still answers true, and neither call
// leaves an error text behind.
TEST(CatalogCursor, WithoutOwnerNeverOpens)
{
    ReportMakros makros;
    CODBCTable cursor;
    EXPECT_FALSE(cursor.Open());
    EXPECT_FALSE(cursor.HasStatement());
    EXPECT_TRUE(cursor.Close());
    EXPECT_TRUE(cursor.GetLastReport().m_strSource.empty());
    EXPECT_EQ(ReportMakros::Value(L".ErrorText"), "");
}

// The refused second Open must not harm the statement already held: the catalog call after it
// still works, and one Close is enough to let the handle go.
TEST_P(Cursor, SecondOpenKeepsTheFirstStatement)
{
    CODBCTable cursor(m_database.get());
    EXPECT_EQ(cursor.GetLastReport().m_strSource, m_database->GetDSN().GetAsString());
    ASSERT_TRUE(cursor.Open());
    EXPECT_FALSE(cursor.Open());
    EXPECT_TRUE(cursor.HasStatement());
    EXPECT_TRUE(cursor.Tables(nullptr, nullptr));
    EXPECT_TRUE(cursor.Close());
    EXPECT_FALSE(cursor.HasStatement());
}

TEST_P(Cursor, NoRowsReportNothingAndCloseAnswersFalse)
{
    CODBCTable cursor(m_database.get());
    ASSERT_TRUE(cursor.Open());
    // A filter that matches nothing is no failure of the catalog call; the empty result shows only
    // at the first Fetch.
    ASSERT_TRUE(cursor.Tables(L"no_such_table", nullptr));
    EXPECT_FALSE(cursor.Fetch());
    EXPECT_EQ(cursor.GetLastResult(), SQL_NO_DATA);
    // The stored SQL_NO_DATA makes the Check of the free answer FALSE; the statement goes anyway.
    EXPECT_FALSE(cursor.Close());
    EXPECT_FALSE(cursor.HasStatement());
    EXPECT_EQ(ReportMakros::Value(L".ErrorText"), "");
    EXPECT_EQ(ReportMakros::Value(L".LastMessage"), "");
}

// After a failing code is stored, Check answers false whatever it is given: Check(SQL_ERROR)
// followed by Check(SQL_SUCCESS) is false twice, and GetLastResult stays SQL_ERROR. Closing and
// opening the same object again clears it.
TEST_P(Cursor, FailureIsStickyUntilTheNextOpen)
{
    for (SQLRETURN failure : {SQLRETURN(SQL_ERROR), SQLRETURN(SQL_INVALID_HANDLE), SQLRETURN(SQL_NEED_DATA)})
    {
        SCOPED_TRACE(failure);
        // Each code gets a new cursor, so nothing stored in one round reaches the next.
        CODBCTable cursor(m_database.get());
        ASSERT_TRUE(cursor.Open());
        EXPECT_FALSE(cursor.Check(failure));
        EXPECT_EQ(cursor.GetLastResult(), failure);
        EXPECT_FALSE(cursor.Check(SQL_SUCCESS));
        EXPECT_EQ(cursor.GetLastResult(), failure); // not stored
        // No catalog call was made, so an ordinary Fetch would report HY010 here, as the next test
        // shows. The empty .ErrorText after the loop proves that the stored failure keeps this one
        // silent.
        EXPECT_FALSE(cursor.Fetch());
        cursor.Close();
        ASSERT_TRUE(cursor.Open());
        EXPECT_TRUE(cursor.Check(SQL_SUCCESS));
        cursor.Close();
    }
    EXPECT_EQ(ReportMakros::Value(L".ErrorText"), ""); // none of them had diagnostics
}

TEST_P(Cursor, FetchWithoutCatalogCallFails)
{
    CODBCTable cursor(m_database.get());
    ASSERT_TRUE(cursor.Open());
    EXPECT_FALSE(cursor.Fetch()); // a function sequence error, with the driver manager's diagnostics
    EXPECT_EQ(cursor.GetLastResult(), SQL_ERROR);
    const std::string text = ReportMakros::Value(L".ErrorText");
    // rfind with position 0 can match only at the start, so this asks whether the text begins with
    // the SQLSTATE.
    EXPECT_EQ(text.rfind("HY010: ", 0), 0u) << text;
    // The report names the cursor's catalog function and its filters even though Tables was never
    // called; the filters are then empty.
    EXPECT_NE(text.find(" (ODBCAPI=SQLTables;TableName=;TableType=)"), std::string::npos) << text;
    EXPECT_EQ(ReportMakros::Value(L".ErrorCode"), "16");
    EXPECT_EQ(cursor.GetLastReport().m_nType, REPORT_ERROR);
    cursor.Close();
}

// A copy takes over the row's values and the database pointer but not the statement, so the handle
// keeps a single owner. The cursor lives in a unique_ptr so that it can be destroyed before the
// copy is read; values still pointing into its fetch buffers would not survive that.
TEST_P(Cursor, CopySurvivesNextFetchAndCursor)
{
    Execute(L"CREATE TABLE copy_a (x INTEGER)");
    Execute(L"CREATE TABLE copy_b (x INTEGER)");
    auto cursor = std::make_unique<CODBCTable>(m_database.get());
    ASSERT_TRUE(cursor->Open());
    // The pattern finds both tables, and the checks rely on the rows arriving by name: copy_a
    // first, then copy_b.
    ASSERT_TRUE(cursor->Tables(L"copy_%", nullptr));
    ASSERT_TRUE(cursor->Fetch());
    CODBCTable copy(*cursor);
    EXPECT_EQ(copy.GetDatabase(), m_database.get());
    EXPECT_FALSE(copy.HasStatement());
    ASSERT_TRUE(cursor->Fetch());
    EXPECT_EQ(cursor->m_strName, L"copy_b");
    cursor->Close();
    cursor.reset();
    EXPECT_EQ(copy.m_strName, L"copy_a");
    EXPECT_EQ(copy.m_strTableType, L"TABLE");
}

// A name of 255 characters arrives whole; one of 300 arrives cut to 255 with an information report,
// and the field bound after it is intact.
TEST_P(Cursor, LongNamesAreCutAt255)
{
    if (IsPostgres())
        GTEST_SKIP() << "PostgreSQL cuts names at 63 bytes itself";
    // 1 + 254 characters make exactly 255, and 1 + 299 below make 300. The first letters put the
    // whole name before the longer one in the result, which the row indexes and the check inside
    // the loop depend on.
    const wxString whole = L"w" + wxString(L'x', 254);
    const wxString longer = L"z" + wxString(L'y', 299);
    Execute(L"CREATE TABLE " + whole + L" (x INTEGER)");
    Execute(L"CREATE TABLE " + longer + L" (x INTEGER)");

    CODBCTable cursor(m_database.get());
    ASSERT_TRUE(cursor.Open());
    ASSERT_TRUE(cursor.Tables(nullptr, L"TABLE"));
    std::vector<std::pair<wxString, wxString>> rows;
    // Fetch must answer true for the row with the cut name too, otherwise the loop would end
    // before storing it.
    while (cursor.Fetch())
    {
        rows.emplace_back(cursor.m_strName, cursor.m_strTableType);
        if (cursor.m_strName == whole)
        {
            // Checked while this row is current, because the longer name that follows sets
            // .LastMessage.
            EXPECT_EQ(ReportMakros::Value(L".LastMessage"), "");
        }
    }
    cursor.Close();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].first, whole);
    EXPECT_EQ(rows[1].first, longer.Left(255));
    EXPECT_EQ(rows[1].second, L"TABLE");
    const std::string info = ReportMakros::Value(L".LastMessage");
    // 01004 is the ODBC state for cut data. It arrives as information in .LastMessage, while
    // .ErrorText stays empty.
    EXPECT_EQ(info.rfind("01004: ", 0), 0u) << info;
    EXPECT_NE(info.find("(ODBCAPI=SQLTables;"), std::string::npos) << info;
    EXPECT_EQ(ReportMakros::Value(L".ErrorText"), "");
}

// Without this line the TEST_P bodies above would not run. Each gets one run per driver.
INSTANTIATE_TEST_SUITE_P(Drivers, Cursor, testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

// Equality keys: which fields make two rows the same object.
TEST(CatalogRows, EqualityKeys)
{
    // The rows are built inside the function, which runs only in the loop below, after the trace
    // has named the case.
    struct Case
    {
        const char* what;
        std::function<bool()> equal;
        bool expected;
    };
    // Builds two identical columns and changes only the second, so the result depends on that one
    // field.
    const auto columns = [](auto change)
    {
        CODBCColumn a, b;
        a.m_strName = b.m_strName = L"t";
        a.m_strColumnName = b.m_strColumnName = L"c";
        a.m_strTypeName = b.m_strTypeName = L"INTEGER";
        change(b);
        // Equality has to hold in both directions, and equal rows must share a hash, or a hashed
        // lookup would miss them. Unequal rows may share one.
        return a.IsEqual(b) && b.IsEqual(a) && (a.HashKey() == b.HashKey() || !a.IsEqual(b));
    };
    // A change in a key field makes another object, which the schema cache announces as one row
    // added and one removed; a change in any other field leaves the same object, announced as
    // changed. When a field joins or leaves a key, IsEqual and HashKey have to change together.
    const Case cases[] = {
        {"column: same", [&] { return columns([](CODBCColumn&) {}); }, true},
        {"column: other type name",
         [&] { return columns([](CODBCColumn& c) { c.m_strTypeName = L"TEXT"; }); }, false},
        {"column: nullable changed", [&] { return columns([](CODBCColumn& c) { c.m_nNullable = 1; }); },
         true},
        {"column: remarks changed", [&] { return columns([](CODBCColumn& c) { c.m_strRemarks = L"r"; }); },
         true},
        {"column: name case", [&] { return columns([](CODBCColumn& c) { c.m_strColumnName = L"C"; }); },
         false},
        {"column: schema", [&] { return columns([](CODBCColumn& c) { c.m_strSchema = L"s"; }); }, false},
        {"table: remarks",
         []
         {
             // Remarks belong to a table's key, although they do not belong to a column's.
             CODBCTable a, b;
             a.m_strName = b.m_strName = L"t";
             b.m_strRemarks = L"new";
             return a.IsEqual(b);
         },
         false},
        {"primary key: key sequence",
         []
         {
             // The same column at positions 1 and 2 of a key counts as two rows.
             CODBCPrimaryKey a, b;
             a.m_strColumnName = b.m_strColumnName = L"c";
             a.m_nKeySeq = 1;
             b.m_nKeySeq = 2;
             return a.IsEqual(b);
         },
         false},
        {"foreign key: rules are no key",
         []
         {
             CODBCForeignKey a, b;
             a.m_strFKName = b.m_strFKName = L"fk";
             b.m_nUpdateRule = 3;
             return a.IsEqual(b) && a.HashKey() == b.HashKey();
         },
         true},
        {"foreign key: referencing column",
         []
         {
             // The catalog gives a foreign key over several columns one row per column, so the
             // referencing column has to tell them apart.
             CODBCForeignKey a, b;
             b.m_strFKColumnName = L"x";
             return a.IsEqual(b);
         },
         false},
        {"index: ordinal position",
         []
         {
             // An index over several columns likewise has one row per column, told apart here by
             // position alone.
             CODBCStatistics a, b;
             b.m_nOrdinalPosition = 2;
             return a.IsEqual(b);
         },
         false},
        {"index: cardinality is no key",
         []
         {
             CODBCStatistics a, b;
             b.m_nCardinality = 5;
             return a.IsEqual(b);
         },
         true},
        {"procedure: schema",
         []
         {
             CODBCProcedures a, b;
             a.m_strProcedureName = b.m_strProcedureName = L"p";
             b.m_strProcedureSchem = L"s";
             return a.IsEqual(b);
         },
         false},
        {"procedure column: in and out of one name",
         []
         {
             // The name is the same, so only the parameter's direction separates the two rows.
             CODBCProcedureColumn a, b;
             a.m_strColumnName = b.m_strColumnName = L"x";
             a.m_nColumnType = SQL_PARAM_INPUT;
             b.m_nColumnType = SQL_PARAM_OUTPUT;
             return a.IsEqual(b);
         },
         false},
        {"type info: always equal",
         []
         {
             // Even different type names leave two type rows equal.
             CODBCTypeInfo a, b;
             b.m_strTypeName = L"INTEGER";
             return a.IsEqual(b);
         },
         true},
        {"different classes",
         []
         {
             // Both rows are empty, so nothing but their class can make them unequal.
             CODBCTable a;
             CODBCColumn b;
             return a.IsEqual(b);
         },
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.equal(), c.expected);
    }
}

// Each row class answers only the macros that suit it, and an empty string for the others. The
// fields get different values so that a result shows which field it was read from.
TEST(CatalogRows, MacroValues)
{
    CVODBCObject base;
    base.m_strName = L"b";
    CODBCColumn column;
    // In a column row m_strName holds the table's name; the column's own name is in
    // m_strColumnName.
    column.m_strName = L"t";
    column.m_strColumnName = L"c";
    CODBCPrimaryKey primary;
    primary.m_strName = L"t";
    primary.m_strColumnName = L"id";
    // For a primary key row $(.PrimaryKeyName) gives the column, "id", and not this name; a
    // foreign key row answers the same macro from m_strPKName.
    primary.m_strPKName = L"pk_t";
    CODBCForeignKey foreign;
    // m_strName is the referenced table here, and $(.TableName) gives "parent".
    foreign.m_strName = L"parent";
    foreign.m_strPKName = L"pk_parent";
    foreign.m_strFKName = L"fk_child";
    foreign.m_strFKColumnName = L"parent_id";
    CODBCStatistics index;
    index.m_strName = L"t";
    index.m_strIndexName = L"i";
    index.m_strColumnName = L"c";
    CODBCProcedures procedure;
    procedure.m_strProcedureName = L"p";
    // Both names are filled, so the empty answers expected below come from the class and not from
    // missing values.
    CODBCProcedureColumn parameter;
    parameter.m_strProcedureName = L"p";
    parameter.m_strColumnName = L"x";
    CODBCTypeInfo type;
    type.m_strTypeName = L"INTEGER";

    struct Case
    {
        const CVODBCObject* object;
        const wchar_t* macro;
        const wchar_t* value;
    };
    // The macro has to be written in full: ".ColumnName" without "$(" and ")" gives an empty
    // string even for a column.
    const Case cases[] = {
        {&base, L"$(.TableName)", L"b"},
        {&base, L"$(.IndexName)", L""},
        {&column, L"$(.TableName)", L"t"},
        {&column, L"$(.ColumnName)", L"c"},
        {&column, L".ColumnName", L""},
        {&primary, L"$(.ColumnName)", L"id"},
        {&primary, L"$(.PrimaryKeyName)", L"id"},
        {&foreign, L"$(.TableName)", L"parent"},
        {&foreign, L"$(.PrimaryKeyName)", L"pk_parent"},
        {&foreign, L"$(.ForeignKeyName)", L"fk_child"},
        {&foreign, L"$(.ColumnName)", L""},
        {&index, L"$(.IndexName)", L"i"},
        {&index, L"$(.ColumnName)", L"c"},
        {&procedure, L"$(.ProcedureName)", L"p"},
        {&procedure, L"$(.TableName)", L""},
        {&parameter, L"$(.ProcedureName)", L""},
        {&parameter, L"$(.ColumnName)", L""},
        {&type, L"$(.TableName)", L""},
    };
    for (const Case& c : cases)
    {
        // Several cases share a macro, so the trace adds the class of the row.
        SCOPED_TRACE(wxString(c.macro).utf8_string() + " of " + c.object->GetClassInfo()->GetClassName());
        EXPECT_EQ(c.object->GetMacroValue(c.macro), c.value);
    }
}
} // namespace

// Selecting an object sets its six macros as they are (a backslash in a name is no escape), then
// tells the observers.
TEST(CatalogRows, SelectionSetsTheObjectMacros)
{
    const wchar_t* macros[] = {L".TableName",     L".ColumnName",     L".IndexName",
                               L".ProcedureName", L".PrimaryKeyName", L".ForeignKeyName"};
    // The starting value "old" makes a macro that the selection leaves untouched visible.
    for (const wchar_t* macro : macros)
        KT::MAKROS::DeclareMakro(macro, L"old");
    // Reads the macros inside the callback, which proves that they are set before the observers
    // are told. Constructing the object is enough to receive the notification; no registering call
    // is needed here.
    struct Selection : CDSNObserver
    {
        std::vector<std::string> seen;
        void OnObjectSelected(CVODBCObject*) override
        {
            for (const wchar_t* macro :
                 {L".TableName", L".PrimaryKeyName", L".ForeignKeyName", L".IndexName"})
                seen.push_back(ReportMakros::Value(macro));
        }
    } observer;

    CODBCForeignKey key;
    // The name is dir\new, and pk\t below works the same way: if the backslash were taken as an
    // escape, a line break or a tab would appear in the value.
    key.m_strName = L"dir\\new";
    key.m_strPKName = L"pk\\t";
    key.m_strFKName = L"fk";
    theDSNManager.NotifyObjectSelected(&key);
    // The last entry is empty and not "old": a foreign key has no index name, so selecting it
    // clears that macro.
    EXPECT_EQ(observer.seen, (std::vector<std::string>{"dir\\new", "pk\\t", "fk", ""}));
    for (const wchar_t* macro : macros)
        KT::MAKROS::DeleteMakro(macro);
}

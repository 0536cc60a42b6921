// The schema cache over both drivers: what each refresh announces, in which order, and what the
// getters give; the hand-over of a refresh that runs on a worker thread.

#include "catalogtesting.h"

#include "platform/odbctext.h"
#include "platform/uiqueue.h"
#include "qvx/datasources/vschema.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <thread>

using namespace catalogtest;
using Events = std::vector<std::string>;

namespace
{
class Cache : public CatalogTest
{
protected:
    // Runs the statements, then opens afresh; answers what the open announced.
    Events Reopen(const std::vector<wxString>& statements)
    {
        for (const wxString& statement : statements)
            Execute(statement);
        m_database->Close();
        m_observer.Take();
        Open();
        return m_observer.Take();
    }

    Events ProcedureEvents(const char* what) const { return IsPostgres() ? Events{what} : Events{}; }

    static Events Join(Events a, const Events& b)
    {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    std::vector<wxString> TableNames()
    {
        CStringArray names;
        m_database->GetTableNames(names);
        return {names.begin(), names.end()};
    }

    static constexpr const wchar_t* PROCEDURE =
        L"CREATE FUNCTION p(a integer) RETURNS integer LANGUAGE sql AS 'SELECT a'";
};

TEST_P(Cache, OpenRefreshAndNewTable)
{
    std::vector<wxString> statements = {L"CREATE TABLE t1 (a INTEGER)", L"CREATE TABLE t2 (b INTEGER)"};
    if (IsPostgres())
        statements.push_back(PROCEDURE);
    // Only tables and procedures are loaded by an open.
    EXPECT_EQ(Reopen(statements),
              Join({"TableAdded t1", "TableAdded t2"}, ProcedureEvents("ProcedureAdded p")));

    m_database->RefreshSchema();
    EXPECT_EQ(m_observer.Take(),
              Join({"TableChanged t1", "TableChanged t2"}, ProcedureEvents("ProcedureChanged p")));

    Execute(L"CREATE TABLE t3 (c INTEGER)");
    m_database->RefreshSchema();
    EXPECT_EQ(m_observer.Take(), Join({"TableChanged t1", "TableChanged t2", "TableAdded t3"},
                                      ProcedureEvents("ProcedureChanged p")));

    std::vector<CVODBCObject*> columns;
    m_database->GetColumns(columns, Own(L"t3"));
    EXPECT_EQ(m_observer.Take(), Events{"ColumnAdded t3.c"});
    m_database->RefreshSchema();
    EXPECT_EQ(m_observer.Take(),
              Join({"TableChanged t1", "TableChanged t2", "TableChanged t3", "ColumnChanged t3.c"},
                   ProcedureEvents("ProcedureChanged p")));
}

// A dropped table's columns go with it unannounced; its index rows are announced removed by their
// own refresh.
TEST_P(Cache, DropTableWithLoadedRows)
{
    Reopen({L"CREATE TABLE t1 (a INTEGER, b INTEGER)", L"CREATE INDEX i1 ON t1 (a)",
            L"CREATE TABLE t2 (c INTEGER)"});
    std::vector<CVODBCObject*> rows;
    m_database->GetColumns(rows, Own(L"t1"));
    m_database->GetStatistics(rows, Own(L"t1"), SQL_INDEX_ALL);
    m_observer.Take();

    Execute(L"DROP TABLE t1");
    m_database->RefreshSchema();
    EXPECT_EQ(m_observer.Take(), (Events{"TableChanged t2", "TableRemoved t1", "IndexRemoved t1.i1.a"}));
    EXPECT_EQ(TableNames(), std::vector<wxString>{L"t2"});
    rows.clear();
    m_database->GetStatistics(rows, Own(L"t1"), SQL_INDEX_ALL);
    EXPECT_TRUE(rows.empty());
}

// A key field that changes makes another row: the new one is added, then the old one removed.
TEST_P(Cache, ColumnTypeChangeIsAddedThenRemoved)
{
    Reopen({L"CREATE TABLE t1 (a INTEGER, b INTEGER)"});
    std::vector<CVODBCObject*> columns;
    m_database->GetColumns(columns, Own(L"t1"));
    m_observer.Take();
    Execute(L"DROP TABLE t1");
    Execute(L"CREATE TABLE t1 (a VARCHAR(20), b INTEGER)");
    m_database->RefreshSchema();
    EXPECT_EQ(m_observer.Take(),
              (Events{"TableChanged t1", "ColumnAdded t1.a", "ColumnChanged t1.b", "ColumnRemoved t1.a"}));
    columns.clear();
    m_database->GetColumns(columns, Own(L"t1"));
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(static_cast<CODBCColumn*>(columns[0])->m_strColumnName, L"b");
    const SQLSMALLINT type = static_cast<CODBCColumn*>(columns[1])->m_nDataType;
    EXPECT_TRUE(type == SQL_VARCHAR || type == SQL_WVARCHAR) << type;
}

TEST_P(Cache, PartialColumnsStayPartialUntilRefreshed)
{
    Reopen({L"CREATE TABLE t1 (a INTEGER, b INTEGER, c INTEGER)"});
    CStringArray names;
    m_database->GetColumnNames(names, Own(L"t1"), L"b");
    EXPECT_EQ(std::vector<wxString>(names.begin(), names.end()), std::vector<wxString>{L"b"});
    EXPECT_EQ(m_observer.Take(), Events{"ColumnAdded t1.b"});
    names.clear();
    m_database->GetColumnNames(names, Own(L"t1"));
    EXPECT_EQ(std::vector<wxString>(names.begin(), names.end()), std::vector<wxString>{L"b"});
    names.clear();
    m_database->GetColumnNames(names, Own(L"t1"), nullptr, true);
    EXPECT_EQ(std::vector<wxString>(names.begin(), names.end()), (std::vector<wxString>{L"b", L"a", L"c"}));
    EXPECT_EQ(m_observer.Take(), (Events{"ColumnAdded t1.a", "ColumnChanged t1.b", "ColumnAdded t1.c"}));
}

TEST_P(Cache, DisconnectAndReconnectAnnounceAgain)
{
    Reopen({L"CREATE TABLE t1 (a INTEGER)", L"CREATE INDEX i1 ON t1 (a)"});
    std::vector<CVODBCObject*> rows;
    m_database->GetStatistics(rows, Own(L"t1"), SQL_INDEX_ALL);
    EXPECT_EQ(m_observer.Take(), (Events{"IndexAdded t1.i1.a"}));
    m_database->Close();
    EXPECT_TRUE(m_observer.Take().empty());
    EXPECT_TRUE(TableNames().empty());
    Open();
    EXPECT_EQ(m_observer.Take(), Events{"TableAdded t1"});
    rows.clear();
    m_database->GetStatistics(rows, Own(L"t1"), SQL_INDEX_ALL);
    EXPECT_EQ(m_observer.Take(), (Events{"IndexAdded t1.i1.a"}));
}

// An empty table name stands for every table: one load of all columns, and all cached columns
// back, from the cache from then on. After such a load RefreshAll reloads the columns by one call
// too, so every table's rows found again come before the first removal; the same call brings a new
// table's columns, and a dropped table's go with it unannounced.
TEST_P(Cache, ColumnsOfAllTablesLoadAndRefreshInOneCall)
{
    Reopen({L"CREATE TABLE t1 (a INTEGER, b INTEGER)", L"CREATE TABLE t2 (c INTEGER)",
            L"CREATE TABLE t3 (d INTEGER)"});
    const CVSchema& schema = m_database->GetSchema();
    const auto allColumns = [this]
    {
        CStringArray names;
        m_database->GetColumnNames(names, QualifiedName());
        return std::vector<wxString>(names.begin(), names.end());
    };
    const auto calls = [&schema] { return schema.GetColumnCalls().onUiThread; };
    const size_t before = calls();
    EXPECT_EQ(allColumns(), (std::vector<wxString>{L"a", L"b", L"c", L"d"}));
    EXPECT_EQ(m_observer.Take(),
              (Events{"ColumnAdded t1.a", "ColumnAdded t1.b", "ColumnAdded t2.c", "ColumnAdded t3.d"}));
    EXPECT_EQ(allColumns(), (std::vector<wxString>{L"a", L"b", L"c", L"d"}));
    EXPECT_EQ(calls(), before + 1) << "asked again although all columns were loaded";

    Execute(L"ALTER TABLE t1 DROP COLUMN b");
    Execute(L"DROP TABLE t3");
    Execute(L"CREATE TABLE t4 (e INTEGER)");
    m_database->RefreshSchema();
    EXPECT_EQ(m_observer.Take(),
              (Events{"TableChanged t1", "TableChanged t2", "TableAdded t4", "TableRemoved t3",
                      "ColumnChanged t1.a", "ColumnChanged t2.c", "ColumnAdded t4.e", "ColumnRemoved t1.b"}));
    EXPECT_EQ(calls(), before + 2);
    EXPECT_EQ(allColumns(), (std::vector<wxString>{L"a", L"c", L"e"}));
    EXPECT_EQ(calls(), before + 2) << "the refresh keeps the columns of all tables complete";
    EXPECT_TRUE(m_observer.Take().empty());
}

// The one catalog call for every table also answers for relations the table list leaves out
// (PostgreSQL: the system schemas' tables and views, every index). Load and refresh keep and
// announce the columns of the cached tables only, all of them, a new table's included.
TEST_P(Cache, ColumnsOfAllTablesOnlyOfCachedTables)
{
    Reopen({L"CREATE TABLE t1 (a INTEGER PRIMARY KEY, b INTEGER)", L"CREATE INDEX i1 ON t1 (b)",
            L"CREATE VIEW v1 AS SELECT b FROM t1"});
    CVSchema& schema = m_database->GetSchema();
    if (IsPostgres())
    {
        // No schema set: the whole database, pg_catalog and information_schema included.
        schema.SetSchemaName(wxString());
        m_database->RefreshSchema();
    }
    size_t strays = 0;
    m_observer.onEvent = [&](const std::string& event, CVODBCObject* row)
    {
        if (event.rfind("Column", 0) == 0 && !schema.FindTable(row->GetQualifiedName()))
            ++strays;
    };
    const auto own = [this](const wchar_t* table)
    {
        CStringArray names;
        m_database->GetColumnNames(names, Own(table));
        return std::vector<wxString>(names.begin(), names.end());
    };
    const auto expectOnlyCachedTables = [&](const char* step, size_t ownColumns)
    {
        SCOPED_TRACE(step);
        std::vector<CVODBCObject*> columns;
        m_database->GetColumns(columns, QualifiedName());
        size_t unheld = 0, system = 0, mine = 0;
        for (const CVODBCObject* column : columns)
        {
            const QualifiedName table = column->GetQualifiedName();
            unheld += !schema.FindTable(table);
            system += table.schema == L"pg_catalog" || table.schema == L"information_schema";
            mine += table.schema == m_schema;
        }
        EXPECT_EQ(unheld, 0u) << "columns of tables the cache does not hold, of " << columns.size();
        EXPECT_EQ(system, 0u);
        EXPECT_EQ(mine, ownColumns);
        EXPECT_EQ(strays, 0u) << "announced columns of tables the cache does not hold";
        m_observer.Take();
    };

    const size_t calls = schema.GetColumnCalls().onUiThread;
    schema.RefreshColumns(QualifiedName(), nullptr);
    expectOnlyCachedTables("load", 3);

    Execute(L"CREATE TABLE t2 (c INTEGER PRIMARY KEY)");
    m_database->RefreshSchema();
    expectOnlyCachedTables("refresh", 4);
    EXPECT_EQ(own(L"t1"), (std::vector<wxString>{L"a", L"b"}));
    EXPECT_EQ(own(L"v1"), std::vector<wxString>{L"b"});
    EXPECT_EQ(own(L"t2"), std::vector<wxString>{L"c"});
    EXPECT_EQ(schema.GetColumnCalls().onUiThread, calls + 2) << "a table's columns asked for again";
}

// The refresh's bookkeeping must not leave a hole per row between the rows it caches: a large
// result read afterwards on the same heap (an export) pays for every free chunk in the many small
// allocations a driver makes, and reads two to three times slower after a large catalog.
TEST_P(Cache, LoadingTheColumnsOfAllTablesLeavesNoHolePerRowInTheHeap)
{
    constexpr int TABLES = 300, COLUMNS = 10;
    std::vector<wxString> statements = {L"BEGIN"};
    for (int table = 0; table < TABLES; ++table)
        statements.push_back(wxString::Format(L"CREATE TABLE wide_%03d (c0 INTEGER, c1 INTEGER, c2 INTEGER, "
                                              L"c3 INTEGER, c4 INTEGER, c5 INTEGER, c6 INTEGER, c7 "
                                              L"INTEGER, c8 INTEGER, c9 INTEGER)",
                                              table));
    statements.push_back(L"COMMIT");
    Reopen(statements);
    m_observer.Take();

    const auto freeChunks = []
    {
        const struct mallinfo2 heap = mallinfo2();
        return heap.ordblks + heap.smblks;
    };
    const std::size_t before = freeChunks();
    CStringArray names;
    m_database->GetColumnNames(names, QualifiedName());
    const std::size_t after = freeChunks();
    ASSERT_EQ(names.size(), std::size_t(TABLES * COLUMNS));
    EXPECT_LT(after, before + TABLES * COLUMNS / 4)
        << "free chunks before the load " << before << ", after it " << after;
}

// Removals come in cache order, each before its row is deleted, and a getter called from a
// removal never reaches a row removed before it.
TEST_P(Cache, RemovalsLeaveOneByOne)
{
    Reopen({L"CREATE TABLE t1 (a INTEGER)", L"CREATE TABLE t2 (a INTEGER)", L"CREATE TABLE t3 (a INTEGER)"});
    Execute(L"DROP TABLE t1");
    Execute(L"DROP TABLE t2");
    std::vector<std::vector<wxString>> seen;
    m_observer.onEvent = [&](const std::string& event, CVODBCObject* object)
    {
        if (event.rfind("TableRemoved", 0) == 0)
        {
            seen.push_back(TableNames());
            EXPECT_EQ(object->GetName(), event.substr(13));
        }
    };
    m_database->RefreshSchema();
    EXPECT_EQ(m_observer.Take(), (Events{"TableChanged t3", "TableRemoved t1", "TableRemoved t2"}));
    EXPECT_EQ(seen, (std::vector<std::vector<wxString>>{{L"t1", L"t2", L"t3"}, {L"t2", L"t3"}}));
}

// An observer that loads another table's columns from inside a refresh does not disturb its walk.
TEST_P(Cache, ObserverLoadsDuringRefresh)
{
    Reopen({L"CREATE TABLE t1 (a INTEGER)", L"CREATE TABLE t2 (b INTEGER)"});
    std::vector<CVODBCObject*> rows;
    m_database->GetColumns(rows, Own(L"t1"));
    m_observer.Take();
    m_observer.onEvent = [&](const std::string& event, CVODBCObject*)
    {
        if (event == "ColumnChanged t1.a")
        {
            std::vector<CVODBCObject*> loaded;
            m_database->GetColumns(loaded, Own(L"t2"));
        }
    };
    m_database->RefreshSchema();
    EXPECT_EQ(m_observer.Take(),
              (Events{"TableChanged t1", "TableChanged t2", "ColumnChanged t1.a", "ColumnAdded t2.b"}));
}

TEST_P(Cache, StatisticsOfTableWithoutIndexCacheNothing)
{
    Reopen({L"CREATE TABLE bare (a INTEGER)"});
    for (int call = 0; call < 2; ++call)
    {
        std::vector<CVODBCObject*> rows;
        m_database->GetStatistics(rows, Own(L"bare"), SQL_INDEX_ALL);
        EXPECT_TRUE(rows.empty());
    }
    EXPECT_TRUE(m_observer.Take().empty());
    m_database->RefreshSchema();
    EXPECT_EQ(m_observer.Take(), Events{"TableChanged bare"});
}

// A refresh on another thread reaches no observer and no macro until the UI thread replays it,
// which gives what a refresh on the UI thread gives.
TEST_P(Cache, WorkerRefreshWaitsForReplay)
{
    Reopen({L"CREATE TABLE t1 (a INTEGER)", L"CREATE TABLE t2 (b INTEGER)"});
    std::vector<CVODBCObject*> rows;
    m_database->GetColumns(rows, Own(L"t1"));
    m_observer.Take();

    const auto change = [this]
    {
        Execute(L"DROP TABLE t2");
        Execute(L"CREATE TABLE t3 (c INTEGER)");
    };
    change();
    std::thread worker([this] { m_database->RefreshSchema(); });
    worker.join();
    EXPECT_TRUE(m_observer.events.empty());
    EXPECT_EQ(TableNames(), (std::vector<wxString>{L"t1", L"t3"}));
    platform::ReplayQueued();
    const Events fromWorker = m_observer.Take();
    EXPECT_EQ(fromWorker,
              (Events{"TableChanged t1", "TableAdded t3", "TableRemoved t2", "ColumnChanged t1.a"}));

    Execute(L"DROP TABLE t3");
    Execute(L"CREATE TABLE t2 (b INTEGER)");
    m_database->RefreshSchema();
    m_observer.Take();
    change();
    m_database->RefreshSchema();
    EXPECT_EQ(m_observer.Take(), fromWorker);
}

TEST_P(Cache, WorkerReportsWaitForReplay)
{
    if (IsPostgres())
        GTEST_SKIP() << "needs a name longer than PostgreSQL keeps";
    Execute(L"CREATE TABLE z" + wxString(L'y', 299) + L" (x INTEGER)");
    std::thread worker([this] { m_database->RefreshSchema(); });
    worker.join();
    EXPECT_EQ(ReportMakros::Value(L".LastMessage"), "");
    EXPECT_TRUE(m_observer.events.empty());
    platform::ReplayQueued();
    EXPECT_EQ(ReportMakros::Value(L".LastMessage").rfind("01004: ", 0), 0u);
    EXPECT_EQ(m_observer.Take().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Drivers, Cache, testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

using PostgresCache = Cache;

TEST_P(PostgresCache, CallStatementListsParametersOnly)
{
    Execute(
        L"CREATE FUNCTION proc_call(a integer, OUT b varchar(50)) LANGUAGE sql AS 'SELECT ''x''::varchar'");
    Execute(L"CREATE FUNCTION no_args() RETURNS integer LANGUAGE sql AS 'SELECT 1'");
    m_database->RefreshSchema();
    std::vector<CVODBCObject*> procedures;
    m_database->GetProcedures(procedures);
    ASSERT_EQ(procedures.size(), 2u);
    CVSchema& schema = m_database->GetSchema();
    const auto* call = dynamic_cast<const CODBCProcedures*>(procedures[0]);
    const auto* none = dynamic_cast<const CODBCProcedures*>(procedures[1]);
    if (call->m_strProcedureName != L"proc_call")
        std::swap(call, none);
    m_observer.Take();
    // PostgreSQL keeps no length of a function's parameter: the driver answers its default 255.
    // Named as a table is, with its schema (the option "Quotes" is on by default).
    EXPECT_EQ(schema.GetCallStatement(call),
              L"{ CALL \"" + m_schema + L"\".\"proc_call\"(<a, int4, 10>, <b, varchar, 255>) }");
    EXPECT_EQ(m_observer.Take(),
              (Events{"ProcedureColumnAdded proc_call.a", "ProcedureColumnAdded proc_call.b"}));
    EXPECT_EQ(schema.GetCallStatement(none), L"{ CALL \"" + m_schema + L"\".\"no_args\"() }");
    EXPECT_EQ(schema.GetCallStatement(nullptr), L"");
}

// Overloads share one name: the second row is the first one found again.
TEST_P(PostgresCache, OverloadsShareOneObject)
{
    EXPECT_EQ(Reopen({L"CREATE FUNCTION twice(a integer) RETURNS integer LANGUAGE sql AS 'SELECT a * 2'",
                      L"CREATE FUNCTION twice(a text) RETURNS text LANGUAGE sql AS 'SELECT a || a'"}),
              (Events{"ProcedureAdded twice", "ProcedureChanged twice"}));
    std::vector<CVODBCObject*> procedures;
    m_database->GetProcedures(procedures);
    EXPECT_EQ(procedures.size(), 1u);
}

// A lost connection fails the catalog call: every cached table is announced removed.
TEST_P(PostgresCache, LostConnectionRemovesEveryTable)
{
    Reopen({L"CREATE TABLE t1 (a INTEGER)", L"CREATE TABLE t2 (b INTEGER)"});
    SQLINTEGER pid = 0;
    {
        platform::OdbcStatement statement(*m_database->GetConnection());
        std::vector<SQLWCHAR> sql = platform::ToSqlText(L"SELECT pg_backend_pid()");
        ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirectW(statement.get(), sql.data(), SQL_NTS)));
        ASSERT_TRUE(SQL_SUCCEEDED(SQLFetch(statement.get())));
        ASSERT_TRUE(SQL_SUCCEEDED(SQLGetData(statement.get(), 1, SQL_C_LONG, &pid, 0, nullptr)));
    }
    ExecuteAside(wxString::Format(L"SELECT pg_terminate_backend(%d)", int(pid)));
    m_database->RefreshSchema();
    EXPECT_EQ(m_observer.Take(), (Events{"TableRemoved t1", "TableRemoved t2"}));
    EXPECT_TRUE(TableNames().empty());
    // The last report is the procedures' refresh, which failed the same way.
    EXPECT_EQ(ReportMakros::Value(L".ErrorText").rfind("08S01: ", 0), 0u)
        << ReportMakros::Value(L".ErrorText");
}

INSTANTIATE_TEST_SUITE_P(Drivers, PostgresCache, testing::Values(Backend::Postgres), BackendName);
} // namespace

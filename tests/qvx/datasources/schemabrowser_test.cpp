// The schema browser pane in a real frame against the sandbox's SQLite and PostgreSQL data sources:
// its fill, the catalog as connects, refreshes and disconnects announce it, loading on demand, the
// item maps, the selection macros and notifications.

#include "schemabrowserfixture.h"

#include "datasources/odbcprocedures.h"
#include "datasources/odbctable.h"
#include "datasources/schemabrowserbar.h"
#include "shell/dsnmanager.h"
#include "shell/textfunctions.h"

#include "velconn/velmodbc.h"
#include "velkit/core/vlanguage.h"
#include "velkit/core/vmakros.h"
#include "velkit/ui/vtreectrl.h"

#include "platform/windowids.h"

#include "support/driver_answers.h"

#include <wx/frame.h>

namespace
{
// Drives the schema browser's tree and checks what the items, the pane's item maps, the message
// sink, the macros and the observers show afterwards. Typically a test connects, creates tables by
// SQL and refreshes or reconnects, so that the catalog announces its objects to the pane; then it
// opens folders, whose rows load on demand. Other tests call the notifications of theDSNManager
// directly with rows of their own. Item ids kept across a refresh are compared later to tell a
// kept item from a rebuilt one. A body that runs on both databases is a fixture method called from
// two tests.
CString Makro(const wchar_t* name)
{
    CString value;
    KT::MAKROS::GetMakroValue(name, value);
    return value;
}

using qvxtest::SchemaBrowser;
using qvxtest::SchemaBrowserPostgres;

// Writes every notification as one line that starts with its kind, so a single vector comparison
// checks kind, content and order together. Constructing it is all a test does to receive events,
// so what was selected earlier is not in the list.
struct SelectionListener : CDSNObserver
{
    void OnObjectSelected(CVODBCObject* object) override { events.push_back(L"object " + object->GetName()); }
    void OnDSNSelected(CVDSN* dsn) override { events.push_back(L"dsn " + dsn->GetDSN()); }
    void OnTextSelected(const wchar_t* text) override { events.push_back(L"text " + wxString(text)); }
    std::vector<wxString> events;
};

TEST_F(SchemaBrowser, FillShowsFoldersDataSourcesDriversAndTheirCount)
{
    wxTreeItemId root = Root();
    ASSERT_TRUE(root.IsOk());
    EXPECT_EQ(m_tree->GetItemText(root), L"ODBC");
    EXPECT_TRUE(m_tree->IsBold(root));
    EXPECT_EQ(Texts(root), (std::vector<wxString>{
                               KT::Lang::Trans(L"IDS_USER_DSN"), KT::Lang::Trans(L"IDS_SYSTEM_DSN"),
                               KT::Lang::Trans(L"IDS_FILE_DSN"), KT::Lang::Trans(L"IDS_ODBC_DRIVERS")}));
    ASSERT_TRUE(DsnItem().IsOk());
    // Image 4 stands for a data source that is not connected; after Connect the same item has
    // image 5.
    EXPECT_EQ(m_tree->GetItemImage(DsnItem()), 4);
    EXPECT_FALSE(m_tree->IsBold(DsnItem()));

    CStringArray drivers;
    ASSERT_TRUE(VELM::ODBC::GetDriverNames(drivers));
    const wxTreeItemId driverFolder = Child(root, KT::Lang::Trans(L"IDS_ODBC_DRIVERS"));
    EXPECT_EQ(Texts(driverFolder), std::vector<wxString>(drivers.begin(), drivers.end()));
    ASSERT_FALSE(m_sink.received.empty());
    EXPECT_EQ(m_sink.Lines().back(),
              L"64 " + FormatCountMessage(int(drivers.size()), KT::Lang::Trans(L"IDS_ODBC_DRIVER").wc_str(),
                                          KT::Lang::Trans(L"IDS_ODBC_DRIVERS").wc_str(), L"gefunden"));

    // The preferred data source is bold.
    KT::MAKROS::SetMakroText(L"$(.PreferredDSN)", Dsn().GetDSN());
    // The preferred source is looked at while the tree is filled, so the pane is filled again
    // after each change of the macro. DsnItem() searches for the item each time, and root is
    // fetched again below, so no id from before a Fill is used.
    m_pane->Fill();
    EXPECT_TRUE(m_tree->IsBold(DsnItem()));
    KT::MAKROS::SetMakroText(L"$(.PreferredDSN)", wxString());
    m_pane->Fill();
    EXPECT_FALSE(m_tree->IsBold(DsnItem()));

    // A language switch renames the four folders only.
    root = Root();
    const wxString before = m_tree->GetItemText(Child(root, KT::Lang::Trans(L"IDS_USER_DSN")));
    // Trans answers in the new language once this returns, so the expected text is translated
    // after the switch. The comparison with the old text proves that the folder changed at all.
    // The second toggle puts the language back.
    m_app->OnToggleLanguage();
    EXPECT_EQ(Texts(root).front(), KT::Lang::Trans(L"IDS_USER_DSN"));
    EXPECT_NE(Texts(root).front(), before);
    EXPECT_EQ(m_tree->GetItemText(root), L"ODBC");
    m_app->OnToggleLanguage();
    EXPECT_EQ(Texts(root).front(), before);
}

} // namespace

// Connect: tables under their type folders in catalog order; opening the folders loads their
// rows with their images; empty lists warn and keep the folder closed.
void SchemaBrowser::ConnectShowsTablesAndOpeningLoadsTheirRows()
{
    // The tables are made over a first connection and shown by a second one, so this checks the
    // fill on connecting and not a refresh.
    ASSERT_TRUE(Connect());
    MakeTables();
    Disconnect();
    ASSERT_TRUE(Connect());
    EXPECT_EQ(m_tree->GetItemImage(DsnItem()), 5);
    // In the order the catalog gives.
    std::vector<CVODBCObject*> tables;
    Database()->GetTables(tables);
    std::vector<wxString> catalogOrder;
    // The view is left out because it belongs to the VIEW folder, and the prefix keeps out
    // whatever else the database lists. Three tables remain: sb_parent, sb_child and sb_lonely.
    for (const CVODBCObject* table : tables)
        if (table->m_strName.StartsWith(L"sb_") && table->m_strName != L"sb_view")
            catalogOrder.push_back(table->m_strName);
    EXPECT_EQ(catalogOrder.size(), 3u);
    EXPECT_EQ(Texts(Child(DsnItem(), L"TABLE"), L"sb_"), catalogOrder);
    EXPECT_EQ(Texts(Child(DsnItem(), L"VIEW"), L"sb_"), std::vector<wxString>{L"sb_view"});
    const wxTreeItemId parent = TableItem(L"sb_parent");
    EXPECT_EQ(m_tree->GetItemImage(parent), 22);
    EXPECT_EQ(Texts(parent),
              (std::vector<wxString>{L"Spalten", L"Indizes", L"Primärschlüssel", L"Fremdschlüssel"}));
    // A folder that was not opened yet holds this one placeholder, which makes it expandable.
    // Loading replaces it with the real rows, as the next step shows.
    EXPECT_EQ(Texts(Folder(L"sb_parent", L"Spalten")), std::vector<wxString>{L"###DUMMY###"});

    ASSERT_TRUE(Open(Folder(L"sb_parent", L"Spalten")));
    EXPECT_EQ(Texts(Folder(L"sb_parent", L"Spalten")), (std::vector<wxString>{L"id", L"name"}));
    EXPECT_EQ(m_tree->GetItemImage(Child(Folder(L"sb_parent", L"Spalten"), L"id")), 24);

    ASSERT_TRUE(Open(Folder(L"sb_child", L"Indizes")));
    const wxTreeItemId index = Child(Folder(L"sb_child", L"Indizes"), L"sb_child_ix");
    EXPECT_EQ(m_tree->GetItemImage(index), 26);
    EXPECT_EQ(m_tree->GetItemImage(Child(index, L"parent_id")), 27);

    ASSERT_TRUE(Open(Folder(L"sb_parent", L"Primärschlüssel")));
    wxTreeItemIdValue cookie;
    // The key is taken by position and not by name, so the same body holds whatever name either
    // database reports for it.
    const wxTreeItemId key = m_tree->GetFirstChild(Folder(L"sb_parent", L"Primärschlüssel"), cookie);
    EXPECT_EQ(m_tree->GetItemImage(key), 29);
    EXPECT_EQ(m_tree->GetItemImage(Child(key, L"id")), 30);

    ASSERT_TRUE(Open(Folder(L"sb_parent", L"Fremdschlüssel")));
    // The folder lists the keys that refer to the table, not those the table has itself: sb_parent
    // has only the columns id and name, while parent_id belongs to sb_child.
    const wxTreeItemId foreign = m_tree->GetFirstChild(Folder(L"sb_parent", L"Fremdschlüssel"), cookie);
    EXPECT_EQ(m_tree->GetItemImage(foreign), 32);
    EXPECT_EQ(m_tree->GetItemImage(Child(foreign, L"parent_id")), 33);
    ExpectMapsAgree();

    // Empty lists: the warning to the main window every time, the folder stays closed with its
    // placeholder.
    m_sink.received.clear();
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_FALSE(Open(Folder(L"sb_lonely", L"Indizes")));
    EXPECT_EQ(m_sink.Lines(), std::vector<wxString>(2, L"48 Die Tabelle 'sb_lonely' hat keinen Index."));
    EXPECT_TRUE(m_sink.received.front().m_bShowDialog);
    EXPECT_EQ(m_sink.received.front().m_strSource, Dsn().GetAsString());
    EXPECT_EQ(Texts(Folder(L"sb_lonely", L"Indizes")), std::vector<wxString>{L"###DUMMY###"});
    // Emptied again, so that the comparison below sees just the two warnings of the next two
    // attempts.
    m_sink.received.clear();
    EXPECT_FALSE(Open(Folder(L"sb_lonely", L"Primärschlüssel")));
    EXPECT_FALSE(Open(Folder(L"sb_lonely", L"Fremdschlüssel")));
    EXPECT_EQ(m_sink.Lines(),
              (std::vector<wxString>{L"48 Die Tabelle 'sb_lonely' hat keinen Primärschlüssel.",
                                     L"48 Die Tabelle 'sb_lonely' hat keine Fremdschlüssel."}));
}

namespace
{
TEST_F(SchemaBrowser, ConnectShowsTablesAndOpeningLoadsTheirRows)
{
    ConnectShowsTablesAndOpeningLoadsTheirRows();
}

TEST_F(SchemaBrowserPostgres, ConnectShowsTablesAndOpeningLoadsTheirRows)
{
    ConnectShowsTablesAndOpeningLoadsTheirRows();
}

TEST_F(SchemaBrowserPostgres, ConnectShowsProceduresAndTheirParameters)
{
    ASSERT_TRUE(Connect());
    Execute({L"CREATE FUNCTION sb_add(a integer, b integer) RETURNS integer AS 'SELECT a + b' LANGUAGE SQL"});
    Disconnect();
    ASSERT_TRUE(Connect());
    const wxTreeItemId procedures = Child(DsnItem(), L"PROCEDURES");
    ASSERT_TRUE(procedures.IsOk());
    EXPECT_EQ(m_tree->GetItemImage(procedures), 12);
    const wxTreeItemId procedure = Child(procedures, L"sb_add");
    ASSERT_TRUE(procedure.IsOk());
    EXPECT_EQ(m_tree->GetItemImage(procedure), 13);
    ASSERT_TRUE(Open(procedure));
    // The images tell the kinds of rows apart without relying on their names: 15 for each of the
    // inputs a and b, and some other image for the third row.
    std::vector<int> images;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = m_tree->GetFirstChild(procedure, cookie); item.IsOk();
         item = m_tree->GetNextChild(procedure, cookie))
        images.push_back(m_tree->GetItemImage(item));
    // The two input parameters and the return value.
    EXPECT_EQ(std::count(images.begin(), images.end(), 15), 2);
    EXPECT_EQ(images.size(), 3u);
    ExpectMapsAgree();
}

// Tables of one name in schemas off the search path: each shows exactly its own columns, keys and
// indexes, as the cache holds them under its catalog, schema and name.
TEST_F(SchemaBrowserPostgres, TablesOfSchemasShowTheirOwnRows)
{
    ASSERT_TRUE(Connect());
    MakeSchemaTables();
    Database()->RefreshSchema();
    using Texts_ = std::vector<wxString>;
    // hr.items and sales.items share their table name and the key name items_pkey, so a lookup by
    // name alone would mix their rows. "Order Items" needs quoting in both schema and table, and
    // plain_pub lies in the default schema as a control.
    const struct
    {
        const wchar_t* schema;
        const wchar_t* table;
        Texts_ columns;
        Texts_ primaryKey; // the key's name, then its columns
        Texts_ indexes;    // each index's name, then its columns
        Texts_ foreignKeys;
    } tables[] = {
        {L"hr",
         L"items",
         {L"item_no", L"title"},
         {L"items_pkey", L"item_no"},
         {L"items_pkey", L"item_no"},
         {L"orders_item_no_fkey", L"item_no"}},
        {L"sales",
         L"items",
         {L"sku", L"price", L"qty"},
         {L"items_pkey", L"sku"},
         {L"items_pkey", L"sku"},
         {}},
        {L"Sales Dept",
         L"Order Items",
         {L"order no", L"line text"},
         {L"Order Items_pkey", L"order no"},
         {L"Order Items_pkey", L"order no", L"Order Items by text", L"line text"},
         {}},
        {L"public",
         L"plain_pub",
         {L"id", L"note"},
         {L"plain_pub_pkey", L"id"},
         {L"plain_pub_pkey", L"id"},
         {}},
    };
    // Group items in the tree's order, each followed by its leaves.
    const auto groups = [this](const wxTreeItemId& folder)
    {
        // Flattens two tree levels into one list. For "Order Items" the indexes folder has two
        // groups of one column each, which gives four texts: Order Items_pkey, order no, Order
        // Items by text, line text.
        Texts_ texts;
        for (const wxString& group : Texts(folder))
        {
            texts.push_back(group);
            for (const wxString& leaf : Texts(Child(folder, group)))
                texts.push_back(leaf);
        }
        return texts;
    };
    // Messages from connecting and creating the tables must not count in the comparison at the
    // end.
    m_sink.received.clear();
    for (const auto& table : tables)
    {
        SCOPED_TRACE(wxString(table.schema) + L"." + table.table);
        const wxTreeItemId item = TableItemIn(table.schema, table.table);
        ASSERT_TRUE(item.IsOk());
        const wxTreeItemId columns = Child(item, L"Spalten"), keys = Child(item, L"Primärschlüssel"),
                           indexes = Child(item, L"Indizes"), foreign = Child(item, L"Fremdschlüssel");
        ASSERT_TRUE(Open(columns));
        EXPECT_EQ(Texts(columns), table.columns);
        ASSERT_TRUE(Open(keys));
        EXPECT_EQ(groups(keys), table.primaryKey);
        ASSERT_TRUE(Open(indexes));
        EXPECT_EQ(groups(indexes), table.indexes);
        // Opening succeeds exactly where rows are expected. Only hr.items is referred to by a
        // foreign key; the other three tables each refuse to open and leave one warning, in the
        // order of the array.
        EXPECT_EQ(Open(foreign), !table.foreignKeys.empty());
        if (!table.foreignKeys.empty())
        {
            EXPECT_EQ(groups(foreign), table.foreignKeys);
        }

        // The cache hands out the same rows for the table's row, and only them.
        const auto* row = dynamic_cast<const CVODBCObject*>(m_tree->GetObject(item));
        ASSERT_NE(row, nullptr);
        CStringArray names;
        // The qualified name carries the schema, so the row of hr.items must yield item_no and
        // title and never the sku of its namesake in sales.
        Database()->GetColumnNames(names, row->GetQualifiedName());
        EXPECT_EQ(Texts_(names.begin(), names.end()), table.columns);
    }
    ExpectMapsAgree();
    // Only the folders that are empty in the database warned.
    EXPECT_EQ(m_sink.Lines(), (Texts_{L"48 Die Tabelle 'items' hat keine Fremdschlüssel.",
                                      L"48 Die Tabelle 'Order Items' hat keine Fremdschlüssel.",
                                      L"48 Die Tabelle 'plain_pub' hat keine Fremdschlüssel."}));
}

// A driver that lacks the key and procedure functions: opening their folders warns every time,
// loads nothing and keeps the folders closed.
TEST_F(SchemaBrowser, FunctionsTheDriverLacksWarnOnEveryTry)
{
    ASSERT_TRUE(Connect());
    MakeTables();
    Database()->RefreshSchema();
    CVDSN dsn = Dsn();
    // The procedure is announced by hand, which gives the pane a PROCEDURES folder and an item to
    // open without the database having one.
    CODBCProcedures procedure(Database());
    procedure.m_strProcedureName = L"sb_proc";
    theDSNManager.NotifyProcedureAdded(&dsn, &procedure);
    const wxTreeItemId procedures = Child(DsnItem(), L"PROCEDURES");
    const wxTreeItemId procedureItem = Child(procedures, L"sb_proc");

    // Set up only after the tables and the procedure are in the tree, so that the missing
    // functions affect nothing but the folder openings below.
    const qvxtest::DriverFunctionAnswers driver(
        {SQL_API_SQLPRIMARYKEYS, SQL_API_SQLFOREIGNKEYS, SQL_API_SQLPROCEDURES});
    m_sink.received.clear();
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        EXPECT_FALSE(Open(Folder(L"sb_parent", L"Primärschlüssel")));
        EXPECT_FALSE(Open(Folder(L"sb_parent", L"Fremdschlüssel")));
        EXPECT_FALSE(Open(procedures));
        EXPECT_FALSE(Open(procedureItem));
    }
    const wxString noProcedures = L"48 Prozeduren und/oder Funktionen werden von Ihrem ODBC-Treiber nicht "
                                  L"unterstützt (SQL_API_SQLPROCEDURES).";
    // The four messages of one attempt in the order of the Open calls. The last two are equal
    // because the folder and the procedure item warn about the same function. Two attempts make
    // eight lines.
    const std::vector<wxString> once = {
        L"48 Primärschlüssel werden von Ihrem ODBC-Treiber nicht unterstützt (SQL_API_SQLPRIMARYKEYS, vgl. "
        L"Interface Conformance Level).",
        L"48 Fremdschlüssel werden von Ihrem ODBC-Treiber nicht unterstützt (SQL_API_SQLFOREIGNKEYS, vgl. "
        L"Interface Conformance Level).",
        noProcedures, noProcedures};
    std::vector<wxString> expected = once;
    expected.insert(expected.end(), once.begin(), once.end());
    EXPECT_EQ(m_sink.Lines(), expected);
    EXPECT_TRUE(m_sink.received.front().m_bShowDialog);
    EXPECT_EQ(Texts(Folder(L"sb_parent", L"Primärschlüssel")), std::vector<wxString>{L"###DUMMY###"});
    EXPECT_EQ(Texts(Folder(L"sb_parent", L"Fremdschlüssel")), std::vector<wxString>{L"###DUMMY###"});
    EXPECT_EQ(Texts(procedureItem), std::vector<wxString>{L"###DUMMY###"});

    // The row is a local object, so its removal is announced while it is still alive. Unlike a
    // table type folder, PROCEDURES stays when its last entry goes and gets its placeholder back.
    theDSNManager.NotifyProcedureRemoved(&dsn, &procedure);
    EXPECT_EQ(Texts(procedures), std::vector<wxString>{L"###DUMMY###"});
    ExpectMapsAgree();
}

// After CREATE, DROP and ALTER and a refresh only the affected items change.
TEST_F(SchemaBrowser, RefreshChangesOnlyTheAffectedItems)
{
    ASSERT_TRUE(Connect());
    MakeTables();
    m_app->m_Connections.FindDatabase(Dsn())->RefreshSchema();
    ASSERT_TRUE(Open(Folder(L"sb_parent", L"Spalten")));
    // These ids are compared after each refresh. An equal id means that the item was kept, along
    // with its expanded state, and not deleted and inserted anew.
    const wxTreeItemId parent = TableItem(L"sb_parent");
    const wxTreeItemId lonely = TableItem(L"sb_lonely");
    const wxTreeItemId idColumn = Child(Folder(L"sb_parent", L"Spalten"), L"id");
    const std::vector<wxString> tablesBefore = Texts(Child(DsnItem(), L"TABLE"), L"sb_");

    // A refresh that changes nothing touches no item.
    m_app->m_Connections.FindDatabase(Dsn())->RefreshSchema();
    EXPECT_EQ(TableItem(L"sb_parent"), parent);
    EXPECT_TRUE(m_tree->IsExpanded(Folder(L"sb_parent", L"Spalten")));

    // One statement for each kind of change: a new table, the last view gone, one of several
    // tables gone, and a new column in a folder that is already open. sb_lonely is untouched and
    // serves as the control.
    Execute({L"CREATE TABLE sb_new (id INTEGER)", L"DROP VIEW sb_view", L"DROP TABLE sb_child",
             L"ALTER TABLE sb_parent ADD COLUMN extra INTEGER"});
    m_app->m_Connections.FindDatabase(Dsn())->RefreshSchema();
    EXPECT_EQ(TableItem(L"sb_parent"), parent);
    EXPECT_EQ(TableItem(L"sb_lonely"), lonely);
    EXPECT_TRUE(m_tree->IsExpanded(Folder(L"sb_parent", L"Spalten")));
    EXPECT_EQ(Child(Folder(L"sb_parent", L"Spalten"), L"id"), idColumn);
    EXPECT_EQ(Texts(Folder(L"sb_parent", L"Spalten")), (std::vector<wxString>{L"id", L"name", L"extra"}));
    std::vector<wxString> expected = tablesBefore;
    // The old order must survive: sb_child is taken out of its place and sb_new goes to the end,
    // without any other table moving.
    expected.erase(std::find(expected.begin(), expected.end(), L"sb_child"));
    expected.push_back(L"sb_new");
    EXPECT_EQ(Texts(Child(DsnItem(), L"TABLE"), L"sb_"), expected);
    // The type folder whose last table went goes with it.
    EXPECT_FALSE(m_tree->GetChildItemByName(DsnItem(), L"VIEW").IsOk());
    ExpectMapsAgree();
}

// Each announced column finds its table's folder by key: the cache looks at a fixed number of rows
// per announced object, however many tables it holds.
TEST_F(SchemaBrowser, AnnouncedColumnsFindTheirTablesByKey)
{
    ASSERT_TRUE(Connect());
    constexpr int TABLES = 60;
    CVDatabase* database = Database();
    int rows = 0;
    for (int table = 0; table < TABLES; ++table)
        ASSERT_TRUE(database->ExecuteDirect(
            wxString::Format(L"CREATE TABLE sb_many_%02d (a INTEGER, b INTEGER)", table), rows));
    // The counter keeps running, so only the difference counts. It is read after the tables are
    // created, which leaves the refresh and the GetColumns call in the measured span.
    const size_t before = database->GetSchema().GetExaminedRowCount();
    database->RefreshSchema();
    std::vector<CVODBCObject*> columns;
    database->GetColumns(columns, QualifiedName());
    // If the 60 tables are the only ones, their 120 columns allow 4 * 120 = 480 rows, while a walk
    // over the tables for each column would look at 60 * 120 = 7200. The limit grows with the
    // columns and not with the product of both numbers.
    const size_t examined = database->GetSchema().GetExaminedRowCount() - before;
    std::vector<CVODBCObject*> tables;
    database->GetTables(tables);
    EXPECT_EQ(Texts(Folder(L"sb_many_59", L"Spalten")), (std::vector<wxString>{L"a", L"b"}));
    // A few rows per column (the getter's own walk, the table of each column the pane placed); a walk
    // over the tables would look at 60 per column.
    EXPECT_LE(examined, 4 * columns.size()) << tables.size() << " tables, " << columns.size() << " columns";
    // Takes the tables out of the data source again, so that they do not stay behind for other
    // tests.
    for (int table = 0; table < TABLES; ++table)
        ASSERT_TRUE(database->ExecuteDirect(wxString::Format(L"DROP TABLE sb_many_%02d", table), rows));
}

TEST_F(SchemaBrowser, LastColumnBringsThePlaceholderBackLastIndexRowLeavesTheFolderEmpty)
{
    ASSERT_TRUE(Connect());
    MakeTables();
    CVDatabase* database = Database();
    database->RefreshSchema();
    ASSERT_TRUE(Open(Folder(L"sb_lonely", L"Spalten")));
    ASSERT_TRUE(Open(Folder(L"sb_child", L"Indizes")));
    std::vector<CVODBCObject*> columns, indexes;
    database->GetColumns(columns, database->ResolveTableName(L"sb_lonely"));
    database->GetStatistics(indexes, database->ResolveTableName(L"sb_child"), 1);
    // Guards the front() below and the premise of the test: with a second column, removing one
    // would not empty the folder.
    ASSERT_EQ(columns.size(), 1u);
    CVDSN dsn = Dsn();
    // Only the announcement is made and the database keeps its column, so the test sees the pane's
    // reaction alone. The folder closes and can be opened again to load.
    theDSNManager.NotifyColumnRemoved(&dsn, columns.front());
    EXPECT_EQ(Texts(Folder(L"sb_lonely", L"Spalten")), std::vector<wxString>{L"###DUMMY###"});
    EXPECT_FALSE(m_tree->IsExpanded(Folder(L"sb_lonely", L"Spalten")));
    // Each row is announced by itself, and the last one empties the folder. Here no placeholder
    // returns, in contrast to the columns above, so the folder has no children at all.
    for (CVODBCObject* row : indexes)
        theDSNManager.NotifyIndexRemoved(&dsn, row);
    EXPECT_FALSE(m_tree->HasChildren(Folder(L"sb_child", L"Indizes")));
    ExpectMapsAgree();
}

TEST_F(SchemaBrowser, DisconnectRemovesEveryChildAndItsMapEntriesReconnectRebuilds)
{
    ASSERT_TRUE(Connect());
    MakeTables();
    Database()->RefreshSchema();
    ASSERT_TRUE(Open(Folder(L"sb_parent", L"Spalten")));
    ASSERT_TRUE(Open(Folder(L"sb_child", L"Indizes")));
    // Without this lower bound the check for 0 after the disconnect would also pass for a pane
    // that never entered anything in its maps.
    EXPECT_GT(m_pane->GetObjectItemCount(), 5u);
    Disconnect();
    EXPECT_FALSE(m_tree->HasChildren(DsnItem()));
    EXPECT_EQ(m_pane->GetObjectItemCount(), 0u);
    EXPECT_EQ(m_tree->GetItemImage(DsnItem()), 4);
    ASSERT_TRUE(Connect());
    EXPECT_TRUE(TableItem(L"sb_parent").IsOk());
    ExpectMapsAgree();
}

// Dropping one of two tables whose names differ only in case removes that table's item only.
TEST_F(SchemaBrowserPostgres, DroppingATableLeavesItsNamesakeOfOtherCase)
{
    ASSERT_TRUE(Connect());
    // PostgreSQL folds unquoted names to lower case and keeps quoted ones as written, so these are
    // two separate tables.
    Execute({L"CREATE TABLE sb_x (low INTEGER)", L"CREATE TABLE \"SB_X\" (up INTEGER)"});
    Database()->RefreshSchema();
    const wxTreeItemId lower = TableItem(L"sb_x");
    // Both column folders are opened so that a removal that hit the wrong table would show: low
    // and up tell which table's rows are left.
    ASSERT_TRUE(Open(Folder(L"sb_x", L"Spalten")));
    ASSERT_TRUE(Open(Child(TableItem(L"SB_X"), L"Spalten")));
    EXPECT_EQ(Texts(Folder(L"sb_x", L"Spalten")), std::vector<wxString>{L"low"});
    EXPECT_EQ(Texts(Child(TableItem(L"SB_X"), L"Spalten")), std::vector<wxString>{L"up"});
    Execute({L"DROP TABLE \"SB_X\""});
    Database()->RefreshSchema();
    EXPECT_EQ(TableItem(L"sb_x"), lower);
    EXPECT_FALSE(m_tree->GetChildItemByName(Child(DsnItem(), L"TABLE"), L"SB_X").IsOk());
    EXPECT_EQ(Texts(Folder(L"sb_x", L"Spalten")), std::vector<wxString>{L"low"});
    ExpectMapsAgree();
}

// In sorted mode a changed column type replaces the item of that column, not its namesake.
TEST_F(SchemaBrowserPostgres, ColumnTypeChangeInSortedModeReplacesOnlyThatColumn)
{
    // Switched on before connecting, so that the whole tree is filled in sorted mode and not only
    // the later changes.
    m_pane->SetSortedInsert(true);
    ASSERT_TRUE(Connect());
    // v and "V" are two columns that differ only in case. A search for the item to replace that
    // ignored case could hit the wrong one.
    Execute({L"CREATE TABLE sb_cols (v INTEGER, \"V\" INTEGER, w INTEGER)"});
    Database()->RefreshSchema();
    ASSERT_TRUE(Open(Folder(L"sb_cols", L"Spalten")));
    const wxTreeItemId lower = Child(Folder(L"sb_cols", L"Spalten"), L"v");
    Execute({L"ALTER TABLE sb_cols ALTER COLUMN \"V\" TYPE BIGINT"});
    Database()->RefreshSchema();
    EXPECT_EQ(Child(Folder(L"sb_cols", L"Spalten"), L"v"), lower);
    // Sorted here because only the set of names matters, not where the tree puts v next to V.
    // Capitals compare lower than small letters, hence V, v, w.
    std::vector<wxString> texts = Texts(Folder(L"sb_cols", L"Spalten"));
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<wxString>{L"V", L"v", L"w"}));
    ExpectMapsAgree();
}

TEST_F(SchemaBrowser, TableWithoutTypeIsFiledUnknownAndKeepsItsEmptyType)
{
    ASSERT_TRUE(Connect());
    CODBCTable row(Database());
    row.m_strName = L"sb_untyped";
    CVDSN dsn = Dsn();
    theDSNManager.NotifyTableAdded(&dsn, &row);
    EXPECT_TRUE(TableItem(L"sb_untyped", L"UNKNOWN TYPE").IsOk());
    EXPECT_TRUE(row.m_strTableType.empty());
    theDSNManager.NotifyTableRemoved(&dsn, &row);
    EXPECT_FALSE(m_tree->GetChildItemByName(DsnItem(), L"UNKNOWN TYPE").IsOk());
    // Expects a source without other catalog objects: no table was created here, so the announced
    // row was the only entry.
    EXPECT_EQ(m_pane->GetObjectItemCount(), 0u);
}

TEST_F(SchemaBrowser, TableOfAnUnlistedSourceAddsItOnceAndOfAFurtherFileSourceNothing)
{
    // A row needs no database for this: the test gives it only a name and a type. The same row is
    // used for both sources below.
    CODBCTable row(nullptr);
    row.m_strName = L"sb_elsewhere";
    row.m_strTableType = L"TABLE";
    const int before = theDSNManager.GetCount();
    CVDSN further(L"/tmp/sb_further.dsn", CVDSN::DSN_MYFILE);
    theDSNManager.NotifyTableAdded(&further, &row);
    // The second announcement shows that repeating it does not add the file source either.
    theDSNManager.NotifyTableAdded(&further, &row);
    EXPECT_EQ(theDSNManager.GetCount(), before);

    CVDSN unlisted(L"sb_unlisted", CVDSN::DSN_USER);
    CODBCTable second(nullptr);
    second.m_strName = L"sb_second";
    second.m_strTableType = L"TABLE";
    theDSNManager.NotifyTableAdded(&unlisted, &row);
    // The first table brings the source into the list, and the second must find it there: the
    // count rises by one, not two, and both tables share one TABLE folder.
    theDSNManager.NotifyTableAdded(&unlisted, &second);
    EXPECT_EQ(theDSNManager.GetCount(), before + 1);
    const wxTreeItemId item = m_pane->FindDSNItem(unlisted);
    ASSERT_TRUE(item.IsOk());
    EXPECT_EQ(Texts(Child(item, L"TABLE")), (std::vector<wxString>{L"sb_elsewhere", L"sb_second"}));
    // Undoes the addition, so the manager's list is as long as before, and shows that the source's
    // item and its map entries go with it.
    theDSNManager.RemoveDSN(unlisted);
    EXPECT_FALSE(m_pane->FindDSNItem(unlisted).IsOk());
    EXPECT_EQ(m_pane->GetObjectItemCount(), 0u);
}

TEST_F(SchemaBrowser, SelectionSetsTheMacrosTellsTheObserversAndActivates)
{
    ASSERT_TRUE(Connect());
    MakeTables();
    // In the C++ literal the two backslashes make one, so the name holds a backslash followed by
    // an n. Code that read escapes would turn this into a line break.
    Execute({L"CREATE TABLE \"sb_back\\ntab\" (id INTEGER)"});
    Database()->RefreshSchema();
    ASSERT_TRUE(Open(Folder(L"sb_parent", L"Spalten")));
    SelectionListener listener;
    // Clears the active source, so that the check below proves that the selection set it.
    m_app->SetActiveDSN(CVDSN());

    m_tree->SelectItem(Child(Folder(L"sb_parent", L"Spalten"), L"name"));
    EXPECT_EQ(Makro(L"$(.TableName)"), L"sb_parent");
    EXPECT_EQ(Makro(L"$(.ColumnName)"), L"name");
    EXPECT_EQ(Makro(L"$(.ActiveDSN)"), Dsn().GetAsString());

    // A folder: the names of its context, the other four emptied; a name's backslash stays.
    KT::MAKROS::SetMakroText(L"$(.IndexName)", L"stale");
    // The index name was filled with "stale" just before, so reading it as empty afterwards proves
    // that the selection cleared it and that it was not empty all along.
    m_tree->SelectItem(Child(TableItem(L"sb_back\\ntab"), L"Indizes"));
    EXPECT_EQ(Makro(L"$(.TableName)"), L"sb_back\\ntab");
    // The macro table reads an empty value as "(EMPTY)".
    EXPECT_EQ(Makro(L"$(.ColumnName)"), L"(EMPTY)");
    EXPECT_EQ(Makro(L"$(.IndexName)"), L"(EMPTY)");
    m_tree->SelectItem(DsnItem());
    // One event for each of the three selections: a column reports its object, a folder its text
    // and the data source itself.
    EXPECT_EQ(listener.events,
              (std::vector<wxString>{L"object name", L"text Indizes", L"dsn " + Dsn().GetDSN()}));

    // Hint 0 repeats the step for the selected item; other hints do nothing.
    listener.events.clear();
    m_pane->OnUpdate(nullptr, 1, nullptr);
    EXPECT_TRUE(listener.events.empty());
    EXPECT_TRUE(TableItem(L"sb_parent").IsOk());
    m_pane->OnUpdate(nullptr, 0, nullptr);
    EXPECT_EQ(listener.events, std::vector<wxString>{L"dsn " + Dsn().GetDSN()});

    // A double click makes the selected item's data source the active one.
    m_app->SetActiveDSN(CVDSN());
    wxMouseEvent click(wxEVT_LEFT_DCLICK);
    // The active source was cleared again just above, so the value read next can come only from
    // the double click.
    m_pane->OnDblClick(click);
    EXPECT_EQ(Makro(L"$(.ActiveDSN)"), Dsn().GetAsString());
}
// Find: from after the selected item over all items, opened or not; never the placeholder.
TEST_F(SchemaBrowser, FindNextWalksEveryItemAfterTheSelection)
{
    ASSERT_TRUE(Connect());
    MakeTables();
    Database()->RefreshSchema();
    // A reference into the pane, so each assignment to m_strText below changes what the next
    // FindNext looks for.
    CSearchParams& params = m_pane->GetSearchParams();
    params.m_strText = L"sb_par";
    m_tree->UnselectAll();
    // Without a selected item the search has no starting point and fails, although sb_parent is in
    // the tree.
    EXPECT_FALSE(m_pane->FindNext());

    m_tree->SelectItem(DsnItem());
    EXPECT_TRUE(m_pane->FindNext());
    EXPECT_EQ(m_tree->GetSelection(), TableItem(L"sb_parent"));
    // The total covers all items of the tree, not just those between the start and the hit.
    EXPECT_EQ(params.m_nTotal, int(m_tree->GetCount()));
    // The table's closed folders are walked too.
    params.m_strText = L"Fremdschl";
    // The search goes on from sb_parent, the previous hit, so the first match is that table's own
    // folder and not the one of another table.
    EXPECT_TRUE(m_pane->FindNext());
    EXPECT_EQ(m_tree->GetSelection(), Folder(L"sb_parent", L"Fremdschlüssel"));

    m_tree->SelectItem(DsnItem());
    params.m_strText = L"###DUMMY###";
    // The unopened folders do hold items with this text, so a failure here shows that they are
    // skipped. A search without a hit leaves the selection where it was.
    EXPECT_FALSE(m_pane->FindNext());
    EXPECT_EQ(m_tree->GetSelection(), DsnItem());
}
} // namespace

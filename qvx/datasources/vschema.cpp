/*
 * Caches what a connection's catalog calls returned and answers lookups from it. Tables and
 * procedures lie in two lists; columns, indexes and keys lie in maps, filed under a text key built
 * from the qualified name. A refresh runs a cursor through catalog::Refresh, which works on the
 * cached rows and announces additions, changes and removals through the DSN manager. The per-table
 * getters load a missing entry on first use, while tables and procedures come only from what a
 * refresh has put there. m_TablesByName points to rows of m_Tables, so both have to change
 * together.
 */
#include "vschema.h"

#include "vdatabase.h"
#include "vschemadiff.h"

#include "platform/messages.h"
#include "platform/uiqueue.h"
#include "qvx/shell/dsnmanager.h"
#include "velkit/core/vmakros.h"

namespace
{
using Notify = void (CDSNManager::*)(CVDSN*, CVODBCObject*);

// Announcements through the hub with the database's data source (one copy per refresh).
catalog::Announcements Announce(CVDatabase* database, Notify added, Notify changed, Notify removed)
{
    const auto dsn = std::make_shared<CVDSN>(database->GetDSN());
    // The inner lambda takes its own shared_ptr, because the callbacks are used after this
    // function has returned and its local dsn is gone.
    const auto through = [&dsn](Notify notify)
    { return [dsn, notify](CVODBCObject* row) { (theDSNManager.*notify)(dsn.get(), row); }; };
    return {through(added), through(changed), through(removed)};
}

bool Matches(const CString& value, const wchar_t* name)
{
    return platform::EqualsNoCase(value, name);
}

// A column or procedure-column argument is given when it is neither null nor empty.
bool Given(const wchar_t* name)
{
    return name && *name;
}

size_t AppendNames(CStringArray& out, const CVODBCObjectArray& rows)
{
    for (const CVODBCObject* row : rows)
        out.Add(row->GetName());
    return out.size();
}

// One part of a cache key: its length, then the text, so no catalog, schema and name add up to
// the key of others.
void AppendKeyPart(CString& key, const CString& part)
{
    wchar_t digits[24];
    int count = 0;
    // Digits come out lowest first and are written backwards below: 12 is stored as 2, 1 and read
    // out as 12. The test on count lets an empty part still give a 0.
    for (size_t length = part.length(); count == 0 || length; length /= 10)
        digits[count++] = wchar_t(L'0' + length % 10);
    while (count)
        key += digits[--count];
    key += L':';
    key += part;
}

// Into a text the caller keeps: a refresh keys every fetched row and allocates nothing for it.
void MakeKey(CString& key, const CString& catalog, const CString& schema, const CString& name)
{
    // An empty catalog, schema dbo and table Orders give "0:3:dbo6:Orders"; a wholly empty name
    // gives "0:0:0:".
    key.clear();
    AppendKeyPart(key, catalog);
    AppendKeyPart(key, schema);
    AppendKeyPart(key, name);
}

CString KeyOf(const QualifiedName& name)
{
    CString key;
    MakeKey(key, name.catalog, name.schema, name.name);
    return key;
}

// The rows a kind files under one table (procedure) name it in their first three fields.
template <typename Row> void TableKeyOf(const Row& row, CString& key)
{
    MakeKey(key, row.m_strCatalog, row.m_strSchema, row.m_strName);
}

// A procedure's columns go under its schema and name alone: a driver may name a catalog for the
// columns where it named none for the procedure.
void ProcedureKeyOf(const CODBCProcedureColumn& row, CString& key)
{
    MakeKey(key, CString(), row.m_strProcedureSchem, row.m_strProcedureName);
}

// Leaves out the catalog just as ProcedureKeyOf does; if only one of them did, rows would be filed
// under one key and looked up under another.
CString ProcedureKey(const QualifiedName& procedure)
{
    return KeyOf({CString(), procedure.schema, procedure.name});
}

// The table (procedure) whose rows a key holds, read from its first row; a map drops a key with
// its last row.
template <typename Row> QualifiedName NameUnder(const CVMapStringToObArray<Row>& map, const CString& key)
{
    // An unknown key gives an empty name, which RefreshColumns would take as all tables.
    // RefreshAll therefore tests GetCount before it asks.
    const Row* row = map.GetElementAt(key, 0);
    return row ? row->GetQualifiedName() : QualifiedName();
}
} // namespace

CVSchema::CVSchema(CVDatabase* database) : m_pDatabase(database) {}

CVSchema::~CVSchema() = default;

// Adds the rows that pass the test as borrowed pointers, valid until a refresh or Clear disposes
// of the row. A null rows, as TablesNamed gives for an unknown name, adds nothing. The result also
// counts what out held before.
template <typename Rows, typename Test>
size_t CVSchema::Append(CVODBCObjectArray& out, const Rows* rows, Test test) const
{
    if (rows)
        for (const auto& row : *rows)
        {
            ++m_nExaminedRows;
            if (row && test(*row))
                out.push_back(&*row);
        }
    return out.size();
}

const wchar_t* CVSchema::GetCatalog() const
{
    return m_strCatalog.empty() ? nullptr : m_strCatalog.wc_str();
}

const wchar_t* CVSchema::GetSchemaName() const
{
    return m_strSchema.empty() ? nullptr : m_strSchema.wc_str();
}

void CVSchema::RefreshAll()
{
    // Tables come first because the later steps lean on them: RemoveTable drops the columns of a
    // vanished table, so they are not asked for again, and the refresh of all columns keeps only
    // rows whose table is in the name index.
    RefreshTables(nullptr, nullptr);
    // One call per table would cost the driver a walk over all tables each: N² in all. The one call
    // also takes the columns of a new table, so the cached columns of all tables stay complete.
    if (m_bAllColumns)
        RefreshColumns(QualifiedName(), nullptr);
    else
        // A key an earlier step removed is skipped.
        for (const CString& key : catalog::Keys(m_Columns))
            if (m_Columns.GetCount(key))
                RefreshColumns(NameUnder(m_Columns, key), nullptr);
    // Only keys that already hold rows are refreshed, so a table whose indexes were never asked
    // for costs no call here. The same holds for the primary and foreign keys below.
    for (const CString& key : catalog::Keys(m_Statistics))
        if (m_Statistics.GetCount(key))
            RefreshStatistics(NameUnder(m_Statistics, key), SQL_INDEX_ALL);
    for (const CString& key : catalog::Keys(m_PrimaryKeys))
        if (m_PrimaryKeys.GetCount(key))
            RefreshPrimaryKeys(NameUnder(m_PrimaryKeys, key));
    for (const CString& key : catalog::Keys(m_ForeignKeys))
        if (m_ForeignKeys.GetCount(key))
            RefreshForeignKeys(NameUnder(m_ForeignKeys, key));
    // Runs before the procedure columns, since RemoveProcedure takes the columns of a vanished
    // procedure out of the map and the loop then passes over them.
    RefreshProcedures(nullptr);
    for (const CString& key : catalog::Keys(m_ProcedureColumns))
        if (m_ProcedureColumns.GetCount(key))
            RefreshProcedureColumns(NameUnder(m_ProcedureColumns, key));
}

void CVSchema::RefreshTables(const wchar_t* name, const wchar_t* type)
{
    catalog::Announcements say = Announce(m_pDatabase, &CDSNManager::NotifyTableAdded,
                                          &CDSNManager::NotifyTableChanged, &CDSNManager::NotifyTableRemoved);
    // A new table is found by name from the moment it is announced.
    say.added = [this, added = std::move(say.added)](CVODBCObject* row)
    {
        IndexTable(static_cast<CODBCTable*>(row));
        added(row);
    };
    // With a name, covers limits the cached rows in question to those of that name; without it,
    // tables the call did not ask for would look as if they had gone.
    catalog::Refresh<CODBCTable> refresh(m_Tables, std::move(say));
    if (name)
        refresh.covers = [name](const CODBCTable& row) { return Matches(row.m_strName, name); };
    // RemoveTable instead of Dispose: a table that goes must also leave the name index and take
    // its cached columns along.
    refresh.dispose = [this](std::unique_ptr<CODBCTable> row) { RemoveTable(std::move(row)); };
    CODBCTable cursor(m_pDatabase);
    refresh.Run(cursor, [&](CODBCTable& rows) { return rows.Tables(name, type); });
}

// Handles one table or, with an empty table name, all of them in a single driver call. A null or
// empty column asks for all columns.
bool CVSchema::RefreshColumns(const QualifiedName& table, const wchar_t* column)
{
    ++(platform::IsUiThread() ? m_ColumnCalls.onUiThread : m_ColumnCalls.elsewhere);
    const bool allTables = table.name.empty();
    const catalog::Announcements say =
        Announce(m_pDatabase, &CDSNManager::NotifyColumnAdded, &CDSNManager::NotifyColumnChanged,
                 &CDSNManager::NotifyColumnRemoved);
    auto refresh =
        allTables ? catalog::Refresh<CODBCColumn>(m_Columns, &TableKeyOf<CODBCColumn>, say)
                  : catalog::Refresh<CODBCColumn>(m_Columns, KeyOf(table), &TableKeyOf<CODBCColumn>, say);
    refresh.covers = [column](const CODBCColumn& row)
    { return !Given(column) || Matches(row.m_strColumnName, column); };
    // The one call also answers for relations the table list leaves out (PostgreSQL: the system
    // schemas' tables and views, every index). Their columns belong to no cached table: kept, they
    // would fill the lists of all columns and cost memory and every refresh their diff and notices.
    if (allTables)
        refresh.keeps = [this](const CODBCColumn& row) { return HoldsTableOf(row); };
    refresh.dispose = &CVSchema::Dispose;
    CODBCColumn cursor(m_pDatabase);
    // Every table: over the connection's catalog and schema, as the tables were read.
    const QualifiedName scope = allTables ? QualifiedName{m_strCatalog, m_strSchema, CString()} : table;
    const bool opened = refresh.Run(cursor, [&](CODBCColumn& rows) { return rows.Columns(scope, column); });
    // Set only by an unfiltered call that opened: after a load of, say, only the id columns the
    // cache is not complete, and GetColumns for all tables has to ask the driver again.
    if (allTables && !Given(column) && opened)
        m_bAllColumns = true;
    return opened;
}

// An empty name has no all-tables meaning here, unlike in RefreshColumns; it is refused before the
// driver is called. The refreshes of keys and procedure columns follow the same rule.
bool CVSchema::RefreshStatistics(const QualifiedName& table, SQLUSMALLINT unique)
{
    if (table.name.empty())
        return false;
    catalog::Refresh<CODBCStatistics> refresh(m_Statistics, KeyOf(table), &TableKeyOf<CODBCStatistics>,
                                              Announce(m_pDatabase, &CDSNManager::NotifyIndexAdded,
                                                       &CDSNManager::NotifyIndexChanged,
                                                       &CDSNManager::NotifyIndexRemoved));
    // Only rows that describe an index are kept: never the table's own statistics.
    refresh.keeps = [](const CODBCStatistics& row)
    { return row.m_nType != SQL_TABLE_STAT && !row.m_strIndexName.empty(); };
    refresh.dispose = &CVSchema::Dispose;
    CODBCStatistics cursor(m_pDatabase);
    return refresh.Run(cursor, [&](CODBCStatistics& rows) { return rows.Statistics(table, unique); });
}

bool CVSchema::RefreshPrimaryKeys(const QualifiedName& table)
{
    if (table.name.empty())
        return false;
    catalog::Refresh<CODBCPrimaryKey> refresh(m_PrimaryKeys, KeyOf(table), &TableKeyOf<CODBCPrimaryKey>,
                                              Announce(m_pDatabase, &CDSNManager::NotifyPrimaryKeyAdded,
                                                       &CDSNManager::NotifyPrimaryKeyChanged,
                                                       &CDSNManager::NotifyPrimaryKeyRemoved));
    refresh.dispose = &CVSchema::Dispose;
    CODBCPrimaryKey cursor(m_pDatabase);
    return refresh.Run(cursor, [&](CODBCPrimaryKey& rows) { return rows.PrimaryKeys(table); });
}

// Rows are filed by their first three fields, which for a foreign key name the referenced table.
// The cache entry of a table thus lists the keys that point to it rather than the ones it holds.
bool CVSchema::RefreshForeignKeys(const QualifiedName& table)
{
    if (table.name.empty())
        return false;
    catalog::Refresh<CODBCForeignKey> refresh(m_ForeignKeys, KeyOf(table), &TableKeyOf<CODBCForeignKey>,
                                              Announce(m_pDatabase, &CDSNManager::NotifyForeignKeyAdded,
                                                       &CDSNManager::NotifyForeignKeyChanged,
                                                       &CDSNManager::NotifyForeignKeyRemoved));
    refresh.dispose = &CVSchema::Dispose;
    CODBCForeignKey cursor(m_pDatabase);
    return refresh.Run(cursor, [&](CODBCForeignKey& rows) { return rows.ForeignKeys(table, nullptr); });
}

void CVSchema::RefreshProcedures(const wchar_t* name)
{
    catalog::Refresh<CODBCProcedures> refresh(
        m_Procedures, Announce(m_pDatabase, &CDSNManager::NotifyProcedureAdded,
                               &CDSNManager::NotifyProcedureChanged, &CDSNManager::NotifyProcedureRemoved));
    if (name)
        refresh.covers = [name](const CODBCProcedures& row) { return Matches(row.m_strProcedureName, name); };
    refresh.dispose = [this](std::unique_ptr<CODBCProcedures> row) { RemoveProcedure(std::move(row)); };
    CODBCProcedures cursor(m_pDatabase);
    refresh.Run(cursor, [&](CODBCProcedures& rows) { return rows.Procedures(name); });
}

bool CVSchema::RefreshProcedureColumns(const QualifiedName& procedure)
{
    if (procedure.name.empty())
        return false;
    catalog::Refresh<CODBCProcedureColumn> refresh(
        m_ProcedureColumns, ProcedureKey(procedure), &ProcedureKeyOf,
        Announce(m_pDatabase, &CDSNManager::NotifyProcedureColumnAdded,
                 &CDSNManager::NotifyProcedureColumnChanged, &CDSNManager::NotifyProcedureColumnRemoved));
    refresh.dispose = &CVSchema::Dispose;
    CODBCProcedureColumn cursor(m_pDatabase);
    return refresh.Run(cursor,
                       [&](CODBCProcedureColumn& rows) { return rows.ProcedureColumns(procedure, nullptr); });
}

// Answers from the cache without calling the driver. A name goes through the index instead of the
// list, so only tables of that name, in any case and schema, are looked at.
size_t CVSchema::GetTables(CVODBCObjectArray& out, const wchar_t* name) const
{
    if (!name)
        return Append(out, &m_Tables, [](const CODBCTable&) { return true; });
    return Append(out, TablesNamed(name), [](const CODBCTable&) { return true; });
}

size_t CVSchema::GetTableNames(CStringArray& out, const wchar_t* name) const
{
    CVODBCObjectArray tables;
    GetTables(tables, name);
    return AppendNames(out, tables);
}

const CODBCTable* CVSchema::FindTable(const QualifiedName& table) const
{
    // The index ignores case and may give several tables, so each is then compared in full and
    // with case: a table Orders in dbo is not found as orders.
    CVODBCObjectArray candidates;
    GetTables(candidates, table.name.wc_str());
    for (const CVODBCObject* candidate : candidates)
        if (candidate->GetQualifiedName() == table)
            return static_cast<const CODBCTable*>(candidate);
    return nullptr;
}

// Finds the full name for a bare table name. With Orders and ORDERS cached, "ORDERS" takes the
// exact one, while "orders" takes the first indexed. An unknown name comes back as given, with
// empty catalog and schema.
QualifiedName CVSchema::ResolveTableName(const wxString& name) const
{
    CVODBCObjectArray candidates;
    GetTables(candidates, name.wc_str());
    if (candidates.empty())
        return {CString(), CString(), name};
    const auto exact = std::find_if(candidates.begin(), candidates.end(),
                                    [&name](const CVODBCObject* table) { return table->m_strName == name; });
    return (exact != candidates.end() ? *exact : candidates.front())->GetQualifiedName();
}

size_t CVSchema::GetColumns(CVODBCObjectArray& out, const QualifiedName& table, const wchar_t* column,
                            bool refresh)
{
    const CString key = KeyOf(table);
    // The empty name stands for the columns of all tables: cached as a whole once loaded so, and
    // kept complete by every RefreshAll.
    const bool cached = table.name.empty() ? m_bAllColumns : m_Columns.GetCount(key) != 0;
    if (refresh || !cached)
        RefreshColumns(table, column);
    const auto wanted = [column](const CODBCColumn& row)
    { return !Given(column) || Matches(row.m_strColumnName, column); };
    if (table.name.empty())
    {
        // No single key stands for all tables, so the lists of all keys are gone through one by
        // one, each adding its matches to out.
        for (auto position = m_Columns.GetFirstKeyPosition(); !m_Columns.IsEnd(position);)
        {
            CString tableKey;
            const std::vector<std::unique_ptr<CODBCColumn>>* columns = nullptr;
            m_Columns.GetNextKey(position, tableKey, &columns);
            Append(out, columns, wanted);
        }
        return out.size();
    }
    return Append(out, m_Columns.Lookup(key), wanted);
}

size_t CVSchema::GetColumnNames(CStringArray& out, const QualifiedName& table, const wchar_t* column,
                                bool refresh)
{
    CVODBCObjectArray columns;
    GetColumns(columns, table, column, refresh);
    return AppendNames(out, columns);
}

// Loads the indexes when the table has no cached rows or refresh is set. A key without rows is not
// kept, so a table without indexes is asked about again each time. GetPrimaryKeys and
// GetForeignKeys work alike.
size_t CVSchema::GetStatistics(CVODBCObjectArray& out, const QualifiedName& table, SQLUSMALLINT unique,
                               bool refresh)
{
    const CString key = KeyOf(table);
    if (!table.name.empty() && (refresh || m_Statistics.GetCount(key) == 0))
        RefreshStatistics(table, unique);
    return Append(out, m_Statistics.Lookup(key), [](const CODBCStatistics&) { return true; });
}

size_t CVSchema::GetPrimaryKeys(CVODBCObjectArray& out, const QualifiedName& table, bool refresh)
{
    const CString key = KeyOf(table);
    if (!table.name.empty() && (refresh || m_PrimaryKeys.GetCount(key) == 0))
        RefreshPrimaryKeys(table);
    return Append(out, m_PrimaryKeys.Lookup(key), [](const CODBCPrimaryKey&) { return true; });
}

size_t CVSchema::GetForeignKeys(CVODBCObjectArray& out, const QualifiedName& table, bool refresh)
{
    const CString key = KeyOf(table);
    if (!table.name.empty() && (refresh || m_ForeignKeys.GetCount(key) == 0))
        RefreshForeignKeys(table);
    return Append(out, m_ForeignKeys.Lookup(key), [](const CODBCForeignKey&) { return true; });
}

size_t CVSchema::GetProcedures(CVODBCObjectArray& out, const wchar_t* name) const
{
    return Append(out, &m_Procedures,
                  [name](const CODBCProcedures& row)
                  { return !name || Matches(row.m_strProcedureName, name); });
}

size_t CVSchema::GetProcedureColumns(CVODBCObjectArray& out, const QualifiedName& procedure,
                                     const wchar_t* column, bool refresh)
{
    const CString key = ProcedureKey(procedure);
    if (!procedure.name.empty() && (refresh || m_ProcedureColumns.GetCount(key) == 0))
        RefreshProcedureColumns(procedure);
    return Append(out, m_ProcedureColumns.Lookup(key),
                  [column](const CODBCProcedureColumn& row)
                  { return !Given(column) || Matches(row.m_strColumnName, column); });
}

// Builds an ODBC call with a placeholder per parameter, loading the procedure's columns if they
// are not cached. Columns id (int, size 10) and name (varchar, size 50) give "<id, int, 10>,
// <name, varchar, 50>" between the brackets; without parameters they stay empty.
CString CVSchema::GetCallStatement(const CODBCProcedures* procedure)
{
    if (!procedure)
        return CString();
    CVODBCObjectArray columns;
    GetProcedureColumns(columns, procedure->GetQualifiedName(), nullptr, false);
    CString arguments;
    for (const CVODBCObject* row : columns)
    {
        const auto* column = static_cast<const CODBCProcedureColumn*>(row);
        if (column->m_nColumnType == SQL_RESULT_COL || column->m_nColumnType == SQL_RETURN_VALUE)
            continue;
        if (!arguments.empty())
            arguments += L", ";
        arguments += CString::Format(L"<%s, %s, %d>", column->m_strColumnName, column->m_strTypeName,
                                     int(column->m_nColumnSize));
    }
    // The arguments are escaped once joined, as the names in them come from the database and could
    // contain text that reads as a macro key.
    return CString::Format(
        L"{ CALL %s(%s) }",
        m_pDatabase->QuoteTableName(procedure->m_strProcedureSchem, procedure->m_strProcedureName),
        KT::MAKROS::EscapeMakroKeys(arguments));
}

void CVSchema::Clear()
{
    // The index holds raw pointers to the rows of m_Tables, so it is emptied before the rows go.
    m_TablesByName.clear();
    // Left set, it would make GetColumns take the emptied map for the complete columns of all
    // tables.
    m_bAllColumns = false;
    ClearMap(m_Columns);
    ClearMap(m_Statistics);
    ClearMap(m_PrimaryKeys);
    ClearMap(m_ForeignKeys);
    ClearMap(m_ProcedureColumns);
    DisposeAll(std::move(m_Tables));
    m_Tables.clear();
    DisposeAll(std::move(m_Procedures));
    m_Procedures.clear();
}

void CVSchema::RemoveTable(std::unique_ptr<CODBCTable> table)
{
    // This step and the next read the table's name, so they come before Dispose, which on the UI
    // thread deletes the row at once.
    UnindexTable(table.get());
    DisposeAll(m_Columns.TakeKey(KeyOf(table->GetQualifiedName())));
    Dispose(std::move(table));
}

void CVSchema::RemoveProcedure(std::unique_ptr<CODBCProcedures> procedure)
{
    DisposeAll(m_ProcedureColumns.TakeKey(ProcedureKey(procedure->GetQualifiedName())));
    Dispose(std::move(procedure));
}

void CVSchema::IndexTable(CODBCTable* table)
{
    m_TablesByName[platform::AsciiLower(table->m_strName)].push_back(table);
}

// Gives null, not an empty list, for an unknown name; Append and HoldsTableOf test for that. The
// pointer lasts until the entry is erased.
const std::vector<CODBCTable*>* CVSchema::TablesNamed(const wxString& name) const
{
    const auto found = m_TablesByName.find(platform::AsciiLower(name));
    return found == m_TablesByName.end() ? nullptr : &found->second;
}

// Narrows by the index without case, then compares all three parts exactly, so a refresh of all
// columns can test each fetched row without walking m_Tables.
bool CVSchema::HoldsTableOf(const CVODBCObject& row) const
{
    const std::vector<CODBCTable*>* tables = TablesNamed(row.m_strName);
    return tables && std::any_of(tables->begin(), tables->end(),
                                 [&row](const CODBCTable* table)
                                 {
                                     return table->m_strName == row.m_strName &&
                                            table->m_strSchema == row.m_strSchema &&
                                            table->m_strCatalog == row.m_strCatalog;
                                 });
}

void CVSchema::UnindexTable(const CODBCTable* table)
{
    const auto found = m_TablesByName.find(platform::AsciiLower(table->m_strName));
    if (found == m_TablesByName.end())
        return;
    // Compares pointers, so another table of the same name stays. The row must still have the name
    // it was indexed under, or its entry is not found.
    std::erase(found->second, table);
    if (found->second.empty())
        m_TablesByName.erase(found);
}

void CVSchema::Dispose(std::unique_ptr<CVODBCObject> row)
{
    // On the UI thread the row is deleted on return, as the parameter goes out of scope.
    if (!row || platform::IsUiThread())
        return;
    // Announcements made off the UI thread are still queued and may name this row.
    platform::QueueForUiThread([row = row.release()] { delete row; });
}

template <typename Row> void CVSchema::DisposeAll(std::vector<std::unique_ptr<Row>> rows)
{
    for (auto& row : rows)
        Dispose(std::move(row));
}

template <typename Row> void CVSchema::ClearMap(CVMapStringToObArray<Row>& map)
{
    // Emptied key by key because TakeKey hands over the rows themselves; simply clearing the map
    // would delete them on the spot, even off the UI thread.
    for (const CString& key : catalog::Keys(map))
        DisposeAll(map.TakeKey(key));
}

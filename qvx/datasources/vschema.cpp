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
} // namespace

CVSchema::CVSchema(CVDatabase* database) : m_pDatabase(database) {}

CVSchema::~CVSchema() = default;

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
    RefreshTables(nullptr, nullptr);
    // One call per table would cost the driver a walk over all tables each: N² in all. The one call
    // also takes the columns of a new table, so the cached columns of all tables stay complete.
    if (m_bAllColumns)
        RefreshColumns(L"", nullptr);
    else
        // A key an earlier step removed is skipped.
        for (const CString& table : catalog::Keys(m_Columns))
            if (m_Columns.GetCount(table))
                RefreshColumns(table, nullptr);
    for (const CString& table : catalog::Keys(m_Statistics))
        if (m_Statistics.GetCount(table))
            RefreshStatistics(table, SQL_INDEX_ALL);
    for (const CString& table : catalog::Keys(m_PrimaryKeys))
        if (m_PrimaryKeys.GetCount(table))
            RefreshPrimaryKeys(table);
    for (const CString& table : catalog::Keys(m_ForeignKeys))
        if (m_ForeignKeys.GetCount(table))
            RefreshForeignKeys(table);
    RefreshProcedures(nullptr);
    for (const CString& procedure : catalog::Keys(m_ProcedureColumns))
        if (m_ProcedureColumns.GetCount(procedure))
            RefreshProcedureColumns(procedure);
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
    catalog::Refresh<CODBCTable> refresh(m_Tables, std::move(say));
    if (name)
        refresh.covers = [name](const CODBCTable& row) { return Matches(row.m_strName, name); };
    refresh.dispose = [this](std::unique_ptr<CODBCTable> row) { RemoveTable(std::move(row)); };
    CODBCTable cursor(m_pDatabase);
    refresh.Run(cursor, [&](CODBCTable& rows) { return rows.Tables(name, type); });
}

bool CVSchema::RefreshColumns(const wchar_t* table, const wchar_t* column)
{
    if (!table)
        return false;
    ++(platform::IsUiThread() ? m_ColumnCalls.onUiThread : m_ColumnCalls.elsewhere);
    const bool allTables = !*table;
    const catalog::Announcements say =
        Announce(m_pDatabase, &CDSNManager::NotifyColumnAdded, &CDSNManager::NotifyColumnChanged,
                 &CDSNManager::NotifyColumnRemoved);
    auto refresh = allTables ? catalog::Refresh<CODBCColumn>(m_Columns, &CODBCColumn::m_strName, say)
                             : catalog::Refresh<CODBCColumn>(m_Columns, table, &CODBCColumn::m_strName, say);
    refresh.covers = [table, column, allTables](const CODBCColumn& row)
    {
        return (allTables || Matches(row.m_strName, table)) &&
               (!Given(column) || Matches(row.m_strColumnName, column));
    };
    refresh.dispose = &CVSchema::Dispose;
    CODBCColumn cursor(m_pDatabase);
    const bool opened = refresh.Run(cursor, [&](CODBCColumn& rows) { return rows.Columns(table, column); });
    if (allTables && !Given(column) && opened)
        m_bAllColumns = true;
    return opened;
}

bool CVSchema::RefreshStatistics(const wchar_t* table, SQLUSMALLINT unique)
{
    if (!table)
        return false;
    catalog::Refresh<CODBCStatistics> refresh(m_Statistics, table, &CODBCStatistics::m_strName,
                                              Announce(m_pDatabase, &CDSNManager::NotifyIndexAdded,
                                                       &CDSNManager::NotifyIndexChanged,
                                                       &CDSNManager::NotifyIndexRemoved));
    refresh.covers = [table](const CODBCStatistics& row) { return Matches(row.m_strName, table); };
    // Only rows that describe an index are kept: never the table's own statistics.
    refresh.keeps = [](const CODBCStatistics& row)
    { return row.m_nType != SQL_TABLE_STAT && !row.m_strIndexName.empty(); };
    refresh.dispose = &CVSchema::Dispose;
    CODBCStatistics cursor(m_pDatabase);
    return refresh.Run(cursor, [&](CODBCStatistics& rows) { return rows.Statistics(table, unique); });
}

bool CVSchema::RefreshPrimaryKeys(const wchar_t* table)
{
    if (!table)
        return false;
    catalog::Refresh<CODBCPrimaryKey> refresh(m_PrimaryKeys, table, &CODBCPrimaryKey::m_strName,
                                              Announce(m_pDatabase, &CDSNManager::NotifyPrimaryKeyAdded,
                                                       &CDSNManager::NotifyPrimaryKeyChanged,
                                                       &CDSNManager::NotifyPrimaryKeyRemoved));
    refresh.covers = [table](const CODBCPrimaryKey& row) { return Matches(row.m_strName, table); };
    refresh.dispose = &CVSchema::Dispose;
    CODBCPrimaryKey cursor(m_pDatabase);
    return refresh.Run(cursor, [&](CODBCPrimaryKey& rows) { return rows.PrimaryKeys(table); });
}

bool CVSchema::RefreshForeignKeys(const wchar_t* table)
{
    if (!table)
        return false;
    catalog::Refresh<CODBCForeignKey> refresh(m_ForeignKeys, table, &CODBCForeignKey::m_strName,
                                              Announce(m_pDatabase, &CDSNManager::NotifyForeignKeyAdded,
                                                       &CDSNManager::NotifyForeignKeyChanged,
                                                       &CDSNManager::NotifyForeignKeyRemoved));
    refresh.covers = [table](const CODBCForeignKey& row) { return Matches(row.m_strName, table); };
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

bool CVSchema::RefreshProcedureColumns(const wchar_t* procedure)
{
    if (!procedure)
        return false;
    catalog::Refresh<CODBCProcedureColumn> refresh(
        m_ProcedureColumns, procedure, &CODBCProcedureColumn::m_strProcedureName,
        Announce(m_pDatabase, &CDSNManager::NotifyProcedureColumnAdded,
                 &CDSNManager::NotifyProcedureColumnChanged, &CDSNManager::NotifyProcedureColumnRemoved));
    refresh.covers = [procedure](const CODBCProcedureColumn& row)
    { return Matches(row.m_strProcedureName, procedure); };
    refresh.dispose = &CVSchema::Dispose;
    CODBCProcedureColumn cursor(m_pDatabase);
    return refresh.Run(cursor,
                       [&](CODBCProcedureColumn& rows) { return rows.ProcedureColumns(procedure, nullptr); });
}

size_t CVSchema::GetTables(CVODBCObjectArray& out, const wchar_t* name) const
{
    if (!name)
        return Append(out, &m_Tables, [](const CODBCTable&) { return true; });
    const auto found = m_TablesByName.find(platform::AsciiLower(name));
    if (found == m_TablesByName.end())
        return out.size();
    return Append(out, &found->second, [](const CODBCTable&) { return true; });
}

size_t CVSchema::GetTableNames(CStringArray& out, const wchar_t* name) const
{
    CVODBCObjectArray tables;
    GetTables(tables, name);
    return AppendNames(out, tables);
}

size_t CVSchema::GetColumns(CVODBCObjectArray& out, const wchar_t* table, const wchar_t* column, bool refresh)
{
    if (!table)
        return out.size();
    // The empty name stands for the columns of all tables: cached as a whole once loaded so, and
    // kept complete by every RefreshAll.
    const bool cached = *table ? m_Columns.GetCount(table) != 0 : m_bAllColumns;
    if (refresh || !cached)
        RefreshColumns(table, column);
    const auto wanted = [column](const CODBCColumn& row)
    { return !Given(column) || Matches(row.m_strColumnName, column); };
    if (!*table)
    {
        for (auto position = m_Columns.GetFirstKeyPosition(); !m_Columns.IsEnd(position);)
        {
            CString key;
            const std::vector<std::unique_ptr<CODBCColumn>>* columns = nullptr;
            m_Columns.GetNextKey(position, key, &columns);
            Append(out, columns, wanted);
        }
        return out.size();
    }
    return Append(out, m_Columns.Lookup(table),
                  [table, &wanted](const CODBCColumn& row)
                  { return Matches(row.m_strName, table) && wanted(row); });
}

size_t CVSchema::GetColumnNames(CStringArray& out, const wchar_t* table, const wchar_t* column, bool refresh)
{
    CVODBCObjectArray columns;
    GetColumns(columns, table, column, refresh);
    return AppendNames(out, columns);
}

size_t CVSchema::GetStatistics(CVODBCObjectArray& out, const wchar_t* table, SQLUSMALLINT unique,
                               bool refresh)
{
    if (!table)
        return out.size();
    if (refresh || m_Statistics.GetCount(table) == 0)
        RefreshStatistics(table, unique);
    return Append(out, m_Statistics.Lookup(table),
                  [table](const CODBCStatistics& row) { return Matches(row.m_strName, table); });
}

size_t CVSchema::GetPrimaryKeys(CVODBCObjectArray& out, const wchar_t* table, bool refresh)
{
    if (!table)
        return out.size();
    if (refresh || m_PrimaryKeys.GetCount(table) == 0)
        RefreshPrimaryKeys(table);
    return Append(out, m_PrimaryKeys.Lookup(table),
                  [table](const CODBCPrimaryKey& row) { return Matches(row.m_strName, table); });
}

size_t CVSchema::GetForeignKeys(CVODBCObjectArray& out, const wchar_t* table, bool refresh)
{
    if (!table)
        return out.size();
    if (refresh || m_ForeignKeys.GetCount(table) == 0)
        RefreshForeignKeys(table);
    return Append(out, m_ForeignKeys.Lookup(table),
                  [table](const CODBCForeignKey& row) { return Matches(row.m_strName, table); });
}

size_t CVSchema::GetProcedures(CVODBCObjectArray& out, const wchar_t* name) const
{
    return Append(out, &m_Procedures,
                  [name](const CODBCProcedures& row)
                  { return !name || Matches(row.m_strProcedureName, name); });
}

size_t CVSchema::GetProcedureColumns(CVODBCObjectArray& out, const wchar_t* procedure, const wchar_t* column,
                                     bool refresh)
{
    if (!procedure)
        return out.size();
    if (refresh || m_ProcedureColumns.GetCount(procedure) == 0)
        RefreshProcedureColumns(procedure);
    return Append(out, m_ProcedureColumns.Lookup(procedure),
                  [column](const CODBCProcedureColumn& row)
                  { return !Given(column) || Matches(row.m_strColumnName, column); });
}

CString CVSchema::GetCallStatement(const CODBCProcedures* procedure)
{
    if (!procedure)
        return CString();
    const CString name = procedure->m_strProcedureName;
    if (m_ProcedureColumns.GetCount(name) == 0)
        RefreshProcedureColumns(name);
    CString arguments;
    if (const auto* columns = m_ProcedureColumns.Lookup(name))
        for (const auto& column : *columns)
        {
            if (!column || column->m_nColumnType == SQL_RESULT_COL ||
                column->m_nColumnType == SQL_RETURN_VALUE)
                continue;
            if (!arguments.empty())
                arguments += L", ";
            arguments += CString::Format(L"<%s, %s, %d>", column->m_strColumnName, column->m_strTypeName,
                                         int(column->m_nColumnSize));
        }
    return KT::MAKROS::EscapeMakroKeys(CString::Format(L"{ CALL %s(%s) }", name, arguments));
}

void CVSchema::Clear()
{
    m_TablesByName.clear();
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
    UnindexTable(table.get());
    DisposeAll(m_Columns.TakeKey(table->m_strName));
    Dispose(std::move(table));
}

void CVSchema::RemoveProcedure(std::unique_ptr<CODBCProcedures> procedure)
{
    DisposeAll(m_ProcedureColumns.TakeKey(procedure->m_strProcedureName));
    Dispose(std::move(procedure));
}

void CVSchema::IndexTable(CODBCTable* table)
{
    m_TablesByName[platform::AsciiLower(table->m_strName)].push_back(table);
}

void CVSchema::UnindexTable(const CODBCTable* table)
{
    const auto found = m_TablesByName.find(platform::AsciiLower(table->m_strName));
    if (found == m_TablesByName.end())
        return;
    std::erase(found->second, table);
    if (found->second.empty())
        m_TablesByName.erase(found);
}

void CVSchema::Dispose(std::unique_ptr<CVODBCObject> row)
{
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
    for (const CString& key : catalog::Keys(map))
        DisposeAll(map.TakeKey(key));
}

// The schema browser's answers to the catalog notifications: the items of tables, their columns,
// index and key rows, procedures and their parameters.

#include "schemabrowserbar.h"

#include "odbcprocedurecolumn.h"
#include "odbcprocedures.h"
#include "odbctable.h"
#include "schemaimages.h"
#include "vdatabase.h"

#include "velkit/ui/vtreectrl.h"

#include <algorithm>

namespace
{
// The column type picks the base image. For input and input/output parameters a non-empty
// m_strColumnDef adds one, so the image list must keep the variant with a default directly behind
// the plain one. An output parameter without a default shares the image of a result column, and
// types not named here, the return value among them, get PARAMETER_OTHER.
int ParameterImage(const CODBCProcedureColumn& column)
{
    const bool withDefault = !column.m_strColumnDef.empty();
    switch (column.m_nColumnType)
    {
    case SQL_PARAM_INPUT:
        return SchemaImage::PARAMETER_INPUT + (withDefault ? 1 : 0);
    case SQL_PARAM_INPUT_OUTPUT:
        return SchemaImage::PARAMETER_INPUT_OUTPUT + (withDefault ? 1 : 0);
    case SQL_RESULT_COL:
        return SchemaImage::PARAMETER_RESULT;
    case SQL_PARAM_OUTPUT:
        return withDefault ? SchemaImage::PARAMETER_OUTPUT_DEFAULT : SchemaImage::PARAMETER_RESULT;
    default:
        return SchemaImage::PARAMETER_OTHER;
    }
}
} // namespace

wxTreeItemId CSchemaBrowserBar::FindObjectItem(const CVODBCObject* object) const
{
    // The pointer serves only as a key and is not followed. A row the tree does not show gives an
    // unset item, which callers test with IsOk.
    const auto found = m_ObjectItems.find(object);
    return found == m_ObjectItems.end() ? wxTreeItemId() : found->second;
}

// Enters the item in both directions: the tree's object map leads from item to row, m_ObjectItems
// from row to item. The commands read the first and the removal handlers the second, so an item
// that shows a row has to be inserted through here. The reverse map holds one item for each row,
// and a second insert of the same row would replace the entry.
wxTreeItemId CSchemaBrowserBar::InsertObjectItem(const wxString& text, int image, int kind,
                                                 const wxTreeItemId& parent, const CVODBCObject* object,
                                                 bool sorted)
{
    const wxTreeItemId item = InsertTreeItem(text, image, kind, parent, sorted);
    m_pTree->AddObject(item, object);
    m_ObjectItems[object] = item;
    return item;
}

wxTreeItemId CSchemaBrowserBar::FindTableItem(const wxTreeItemId& dsnItem, const CVODBCObject& row) const
{
    // Two lookups follow: the row's qualified name finds the cached table, and that table's
    // pointer finds its item. Item texts are not compared, so tables of the same name in different
    // schemas stay apart.
    CVDatabase* database = GetItemDatabase(dsnItem);
    // The row belongs to the table of exactly its catalog, schema and name.
    const CODBCTable* table = database ? database->GetSchema().FindTable(row.GetQualifiedName()) : nullptr;
    return table ? FindObjectItem(table) : wxTreeItemId();
}

// Each lookup runs only if the one before it succeeded, so a null argument, a data source without
// an item or a table not in the tree ends as one unset item. Callers need a single IsOk test,
// after which the row is known not to be null.
wxTreeItemId CSchemaBrowserBar::FindTableFolder(const CVDSN* pDSN, const CVODBCObject* row,
                                                int folderKind) const
{
    const wxTreeItemId dsnItem = pDSN && row ? FindDSNItem(*pDSN) : wxTreeItemId();
    const wxTreeItemId table = dsnItem.IsOk() ? FindTableItem(dsnItem, *row) : wxTreeItemId();
    return table.IsOk() ? FindChildOfKind(table, folderKind) : wxTreeItemId();
}

void CSchemaBrowserBar::OnTableAdded(CVDSN* pDSN, CVODBCObject* pObject)
{
    // The cast yields null for a null pointer as well as for a row of another type, so one test
    // covers both.
    const auto* table = dynamic_cast<const CODBCTable*>(pObject);
    if (!pDSN || !table)
        return;
    wxTreeItemId dsnItem = FindDSNItem(*pDSN);
    // Only a data source that has a folder and is unknown to the manager is added. One the manager
    // already knows is not added again, and without an item its table is ignored below.
    if (!dsnItem.IsOk() && GetDSNFolder(*pDSN).IsOk() && theDSNManager.FindDSN(*pDSN) < 0)
    {
        // The manager's refresh announces the new data source, which inserts its item.
        theDSNManager.AddDSN(*pDSN);
        dsnItem = FindDSNItem(*pDSN);
    }
    if (!dsnItem.IsOk())
        return;
    // The folder only: the row keeps its own type, which is part of its identity in the cache.
    const wxString type =
        table->m_strTableType.empty() ? wxString(UNKNOWN_TYPE_FOLDER) : table->m_strTableType;
    // Types are compared without case, so "Table" and "TABLE" share one folder, which keeps the
    // spelling that came first. The kind test keeps the procedure folder, also a child of the data
    // source, from being taken for a type folder of the same name.
    wxTreeItemId folder;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = m_pTree->GetFirstChild(dsnItem, cookie); child.IsOk() && !folder.IsOk();
         child = m_pTree->GetNextChild(dsnItem, cookie))
        if (GetItemKind(child) == SBI_TABLE_TYPE && m_pTree->GetItemText(child).CmpNoCase(type) == 0)
            folder = child;
    if (!folder.IsOk())
        folder = InsertTreeItem(type, SchemaImage::TABLE_TYPE, SBI_TABLE_TYPE, dsnItem, m_bSortedInsert);

    const wxTreeItemId item =
        InsertObjectItem(table->m_strName, SchemaImage::TABLE, SBI_TABLE, folder, table, m_bSortedInsert);
    const std::tuple<const wchar_t*, int, int> folders[] = {
        {L"Spalten", SchemaImage::COLUMNS, SBI_COLUMNS},
        {L"Indizes", SchemaImage::INDEXES, SBI_INDEXES},
        {L"Primärschlüssel", SchemaImage::PRIMARY_KEYS, SBI_PRIMARY_KEYS},
        {L"Fremdschlüssel", SchemaImage::FOREIGN_KEYS, SBI_FOREIGN_KEYS}};
    // The placeholder gives each folder a child, so that it can be opened before its rows are
    // loaded. The four folders keep this order whatever the sort setting.
    for (const auto& [text, image, kind] : folders)
        AddPlaceholder(InsertTreeItem(text, image, kind, item, false));
}

void CSchemaBrowserBar::OnTableRemoved(CVDSN*, CVODBCObject* pObject)
{
    const wxTreeItemId item = FindObjectItem(pObject);
    if (!item.IsOk() || GetItemKind(item) != SBI_TABLE)
        return;
    // Read before the deletion, since the item's id is no longer valid after it. A type folder
    // left empty goes too; the next table of that type creates it again.
    const wxTreeItemId folder = m_pTree->GetItemParent(item);
    DeleteItem(item);
    if (!m_pTree->HasChildren(folder))
        DeleteItem(folder);
}

void CSchemaBrowserBar::OnColumnAdded(CVDSN* pDSN, CVODBCObject* pObject)
{
    const wxTreeItemId folder = FindTableFolder(pDSN, pObject, SBI_COLUMNS);
    if (!folder.IsOk())
        return;
    // The placeholder has to go before a real row stands in the folder, or both would show side by
    // side.
    RemovePlaceholder(folder);
    InsertObjectItem(pObject->GetName(), SchemaImage::COLUMN, SBI_COLUMN, folder, pObject, m_bSortedInsert);
}

void CSchemaBrowserBar::OnColumnRemoved(CVDSN*, CVODBCObject* pObject)
{
    const wxTreeItemId item = FindObjectItem(pObject);
    if (!item.IsOk() || GetItemKind(item) != SBI_COLUMN)
        return;
    const wxTreeItemId folder = m_pTree->GetItemParent(item);
    DeleteItem(item);
    // So that the folder can be opened again.
    if (!m_pTree->HasChildren(folder))
        AddPlaceholder(folder);
}

// Builds two levels below the folder: a group named after the index or key, and one leaf for each
// row, named after its column. An index IX over columns A and B arrives as two rows: the first
// creates group IX and leaf A, the second finds IX and adds only leaf B. Only the leaves are
// entered in the object maps.
void CSchemaBrowserBar::AddGroupRow(CVDSN* pDSN, CVODBCObject* pObject, int folderKind, int groupImage)
{
    const wxTreeItemId folder = FindTableFolder(pDSN, pObject, folderKind);
    if (!folder.IsOk())
        return;
    RemovePlaceholder(folder);
    // Relies on the enum's numbering: SBI_INDEXES 8 gives SBI_INDEX 9, 12 gives 13 and 14 gives
    // 15. Group and leaf carry the same kind; what tells them apart is that only the leaf has a
    // row.
    const int kind = folderKind + 1;
    wxTreeItemId group = m_pTree->GetChildItemByName(folder, pObject->GetName());
    if (!group.IsOk())
        group = InsertTreeItem(pObject->GetName(), groupImage, kind, folder, m_bSortedInsert);
    // Not sorted even when sorting is on, so the columns of an index or key keep the order in
    // which they were announced.
    InsertObjectItem(pObject->GetColumnName(), groupImage + 1, kind, group, pObject, false);
}

void CSchemaBrowserBar::RemoveGroupRow(CVODBCObject* pObject)
{
    const wxTreeItemId leaf = FindObjectItem(pObject);
    if (!leaf.IsOk())
        return;
    // The group is not in the reverse map and can be reached only through its leaf, so it is
    // fetched before the leaf is deleted. It goes with its last leaf.
    const wxTreeItemId group = m_pTree->GetItemParent(leaf);
    DeleteItem(leaf);
    if (!m_pTree->HasChildren(group))
        DeleteItem(group);
}

void CSchemaBrowserBar::OnIndexAdded(CVDSN* pDSN, CVODBCObject* pObject)
{
    AddGroupRow(pDSN, pObject, SBI_INDEXES, SchemaImage::INDEX);
}

void CSchemaBrowserBar::OnPrimaryKeyAdded(CVDSN* pDSN, CVODBCObject* pObject)
{
    AddGroupRow(pDSN, pObject, SBI_PRIMARY_KEYS, SchemaImage::PRIMARY_KEY);
}

void CSchemaBrowserBar::OnForeignKeyAdded(CVDSN* pDSN, CVODBCObject* pObject)
{
    AddGroupRow(pDSN, pObject, SBI_FOREIGN_KEYS, SchemaImage::FOREIGN_KEY);
}

void CSchemaBrowserBar::OnIndexRemoved(CVDSN*, CVODBCObject* pObject)
{
    RemoveGroupRow(pObject);
}

void CSchemaBrowserBar::OnPrimaryKeyRemoved(CVDSN*, CVODBCObject* pObject)
{
    RemoveGroupRow(pObject);
}

void CSchemaBrowserBar::OnForeignKeyRemoved(CVDSN*, CVODBCObject* pObject)
{
    RemoveGroupRow(pObject);
}

void CSchemaBrowserBar::OnProcedureAdded(CVDSN* pDSN, CVODBCObject* pObject)
{
    const wxTreeItemId dsnItem = pDSN && pObject ? FindDSNItem(*pDSN) : wxTreeItemId();
    if (!dsnItem.IsOk())
        return;
    // Found by kind, not by text, so a data source has one such folder; the first procedure
    // creates it.
    wxTreeItemId folder = FindChildOfKind(dsnItem, SBI_PROCEDURES);
    if (!folder.IsOk())
        folder =
            InsertTreeItem(L"PROCEDURES", SchemaImage::PROCEDURES, SBI_PROCEDURES, dsnItem, m_bSortedInsert);
    RemovePlaceholder(folder);
    // The procedure's own placeholder lets it be opened, which is when its parameters are loaded.
    AddPlaceholder(InsertObjectItem(pObject->GetName(), SchemaImage::PROCEDURE, SBI_PROCEDURE, folder,
                                    pObject, m_bSortedInsert));
}

void CSchemaBrowserBar::OnProcedureRemoved(CVDSN*, CVODBCObject* pObject)
{
    const wxTreeItemId item = FindObjectItem(pObject);
    if (!item.IsOk() || GetItemKind(item) != SBI_PROCEDURE)
        return;
    const wxTreeItemId folder = m_pTree->GetItemParent(item);
    DeleteItem(item);
    // Unlike an emptied table type folder, this one stays and gets its placeholder back, so that
    // it can be opened again.
    if (!m_pTree->HasChildren(folder))
        AddPlaceholder(folder);
}

void CSchemaBrowserBar::OnProcedureColumnAdded(CVDSN* pDSN, CVODBCObject* pObject)
{
    const auto* column = dynamic_cast<const CODBCProcedureColumn*>(pObject);
    const wxTreeItemId dsnItem = pDSN && column ? FindDSNItem(*pDSN) : wxTreeItemId();
    CVDatabase* database = dsnItem.IsOk() ? GetItemDatabase(dsnItem) : nullptr;
    if (!database)
        return;
    // The parameter belongs to the procedure of exactly its schema and name (a driver may name a
    // catalog for the parameter where it named none for the procedure).
    std::vector<CVODBCObject*> procedures;
    // The call narrows by name only; the search below then compares schema and name and takes the
    // first match. A parameter whose procedure is not found, or has no item, is dropped.
    database->GetProcedures(procedures, column->m_strProcedureName.wc_str());
    const auto found = std::find_if(procedures.begin(), procedures.end(),
                                    [column](const CVODBCObject* candidate)
                                    {
                                        const QualifiedName name = candidate->GetQualifiedName();
                                        return name.schema == column->m_strProcedureSchem &&
                                               name.name == column->m_strProcedureName;
                                    });
    const wxTreeItemId procedure = found != procedures.end() ? FindObjectItem(*found) : wxTreeItemId();
    if (!procedure.IsOk())
        return;
    RemovePlaceholder(procedure);
    // Appended in the order of the announcements whatever the sort setting, because a parameter's
    // position matters in a call.
    InsertObjectItem(column->GetName(), ParameterImage(*column), SBI_PARAMETER, procedure, pObject, false);
}

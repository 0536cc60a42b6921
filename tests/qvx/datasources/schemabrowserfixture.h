#pragma once
// The schema browser pane in a test frame over the sandbox's data source (SQLite, or PostgreSQL in
// the "…Postgres" variant), with helpers that find its items as a person reads them.

#include "connectedsource.h"

#include "datasources/schemabrowserbar.h"

#include "velkit/ui/vtreectrl.h"

#include <wx/frame.h>

#include <vector>

namespace qvxtest
{
class SchemaBrowser : public ConnectedSource
{
protected:
    void SetUp() override
    {
        ConnectedSource::SetUp();
        if (IsSkipped())
            return;
        m_pane = new CSchemaBrowserBar(m_frame);
        m_frame->Layout();
        m_pane->OnInitialUpdate();
        m_tree = m_pane->GetTree();
    }

    wxTreeItemId Root() const
    {
        wxTreeItemIdValue cookie;
        return m_tree->GetFirstChild(m_tree->GetRootItem(), cookie);
    }
    wxTreeItemId DsnItem() const { return m_pane->FindDSNItem(Dsn()); }
    // The child of the parent with the text (with case); fails the test when there is none.
    wxTreeItemId Child(const wxTreeItemId& parent, const wxString& text) const
    {
        const wxTreeItemId child = parent.IsOk() ? m_tree->GetChildItemByName(parent, text) : wxTreeItemId();
        EXPECT_TRUE(child.IsOk()) << "no item " << text;
        return child;
    }
    std::vector<wxString> Texts(const wxTreeItemId& parent, const wxString& prefix = wxString()) const
    {
        std::vector<wxString> texts;
        if (!parent.IsOk())
            return texts;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = m_tree->GetFirstChild(parent, cookie); child.IsOk();
             child = m_tree->GetNextChild(parent, cookie))
            if (m_tree->GetItemText(child).StartsWith(prefix))
                texts.push_back(m_tree->GetItemText(child));
        return texts;
    }
    wxTreeItemId TableItem(const wxString& name, const wxString& type = L"TABLE") const
    {
        const wxTreeItemId folder = Child(DsnItem(), type);
        return folder.IsOk() ? Child(folder, name) : wxTreeItemId();
    }
    // The item of the table of exactly that schema and name (a name may stand in several schemas).
    wxTreeItemId TableItemIn(const wxString& schema, const wxString& name) const
    {
        const wxTreeItemId folder = Child(DsnItem(), L"TABLE");
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = folder.IsOk() ? m_tree->GetFirstChild(folder, cookie) : wxTreeItemId();
             child.IsOk(); child = m_tree->GetNextChild(folder, cookie))
            if (const auto* row = dynamic_cast<const CVODBCObject*>(m_tree->GetObject(child));
                row && row->m_strSchema == schema && row->m_strName == name)
                return child;
        ADD_FAILURE() << "no table item " << schema << "." << name;
        return wxTreeItemId();
    }
    wxTreeItemId Folder(const wxString& table, const wchar_t* folder) const
    {
        const wxTreeItemId item = TableItem(table);
        return item.IsOk() ? Child(item, folder) : wxTreeItemId();
    }
    // Opens the item as a person would; true when the tree let it open.
    bool Open(const wxTreeItemId& item)
    {
        m_tree->Expand(item);
        return m_tree->IsExpanded(item);
    }
    void MakeTables()
    {
        Execute({L"CREATE TABLE sb_parent (id INTEGER PRIMARY KEY, name VARCHAR(20))",
                 L"CREATE TABLE sb_child (id INTEGER, parent_id INTEGER REFERENCES sb_parent(id))",
                 L"CREATE INDEX sb_child_ix ON sb_child (parent_id)", L"CREATE TABLE sb_lonely (id INTEGER)",
                 L"CREATE VIEW sb_view AS SELECT id FROM sb_parent"});
    }
    // Every item of the reverse map shows its own row: the tree's object for it is the row.
    void ExpectMapsAgree() const
    {
        size_t objects = 0;
        for (wxTreeItemId item = Root(); item.IsOk(); item = m_tree->_GetNextItem(item, false))
            if (const auto* object = dynamic_cast<const CVODBCObject*>(m_tree->GetObject(item)))
            {
                ++objects;
                EXPECT_EQ(m_pane->FindObjectItem(object), item) << m_tree->GetItemText(item);
            }
        EXPECT_EQ(objects, m_pane->GetObjectItemCount());
    }

    void ConnectShowsTablesAndOpeningLoadsTheirRows();

    CSchemaBrowserBar* m_pane = nullptr;
    CVTreeCtrl* m_tree = nullptr;
};
QVX_POSTGRES_VARIANT(SchemaBrowser);
} // namespace qvxtest

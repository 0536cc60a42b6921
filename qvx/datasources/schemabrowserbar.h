#pragma once
// The docking pane "Schema-Browser": one tree of the machine's ODBC data sources by kind, the
// installed drivers and, below every connected data source, the catalog its schema cache
// announces. The tree keeps no catalog data: catalog items point to the cache's rows, items come
// and go only through the hub's notifications, and only Fill rebuilds the tree. A table's lists and
// a procedure's parameters are loaded when the user first opens them. Selecting an item makes its
// data source the active one and tells the observers what was selected. UI thread only.
//
// Every item carries its kind (ItemKind) as its number. Table, column, procedure, parameter and
// index or key column items are entered in the tree's object map, and the pane keeps the reverse
// map (row → item) so that a removal deletes exactly the item that shows the removed row; both
// lose a deleted item through the tree's delete notification.

#include "query/searchspace.h"
#include "shell/dsnmanager.h"

#include "velkit/core/vlanguage.h"
#include "velkit/ui/vdockablepane.h"

#include <wx/imaglist.h>
#include <wx/treebase.h>

#include <functional>
#include <memory>
#include <set>
#include <unordered_map>

class CVDatabase;
class CVODBCObject;
class CVToolbar;
class CVTreeCtrl;
class wxContextMenuEvent;
class wxUpdateUIEvent;

class CSchemaBrowserBar : public CVDockablePane,
                          public CSearchSpace,
                          public CDSNObserver,
                          public CVLanguageListener
{
public:
    enum ItemKind : int
    {
        SBI_PLACEHOLDER = -1,
        SBI_NONE = 0,
        SBI_DSN = 1,
        SBI_TABLE_TYPE = 2,
        SBI_TABLE = 4,
        SBI_COLUMNS = 6,
        SBI_COLUMN = 7,
        SBI_INDEXES = 8,
        SBI_INDEX = 9,
        SBI_PRIMARY_KEYS = 12,
        SBI_PRIMARY_KEY = 13,
        SBI_FOREIGN_KEYS = 14,
        SBI_FOREIGN_KEY = 15,
        SBI_PROCEDURES = 18,
        SBI_PROCEDURE = 19,
        SBI_PARAMETER = 20,
        SBI_DRIVER = 21,
    };
    static constexpr const wchar_t* PLACEHOLDER_ITEM_TEXT = L"###DUMMY###";
    static constexpr const wchar_t* UNKNOWN_TYPE_FOLDER = L"UNKNOWN TYPE";
    static constexpr int TREE_ID = 10003;
    static constexpr int TOOLBAR_ID = 311;

    // Creates the window, its toolbar and its tree (OnCreate).
    explicit CSchemaBrowserBar(wxWindow* parent, wxWindowID id = wxID_ANY);
    ~CSchemaBrowserBar() override;

    // Fill, once.
    void OnInitialUpdate() override;
    // Hint 0 repeats the selection step for the selected item; every other hint is ignored, so the
    // framework's update never refills the tree.
    void OnUpdate(wxView* sender, std::intptr_t hint, wxObject* object) override;
    // Root, folders, data sources (through the DSN manager's refresh), drivers and their count.
    void Fill() override;
    void Clear() override;
    int OnSetLanguage(const wxString& code) override;
    // Find (57636) and find next (57640) while the pane is active.
    bool IsCommandAvailable(int commandId, int& state) const override;
    // From the item after the selected one, over all items in pre-order, expanded or not; the
    // first match is selected and shown. Nothing is found without a selected item.
    bool FindNext() override;

    void OnDSNConnected(CVDSN* pDSN) override;
    void OnDSNDisconnected(CVDSN* pDSN) override;
    void OnDSNAdded(CVDSN* pDSN) override;
    void OnDSNRemoved(CVDSN* pDSN) override;
    void OnTableAdded(CVDSN* pDSN, CVODBCObject* pObject) override;
    void OnTableRemoved(CVDSN* pDSN, CVODBCObject* pObject) override;
    void OnColumnAdded(CVDSN* pDSN, CVODBCObject* pObject) override;
    void OnColumnRemoved(CVDSN* pDSN, CVODBCObject* pObject) override;
    void OnIndexAdded(CVDSN* pDSN, CVODBCObject* pObject) override;
    void OnIndexRemoved(CVDSN* pDSN, CVODBCObject* pObject) override;
    void OnPrimaryKeyAdded(CVDSN* pDSN, CVODBCObject* pObject) override;
    void OnPrimaryKeyRemoved(CVDSN* pDSN, CVODBCObject* pObject) override;
    void OnForeignKeyAdded(CVDSN* pDSN, CVODBCObject* pObject) override;
    void OnForeignKeyRemoved(CVDSN* pDSN, CVODBCObject* pObject) override;
    void OnProcedureAdded(CVDSN* pDSN, CVODBCObject* pObject) override;
    void OnProcedureRemoved(CVDSN* pDSN, CVODBCObject* pObject) override;
    void OnProcedureColumnAdded(CVDSN* pDSN, CVODBCObject* pObject) override;

    // Item helpers; an unset item stands for the selected item where the name says "Item…".
    wxTreeItemId GetDSNFolder(const CVDSN& dsn) const;
    wxTreeItemId FindDSNItem(const CVDSN& dsn) const;
    wxTreeItemId FindAncestorOfKind(const wxTreeItemId& item, int kind) const;
    int GetDSNIndex(wxTreeItemId item = wxTreeItemId()) const;
    CVDSN GetItemDSN(const wxTreeItemId& item = wxTreeItemId()) const;
    CVDatabase* GetItemDatabase(const wxTreeItemId& item) const;
    void GetItemContext(const wxTreeItemId& item, CVDSN& dsn, CString& table, CString& column) const;
    bool IsUserDSNItem(const wxTreeItemId& item) const;
    int GetItemKind(const wxTreeItemId& item) const;
    wxTreeItemId InsertTreeItem(const wxString& text, int image, int kind, const wxTreeItemId& parent,
                                bool sorted);
    wxTreeItemId AddPlaceholder(const wxTreeItemId& item);
    void RemovePlaceholder(const wxTreeItemId& item);
    void ActivateItemDSN(const wxTreeItemId& item);
    static int GetDSNImage(const CVDSN& dsn);
    void InsertDSNItem(const wxTreeItemId& folder, int index);
    // The item that shows the row, or unset.
    wxTreeItemId FindObjectItem(const CVODBCObject* object) const;

    // New data-source, type, table, procedure and group items are inserted alphabetically (true)
    // or at the end (false, the start value); items inserted before keep their place.
    void SetSortedInsert(bool sorted) { m_bSortedInsert = sorted; }
    bool IsSortedInsert() const { return m_bSortedInsert; }

    CVTreeCtrl* GetTree() const { return m_pTree; }
    CVToolbar* GetToolbar() const { return m_pToolbar; }
    // Number of rows the reverse map holds (for the tests of its upkeep).
    size_t GetObjectItemCount() const { return m_ObjectItems.size(); }

    // Tree notifications, public for the tests that drive them as a person would.
    void OnItemExpanding(wxTreeEvent& event);
    void OnSelChanged(wxTreeEvent& event);
    void OnClick(wxMouseEvent& event);
    void OnDblClick(wxMouseEvent& event);

    // --- commands, context menus and their update rules (schemabrowsercommands.cpp) ---
    // The menu of the item's kind at the screen point, the item selected first; nothing off an item
    // (the menu key's event has no point and so shows nothing). Its commands reach the pane only.
    void OnContextMenu(wxContextMenuEvent& event);
    // Whether a command of the pane has a handler bound.
    bool HasCommandHandler(int command) const { return m_HandledCommands.count(command) != 0; }

private:
    // Data-source administration (schemabrowserdsn.cpp), bound on the pane for its five ids.
    void BindDSNCommands();
    void OnNewDSN(int commandId);
    void OnDeleteDSN();
    void OnEditDSN();

    // Every handler acts on the selected item and does nothing without one.
    void OnConnect();
    void OnDisconnect();
    void OnNewQuery();
    void OnSetDSNInActiveEditor();
    void OnDataTypes();
    void OnConformance();
    void OnRefresh();
    void OnScriptSelectToEditor(int command);
    void OnScriptToEditor(int command);
    void OnScriptToClipboard(int command);
    void OnScriptToFile(int command);
    void OnInsertSnippet();
    void OnExecuteProcedure();
    void OnSelectStatement();
    void OnStoredQueries();
    void OnToggleSort();
    // Connect, disconnect, new query, set in editor, data types, conformance, refresh, sort; every
    // other command of the menus is enabled when the pane has its handler.
    void OnUpdateCommand(wxUpdateUIEvent& event);
    void BindCommands();
    // Binds the command's handler and counts the command as handled.
    void BindPaneCommand(int command, std::function<void()> handler);
    // The statement a table script command generates for the selected table (the column picker may
    // ask first); false when there is none or the person cancelled.
    bool BuildTableStatement(int command, CVDSN& dsn, CString& statement) const;
    // The selected item's data source when it has an open database, else null.
    CVDatabase* SelectedOpenDatabase(CVDSN& dsn) const;

    std::set<int> m_HandledCommands;

    void OnPaint(wxPaintEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnDeleteItem(wxTreeEvent& event);
    void CreateToolbar();
    void SetFolderTexts();
    // The selected item, or unset.
    wxTreeItemId SelectedItem() const;

    // Loads the list the opened folder shows; 1 vetoes the expansion.
    int LoadItemChildren(const wxTreeItemId& item);
    void SelectionStep(const wxTreeItemId& item);

    // Catalog helpers (schemabrowsercatalog.cpp).
    wxTreeItemId InsertObjectItem(const wxString& text, int image, int kind, const wxTreeItemId& parent,
                                  const CVODBCObject* object, bool sorted);
    // The table item of the row's table as the item's database holds it exactly once.
    wxTreeItemId FindTableItem(const wxTreeItemId& dsnItem, const CVODBCObject& row) const;
    wxTreeItemId FindTableFolder(const CVDSN* pDSN, const CVODBCObject* row, int folderKind) const;
    void AddGroupRow(CVDSN* pDSN, CVODBCObject* pObject, int folderKind, int groupImage);
    void RemoveGroupRow(CVODBCObject* pObject);
    wxTreeItemId FindChildOfKind(const wxTreeItemId& parent, int kind) const;
    wxTreeItemId FindChildNoCase(const wxTreeItemId& parent, const wxString& text) const;
    // Where a sorted insert puts text among the parent's children: the child to insert after, or
    // unset for the first place.
    wxTreeItemId SortedPrevious(const wxTreeItemId& parent, const wxString& text) const;
    void DeleteItem(const wxTreeItemId& item);

    CVToolbar* m_pToolbar = nullptr;
    CVTreeCtrl* m_pTree = nullptr;
    std::unique_ptr<wxImageList> m_pImages;
    bool m_bSortedInsert = false;
    wxTreeItemId m_hRoot, m_hUserDSNs, m_hSystemDSNs, m_hFileDSNs, m_hDrivers;
    // Keyed by the row as the tree holds it: a row already freed is looked up without a cast.
    std::unordered_map<const wxObject*, wxTreeItemId> m_ObjectItems;
};

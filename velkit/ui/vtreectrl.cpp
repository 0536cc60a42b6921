/*
 * Keeps extra state beside a tree's items: a number in the item's data object, and two tables
 * keyed by item ID, one for borrowed objects and one for marks. The delete notification ties them
 * together by dropping the ID of a deleted item from both tables. Lookups by number or text share
 * one loop over direct children, while the search for marked items steps through the whole tree in
 * pre-order. An unset parent stands for the hidden root, which the constructor creates and
 * DeleteAllItems keeps.
 */
#include "vtreectrl.h"

namespace
{
// Holds the number MFC kept as an item's data.
class CVTreeItemValue : public wxTreeItemData
{
public:
    explicit CVTreeItemValue(std::uintptr_t value) : m_Value(value) {}
    std::uintptr_t m_Value;
};
} // namespace

CVTreeCtrl::CVTreeCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxTreeCtrl(parent, id, pos, size, style | wxTR_HIDE_ROOT)
{
    // The root must exist before the first AddItem, because Parent turns an unset ID into it.
    AddRoot(wxEmptyString);
    Bind(wxEVT_TREE_DELETE_ITEM, &CVTreeCtrl::OnDeleteItem, this);
}

// The base class deletes the items after this destructor has run: its delete notifications must
// not reach our handler any more.
CVTreeCtrl::~CVTreeCtrl()
{
    Unbind(wxEVT_TREE_DELETE_ITEM, &CVTreeCtrl::OnDeleteItem, this);
}

wxTreeItemId CVTreeCtrl::Parent(const wxTreeItemId& parent) const
{
    return parent.IsOk() ? parent : GetRootItem();
}

wxTreeItemId CVTreeCtrl::AddItem(const wxTreeItemId& parent, const wxString& text, int image,
                                 int selectedImage, std::uintptr_t data)
{
    // The tree owns the data object and deletes it with the item.
    return AppendItem(Parent(parent), text, image, selectedImage, new CVTreeItemValue(data));
}

std::uintptr_t CVTreeCtrl::GetItemValue(const wxTreeItemId& item) const
{
    const auto* value = item.IsOk() ? dynamic_cast<const CVTreeItemValue*>(GetItemData(item)) : nullptr;
    return value ? value->m_Value : 0;
}

void CVTreeCtrl::SetItemValue(const wxTreeItemId& item, std::uintptr_t data)
{
    // The item must be set here. A number object already attached is changed in place.
    if (auto* value = dynamic_cast<CVTreeItemValue*>(GetItemData(item)))
        value->m_Value = data;
    else
        SetItemData(item, new CVTreeItemValue(data));
}

void CVTreeCtrl::DeleteAllItems()
{
    DeleteChildItems(GetRootItem());
}

void CVTreeCtrl::OnDeleteItem(wxTreeEvent& event)
{
    // The ID is a pointer that the tree may use again for a later item; an entry left behind would
    // give that item a foreign object or mark.
    m_Objects.erase(event.GetItem().GetID());
    m_Marked.erase(event.GetItem().GetID());
    event.Skip();
}

bool CVTreeCtrl::AddObject(const wxTreeItemId& item, const wxObject* object)
{
    if (!item.IsOk() || !object)
        return false;
    m_Objects[item.GetID()] = object;
    return true;
}

bool CVTreeCtrl::RemoveObject(const wxTreeItemId& item)
{
    return m_Objects.erase(item.GetID()) != 0;
}

const wxObject* CVTreeCtrl::GetObject(const wxTreeItemId& item) const
{
    const auto found = m_Objects.find(item.GetID());
    return found == m_Objects.end() ? nullptr : found->second;
}

void CVTreeCtrl::DeleteChildItems(const wxTreeItemId& item)
{
    if (item.IsOk() && GetChildrenCount(item, false) > 0)
        DeleteChildren(item);
}

wxTreeItemId CVTreeCtrl::FindChild(const wxTreeItemId& parent,
                                   const std::function<bool(const wxTreeItemId&)>& match) const
{
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(Parent(parent), cookie); child.IsOk();
         child = GetNextChild(Parent(parent), cookie))
        if (match(child))
            return child;
    return {};
}

// Searching for 0 also finds a child without a number object, since GetItemValue gives 0 for it.
wxTreeItemId CVTreeCtrl::GetChildItemByData(const wxTreeItemId& parent, std::uintptr_t data) const
{
    return FindChild(parent, [&](const wxTreeItemId& child) { return GetItemValue(child) == data; });
}

wxTreeItemId CVTreeCtrl::GetChildItemByName(const wxTreeItemId& parent, const wxString& text) const
{
    return FindChild(parent, [&](const wxTreeItemId& child) { return GetItemText(child) == text; });
}

wxTreeItemId CVTreeCtrl::FirstItem() const
{
    wxTreeItemIdValue cookie;
    return GetFirstChild(GetRootItem(), cookie);
}

// With A holding A1 and A2, followed by B, the walk gives A, A1, A2, B; with expandedOnly and A
// collapsed, B follows A directly.
wxTreeItemId CVTreeCtrl::_GetNextItem(const wxTreeItemId& item, bool expandedOnly) const
{
    if (!item.IsOk())
        return {};
    if (!expandedOnly || _IsExpanded(item))
    {
        wxTreeItemIdValue cookie;
        const wxTreeItemId child = GetFirstChild(item, cookie);
        if (child.IsOk())
            return child;
    }
    const wxTreeItemId root = GetRootItem();
    // From A2 there is no next sibling, so the climb goes to A and finds B. It ends at the root,
    // which has no siblings.
    for (wxTreeItemId climb = item; climb.IsOk() && climb != root; climb = GetItemParent(climb))
    {
        const wxTreeItemId sibling = GetNextSibling(climb);
        if (sibling.IsOk())
            return sibling;
    }
    return {};
}

bool CVTreeCtrl::_IsExpanded(const wxTreeItemId& item) const
{
    return item.IsOk() && IsExpanded(item);
}

bool CVTreeCtrl::_IsSelected(const wxTreeItemId& item) const
{
    return item.IsOk() && m_Marked.count(item.GetID()) != 0;
}

void CVTreeCtrl::_SelectItem(const wxTreeItemId& item, bool select)
{
    // An unset item clears all marks whatever select says.
    if (!item.IsOk())
    {
        _ClearSelection();
        return;
    }
    if (select)
        m_Marked.insert(item.GetID());
    else
        m_Marked.erase(item.GetID());
    SetItemDropHighlight(item, select);
}

// Only marked items are touched, so the colours of other items stay as their owner set them.
void CVTreeCtrl::_ClearSelection()
{
    // The stored IDs still belong to living items, because OnDeleteItem removes the others.
    for (void* marked : m_Marked)
        SetItemDropHighlight(wxTreeItemId(marked), false);
    m_Marked.clear();
}

// The start item itself counts: a marked one is returned at once. Collapsed branches are searched
// too.
wxTreeItemId CVTreeCtrl::NextMarked(wxTreeItemId from) const
{
    while (from.IsOk() && !_IsSelected(from))
        from = _GetNextItem(from, false);
    return from;
}

wxTreeItemId CVTreeCtrl::_GetFirstSelectedItem() const
{
    return NextMarked(FirstItem());
}

wxTreeItemId CVTreeCtrl::_GetNextSelectedItem(const wxTreeItemId& item) const
{
    // Steps on first, as NextMarked would otherwise return the same marked item again.
    return NextMarked(_GetNextItem(item, false));
}

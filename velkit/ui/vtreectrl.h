#pragma once
// The framework's tree control: a wxTreeCtrl whose top-level items hang below a hidden root, with
// a number per item (held by its item data object), lookups of direct children, a pre-order walk, a map from
// items to the objects they show, and a set of marked items that look selected independently of
// the tree's own single selection. Tree notifications reach the parent unchanged. UI thread only.

#include <wx/treectrl.h>

#include <cstdint>
#include <functional>
#include <set>
#include <unordered_map>

class CVTreeCtrl : public wxTreeCtrl
{
public:
    // wxTR_HIDE_ROOT is always added: the hidden root holds the top-level items.
    CVTreeCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = wxTR_DEFAULT_STYLE);
    ~CVTreeCtrl() override;

    // An unset parent adds a top-level item.
    wxTreeItemId AddItem(const wxTreeItemId& parent, const wxString& text, int image = -1,
                         int selectedImage = -1, std::uintptr_t data = 0);
    // The number in the item's data object; 0 for an item that has none.
    std::uintptr_t GetItemValue(const wxTreeItemId& item) const;
    void SetItemValue(const wxTreeItemId& item, std::uintptr_t data);

    // Deletes every item but the hidden root.
    void DeleteAllItems() override;

    // The map borrows the objects and never deletes them; a deleted item leaves it. False when
    // either argument is unset; otherwise the item's entry is set, replacing an older one.
    bool AddObject(const wxTreeItemId& item, const wxObject* object);
    // True when the item had an entry.
    bool RemoveObject(const wxTreeItemId& item);
    // The item's object, or null.
    const wxObject* GetObject(const wxTreeItemId& item) const;

    // Deletes every direct child (and so everything below it).
    void DeleteChildItems(const wxTreeItemId& item);
    // The first direct child with the number, or the first with exactly this text (with case); an unset
    // parent searches the top-level items. Unset when there is none.
    wxTreeItemId GetChildItemByData(const wxTreeItemId& parent, std::uintptr_t data) const;
    wxTreeItemId GetChildItemByName(const wxTreeItemId& parent, const wxString& text) const;

    // The next item in pre-order: the first child (only of an expanded item with expandedOnly),
    // else the next sibling of the item or of its nearest ancestor that has one; unset after the
    // last item.
    wxTreeItemId _GetNextItem(const wxTreeItemId& item, bool expandedOnly) const;
    bool _IsExpanded(const wxTreeItemId& item) const;

    // The marked items. Marking an unset item clears every mark.
    bool _IsSelected(const wxTreeItemId& item) const;
    void _SelectItem(const wxTreeItemId& item, bool select);
    void _ClearSelection();
    // The first marked item in pre-order, or after the given item; unset when there is none.
    wxTreeItemId _GetFirstSelectedItem() const;
    wxTreeItemId _GetNextSelectedItem(const wxTreeItemId& item) const;

private:
    wxTreeItemId Parent(const wxTreeItemId& parent) const;
    wxTreeItemId FirstItem() const;
    wxTreeItemId FindChild(const wxTreeItemId& parent,
                           const std::function<bool(const wxTreeItemId&)>& match) const;
    wxTreeItemId NextMarked(wxTreeItemId from) const;
    void OnDeleteItem(wxTreeEvent& event);

    std::unordered_map<void*, const wxObject*> m_Objects;
    std::set<void*> m_Marked;
};

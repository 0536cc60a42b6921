/*
 * Checks CVTreeCtrl on a small tree that the fixture builds anew for each test: pre-order walks,
 * child lookups, objects attached to items, and marks on several items at once. The fixture keeps
 * the item ids, so results are compared by id rather than by text, except in Walk, which collects
 * texts. An empty id means the top level when items are added or children looked up, but no item
 * at all in the walk and the object map.
 */
#include "velkit/ui/vtreectrl.h"

#include "support/gui_app.h"

namespace
{
// A (1)          the tree of every test:
//   A1             numbers in parentheses, 0 where none is given
//     A1a
//   A2 (2)
// B
//   B1
// C (3)
class CVTreeCtrlTest : public qvxtest::GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        tree = new CVTreeCtrl(m_frame, 10003);
        a = tree->AddItem({}, L"A", -1, -1, 1);
        a1 = tree->AddItem(a, L"A1");
        a1a = tree->AddItem(a1, L"A1a");
        a2 = tree->AddItem(a, L"A2", -1, -1, 2);
        b = tree->AddItem({}, L"B");
        b1 = tree->AddItem(b, L"B1");
        c = tree->AddItem({}, L"C", -1, -1, 3);
    }

    // Follows _GetNextItem from the first item until it returns an invalid id, so the result shows
    // both the order and where the walk ends.
    std::vector<wxString> Walk(bool expandedOnly) const
    {
        std::vector<wxString> texts;
        for (wxTreeItemId item = a; item.IsOk(); item = tree->_GetNextItem(item, expandedOnly))
            texts.push_back(tree->GetItemText(item));
        return texts;
    }

    CVTreeCtrl* tree = nullptr;
    wxTreeItemId a, a1, a1a, a2, b, b1, c;
};

using Texts = std::vector<wxString>;
} // namespace

TEST_F(CVTreeCtrlTest, PreOrderWalk)
{
    EXPECT_EQ(Walk(false), (Texts{L"A", L"A1", L"A1a", L"A2", L"B", L"B1", L"C"}));
    tree->Expand(a);
    EXPECT_EQ(Walk(true), (Texts{L"A", L"A1", L"A2", L"B", L"C"}))
        << "children of collapsed items are skipped";
    EXPECT_TRUE(tree->_IsExpanded(a));
    EXPECT_FALSE(tree->_IsExpanded(b));
    EXPECT_FALSE(tree->_IsExpanded({}));
    EXPECT_FALSE(tree->_GetNextItem(c, false).IsOk());
    EXPECT_FALSE(tree->_GetNextItem({}, false).IsOk());
}

TEST_F(CVTreeCtrlTest, ChildLookups)
{
    struct Case
    {
        wxTreeItemId parent;
        std::uintptr_t data;
        const wchar_t* name;
        wxTreeItemId byData;
        wxTreeItemId byName;
    };
    // Each row asks the same parent by value and by name. Only direct children count, so A1a is
    // not found under A, and names must match in case, so "b" does not find B. A value of 0 is
    // looked up like any other.
    const Case cases[] = {
        {{}, 0, L"B", b, b},    {{}, 3, L"b", c, {}}, {a, 2, L"A2", a2, a2},
        {a, 0, L"A1a", a1, {}}, {a, 9, L"A", {}, {}}, {c, 0, L"C", {}, {}},
    };
    for (const Case& lookup : cases)
    {
        SCOPED_TRACE(wxString(lookup.name).ToUTF8().data());
        EXPECT_EQ(tree->GetChildItemByData(lookup.parent, lookup.data), lookup.byData);
        EXPECT_EQ(tree->GetChildItemByName(lookup.parent, lookup.name), lookup.byName);
    }
    EXPECT_EQ(tree->GetItemValue(c), 3u);
    tree->SetItemValue(c, 0);
    EXPECT_EQ(tree->GetChildItemByData({}, 3), wxTreeItemId());
}

TEST_F(CVTreeCtrlTest, ObjectMapForgetsDeletedItems)
{
    // The objects live on the stack, so the tree may refer to them but must not delete them. One
    // object may also belong to two items, as first does below.
    wxObject first, second;
    EXPECT_TRUE(tree->AddObject(a1, &first));
    EXPECT_FALSE(tree->AddObject(a1, nullptr));
    EXPECT_EQ(tree->GetObject(a1), &first) << "a null object leaves the entry";
    EXPECT_FALSE(tree->AddObject({}, &first));
    EXPECT_TRUE(tree->AddObject(a1, &second));
    EXPECT_EQ(tree->GetObject(a1), &second);
    EXPECT_TRUE(tree->AddObject(a1a, &first));
    EXPECT_TRUE(tree->AddObject(b1, &first));

    EXPECT_FALSE(tree->RemoveObject(a2));
    EXPECT_TRUE(tree->RemoveObject(b1));
    EXPECT_FALSE(tree->RemoveObject(b1));

    int deleted = 0;
    m_frame->Bind(wxEVT_TREE_DELETE_ITEM, [&](wxTreeEvent&) { ++deleted; });
    tree->DeleteChildItems(a);
    // The three are A1, its child A1a, and A2. The control needs these events itself to clear its
    // map, yet has to pass them on.
    EXPECT_EQ(deleted, 3) << "delete notifications still reach the parent";
    EXPECT_EQ(tree->GetObject(a1), nullptr);
    EXPECT_EQ(tree->GetObject(a1a), nullptr);

    // New items must not find entries of the deleted ones, whatever their ids.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(tree->GetObject(tree->AddItem(a, L"new")), nullptr);

    tree->DeleteChildItems(c); // no children: nothing happens
    EXPECT_EQ(tree->GetChildrenCount(tree->GetRootItem(), false), 3u);
}

TEST_F(CVTreeCtrlTest, DeleteAllItemsKeepsTheHiddenRoot)
{
    wxObject object;
    tree->AddObject(c, &object);
    // AddItem with an empty id needs the hidden root as parent, so a root must still be there
    // afterwards. It is not counted.
    tree->DeleteAllItems();
    EXPECT_TRUE(tree->GetRootItem().IsOk());
    EXPECT_EQ(tree->GetCount(), 0u);
    const wxTreeItemId again = tree->AddItem({}, L"again");
    EXPECT_EQ(tree->GetChildItemByName({}, L"again"), again);
    EXPECT_EQ(tree->GetObject(again), nullptr);
}

TEST_F(CVTreeCtrlTest, MarkedItems)
{
    EXPECT_FALSE(tree->_GetFirstSelectedItem().IsOk());
    tree->_SelectItem(b, true);
    tree->_SelectItem(a1a, true);
    tree->_SelectItem(c, true);
    tree->_SelectItem(c, false);
    EXPECT_TRUE(tree->_IsSelected(a1a));
    EXPECT_FALSE(tree->_IsSelected(c));
    EXPECT_FALSE(tree->_IsSelected({}));

    EXPECT_EQ(tree->_GetFirstSelectedItem(), a1a) << "pre-order, whatever the order of marking";
    EXPECT_EQ(tree->_GetNextSelectedItem(a1a), b);
    EXPECT_FALSE(tree->_GetNextSelectedItem(b).IsOk());
    // The search may start from an item that is not marked itself.
    EXPECT_EQ(tree->_GetNextSelectedItem(a), a1a);

    // A1a goes with its parent A1, and its mark must go too, or the walk would return a dead id.
    tree->Delete(a1);
    EXPECT_EQ(tree->_GetFirstSelectedItem(), b) << "a deleted item leaves the marks";

    // Selecting an empty id clears all marks, here the one left on B.
    tree->_SelectItem({}, true);
    EXPECT_FALSE(tree->_IsSelected(b));
    EXPECT_FALSE(tree->_GetFirstSelectedItem().IsOk());
}

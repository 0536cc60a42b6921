// What FillPropertyGrid hands out lands in a real property grid as categories with their items.

#include "qvx/datasources/odbcforeignkey.h"
#include "qvx/datasources/odbcprocedures.h"

#include "support/gui_app.h"

#include <wx/frame.h>
#include <wx/propgrid/propgrid.h>
#include <wx/sizer.h>

namespace
{
// Fills a CVPropertyGroups from an ODBC catalog object, moves the properties into a wxPropertyGrid
// in the test frame and compares the resulting categories with the expected labels. Show builds
// the grid and returns it; Tree reads it back as category and item labels, so a test calls Show
// first and passes its result on. The foreign key test also picks single properties by position to
// check their values and help text.
class PropertyGroups : public qvxtest::GuiTest
{
protected:
    // Appends the object's groups to a fresh grid in the test frame, as the property pane does.
    wxPropertyGrid* Show(const CVODBCObject& object)
    {
        auto* grid = new wxPropertyGrid(m_frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                        wxPG_SPLITTER_AUTO_CENTER | wxPG_DEFAULT_STYLE);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(grid, 1, wxEXPAND);
        m_frame->SetSizer(sizer);
        CVPropertyGroups groups;
        object.FillPropertyGrid(groups);
        // release() hands each property over to the grid, which deletes it later; groups keeps
        // only emptied pointers.
        for (auto& property : groups)
            grid->Append(property.release());
        m_frame->Layout();
        return grid;
    }

    // Each top-level category with the labels of its items.
    static std::vector<std::pair<wxString, std::vector<wxString>>> Tree(wxPropertyGrid* grid)
    {
        std::vector<std::pair<wxString, std::vector<wxString>>> tree;
        wxPGProperty* root = grid->GetRoot();
        for (unsigned i = 0; i < root->GetChildCount(); ++i)
        {
            wxPGProperty* category = root->Item(i);
            // An EXPECT, since a fatal ASSERT cannot be used in a function that returns a value.
            EXPECT_TRUE(category->IsCategory());
            std::vector<wxString> labels;
            for (unsigned j = 0; j < category->GetChildCount(); ++j)
                labels.push_back(category->Item(j)->GetLabel());
            tree.emplace_back(category->GetLabel(), labels);
        }
        return tree;
    }
};

TEST_F(PropertyGroups, ForeignKeyShowsBaseGroupThenItsOwn)
{
    CODBCForeignKey key;
    key.m_strName = L"parent";
    key.m_strFKTableName = L"child";
    key.m_nUpdateRule = SQL_SET_NULL;
    wxPropertyGrid* grid = Show(key);
    const auto tree = Tree(grid);
    // Fatal, because the next lines index tree[0] and tree[1].
    ASSERT_EQ(tree.size(), 2u);
    EXPECT_EQ(tree[0].second, (std::vector<wxString>{L"Catalog Name", L"Schema Name", L"Table Name"}));
    EXPECT_EQ(tree[1].first, L"ODBC 1.0");
    EXPECT_EQ(tree[1].second.size(), 11u);
    // Index 6 is the seventh of the eleven items; the label check shows whether that position
    // still holds UpdateRule.
    wxPGProperty* rule = grid->GetRoot()->Item(1)->Item(6);
    EXPECT_EQ(rule->GetLabel(), L"UpdateRule");
    EXPECT_EQ(rule->GetValue().GetLong(), SQL_SET_NULL);
    EXPECT_EQ(rule->GetHelpString(), FOREIGN_KEY_RULES_ADDRESS);
    // m_strName appears in the base group, as its third item "Table Name".
    EXPECT_EQ(grid->GetRoot()->Item(0)->Item(2)->GetValueAsString(), L"parent");
}

TEST_F(PropertyGroups, ProcedureShowsOneGroup)
{
    CODBCProcedures procedure;
    procedure.m_strProcedureName = L"p";
    procedure.m_nProcedureType = SQL_PT_FUNCTION;
    const auto tree = Tree(Show(procedure));
    ASSERT_EQ(tree.size(), 1u);
    EXPECT_EQ(tree[0].second,
              (std::vector<wxString>{L"Procedure catalog identifier", L"Procedure schema identifier",
                                     L"Procedure identifier", L"Remarks", L"Procedure Type"}));
}
} // namespace

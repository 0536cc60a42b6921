// The property pane on the running program's main frame: hints turned into groups and rows, the
// data source's status following its connection, the configuration stamps of a folder item, update
// hints other than 11200 ignored, a catalog object's own groups, forgotten when the cache removes it,
// and passwords never shown.

#include "apptesting.h"

#include "datasources/odbcforeignkey.h"
#include "shell/dsnmanager.h"
#include "shell/hint.h"
#include "shell/mainframe.h"
#include "shell/propertybar.h"

#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <wx/propgrid/manager.h>

namespace
{
// A hint with the entries as written.
class TextHint : public CHint
{
public:
    // Parses the text into the registry that the pane reads, so a test can write the entries
    // directly without a catalog object or data source.
    explicit TextHint(const wchar_t* text) { m_Registry = CVRegistry(text); }
};

// Every group and row in grid order: "[group]" and "name=value".
std::vector<wxString> Rows(const CPropertyBar& pane)
{
    std::vector<wxString> rows;
    // wxPG_ITERATE_ALL is needed because the group headings are categories, which the normal
    // iteration leaves out.
    for (auto it = pane.GetGrid()->GetGrid()->GetIterator(wxPG_ITERATE_ALL); !it.AtEnd(); ++it)
    {
        const wxPGProperty* property = *it;
        if (property->IsCategory())
            rows.push_back(L"[" + property->GetLabel() + L"]");
        else
            rows.push_back(property->GetLabel() + L"=" + property->GetValueAsString());
    }
    return rows;
}

// Compares the whole row, so "Status=verbunden" is not found in "Status=nicht verbunden".
bool Has(const std::vector<wxString>& rows, const wxString& row)
{
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

// Works on the pane of the running application's main frame. The pane keeps its content between
// tests, so each test first shows something of its own.
class PropertyPane : public testing::Test
{
protected:
    void SetUp() override
    {
        m_app = &qvxtest::StartQorvexApp();
        // The cast to a reference throws if the top window is not the main frame, so a wrong start
        // fails here and not later on a null pane.
        m_pane = dynamic_cast<CMainFrame&>(*m_app->GetTopWindow()).GetPropertyBar();
    }
    CQorvexApp* m_app = nullptr;
    CPropertyBar* m_pane = nullptr;
};
} // namespace

TEST_F(PropertyPane, HintsBecomeGroupsAndRows)
{
    struct Case
    {
        const wchar_t* registry;
        std::vector<wxString> rows;
    };
    // Entries before the first SECTION go under [N/A]. For x=a=b the value ends at the second
    // equals sign and the row is x=a. #GroupName replaces the heading and #GroupDesc adds no row.
    const Case cases[] = {
        {L"SECTION[A]=A;x=1;SECTION[B]=B;y=2", {L"[A]", L"x=1", L"[B]", L"y=2"}},
        {L"frei=1;SECTION[A]=A;x=2", {L"[N/A]", L"frei=1", L"[A]", L"x=2"}},
        {L"SECTION[A]=A;x=a=b", {L"[A]", L"x=a"}},
        {L"SECTION[A]=A;#GroupName=Neu;#GroupDesc=Beschreibung;x=1", {L"[Neu]", L"x=1"}},
        {L"", {}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.registry);
        TextHint hint(test.registry);
        m_pane->OnUpdate(nullptr, HINT_SHOW_PROPERTIES, &hint);
        EXPECT_EQ(Rows(*m_pane), test.rows);
    }
    // A value with ';' in an item's own text becomes two rows.
    TextHint hint(L"SECTION[A]=A");
    m_pane->OnUpdate(nullptr, HINT_SHOW_PROPERTIES, &hint);
    // The first child of the root is the heading [A], the group under which the new rows are to be
    // added.
    wxPGProperty* group =
        m_pane->GetGrid()->GetGrid()->GetFirstChild(m_pane->GetGrid()->GetGrid()->GetRoot());
    m_pane->AddItemProperties(group, L"x=eins;zwei");
    // The text is cut at the semicolon, and the second part has no equals sign. It becomes a row
    // named zwei with an empty value.
    EXPECT_EQ(Rows(*m_pane), (std::vector<wxString>{L"[A]", L"x=eins", L"zwei="}));
    EXPECT_TRUE(m_pane->GetGrid()->GetGrid()->GetPropertyByLabel(L"x")->HasFlag(wxPG_PROP_READONLY));

    // Hint 0 (after the options dialog) leaves the grid as it is; 11200 without a hint empties it.
    m_pane->OnUpdate(nullptr, 0, nullptr);
    EXPECT_EQ(Rows(*m_pane).size(), 3u);
    m_pane->OnUpdate(nullptr, HINT_SHOW_PROPERTIES, nullptr);
    EXPECT_TRUE(Rows(*m_pane).empty());
}

TEST_F(PropertyPane, AFolderItemShowsItsNameAndTheConfigurationStamps)
{
    // Goes through the manager and not through the pane, so the test also covers the way a
    // selection reaches the pane.
    theDSNManager.NotifyTextSelected(L"Tabellen");
    const std::vector<wxString> rows = Rows(*m_pane);
    // Stops the test if there are too few rows, since the lines below read up to index 6.
    ASSERT_GE(rows.size(), 7u);
    EXPECT_EQ(rows[0], L"[Allgemeines]");
    EXPECT_EQ(rows[1], L"Bezeichnung=Tabellen");
    EXPECT_EQ(rows[2], L"[Details zur Konfiguration (qvx.config)]");
    // Only the beginning is compared, because the values of the stamps depend on who saved the
    // configuration and when.
    EXPECT_TRUE(rows[3].StartsWith(L"Erstellt von="));
    EXPECT_TRUE(rows[6].StartsWith(L"Zuletzt geändert am="));
    EXPECT_EQ(m_pane->GetShownText(), L"Tabellen");
    EXPECT_FALSE(m_pane->GetShownDSN().IsValid());
}

TEST_F(PropertyPane, StatusFollowsTheShownDataSourceOnly)
{
    CVDSN shown(qvxtest::SQLITE_DSN, CVDSN::DSN_USER);
    // Has the same name as the shown source and differs only in its type. A pane that compared
    // names alone would take its connection for that of the shown one.
    CVDSN other(qvxtest::SQLITE_DSN, CVDSN::DSN_SYSTEM);
    theDSNManager.NotifyDSNSelected(&shown);
    std::vector<wxString> rows = Rows(*m_pane);
    EXPECT_EQ(rows[0], L"[Verbindung]");
    EXPECT_TRUE(Has(rows, wxString(L"DSN=") + qvxtest::SQLITE_DSN));
    EXPECT_TRUE(Has(rows, L"Status=nicht verbunden"));
    EXPECT_TRUE(Has(rows, L"[DBMS Product Information]"));
    EXPECT_TRUE(Has(rows, wxString(L"ODBC Treiber=") + qvxtest::SQLITE_DRIVER)) << "the driver found by name";

    ASSERT_TRUE(m_app->ConnectDSN(other, true));
    EXPECT_TRUE(Has(Rows(*m_pane), L"Status=nicht verbunden")) << "another source changes nothing";
    ASSERT_TRUE(m_app->ConnectDSN(shown, true));
    rows = Rows(*m_pane);
    EXPECT_TRUE(Has(rows, L"Status=verbunden")) << "without a new selection";
    // Both connections are closed again, because the application goes on running for the tests
    // that follow.
    m_app->Disconnect(shown, false);
    m_app->Disconnect(other, false);
    EXPECT_TRUE(Has(Rows(*m_pane), L"Status=nicht verbunden"));
}

TEST_F(PropertyPane, APasswordInADataSourceNameIsNeverShown)
{
    const struct
    {
        const wchar_t* name;
        const wchar_t* hidden;
    } cases[] = {
        {L"DRIVER=SQLite3;PWD=geheim", L"geheim"},
        {L"DRIVER=SQLite3;pwd=geheim", L"geheim"},
        {L"DRIVER=SQLite3;Password=geheim", L"geheim"},
        {L"DRIVER=SQLite3;PWD={a;b}", L"a;b"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        CVDSN dsn(test.name, CVDSN::DSN_USER);
        theDSNManager.NotifyDSNSelected(&dsn);
        for (const wxString& row : Rows(*m_pane))
        {
            EXPECT_EQ(row.Find(L"geheim"), wxNOT_FOUND) << row;
            // Looks for the pieces of a braced value that was cut at its semicolon: for {a;b} the
            // tail would become a row of its own, b}=.
            EXPECT_FALSE(row.EndsWith(L"=a") || row == L"b}=") << row;
        }
        // The hint's own text is checked too, not just the grid. Finding the mask proves that the
        // password entry was replaced and not simply lost.
        CHintDSN hint(dsn);
        const CString text = hint.GetRegistry().GetAsString();
        EXPECT_NE(text.Find(L"********"), wxNOT_FOUND) << text;
        EXPECT_EQ(text.Find(test.hidden), wxNOT_FOUND) << text;
    }
}

TEST_F(PropertyPane, ACatalogObjectShowsItsGroupsAndIsForgottenWhenTheCacheRemovesIt)
{
    CVDSN dsn(qvxtest::SQLITE_DSN, CVDSN::DSN_USER);
    // Owned by a pointer so that the test can delete the object at a chosen moment, after the pane
    // has been told to forget it.
    auto key = std::make_unique<CODBCForeignKey>();
    key->m_strName = L"eltern";
    key->m_strFKTableName = L"kinder";
    CODBCForeignKey other;
    theDSNManager.NotifyObjectSelected(key.get());
    EXPECT_EQ(m_pane->GetShownObject(), key.get());
    const std::vector<wxString> rows = Rows(*m_pane);
    EXPECT_TRUE(Has(rows, L"Table Name=eltern")) << "the object's own groups";
    wxPropertyGrid& grid = *m_pane->GetGrid()->GetGrid();
    // The normal iteration skips the headings, so the read-only flag is checked on the rows alone.
    for (auto it = grid.GetIterator(wxPG_ITERATE_NORMAL); !it.AtEnd(); ++it)
        EXPECT_TRUE((*it)->HasFlag(wxPG_PROP_READONLY)) << (*it)->GetLabel();

    // Reports a different object while the key is shown. The pane must compare the object itself
    // and not clear on every removal.
    theDSNManager.NotifyTableRemoved(&dsn, &other);
    EXPECT_EQ(m_pane->GetShownObject(), key.get()) << "another object's removal changes nothing";
    // The removal is announced while the key still exists, and only then is it deleted. In the
    // other order the pane would be left pointing to freed memory.
    theDSNManager.NotifyForeignKeyRemoved(&dsn, key.get());
    EXPECT_EQ(m_pane->GetShownObject(), nullptr);
    key.reset();
    EXPECT_EQ(Rows(*m_pane), rows) << "the rows are copies and outlive the object";
    // Hint 0, as after the options dialog, must not reach the deleted object.
    m_pane->OnUpdate(nullptr, 0, nullptr);
    EXPECT_EQ(Rows(*m_pane), rows);
}

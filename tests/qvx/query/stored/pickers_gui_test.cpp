// The column picker against SQLite and PostgreSQL (shared bodies) and the snippet picker.

#include "qvx/query/stored/selectcolumnsdlg.h"
#include "qvx/query/stored/selectsqlsnippetdlg.h"
#include "qvx/query/stored/sqlsnippetmanager.h"

#include "platform/windowids.h"
#include "qvx/datasources/vconnections.h"
#include "qvx/shell/appservices.h"
#include "qvx/shell/optionsmanager.h"
#include "storedtesting.h"
#include "support/gui_app.h"
#include "support/person.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>

namespace
{
using Names = std::vector<wxString>;

// FindWindow returns null for an unknown id and dynamic_cast returns null for a control of another
// class, so both cases end in the exception instead of a null reference.
template <typename T> T& Control(wxWindow& dialog, int id)
{
    auto* control = dynamic_cast<T*>(dialog.FindWindow(platform::WindowId(id)));
    if (!control)
        throw std::logic_error("no such control");
    return *control;
}

// Copies the texts in the order the list shows them, so comparisons against the result check the
// order as well as the content.
Names Items(wxDialog& dialog, int id)
{
    Names items;
    for (const wxString& item : Control<wxListBox>(dialog, id).GetStrings())
        items.push_back(item);
    return items;
}

Names Available(wxDialog& d)
{
    return Items(d, CSelectColumnsDlg::IDC_AVAILABLE);
}
Names Chosen(wxDialog& d)
{
    return Items(d, CSelectColumnsDlg::IDC_CHOSEN);
}

// Selects exactly the items of the list with these texts.
void Select(wxDialog& dialog, int id, const Names& texts)
{
    // Each text must be in the list exactly as written, since FindString is told to respect case.
    auto& list = Control<wxListBox>(dialog, id);
    list.DeselectAll();
    for (const wxString& text : texts)
        list.SetSelection(list.FindString(text, true));
    // SetSelection changes the list without sending an event. The dialog would not learn of the
    // new selection, and its buttons would keep their old state, so the event is built and
    // delivered by hand.
    wxCommandEvent changed(wxEVT_LISTBOX, list.GetId());
    changed.SetEventObject(&list);
    list.ProcessWindowEvent(changed);
}

void Press(wxDialog& dialog, int id)
{
    qvxtest::PressButton(dialog, platform::WindowId(id));
}

// Lets real input reach the controls: 20 rounds of a 10 ms pause and a wxYield give the window
// system at least 200 ms to deliver events and the program a chance to handle them.
void Settle()
{
    for (int step = 0; step < 20; ++step)
    {
        wxMilliSleep(10);
        wxYield();
    }
}

// A click on the entry as a person makes it, with Ctrl held to add it to the selection; unlike
// SetSelection it puts the list's keyboard cursor on the entry.
void Click(wxListBox& list, int index, bool withCtrl = false)
{
    Settle();
    // Row heights depend on the platform, so the entry is searched for: the point moves down pixel
    // by pixel until HitTest reports the index, or stops at the bottom edge when the entry is not
    // visible.
    wxPoint point(8, 0);
    while (point.y < list.GetClientSize().y && list.HitTest(point) != index)
        ++point.y;
    // The click lands 3 pixels below the entry's upper edge, and that point is tested again. The
    // assertion leaves only this helper; the calling test goes on without the click.
    ASSERT_EQ(list.HitTest(point + wxSize(0, 3)), index) << "entry " << index << " not on screen";
    wxUIActionSimulator person;
    person.MouseMove(list.ClientToScreen(point + wxSize(0, 3)));
    Settle();
    // Ctrl has to be down before the click and up again after it. A key left pressed would turn
    // later clicks into additions to the selection.
    if (withCtrl)
        person.KeyDown(WXK_CONTROL);
    person.MouseClick();
    if (withCtrl)
        person.KeyUp(WXK_CONTROL);
    Settle();
}

// Presses the button after checking that a person could.
void PressEnabled(wxDialog& dialog, int id)
{
    // The check does not stop the press, so a disabled button is reported with its id and the test
    // still goes on to compare the lists.
    EXPECT_TRUE(dialog.FindWindow(platform::WindowId(id))->IsEnabled()) << id;
    Press(dialog, id);
}

// The buttons enabled, in the order of their ids.
Names Enabled(wxDialog& dialog)
{
    // Gives each button a short name, so that a whole button state can be compared as one list.
    // The entry order here decides the order of the result, and the expected lists must follow it.
    const std::pair<int, const wchar_t*> buttons[] = {
        {CSelectColumnsDlg::IDC_MOVE_UP, L"Auf"},        {CSelectColumnsDlg::IDC_MOVE_DOWN, L"Ab"},
        {CSelectColumnsDlg::IDC_SORT_DESCENDING, L"SD"}, {CSelectColumnsDlg::IDC_SORT_ASCENDING, L"SA"},
        {CSelectColumnsDlg::IDC_RELOAD, L"RF"},          {CSelectColumnsDlg::IDC_ADD_SELECTED, L">"},
        {CSelectColumnsDlg::IDC_REMOVE_SELECTED, L"<"},  {CSelectColumnsDlg::IDC_ADD_ALL, L">>"},
        {CSelectColumnsDlg::IDC_REMOVE_ALL, L"<<"}};
    Names enabled;
    for (const auto& [id, name] : buttons)
    {
        if (dialog.FindWindow(platform::WindowId(id))->IsEnabled())
            enabled.push_back(name);
    }
    return enabled;
}

// getenv returns null for an unset variable, which becomes an empty string here because a wxString
// must not be built from null.
wxString Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? wxString::FromUTF8(value) : wxString();
}

// A connected data source holding the table pick_cols ("zeta", "Beta", "alpha", "d") and the table
// "Apick"; the registry is the one the application would hold.
class ColumnPicker : public qvxtest::GuiTest
{
protected:
    // The registry is published and the login stored before Connect. An assertion that fails in
    // here ends SetUp, and GoogleTest then skips the test body but still calls TearDown.
    void SetUp() override
    {
        qvxtest::GuiTest::SetUp();
        AppServices::SetConnections(&m_connections);
        CVConnectionInfo info(Dsn());
        info.m_strUID = Uid();
        info.SetPassword(Pwd());
        m_connections.SetConnectionInfo(info);
        CVDSN dsn = Dsn();
        ASSERT_TRUE(m_connections.Connect(dsn, true));
        m_database = m_connections.FindDatabase(dsn);
        int rows = 0;
        // The drops come first because an aborted run may have left the tables behind, and CREATE
        // TABLE would then fail. The quotes keep the capitals of "Beta" and "Apick" on PostgreSQL,
        // which folds unquoted names to lower case.
        for (const wchar_t* sql :
             {L"DROP TABLE IF EXISTS pick_cols", L"DROP TABLE IF EXISTS \"Apick\"",
              L"CREATE TABLE pick_cols (zeta INTEGER, \"Beta\" INTEGER, alpha INTEGER, d INTEGER)",
              L"CREATE TABLE \"Apick\" (x INTEGER)"})
            ASSERT_TRUE(m_database->ExecuteDirect(sql, rows)) << sql;
        // The tables were made by direct SQL, so the schema is read again before a dialog asks for
        // their columns.
        m_database->RefreshSchema();
    }
    void TearDown() override
    {
        CVDSN dsn = Dsn();
        // Still null when SetUp ended before it found the database; there is nothing to drop then.
        // The drops have to run before Disconnect, while the connection is open.
        if (m_database)
        {
            int rows = 0;
            m_database->ExecuteDirect(L"DROP TABLE pick_cols", rows);
            m_database->ExecuteDirect(L"DROP TABLE \"Apick\"", rows);
        }
        m_connections.Disconnect(dsn);
        // The registry is a member of this fixture and dies with it, so the application's pointer
        // is cleared first.
        AppServices::SetConnections(nullptr);
        qvxtest::GuiTest::TearDown();
    }

public:
    // SetUp and TearDown take the connection from these three functions, so a derived fixture
    // changes the database by overriding them. They are public because the shared test bodies are
    // free functions that get the fixture by reference.
    virtual CVDSN Dsn() const { return CVDSN(qvxtest::SQLITE_DSN, CVDSN::DSN_USER); }
    virtual wxString Uid() const { return wxString(); }
    virtual wxString Pwd() const { return wxString(); }
    // Runs the picker on pick_cols; the answer sees the dialog.
    int Run(CSelectColumnsDlg& dialog, std::function<void(CSelectColumnsDlg&)> answer)
    {
        // The answer is registered before DoModal, which returns only once the dialog has been
        // closed. Each answer therefore has to end by closing the dialog, or the test would hang.
        qvxtest::AnswerModal<CSelectColumnsDlg>(answer);
        return dialog.DoModal();
    }
    wxFrame* Frame() const { return m_frame; }
    // pick_cols as its catalog row names it.
    QualifiedName PickCols() const { return m_database->ResolveTableName(L"pick_cols"); }

    qvxtest::ConfigFolder m_config;
    CVConnections m_connections;
    // Set by SetUp once the connection stands, and null until then. TearDown relies on that to
    // tell whether there are tables to drop.
    CVDatabase* m_database = nullptr;
};

// Reuses the tables and helpers of ColumnPicker and replaces only the data source and the login,
// so one test body can run against both databases.
class ColumnPickerPostgres : public ColumnPicker
{
protected:
    void SetUp() override
    {
        // Stands before the base SetUp, because that one already tries to connect.
        QVX_REQUIRE_POSTGRES();
        ColumnPicker::SetUp();
    }
    CVDSN Dsn() const override { return CVDSN(qvxtest::POSTGRES_DSN, CVDSN::DSN_USER); }
    wxString Uid() const override { return Env("QVX_PG_USER"); }
    wxString Pwd() const override { return Env("QVX_PG_PASSWORD"); }
};

// The order of the CREATE TABLE statement. It differs from both sorted orders (alpha, Beta, d,
// zeta and its reverse), so a list that was sorted by mistake cannot pass for the original one.
const Names CACHE_ORDER = {L"zeta", L"Beta", L"alpha", L"d"};

// Takes one dialog through moving, adding and sorting, with each step building on the lists the
// previous one left. The answer stores what it sees in locals of this function, and most of them
// are compared after the dialog has closed.
void MovesAndSorts(ColumnPicker& f)
{
    CSelectColumnsDlg dialog(f.Dsn(), f.PickCols(), f.Frame());
    // The columns are there as soon as the dialog object is constructed, before it is shown.
    EXPECT_EQ(Names(dialog.m_Columns.begin(), dialog.m_Columns.end()), CACHE_ORDER);
    Names tables, afterAdd, afterUp, afterAll, enabledAtStart, enabledFirst, enabledLast;
    wxString table;
    f.Run(dialog,
          [&](CSelectColumnsDlg& d)
          {
              const wxArrayString names = Control<wxChoice>(d, CSelectColumnsDlg::IDC_TABLE).GetStrings();
              tables.assign(names.begin(), names.end());
              table = Control<wxChoice>(d, CSelectColumnsDlg::IDC_TABLE).GetStringSelection();
              EXPECT_EQ(Chosen(d), CACHE_ORDER);
              EXPECT_TRUE(Available(d).empty());
              // Three states of the buttons: without a selection nothing can move singly, with the
              // first entry selected only the way down is open, and with the last entry only the
              // way up.
              enabledAtStart = Enabled(d);
              Select(d, CSelectColumnsDlg::IDC_CHOSEN, {L"zeta"});
              enabledFirst = Enabled(d);
              Select(d, CSelectColumnsDlg::IDC_CHOSEN, {L"d"});
              enabledLast = Enabled(d);

              Press(d, CSelectColumnsDlg::IDC_REMOVE_ALL);
              EXPECT_EQ(Available(d), (Names{L"alpha", L"Beta", L"d", L"zeta"})) << "sorted ignoring case";
              // The available list now reads alpha, Beta, d, zeta. Adding Beta and d gives the
              // chosen list Beta, d; adding the rest appends alpha and zeta behind them.
              Select(d, CSelectColumnsDlg::IDC_AVAILABLE, {L"Beta", L"d"});
              Press(d, CSelectColumnsDlg::IDC_ADD_SELECTED);
              afterAdd = Chosen(d);
              Press(d, CSelectColumnsDlg::IDC_ADD_ALL);
              // Beta, d, alpha, zeta: "Auf" with the second and third selected.
              Select(d, CSelectColumnsDlg::IDC_CHOSEN, {L"d", L"alpha"});
              // The two selected entries move as a block past Beta: Beta, d, alpha, zeta becomes
              // d, alpha, Beta, zeta. They stay selected and now begin the list, which is why the
              // button must be disabled afterwards.
              Press(d, CSelectColumnsDlg::IDC_MOVE_UP);
              afterUp = Chosen(d);
              EXPECT_FALSE(d.FindWindow(platform::WindowId(CSelectColumnsDlg::IDC_MOVE_UP))->IsEnabled());
              Press(d, CSelectColumnsDlg::IDC_SORT_ASCENDING);
              afterAll = Chosen(d);
              qvxtest::PressButton(d, wxID_CANCEL);
          });
    EXPECT_EQ(table, L"pick_cols");
    // Compares neighbours, starting at 1 so that index - 1 stays valid. Only the order is checked,
    // not the full content, because the database may hold other tables too.
    for (size_t index = 1; index < tables.size(); ++index)
        EXPECT_LE(platform::AsciiLower(tables[index - 1]), platform::AsciiLower(tables[index]));
    // A name with a capital letter has to appear as it was created, not folded to lower case.
    EXPECT_NE(std::find(tables.begin(), tables.end(), L"Apick"), tables.end());
    EXPECT_EQ(enabledAtStart, (Names{L"SD", L"SA", L"RF", L"<<"}));
    EXPECT_EQ(enabledFirst, (Names{L"Ab", L"SD", L"SA", L"RF", L"<", L"<<"}));
    EXPECT_EQ(enabledLast, (Names{L"Auf", L"SD", L"SA", L"RF", L"<", L"<<"}));
    EXPECT_EQ(afterAdd, (Names{L"Beta", L"d"})) << "added in list order";
    EXPECT_EQ(afterUp, (Names{L"d", L"alpha", L"Beta", L"zeta"}));
    EXPECT_EQ(afterAll, (Names{L"alpha", L"Beta", L"d", L"zeta"}));
    EXPECT_EQ(Names(dialog.m_Columns.begin(), dialog.m_Columns.end()), CACHE_ORDER) << "Cancel keeps them";
}

// Entries clicked in either list move, and only they, in their list order; the last entry under the
// cursor takes no neighbour with it.
void MovesExactlyTheClickedEntries(ColumnPicker& f)
{
    // Uses real mouse clicks, since the selection made by Select does not move the keyboard
    // cursor. Indexes refer to the list as it stands at that moment, so each removal shifts the
    // meaning of the next ones.
    CSelectColumnsDlg dialog(f.Dsn(), f.PickCols(), f.Frame());
    Names chosenAfterOne, availableAfterOne, chosenAfterTwo, availableAfterTwo, chosenAfterAdd,
        availableAfterAdd;
    f.Run(dialog,
          [&](CSelectColumnsDlg& d)
          {
              auto& chosen = Control<wxListBox>(d, CSelectColumnsDlg::IDC_CHOSEN);
              auto& available = Control<wxListBox>(d, CSelectColumnsDlg::IDC_AVAILABLE);
              Click(chosen, 3); // d
              PressEnabled(d, CSelectColumnsDlg::IDC_REMOVE_SELECTED);
              chosenAfterOne = Chosen(d);
              availableAfterOne = Available(d);
              // The chosen list is now zeta, Beta, alpha. Clicking 0 and then 2 with Ctrl leaves
              // Beta unselected between them, so it has to stay behind alone.
              Click(chosen, 0);       // zeta
              Click(chosen, 2, true); // alpha
              PressEnabled(d, CSelectColumnsDlg::IDC_REMOVE_SELECTED);
              chosenAfterTwo = Chosen(d);
              availableAfterTwo = Available(d);
              // The available list is sorted as alpha, d, zeta. The entries are clicked in
              // reverse, zeta before alpha, yet they must arrive behind Beta as alpha, zeta: the
              // list order counts, not the click order.
              Click(available, 2);       // zeta
              Click(available, 0, true); // alpha
              PressEnabled(d, CSelectColumnsDlg::IDC_ADD_SELECTED);
              chosenAfterAdd = Chosen(d);
              availableAfterAdd = Available(d);
              qvxtest::PressButton(d, wxID_CANCEL);
          });
    EXPECT_EQ(chosenAfterOne, (Names{L"zeta", L"Beta", L"alpha"}));
    EXPECT_EQ(availableAfterOne, Names{L"d"});
    EXPECT_EQ(chosenAfterTwo, Names{L"Beta"});
    EXPECT_EQ(availableAfterTwo, (Names{L"alpha", L"d", L"zeta"}));
    EXPECT_EQ(chosenAfterAdd, (Names{L"Beta", L"alpha", L"zeta"}));
    EXPECT_EQ(availableAfterAdd, Names{L"d"});
}

// Covers two dialogs in turn. The first is refused on OK and then cancelled, with its check box
// ticked; the second hides that check box and is accepted, which hands over the sorted columns and
// the alias.
void RefusedOkAndDontShowAgain(ColumnPicker& f)
{
    // Has to exist before the dialog warns: it answers the message box, which would otherwise wait
    // for a person, and records the text.
    qvxtest::MessageBoxAnswers person;
    CSelectColumnsDlg dialog(f.Dsn(), f.PickCols(), f.Frame());
    bool stayed = false;
    Names reloaded;
    EXPECT_EQ(f.Run(dialog,
                    [&](CSelectColumnsDlg& d)
                    {
                        Control<wxCheckBox>(d, CSelectColumnsDlg::IDC_DONT_SHOW_AGAIN).SetValue(true);
                        Press(d, CSelectColumnsDlg::IDC_REMOVE_ALL);
                        qvxtest::PressButton(d, wxID_OK);
                        // A refused OK leaves the modal loop running, so IsModal tells whether the
                        // dialog stayed open.
                        stayed = d.IsModal();
                        Press(d, CSelectColumnsDlg::IDC_RELOAD);
                        reloaded = Chosen(d);
                        qvxtest::PressButton(d, wxID_CANCEL);
                    }),
              platform::IDCANCEL);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(person.texts, Names{L"Sie haben noch keine Spalten ausgewählt."});
    EXPECT_EQ(reloaded, CACHE_ORDER) << "RF puts every column back";
    EXPECT_EQ(Names(dialog.m_Columns.begin(), dialog.m_Columns.end()), CACHE_ORDER);
    // The tick counts even though the dialog ended in Cancel: the option is 0 in memory, and the
    // file of the configuration folder holds it too.
    EXPECT_EQ(AppServices::GetOptions().SchemaBrowser.ShowSelectColDlg, 0);
    const std::string bytes = f.m_config.Bytes();
    EXPECT_NE(bytes.find("ShowSelectColDlg=\"0\""), std::string::npos) << bytes;
    // The options come from AppServices and not from the fixture, so the value is put back to keep
    // the change from reaching the steps and tests that follow.
    AppServices::GetOptions().SchemaBrowser.ShowSelectColDlg = 1;

    CSelectColumnsDlg chosen(f.Dsn(), f.PickCols(), f.Frame());
    // Set before DoModal so that it is in place when the dialog is shown.
    chosen.m_bShowDontShowAgain = 0;
    // Starts with the value the test rejects, so an answer that never ran would be noticed.
    bool checkShown = true;
    EXPECT_EQ(
        f.Run(chosen,
              [&](CSelectColumnsDlg& d)
              {
                  checkShown =
                      d.FindWindow(platform::WindowId(CSelectColumnsDlg::IDC_DONT_SHOW_AGAIN))->IsShown();
                  Control<wxTextCtrl>(d, CSelectColumnsDlg::IDC_ALIAS).SetValue(L"p");
                  Press(d, CSelectColumnsDlg::IDC_SORT_DESCENDING);
                  qvxtest::PressButton(d, wxID_OK);
              }),
        platform::IDOK);
    EXPECT_FALSE(checkShown);
    // On OK the order of the chosen list is written to m_Columns. Descending and ignoring case,
    // that is zeta, d, Beta, alpha; a comparison by character code would put Beta last.
    EXPECT_EQ(Names(chosen.m_Columns.begin(), chosen.m_Columns.end()),
              (Names{L"zeta", L"d", L"Beta", L"alpha"}));
    EXPECT_EQ(chosen.m_strAlias, L"p");
}
} // namespace

TEST_F(ColumnPicker, MovesAndSorts)
{
    MovesAndSorts(*this);
}
TEST_F(ColumnPickerPostgres, MovesAndSorts)
{
    MovesAndSorts(*this);
}
// Runs on the SQLite fixture only, while the other two shared bodies run on PostgreSQL as well.
TEST_F(ColumnPicker, MovesExactlyTheClickedEntries)
{
    MovesExactlyTheClickedEntries(*this);
}
TEST_F(ColumnPicker, RefusedOkAndDontShowAgain)
{
    RefusedOkAndDontShowAgain(*this);
}
TEST_F(ColumnPickerPostgres, RefusedOkAndDontShowAgain)
{
    RefusedOkAndDontShowAgain(*this);
}

// Tables of one name in two schemas off the search path: the picker offers each one's own columns,
// its entry named with the schema, and choosing the other entry offers the other's.
TEST_F(ColumnPickerPostgres, TablesOfOneNameOfferTheirOwnColumns)
{
    int rows = 0;
    // Called at both ends of the test: at the start it removes what an aborted run left, as a
    // failed assertion below skips the call at the end. CASCADE takes the tables along with their
    // schema.
    const auto drop = [this, &rows]
    {
        for (const wchar_t* sql :
             {L"DROP SCHEMA IF EXISTS hr CASCADE", L"DROP SCHEMA IF EXISTS sales CASCADE"})
            ASSERT_TRUE(m_database->ExecuteDirect(sql, rows)) << sql;
    };
    drop();
    for (const wchar_t* sql :
         {L"CREATE SCHEMA hr", L"CREATE TABLE hr.items (item_no INTEGER PRIMARY KEY, title VARCHAR(20))",
          L"CREATE SCHEMA sales", L"CREATE TABLE sales.items (sku VARCHAR(10) PRIMARY KEY, price INTEGER)"})
        ASSERT_TRUE(m_database->ExecuteDirect(sql, rows)) << sql;
    m_database->RefreshSchema();
    std::vector<CVODBCObject*> tables;
    m_database->GetTables(tables, L"items");
    // Finds the catalog entry of the items table in the given schema. If there is none the name
    // comes back empty, and the column comparison below then fails instead of an invalid iterator
    // being read.
    const auto in = [&tables](const wchar_t* schema)
    {
        const auto found =
            std::find_if(tables.begin(), tables.end(),
                         [schema](const CVODBCObject* table) { return table->m_strSchema == schema; });
        return found == tables.end() ? QualifiedName() : (*found)->GetQualifiedName();
    };
    // Both directions are tested, each table once as the starting one and once as the one switched
    // to. The two tables share no column name, so columns taken from the wrong schema show up at
    // once.
    const struct
    {
        const wchar_t* schema;
        Names columns;
        const wchar_t* other;
        Names otherColumns;
    } cases[] = {
        {L"hr", {L"item_no", L"title"}, L"sales", {L"sku", L"price"}},
        {L"sales", {L"sku", L"price"}, L"hr", {L"item_no", L"title"}},
    };
    // Keeps a warning from blocking the test if a column list turns out empty and OK is refused.
    qvxtest::MessageBoxAnswers person;
    for (const auto& table : cases)
    {
        SCOPED_TRACE(table.schema);
        CSelectColumnsDlg dialog(Dsn(), in(table.schema), Frame());
        EXPECT_EQ(Names(dialog.m_Columns.begin(), dialog.m_Columns.end()), table.columns);
        Names entries, chosen, otherChosen;
        wxString selected;
        Run(dialog,
            [&](CSelectColumnsDlg& d)
            {
                auto& combo = Control<wxChoice>(d, CSelectColumnsDlg::IDC_TABLE);
                const wxArrayString strings = combo.GetStrings();
                entries.assign(strings.begin(), strings.end());
                selected = combo.GetStringSelection();
                chosen = Chosen(d);
                // Setting the selection from code sends no event either, so the choice event is
                // delivered by hand to make the dialog load the other table's columns.
                combo.SetStringSelection(table.other + wxString(L".items"));
                wxCommandEvent changed(wxEVT_CHOICE, combo.GetId());
                changed.SetEventObject(&combo);
                combo.ProcessWindowEvent(changed);
                otherChosen = Chosen(d);
                qvxtest::PressButton(d, wxID_OK);
                // An empty list refuses OK (and warns).
                if (d.IsModal())
                    qvxtest::PressButton(d, wxID_CANCEL);
            });
        EXPECT_EQ(selected, table.schema + wxString(L".items"));
        EXPECT_NE(std::find(entries.begin(), entries.end(), L"hr.items"), entries.end());
        EXPECT_NE(std::find(entries.begin(), entries.end(), L"sales.items"), entries.end());
        // Neither schema is on the search path, so a bare "items" would not say which table is
        // meant.
        EXPECT_EQ(
            std::count_if(entries.begin(), entries.end(), [](const wxString& e) { return e == L"items"; }),
            0);
        EXPECT_EQ(chosen, table.columns);
        EXPECT_EQ(otherChosen, table.otherColumns);
        // The dialog was opened for one table and closed with OK on the other, so the columns and
        // the table name must both have followed the switch. A mix of the two would describe a
        // table that does not exist.
        EXPECT_EQ(Names(dialog.m_Columns.begin(), dialog.m_Columns.end()), table.otherColumns);
        EXPECT_EQ(dialog.GetColumnsTable(), in(table.other)) << "the table the columns belong to";
    }
    drop();
}

TEST_F(ColumnPicker, WithoutAnOpenDatabaseNothingIsOffered)
{
    qvxtest::MessageBoxAnswers person;
    // This data source is never connected, although the fixture holds an open connection to
    // another one. The dialog must not fall back to that one, where pick_cols does exist.
    const CVDSN other(L"NotConnected", CVDSN::DSN_USER);
    CSelectColumnsDlg dialog(other, QualifiedName{{}, {}, L"pick_cols"}, m_frame);
    EXPECT_TRUE(dialog.m_Columns.empty());
    Names enabled;
    Run(dialog,
        [&](CSelectColumnsDlg& d)
        {
            EXPECT_TRUE(Chosen(d).empty());
            EXPECT_EQ(Control<wxChoice>(d, CSelectColumnsDlg::IDC_TABLE).GetCount(), 0u);
            enabled = Enabled(d);
            // With no column chosen OK is refused with the warning, so Cancel is needed to end the
            // dialog.
            qvxtest::PressButton(d, wxID_OK);
            qvxtest::PressButton(d, wxID_CANCEL);
        });
    EXPECT_EQ(enabled, Names{L"RF"});
    EXPECT_EQ(person.texts, Names{L"Sie haben noch keine Spalten ausgewählt."});
}

namespace
{
// Gives each test a snippet manager loaded from its own configuration file. Pick opens the dialog
// on it and returns what the controls showed just before OK.
class SnippetPicker : public qvxtest::GuiTest
{
protected:
    void SetUp() override
    {
        qvxtest::GuiTest::SetUp();
        // Three snippets hold for every DBMS and one for Oracle alone. The names Zeilen, Zeit and
        // Zeitraum share their beginnings on purpose of the search by name, and one text uses a
        // macro that no test declares.
        m_config.WriteSections(
            "<snippets>"
            "<sqlsnippet name=\"Zeilen\"><sql>SELECT *\nFROM $(.Tabelle)</sql></sqlsnippet>"
            "<sqlsnippet name=\"Oracle only\"><sql dbms=\"Oracle\">SELECT 1 FROM dual</sql>"
            "</sqlsnippet>"
            "<sqlsnippet name=\"Zeit\"><sql>SELECT $(.Unbekannt)</sql></sqlsnippet>"
            "<sqlsnippet name=\"Zeitraum\"><sql>SELECT 2</sql></sqlsnippet>"
            "</snippets>");
        // The file must be written before Load reads it. LAST_SNIPPET_NAME outlives a single
        // dialog, so it is cleared to keep one test from choosing the starting entry of the next.
        m_manager.Load();
        SetSnippetManager(&m_manager);
        LAST_SNIPPET_NAME.clear();
    }
    void TearDown() override
    {
        // The manager is a member of the fixture, so the global pointer to it is cleared before it
        // goes away.
        SetSnippetManager(nullptr);
        qvxtest::GuiTest::TearDown();
    }
    struct Seen
    {
        wxString caption;
        Names names;
        wxString selected, sql, preview;
    };
    // Opens the picker for the DBMS; the answer may act before it presses OK.
    Seen Pick(const wchar_t* dbms, CString& result, std::function<void(CSelectSqlSnippetDlg&)> act = {})
    {
        Seen seen;
        qvxtest::AnswerModal<CSelectSqlSnippetDlg>(
            [&](CSelectSqlSnippetDlg& d)
            {
                // Runs before the controls are read, so the result shows the state after the extra
                // step. It must leave the dialog open, because the controls are read and OK is
                // pressed afterwards.
                if (act)
                    act(d);
                seen.caption = Control<wxStaticText>(d, CSelectSqlSnippetDlg::IDC_LIST_CAPTION).GetLabel();
                seen.names = Items(d, CSelectSqlSnippetDlg::IDC_LIST);
                seen.selected = Control<wxListBox>(d, CSelectSqlSnippetDlg::IDC_LIST).GetStringSelection();
                seen.sql = Control<wxTextCtrl>(d, CSelectSqlSnippetDlg::IDC_SQL).GetValue();
                seen.preview = Control<wxTextCtrl>(d, CSelectSqlSnippetDlg::IDC_PREVIEW).GetValue();
                qvxtest::PressButton(d, wxID_OK);
            });
        CSelectSqlSnippetDlg dialog(dbms, m_frame);
        EXPECT_EQ(dialog.DoModal(), platform::IDOK);
        // The text is taken from the dialog's member after it has closed, separately from the
        // control value in seen.sql, so both can be compared.
        result = dialog.m_strSQL;
        return seen;
    }

    qvxtest::ConfigFolder m_config;
    CSqlSnippetManager m_manager;
};
} // namespace

TEST_F(SnippetPicker, CaptionsListsAndPreview)
{
    // Declares the macro while this test runs. The preview then shows "kunden", while the text
    // control and the result keep $(.Tabelle) unexpanded.
    qvxtest::MakroScope makros{{L".Tabelle", L"kunden"}};
    CString sql;
    Seen seen = Pick(L"", sql);
    EXPECT_EQ(seen.caption, L"Verfügbare QSL- und SQL-Snippets für alle DBMS:");
    EXPECT_EQ(seen.names, (Names{L"Zeilen", L"Zeit", L"Zeitraum"}));
    EXPECT_EQ(seen.selected, L"Zeilen");
    EXPECT_EQ(seen.sql, L"SELECT *\nFROM $(.Tabelle)");
    EXPECT_EQ(seen.preview, L"SELECT *\nFROM kunden");
    EXPECT_EQ(sql, L"SELECT *\nFROM $(.Tabelle)") << "line feeds as the editor keeps them";
    EXPECT_EQ(LAST_SNIPPET_NAME, L"Zeilen");

    // The list opens on the entry remembered from the first call, so another one is selected and
    // its event delivered by hand for the text and preview to follow.
    seen = Pick(L"Oracle", sql,
                [](CSelectSqlSnippetDlg& d)
                {
                    auto& list = Control<wxListBox>(d, CSelectSqlSnippetDlg::IDC_LIST);
                    list.SetStringSelection(L"Zeit");
                    wxCommandEvent changed(wxEVT_LISTBOX, list.GetId());
                    changed.SetEventObject(&list);
                    list.ProcessWindowEvent(changed);
                });
    EXPECT_EQ(seen.caption, L"Verfügbare QSL- und SQL-Snippets für DBMS 'Oracle':");
    // Naming a DBMS adds its own snippets to the general ones, and the entries keep the order of
    // the file.
    EXPECT_EQ(seen.names, (Names{L"Zeilen", L"Oracle only", L"Zeit", L"Zeitraum"}));
    EXPECT_EQ(seen.sql, L"SELECT $(.Unbekannt)");
    EXPECT_EQ(seen.preview, L"SELECT $(.Unbekannt)") << "an undeclared macro stays as written";
    EXPECT_EQ(LAST_SNIPPET_NAME, L"Zeit");
}

TEST_F(SnippetPicker, StartsOnTheSnippetShownLast)
{
    struct Case
    {
        const wchar_t* last;
        const wchar_t* dbms;
        const wchar_t* selected;
    };
    const Case cases[] = {
        {L"zeit", L"", L"Zeit"},          // the exact name wins over "Zeitraum" and "Zeilen"
        {L"zeitr", L"", L"Zeitraum"},     // else the first that begins with it
        {L"Oracle only", L"", L"Zeilen"}, // missing for this DBMS: the first
        {L"Oracle only", L"Oracle", L"Oracle only"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.last);
        // Stands in for an earlier dialog that ended on this name. The search ignores case: "zeit"
        // finds Zeit.
        LAST_SNIPPET_NAME = c.last;
        CString sql;
        EXPECT_EQ(Pick(c.dbms, sql).selected, c.selected);
        // OK stores the name of the entry really selected, in its own spelling, so "zeitr" is
        // replaced by Zeitraum and a name missing from the list by Zeilen.
        EXPECT_EQ(LAST_SNIPPET_NAME, c.selected);
    }
}

TEST_F(SnippetPicker, NoSnippetForTheDBMSGivesAnEmptyText)
{
    m_manager.RemoveAll();
    // Starts non-empty to prove that the result is overwritten. OK is still accepted with an empty
    // list, as Pick expects IDOK.
    CString sql = L"vorher";
    const Seen seen = Pick(L"Oracle", sql);
    EXPECT_TRUE(seen.names.empty());
    EXPECT_TRUE(sql.empty());
    EXPECT_TRUE(LAST_SNIPPET_NAME.empty());
}

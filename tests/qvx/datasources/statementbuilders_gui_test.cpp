// The statement templates with the column picker in front, over a connected SQLite data source:
// each value of "ShowSelectColDlg", a cancel, and no connection.

#include "qvx/datasources/statementbuilders.h"

#include "platform/windowids.h"
#include "qvx/datasources/vconnectioninfo.h"
#include "qvx/datasources/vconnections.h"
#include "qvx/datasources/vdatabase.h"
#include "qvx/query/stored/selectcolumnsdlg.h"
#include "qvx/shell/appservices.h"
#include "qvx/shell/optionsmanager.h"
#include "support/gui_app.h"
#include "support/sandbox.h"

#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

namespace
{
class StatementBuilders : public qvxtest::GuiTest
{
protected:
    void SetUp() override
    {
        qvxtest::GuiTest::SetUp();
        // The running application's own, given back afterwards for the tests that follow.
        m_previousOptions = &AppServices::GetOptions();
        m_previousConnections = AppServices::GetConnections();
        AppServices::SetOptions(&m_options);
        m_options.SQL.Quotes = 0;
        AppServices::SetConnections(&m_connections);
        m_connections.SetConnectionInfo(CVConnectionInfo(m_dsn));
        ASSERT_TRUE(m_connections.Connect(m_dsn, true));
        CVDatabase* database = m_connections.FindDatabase(m_dsn);
        int rows = 0;
        for (const wchar_t* sql :
             {L"DROP TABLE IF EXISTS T", L"CREATE TABLE T (ID INTEGER, NAME VARCHAR(20))",
              L"DROP TABLE IF EXISTS U", L"CREATE TABLE U (CODE INTEGER)"})
            ASSERT_TRUE(database->ExecuteDirect(sql, rows)) << sql;
        database->RefreshSchema();
    }
    void TearDown() override
    {
        m_connections.Disconnect(m_dsn);
        AppServices::SetConnections(m_previousConnections);
        AppServices::SetOptions(m_previousOptions);
        qvxtest::GuiTest::TearDown();
    }
    // The picker answered by the person; out starts as "unchanged".
    bool Select(std::function<void(CSelectColumnsDlg&)> answer, CString& out)
    {
        out = L"unchanged";
        qvxtest::AnswerModal<CSelectColumnsDlg>(answer);
        return BuildSelectStatement(m_dsn, QualifiedName{{}, {}, L"T"}, out);
    }

    CVDSN m_dsn{qvxtest::SQLITE_DSN, CVDSN::DSN_USER};
    COptionsManager m_options;
    CVConnections m_connections;
    COptionsManager* m_previousOptions = nullptr;
    CVConnections* m_previousConnections = nullptr;
};
} // namespace

TEST_F(StatementBuilders, PickerRulesOfShowSelectColDlg)
{
    int& show = m_options.SchemaBrowser.ShowSelectColDlg;
    CString out;

    // 1: the picker; OK takes its columns and alias.
    show = 1;
    EXPECT_TRUE(Select(
        [](CSelectColumnsDlg& d)
        {
            dynamic_cast<wxTextCtrl*>(d.FindWindow(platform::WindowId(CSelectColumnsDlg::IDC_ALIAS)))
                ->SetValue(L"t");
            qvxtest::PressButton(d, wxID_OK);
        },
        out));
    EXPECT_EQ(out, L"SELECT t.ID,\n       t.NAME\n  FROM T AS t");

    // 1 and cancelled: nothing.
    EXPECT_FALSE(Select([](CSelectColumnsDlg& d) { qvxtest::PressButton(d, wxID_CANCEL); }, out));
    EXPECT_EQ(out, L"unchanged");

    // Switched off while the picker was open: a cancel still goes on with its list, which is the
    // given table's even after another was chosen.
    EXPECT_TRUE(Select(
        [&show](CSelectColumnsDlg& d)
        {
            show = 0;
            qvxtest::ChooseEntry(
                dynamic_cast<wxChoice&>(*d.FindWindow(platform::WindowId(CSelectColumnsDlg::IDC_TABLE))),
                L"U");
            qvxtest::PressButton(d, wxID_CANCEL);
        },
        out));
    EXPECT_EQ(out, L"SELECT ID,\n       NAME\n  FROM T");

    // 0: no picker, every column. Any other value: nothing.
    show = 0;
    out.clear();
    EXPECT_TRUE(BuildSelectStatement(m_dsn, QualifiedName{{}, {}, L"T"}, out));
    EXPECT_EQ(out, L"SELECT ID,\n       NAME\n  FROM T");
    EXPECT_TRUE(BuildInsertStatement(m_dsn, QualifiedName{{}, {}, L"T"}, out));
    EXPECT_TRUE(out.StartsWith(
        L"INSERT INTO T\n           ( ID\n           , NAME)\n     VALUES\n           ( <ID, "))
        << out;
    show = 2;
    out = L"unchanged";
    EXPECT_FALSE(BuildUpdateStatement(m_dsn, QualifiedName{{}, {}, L"T"}, out));
    EXPECT_EQ(out, L"unchanged");
}

TEST_F(StatementBuilders, NoColumnChosenAndNoConnection)
{
    // The picker refuses OK without a column, so an empty list comes from a table without columns.
    m_options.SchemaBrowser.ShowSelectColDlg = 0;
    CString out = L"unchanged";
    EXPECT_FALSE(BuildInsertStatement(m_dsn, QualifiedName{{}, {}, L"NOPE"}, out));
    EXPECT_FALSE(BuildUpdateStatement(m_dsn, QualifiedName{{}, {}, L"NOPE"}, out));
    EXPECT_EQ(out, L"unchanged");
    EXPECT_TRUE(BuildSelectStatement(m_dsn, QualifiedName{{}, {}, L"NOPE"}, out));
    EXPECT_EQ(out, L"SELECT *\n  FROM NOPE");

    EXPECT_TRUE(BuildDeleteStatement(m_dsn, QualifiedName{{}, {}, L"T"}, out));
    EXPECT_EQ(out, L"DELETE FROM T");
    m_connections.Disconnect(m_dsn);
    out = L"unchanged";
    EXPECT_FALSE(BuildDeleteStatement(m_dsn, QualifiedName{{}, {}, L"T"}, out));
    EXPECT_FALSE(BuildSelectStatement(m_dsn, QualifiedName{{}, {}, L"T"}, out));
    EXPECT_EQ(out, L"unchanged");
}

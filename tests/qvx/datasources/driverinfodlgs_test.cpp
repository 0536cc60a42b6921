// The driver information dialogs against SQLite and PostgreSQL: the functions list and its bars,
// SQLGetInfo answers and their judgement, the data types and their preselection, and which of them
// batch mode suppresses.

#include "connectedsource.h"

#include "datasources/odbccolumn.h"
#include "datasources/sqlfunctionsdlg.h"
#include "datasources/sqlgetinfodlg.h"
#include "datasources/sqlinfodlg.h"

#include "velconn/odbcfunctions.h"
#include "velkit/core/vmakros.h"

#include "platform/odbctext.h"
#include "platform/windowids.h"

#include "support/driver_answers.h"
#include "support/listtexts.h"

#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstring>

namespace
{
// Finds a control by its resource id, which platform::WindowId turns into the window id. The
// result is null when the id is absent or belongs to another class than T, and callers use it
// unchecked, so T has to match the control.
template <typename T> T* Control(wxWindow& dialog, int id)
{
    return dynamic_cast<T*>(dialog.FindWindow(platform::WindowId(id)));
}

// The checks are member functions so that the same body runs in two suites, once on this fixture
// and once on DriverInfoPostgres. An ASSERT in such a body leaves only the body, so the TEST_F
// around it has nothing after the call.
class DriverInfo : public qvxtest::ConnectedSource
{
protected:
    void FunctionsMatchTheDriver();
    void GetInfoJudgesEachAnswer();
    void DataTypesAreSortedAndPreselected();
    void ListsShowHeadersAndValuesWhole();
};
QVX_POSTGRES_VARIANT(DriverInfo);

void DriverInfo::FunctionsMatchTheDriver()
{
    ASSERT_TRUE(Connect());
    std::vector<unsigned> ids;
    ASSERT_TRUE(VELM::ODBC::Functions::GetODBCFunctionIDs(ids));
    long supported = 0;
    // The expected count comes straight from the driver's handle, independent of the dialog, and
    // is later compared with both the rows and the bars.
    for (unsigned id : ids)
        supported += VELM::ODBC::Functions::IsSupported(Database()->m_hdbc, int(id)) ? 1 : 0;
    // No count can be -1, so the comparisons fail if the handler never ran.
    long rows = -1, yes = -1;
    int ranges[3] = {}, values[3] = {};
    // Serves all three dialogs below. Each run overwrites the row count, the "Ja" count and the
    // bars, so the figures checked after a DoModal belong to that dialog.
    const auto inspect = [&](CSQLFunctionsDlg& dialog)
    {
        auto* list = Control<wxListCtrl>(dialog, CSQLFunctionsDlg::IDC_FUNCTIONS);
        rows = list->GetItemCount();
        yes = 0;
        for (long row = 0; row < rows; ++row)
            yes += list->GetItemText(row, 4) == L"Ja" ? 1 : 0;
        int index = 0;
        for (int id :
             {CSQLFunctionsDlg::IDC_CORE, CSQLFunctionsDlg::IDC_LEVEL1, CSQLFunctionsDlg::IDC_LEVEL2})
        {
            // The index moves on only in the second statement, so range and value of one bar land
            // in the same slot.
            ranges[index] = Control<wxGauge>(dialog, id)->GetRange();
            values[index++] = Control<wxGauge>(dialog, id)->GetValue();
        }
        qvxtest::PressButton(dialog, wxID_OK);
    };
    // The handler has to be registered before DoModal, which blocks until the dialog ends;
    // pressing OK in the handler ends it.
    qvxtest::AnswerModal<CSQLFunctionsDlg>(inspect);
    CSQLFunctionsDlg(Dsn(), m_frame).DoModal();
    EXPECT_EQ(rows, long(ids.size()));
    EXPECT_EQ(yes, supported);
    // The ranges do not depend on the driver: both suites expect 49, 7 and 4, together 60. Only
    // the values vary, and their sum has to equal the number of supported functions.
    EXPECT_EQ(ranges[0], 49);
    EXPECT_EQ(ranges[1], 7);
    EXPECT_EQ(ranges[2], 4);
    EXPECT_EQ(values[0] + values[1] + values[2], supported);

    // A driver that supports every function fills the three bars.
    {
        // The braces end the life of this object before the disconnected case below.
        const qvxtest::DriverFunctionAnswers everything({}, qvxtest::DriverFunctionAnswers::SupportsEvery);
        qvxtest::AnswerModal<CSQLFunctionsDlg>(inspect);
        CSQLFunctionsDlg(Dsn(), m_frame).DoModal();
    }
    EXPECT_EQ(yes, rows);
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(values[index], ranges[index]) << index;

    // Not connected: an empty list and empty bars.
    Disconnect();
    qvxtest::AnswerModal<CSQLFunctionsDlg>(inspect);
    CSQLFunctionsDlg(Dsn(), m_frame).DoModal();
    // Before this dialog the variables held the full figures of the previous one, so zeros can
    // only come from a fresh reading.
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(values[0] + values[1] + values[2], 0);
}

TEST_F(DriverInfo, FunctionsMatchTheDriver)
{
    FunctionsMatchTheDriver();
}

TEST_F(DriverInfoPostgres, FunctionsMatchTheDriver)
{
    FunctionsMatchTheDriver();
}

void DriverInfo::GetInfoJudgesEachAnswer()
{
    ASSERT_TRUE(Connect());
    CVDatabase& database = *Database();
    // A successful answer is "OK " followed by the text; a refused code gives the fixed error
    // text, with nothing from the driver in it.
    EXPECT_EQ(CSQLGetInfoDlg::Ask(database, SQL_DBMS_NAME), L"OK " + database.m_strDBMS);
    EXPECT_EQ(CSQLGetInfoDlg::Ask(database, 9999), L"#ERROR #");
    // A failure does not decide the next answer.
    EXPECT_EQ(CSQLGetInfoDlg::Ask(database, SQL_DBMS_NAME), L"OK " + database.m_strDBMS);

    // A number shows as the characters of its bytes.
    SQLUINTEGER number = 0;
    // Reads the same number directly, to build the expected text from its bytes. With two-byte
    // units the copy fills the first two and the third stays zero as the end of the text: on a
    // little-endian machine the value 5 gives the units 5, 0, 0.
    ASSERT_TRUE(
        SQL_SUCCEEDED(SQLGetInfoW(database.m_hdbc, SQL_GETDATA_EXTENSIONS, &number, sizeof number, nullptr)));
    SQLWCHAR units[3] = {};
    std::memcpy(units, &number, sizeof number);
    EXPECT_EQ(CSQLGetInfoDlg::Ask(database, SQL_GETDATA_EXTENSIONS), L"OK " + platform::FromSqlText(units));

    // Through the dialog: the code typed, "Go!" pressed.
    wxString answer, dbms;
    qvxtest::AnswerModal<CSQLGetInfoDlg>(
        [&](CSQLGetInfoDlg& dialog)
        {
            // Read before "Go!" is pressed, so the name has to be there from the opening of the
            // dialog.
            dbms = Control<wxTextCtrl>(dialog, CSQLGetInfoDlg::IDC_DBMS)->GetValue();
            // Only the leading number counts: 17 is SQL_DBMS_NAME, so the answer expected below is
            // the database name despite the words after it.
            Control<wxTextCtrl>(dialog, CSQLGetInfoDlg::IDC_CODE)->SetValue(L"17 und mehr");
            qvxtest::PressButton(dialog, platform::WindowId(CSQLGetInfoDlg::IDC_GO));
            answer = Control<wxTextCtrl>(dialog, CSQLGetInfoDlg::IDC_ANSWER)->GetValue();
            qvxtest::PressButton(dialog, wxID_OK);
        });
    // The dialog is given no data source of its own, so the active one has to be set before it
    // opens.
    m_app->SetActiveDSN(Dsn());
    CSQLGetInfoDlg(m_frame).DoModal();
    EXPECT_EQ(dbms, database.m_strDBMS);
    EXPECT_EQ(answer, L"OK " + database.m_strDBMS);
}

TEST_F(DriverInfo, GetInfoJudgesEachAnswer)
{
    GetInfoJudgesEachAnswer();
}

TEST_F(DriverInfoPostgres, GetInfoJudgesEachAnswer)
{
    GetInfoJudgesEachAnswer();
}

// The functions list and the properties of a data type show each header and value whole.
void DriverInfo::ListsShowHeadersAndValuesWhole()
{
    ASSERT_TRUE(Connect());
    long functions = 0;
    qvxtest::AnswerModal<CSQLFunctionsDlg>(
        [&](CSQLFunctionsDlg& dialog)
        {
            auto* list = Control<wxListCtrl>(dialog, CSQLFunctionsDlg::IDC_FUNCTIONS);
            functions = list->GetItemCount();
            qvxtest::ExpectTextsShownWhole(*list);
            int columns = 0;
            for (int column = 0; column < list->GetColumnCount(); ++column)
                columns += list->GetColumnWidth(column);
            // The width of a vertical scroll bar is taken off first, so the columns have to fit
            // beside it without scrolling sideways.
            EXPECT_GE(list->GetClientSize().x - wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, list), columns)
                << "the whole table shows side by side";
            qvxtest::PressButton(dialog, wxID_OK);
        });
    CSQLFunctionsDlg(Dsn(), m_frame).DoModal();
    // An empty list would pass the text check without showing anything.
    EXPECT_GT(functions, 0);

    long properties = 0;
    qvxtest::AnswerModal<CSQLInfoDlg>(
        [&](CSQLInfoDlg& dialog)
        {
            auto* types = Control<wxListBox>(dialog, CSQLInfoDlg::IDC_TYPES);
            auto* list = Control<wxListCtrl>(dialog, CSQLInfoDlg::IDC_PROPERTIES);
            for (unsigned type = 0; type < types->GetCount(); ++type)
            {
                types->SetSelection(int(type));
                // SetSelection sends no event in wxWidgets, so the click is imitated by hand; the
                // dialog fills the properties in response to it.
                wxCommandEvent selected(wxEVT_LISTBOX, types->GetId());
                selected.SetEventObject(types);
                selected.SetInt(int(type));
                types->ProcessWindowEvent(selected);
                SCOPED_TRACE(types->GetString(type));
                properties += list->GetItemCount();
                // Checked once for each type, because the next selection replaces the values in
                // the list.
                qvxtest::ExpectTextsShownWhole(*list);
            }
            qvxtest::PressButton(dialog, wxID_OK);
        });
    CSQLInfoDlg dialog(m_frame);
    dialog.m_DSN = Dsn();
    dialog.DoModal();
    EXPECT_GT(properties, 0);
}

TEST_F(DriverInfo, ListsShowHeadersAndValuesWhole)
{
    ListsShowHeadersAndValuesWhole();
}

TEST_F(DriverInfoPostgres, ListsShowHeadersAndValuesWhole)
{
    ListsShowHeadersAndValuesWhole();
}

void DriverInfo::DataTypesAreSortedAndPreselected()
{
    ASSERT_TRUE(Connect());
    Execute({L"CREATE TABLE sb_parent (id INTEGER PRIMARY KEY, name VARCHAR(20))"});
    // The table as the cache names it, catalog and schema included.
    Database()->RefreshSchema();
    std::vector<CVODBCObject*> columns;
    Database()->GetColumns(columns, Database()->ResolveTableName(L"sb_parent"), L"id", true);
    ASSERT_EQ(columns.size(), 1u);
    // The type name is taken from the driver's own column description, so the test names no type
    // and works for both databases.
    const CString columnType = dynamic_cast<CODBCColumn*>(columns.front())->m_strTypeName;

    // Two runs: a type the driver reports, which has to be preselected, and a name no type has,
    // which has to select nothing.
    for (const wxString& wanted : {wxString(columnType), wxString(L"zzz_keiner")})
    {
        SCOPED_TRACE(wanted);
        std::vector<wxString> names;
        wxString selected;
        // Starts at -1 because 0 is a valid expectation in the second run.
        long properties = -1;
        qvxtest::AnswerModal<CSQLInfoDlg>(
            [&](CSQLInfoDlg& dialog)
            {
                auto* types = Control<wxListBox>(dialog, CSQLInfoDlg::IDC_TYPES);
                for (unsigned index = 0; index < types->GetCount(); ++index)
                    names.push_back(types->GetString(index));
                selected = types->GetSelection() == wxNOT_FOUND ? wxString() : types->GetStringSelection();
                properties = Control<wxListCtrl>(dialog, CSQLInfoDlg::IDC_PROPERTIES)->GetItemCount();
                qvxtest::PressButton(dialog, wxID_OK);
            });
        CSQLInfoDlg dialog(m_frame);
        dialog.m_DSN = Dsn();
        dialog.m_strTypeName = wanted;
        dialog.DoModal();
        // Without enough names the sort check would hold trivially.
        ASSERT_GT(names.size(), 3u);
        EXPECT_TRUE(std::is_sorted(names.begin(), names.end(),
                                   [](const wxString& a, const wxString& b) { return a.CmpNoCase(b) < 0; }));
        if (wanted == columnType)
        {
            // The list entry may differ in case and continue after the name, so only its beginning
            // is compared.
            EXPECT_TRUE(selected.Lower().StartsWith(columnType.Lower())) << selected;
            // The preselection has to fill the properties as well, as the handler sends no click
            // here.
            EXPECT_GT(properties, 10);
        }
        else
        {
            EXPECT_EQ(selected, L"");
            EXPECT_EQ(properties, 0);
        }
    }
}

TEST_F(DriverInfo, DataTypesAreSortedAndPreselected)
{
    DataTypesAreSortedAndPreselected();
}

TEST_F(DriverInfoPostgres, DataTypesAreSortedAndPreselected)
{
    DataTypesAreSortedAndPreselected();
}

// Batch mode suppresses the functions and SQLGetInfo dialogs; the data types still show.
TEST_F(DriverInfo, BatchModeShowsOnlyTheDataTypes)
{
    ASSERT_TRUE(Connect());
    // The application declares the switch "Off" at its start.
    CString previous;
    // Keeps the value to restore. No ASSERT stands between switching on and restoring, since it
    // would return with the switch still on.
    ASSERT_TRUE(KT::MAKROS::GetMakroValue(L".BatchMode", previous));
    KT::MAKROS::SetMakroText(L".BatchMode", L"On");
    bool shown = false;
    qvxtest::AnswerModal<CSQLInfoDlg>(
        [&](CSQLInfoDlg& dialog)
        {
            shown = true;
            qvxtest::PressButton(dialog, wxID_OK);
        });
    CSQLInfoDlg types(m_frame);
    types.m_DSN = Dsn();
    const int typesResult = types.DoModal();
    // No handler is registered for this dialog and the next, as neither may open; both return 2
    // instead of the 1 that OK gives.
    const int functionsResult = CSQLFunctionsDlg(Dsn(), m_frame).DoModal();
    const int infoResult = CSQLGetInfoDlg(m_frame).DoModal();
    KT::MAKROS::SetMakroText(L".BatchMode", previous);
    EXPECT_TRUE(shown);
    EXPECT_EQ(typesResult, 1);
    EXPECT_EQ(functionsResult, 2);
    EXPECT_EQ(infoResult, 2);
}
} // namespace

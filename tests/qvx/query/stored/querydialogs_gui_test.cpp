/*
 * Drives the query manager dialog and its edit dialog with scripted answers and checks their
 * texts, their lists and the configuration file. An answer is registered before the dialog it is
 * meant for opens; for the edit dialog this happens inside the manager's answer, just before the
 * button that opens it is pressed. The answers copy what they see into locals of the test, and
 * most comparisons follow once the dialog is closed. The last two tests open the edit dialog
 * directly on a CQueryManager2 filled in memory. Each test has its own configuration folder.
 */
#include "qvx/query/stored/queryeditdlg.h"
#include "qvx/query/stored/querymanagerdlg.h"

#include "platform/windowids.h"
#include "storedtesting.h"
#include "support/gui_app.h"
#include "support/person.h"

#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
// A missing id and a control of another class both give null here and end in the exception, so a
// test never works on a null reference.
template <typename T> T& Control(wxWindow& dialog, int id)
{
    auto* control = dynamic_cast<T*>(dialog.FindWindow(platform::WindowId(id)));
    if (!control)
        throw std::logic_error("no such control");
    return *control;
}

wxListCtrl& List(wxDialog& dialog)
{
    return Control<wxListCtrl>(dialog, CQueryManagerDlg::IDC_LIST);
}

// "name|dbms|sql" per row as the list shows it.
std::vector<wxString> Shown(wxDialog& dialog)
{
    // Columns 0, 1 and 2 are name, DBMS and SQL. Joining them allows a whole row to be compared as
    // one string.
    wxListCtrl& list = List(dialog);
    std::vector<wxString> rows;
    for (long row = 0; row < list.GetItemCount(); ++row)
        rows.push_back(list.GetItemText(row, 0) + L"|" + list.GetItemText(row, 1) + L"|" +
                       list.GetItemText(row, 2));
    return rows;
}

// Needs name and DBMS together, because a query can have a default row and a variant under the
// same name, as "Zählen" does. A missing row throws, so no test goes on with the wrong selection.
void SelectRow(wxDialog& dialog, const wxString& name, const wxString& dbms)
{
    wxListCtrl& list = List(dialog);
    for (long row = 0; row < list.GetItemCount(); ++row)
    {
        if (list.GetItemText(row, 0) == name && list.GetItemText(row, 1) == dbms)
        {
            list.SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
            return;
        }
    }
    throw std::logic_error("no such row");
}

long SelectedRow(wxDialog& dialog)
{
    // Starting from -1 searches the list from its first row; the result is -1 when nothing is
    // selected.
    return List(dialog).GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

// What the edit dialog shows on opening. ReadEdit fills it by position, so the order of the
// members and of the values there must match.
struct EditValues
{
    wxString title, header, description, name, dbms, sql;
    bool dbmsEnabled = false;
};

EditValues ReadEdit(CQueryEditDlg& dialog)
{
    return {dialog.GetTitle(),
            Control<wxStaticText>(dialog, CQueryEditDlg::IDC_HEADER).GetLabel(),
            Control<wxStaticText>(dialog, CQueryEditDlg::IDC_DESCRIPTION).GetLabel(),
            Control<wxTextCtrl>(dialog, CQueryEditDlg::IDC_NAME).GetValue(),
            Control<wxChoice>(dialog, CQueryEditDlg::IDC_DBMS).GetStringSelection(),
            Control<wxTextCtrl>(dialog, CQueryEditDlg::IDC_SQL).GetValue(),
            Control<wxChoice>(dialog, CQueryEditDlg::IDC_DBMS).IsEnabled()};
}

// Holds the configuration folder that the managers of a test read and write. Tests compare the
// bytes of its file to see whether a dialog has saved anything.
class QueryDialogs : public qvxtest::GuiTest
{
protected:
    // The configuration file holds the built-in queries; its bytes before the dialog opens.
    std::string PrepareBuiltIns()
    {
        // The manager itself is a temporary; what matters is the file after its Load, whose bytes
        // are the reference for the later comparison.
        CQueryManager2().Load();
        return m_config.Bytes();
    }
    int RunManager(std::function<void(CQueryManagerDlg&)> answer)
    {
        // Comes before DoModal, which blocks until the answer has closed the dialog.
        qvxtest::AnswerModal<CQueryManagerDlg>(answer);
        CQueryManagerDlg dialog(m_frame);
        return dialog.DoModal();
    }

    qvxtest::ConfigFolder m_config;
};
} // namespace

TEST_F(QueryDialogs, NewCopiesTheSelectedRowAndCancelKeepsTheFile)
{
    const std::string before = PrepareBuiltIns();
    EditValues seen;
    std::vector<wxString> after;
    // Starts as "no row", so the check below also fails if the answer never got that far.
    long selected = -1;
    EXPECT_EQ(RunManager(
                  [&](CQueryManagerDlg& d)
                  {
                      EXPECT_EQ(Shown(d).size(), 8u);
                      SelectRow(d, L"Zählen", L"EXCEL");
                      // Registered before IDC_NEW is pressed, because the press opens the edit
                      // dialog and returns only after it has closed. The row list read afterwards
                      // therefore already contains the copy.
                      qvxtest::AnswerModal<CQueryEditDlg>(
                          [&](CQueryEditDlg& edit)
                          {
                              seen = ReadEdit(edit);
                              Control<wxTextCtrl>(edit, CQueryEditDlg::IDC_NAME).SetValue(L"Kopie");
                              qvxtest::PressButton(edit, wxID_OK);
                          });
                      qvxtest::PressButton(d, platform::WindowId(CQueryManagerDlg::IDC_NEW));
                      after = Shown(d);
                      selected = SelectedRow(d);
                      EXPECT_TRUE(d.m_bModified);
                      qvxtest::PressButton(d, wxID_CANCEL);
                  }),
              platform::IDCANCEL);
    EXPECT_EQ(seen.title, L"Neue Abfrage estellen");
    EXPECT_EQ(seen.header, L"Erstellen Sie hier eine neue wiederverwendbare Abfrage");
    EXPECT_EQ(seen.name, L"Zählen");
    EXPECT_EQ(seen.dbms, L"EXCEL");
    EXPECT_EQ(seen.sql, L"SELECT count(*) FROM [$(.TableName)]");
    EXPECT_TRUE(seen.dbmsEnabled);
    ASSERT_EQ(after.size(), 9u);
    // Must stop the test, because -1 turned into size_t would index far outside the vector.
    ASSERT_GE(selected, 0);
    // The row is found through the selection instead of a fixed index, which also proves that the
    // new query is the one selected.
    EXPECT_EQ(after[size_t(selected)], L"Kopie|EXCEL|SELECT count(*) FROM [$(.TableName)]");
    EXPECT_EQ(m_config.Bytes(), before) << "Cancel writes nothing";
}

TEST_F(QueryDialogs, EditShowsTheExactTextAndUnchangedClosesSilently)
{
    // The query has no DBMS, so it is listed under ALL_DBMS_LABEL. Its line breaks and indentation
    // are there to tell the list's one-line form from the exact text.
    m_config.WriteSections("<queries><query name=\"lang\">SELECT a,\n       b\nFROM t</query></queries>");
    qvxtest::MessageBoxAnswers person;
    EditValues seen;
    std::vector<wxString> shown;
    EXPECT_EQ(RunManager(
                  [&](CQueryManagerDlg& d)
                  {
                      shown = Shown(d);
                      SelectRow(d, L"lang", ALL_DBMS_LABEL);
                      qvxtest::AnswerModal<CQueryEditDlg>(
                          [&](CQueryEditDlg& edit)
                          {
                              seen = ReadEdit(edit);
                              qvxtest::PressButton(edit, wxID_OK);
                              // OK would leave the dialog modal if it were refused or asked
                              // something; together with the empty message list below this shows
                              // that it closed without a question.
                              EXPECT_FALSE(edit.IsModal()) << "an unchanged query closes at once";
                          });
                      qvxtest::PressButton(d, platform::WindowId(CQueryManagerDlg::IDC_EDIT));
                      qvxtest::PressButton(d, wxID_OK);
                  }),
              platform::IDOK);
    // The list replaces each line feed by one space and keeps the others: the line feed and the
    // seven spaces before b become eight spaces. The edit dialog still gets the original text.
    EXPECT_EQ(shown, (std::vector<wxString>{L"lang|< Default >|SELECT a,        b FROM t"}));
    EXPECT_EQ(seen.sql, L"SELECT a,\n       b\nFROM t");
    EXPECT_EQ(seen.title, L"Abfrage verändern");
    EXPECT_EQ(seen.header, L"Abfrage 'lang' für alle Datenbanken bearbeiten (Default-Abfrage)");
    EXPECT_EQ(seen.description,
              L"Eine Default-Abfrage gilt für alle Datenbanken, für die keine spezielle Abfrage "
              L"mit der gleichen Bezeichnung definiert ist");
    // The DBMS of an existing query cannot be changed while editing, in contrast to a new one.
    EXPECT_FALSE(seen.dbmsEnabled);
    EXPECT_TRUE(person.texts.empty());
}

TEST_F(QueryDialogs, DeleteAndReset)
{
    const std::string before = PrepareBuiltIns();
    // Two answers for two questions, first the deletion and then the reset. The early press on
    // reset must ask nothing, or it would use up the first of them.
    qvxtest::MessageBoxAnswers person({wxYES, wxYES});
    std::vector<wxString> afterDelete, afterReset;
    RunManager(
        [&](CQueryManagerDlg& d)
        {
            qvxtest::PressButton(d, platform::WindowId(CQueryManagerDlg::IDC_RESET));
            EXPECT_TRUE(person.texts.empty()) << "nothing to reset, nothing asked";
            // Deletes only the default row. The EXCEL variant of the same name has to survive, so
            // 8 rows become 7.
            SelectRow(d, L"Zählen", ALL_DBMS_LABEL);
            qvxtest::PressButton(d, platform::WindowId(CQueryManagerDlg::IDC_DELETE));
            afterDelete = Shown(d);
            qvxtest::PressButton(d, platform::WindowId(CQueryManagerDlg::IDC_RESET));
            afterReset = Shown(d);
            // After the reset the dialog counts as unmodified again, although a row was deleted in
            // between.
            EXPECT_FALSE(d.m_bModified);
            qvxtest::PressButton(d, wxID_CANCEL);
        });
    EXPECT_EQ(person.texts, (std::vector<wxString>{L"Abfrage 'Zählen' wirklich löschen?",
                                                   L"Möchten Sie alle Werte wieder zurücksetzen?"}));
    ASSERT_EQ(afterDelete.size(), 7u);
    EXPECT_EQ(afterDelete.back(), L"Zählen|EXCEL|SELECT count(*) FROM [$(.TableName)]") << "variants stay";
    EXPECT_EQ(afterReset.size(), 8u);
    EXPECT_EQ(m_config.Bytes(), before);
}

TEST_F(QueryDialogs, AFailedSaveIsShownAndTheDialogStays)
{
    // A regular file stands where a folder would be needed, so nothing can be created below it.
    // This makes saving fail whatever rights the user running the test has.
    qvxtest::ConfigFolder::WriteBytes(m_config.Folder() / "plain", "x");
    qvxtest::ConfigFolder::SetFolder(m_config.Folder() / "plain" / "sub");
    qvxtest::MessageBoxAnswers person;
    bool stayed = false;
    EXPECT_EQ(RunManager(
                  [&](CQueryManagerDlg& d)
                  {
                      // The save is attempted although no query was changed, and its failure keeps
                      // the dialog open; Cancel is needed to leave it.
                      qvxtest::PressButton(d, wxID_OK);
                      stayed = d.IsModal();
                      qvxtest::PressButton(d, wxID_CANCEL);
                  }),
              platform::IDCANCEL);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(person.texts, (std::vector<wxString>{wxString::Format(
                                L"Die gespeicherten Abfragen konnten nicht in '%s' gespeichert werden.",
                                CQueryManager2::GetConfigPath())}));
}

TEST_F(QueryDialogs, EditKeepsTheVariantsDBMS)
{
    struct Case
    {
        const wchar_t* dbms;
        const wchar_t* header;
    };
    // The second case differs from the stored "Oracle" only in capitals. The two have to stay
    // separate variants, so editing ORACLE must not touch the text stored for Oracle.
    for (const Case& c : {Case{L"DB2", L"Abfrage 'q' für DB2 bearbeiten"},
                          Case{L"ORACLE", L"Abfrage 'q' für ORACLE bearbeiten"}})
    {
        SCOPED_TRACE(c.dbms);
        CQueryManager2 manager;
        // A null DBMS stands for the default query. The three texts all differ, so the lookups at
        // the end show exactly which entry was changed.
        manager.Set(L"q", L"default", nullptr);
        manager.Set(L"q", L"oracle", L"Oracle");
        manager.Set(L"q", L"old", c.dbms);
        EditValues seen;
        qvxtest::AnswerModal<CQueryEditDlg>(
            [&](CQueryEditDlg& edit)
            {
                seen = ReadEdit(edit);
                Control<wxTextCtrl>(edit, CQueryEditDlg::IDC_SQL).SetValue(L"new");
                qvxtest::PressButton(edit, wxID_OK);
            });
        // Opened with false to edit an existing query. The name, DBMS and text are set before
        // DoModal, because the controls show them once the dialog opens.
        CQueryEditDlg dialog(&manager, false, m_frame);
        dialog.m_strName = L"q";
        dialog.m_strDBMS = c.dbms;
        dialog.m_strSQL = L"old";
        EXPECT_EQ(dialog.DoModal(), platform::IDOK);
        EXPECT_EQ(seen.dbms, c.dbms);
        EXPECT_EQ(seen.header, c.header);
        EXPECT_EQ(seen.description,
                  L"Eine spezielle Abfrage muss sich von der Default-Abfrage unterscheiden. ");
        CString sql;
        bool isDefault = false;
        // Only the edited variant may hold the new text; the Oracle variant and the default query
        // must read as before.
        ASSERT_TRUE(manager.Find(L"q", c.dbms, sql, isDefault));
        EXPECT_EQ(sql, L"new");
        ASSERT_TRUE(manager.Find(L"q", L"Oracle", sql, isDefault));
        EXPECT_EQ(sql, L"oracle");
        ASSERT_TRUE(manager.Find(L"q", nullptr, sql, isDefault));
        EXPECT_EQ(sql, L"default");
    }
}

// Presses OK on three inputs that must be refused: no name, no SQL text, and a variant equal to
// the default query. Each refusal adds one message and leaves the dialog open, so the next input
// is tried in the same dialog.
TEST_F(QueryDialogs, EditRefusesWhatCannotBeStored)
{
    CQueryManager2 manager;
    manager.Set(L"q", L"default", nullptr);
    qvxtest::MessageBoxAnswers person;
    std::vector<bool> stayed;
    qvxtest::AnswerModal<CQueryEditDlg>(
        [&](CQueryEditDlg& edit)
        {
            auto& name = Control<wxTextCtrl>(edit, CQueryEditDlg::IDC_NAME);
            auto& sql = Control<wxTextCtrl>(edit, CQueryEditDlg::IDC_SQL);
            auto& dbms = Control<wxChoice>(edit, CQueryEditDlg::IDC_DBMS);
            // Only the text is filled in, so the missing name is the reason for the first refusal.
            // Next the name is set and the text emptied, which turns the reason round.
            sql.SetValue(L"x");
            qvxtest::PressButton(edit, wxID_OK);
            stayed.push_back(edit.IsModal());
            name.SetValue(L"q");
            sql.SetValue(L"");
            qvxtest::PressButton(edit, wxID_OK);
            stayed.push_back(edit.IsModal());
            // The default text for Oracle is the default query again.
            dbms.SetStringSelection(L"Oracle");
            sql.SetValue(L"default");
            qvxtest::PressButton(edit, wxID_OK);
            stayed.push_back(edit.IsModal());
            // Reset brings back the empty name and the default DBMS that the dialog for a new
            // query started with.
            qvxtest::PressButton(edit, platform::WindowId(CQueryEditDlg::IDC_RESET));
            EXPECT_EQ(name.GetValue(), L"");
            EXPECT_EQ(dbms.GetStringSelection(), ALL_DBMS_LABEL);
            qvxtest::PressButton(edit, wxID_CANCEL);
        });
    CQueryEditDlg dialog(&manager, true, m_frame);
    EXPECT_EQ(dialog.DoModal(), platform::IDCANCEL);
    EXPECT_EQ(stayed, (std::vector<bool>{true, true, true}));
    // Stops the test when a message is missing, since the lines below index the texts directly.
    ASSERT_EQ(person.texts.size(), 3u);
    EXPECT_EQ(person.texts[0], L"Bitte geben Sie eine Bezeichnung für Ihre Abfrage ein!");
    EXPECT_EQ(person.texts[1], L"Bitte geben Sie SQL-Anweisung für Ihre Abfrage ein!");
    EXPECT_TRUE(person.texts[2].StartsWith(L"Die Abfrage existiert bereits.\n\n"));
    EXPECT_NE(person.texts[2].Find(L"von 'q' entspricht"), wxNOT_FOUND);
}

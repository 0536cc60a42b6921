// Every modal dialog of the program as a person meets it: it opens centred on its parent, Enter in a
// single-line field presses its default button (OK unless the dialog names another) and Escape
// cancels it. The keys go through the X server, as a keyboard's would.

#include "apptesting.h"

#include "datasources/logindlg.h"
#include "datasources/sqlfunctionsdlg.h"
#include "datasources/sqlgetinfodlg.h"
#include "datasources/sqlinfodlg.h"
#include "query/datetimedlg.h"
#include "query/stored/queryeditdlg.h"
#include "query/stored/querymanager2.h"
#include "query/stored/querymanagerdlg.h"
#include "query/stored/selectcolumnsdlg.h"
#include "query/stored/selectsqlsnippetdlg.h"
#include "query/stored/sqlsnippetdlg.h"
#include "shell/aboutdlg.h"
#include "shell/consolebar.h"
#include "shell/consoledlg.h"
#include "shell/customizedlg.h"
#include "shell/keyboardmapdlg.h"
#include "shell/mainframe.h"
#include "shell/optionsdlg.h"
#include "shell/pluginsdlg.h"
#include "shell/windowlistdlg.h"

#include "velconn/createdsndlg.h"
#include "velconn/dsnadmindlg.h"
#include "velconn/dsnsetupdlg.h"
#include "velconn/filedsndlg.h"
#include "velconn/selectdsndlg.h"
#include "velkit/ui/vacceleratortable.h"
#include "velkit/ui/vmakrodlg.h"
#include "velkit/ui/vstringarraydlg.h"

#include "platform/windowids.h"

#include "support/gui_app.h"
#include "support/person.h"
#include "support/programctype.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <gtk/gtk.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <vector>

namespace
{
// The first single-line field a person can type into, or null.
wxTextCtrl* FirstSingleLineField(wxWindow& window)
{
    // Searches depth first: a child is tested before its own children, and those before the next
    // sibling. A hidden or disabled child is passed over with all it contains, so a field on a
    // notebook page that is not showing is never chosen. Child windows that are top-level belong
    // to another dialog or popup.
    for (wxWindow* child : window.GetChildren())
    {
        if (child->IsTopLevel() || !child->IsShownOnScreen() || !child->IsEnabled())
            continue;
        auto* field = dynamic_cast<wxTextCtrl*>(child);
        if (field && field->IsSingleLine() && field->IsEditable())
            return field;
        if (wxTextCtrl* inner = FirstSingleLineField(*child))
            return inner;
    }
    return nullptr;
}

// The first list a person can choose rows in, or null.
wxWindow* FirstList(wxWindow& window)
{
    // Walks the windows in the same order and with the same exclusions as FirstSingleLineField, so
    // the list found is one that can take the keyboard now.
    for (wxWindow* child : window.GetChildren())
    {
        if (child->IsTopLevel() || !child->IsShownOnScreen() || !child->IsEnabled())
            continue;
        if (dynamic_cast<wxListCtrl*>(child) || dynamic_cast<wxListBox*>(child))
            return child;
        if (wxWindow* inner = FirstList(*child))
            return inner;
    }
    return nullptr;
}

// The text of the list's chosen row (its first column); empty when none is chosen.
wxString ChosenRow(wxWindow& list)
{
    // Starting at -1 searches from the first row, and a negative answer means that no row is
    // selected.
    if (auto* rows = dynamic_cast<wxListCtrl*>(&list))
    {
        const long row = rows->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
        return row < 0 ? wxString() : rows->GetItemText(row);
    }
    // The reference cast throws for any other kind of window; FirstList returns only these two
    // kinds.
    auto& box = dynamic_cast<wxListBox&>(list);
    // GetSelections serves lists with single and with multiple choice alike; of several chosen
    // rows the first one counts.
    wxArrayInt chosen;
    return box.GetSelections(chosen) > 0 ? box.GetString(unsigned(chosen[0])) : wxString();
}

// The text GTK shows on the button: for a stock button GTK's own label, not the one wx was given.
wxString ShownLabel(GtkWidget* widget)
{
    if (GTK_IS_LABEL(widget))
        return wxString::FromUTF8(gtk_label_get_text(GTK_LABEL(widget)));
    wxString text;
    if (GTK_IS_CONTAINER(widget))
    {
        // GTK hands over a new list that the caller must free, while the widgets in it still
        // belong to the container. The search goes down through nested boxes and stops at the
        // first text that is not empty.
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* child = children; child && text.empty(); child = child->next)
            text = ShownLabel(GTK_WIDGET(child->data));
        g_list_free(children);
    }
    return text;
}

// Visits buttons at every depth, also hidden and disabled ones, so pages that are not showing are
// covered too. Only windows that are top-level themselves are left out.
void ForEachButton(wxWindow& window, const std::function<void(wxButton&)>& visit)
{
    for (wxWindow* child : window.GetChildren())
    {
        if (child->IsTopLevel())
            continue;
        if (auto* button = dynamic_cast<wxButton*>(child))
            visit(*button);
        ForEachButton(*child, visit);
    }
}

// Lets the toolkit work for a short time: each round handles the waiting events and then sleeps 5
// ms, so 5 rounds take at least 25 ms. With true, a Yield inside another one returns quietly
// instead of raising an assertion.
void Pump(int rounds)
{
    for (int round = 0; round < rounds; ++round)
    {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
}

// What one key did to a shown dialog.
struct Outcome
{
    int result = wxID_NONE;    // the dialog's answer as a wx id; wxID_ABORT when the key left it open
    int pressed = wxID_NONE;   // the button the key pressed
    bool hadField = false;     // Enter went into a single-line field
    int defaultId = wxID_NONE; // the dialog's default button
    wxString row;              // the row the arrow key chose
    bool stayed = false;       // the key left the dialog open
    wxPoint offCentre;         // the dialog's centre less its parent's
};

// A dialog of the framework's or the program's base, answering as a wx id.
template <class Dialog> int Modal(Dialog&& dialog)
{
    // DoModal answers with the framework's own ids, which are translated here so that every case
    // can be compared with wxID_OK or wxID_CANCEL. The forwarding reference takes a temporary as
    // well as a named dialog whose choice is read afterwards.
    return platform::WindowId(dialog.DoModal());
}

// Each call of show builds a new dialog, so one case can be shown several times, once for each
// key. The functions refer to the fixture and must not outlive it.
struct DialogCase
{
    const char* name;
    std::function<int()> show;
    int defaultId; // the button Enter presses
};

// Gives the dialogs a parent of known size next to the program's real main frame, and holds the
// two routines that press keys in a dialog while it is modal.
class DialogKeys : public testing::Test
{
protected:
    void SetUp() override
    {
        m_app = &qvxtest::StartQorvexApp();
        m_main = dynamic_cast<CMainFrame*>(m_app->GetTopWindow());
        // A failure here leaves m_frame null, which is why TearDown tests it.
        ASSERT_NE(m_main, nullptr);
        m_frame = new wxFrame(nullptr, wxID_ANY, L"Eltern", wxPoint(230, 170), wxSize(820, 640));
        // The program's panes open dialogs with themselves as the parent.
        m_pane = new wxPanel(m_frame, wxID_ANY, wxPoint(0, 0), wxSize(200, 640));
        m_frame->Show();
        // Gives the frame time to appear on the screen, since the dialogs are placed by its
        // position.
        Pump(5);
    }
    void TearDown() override
    {
        if (m_frame)
            m_frame->Destroy();
        // Destroy only marks a frame for deletion; the idle processing carries it out, so the
        // frame is gone before the next test makes its own.
        wxTheApp->ProcessIdle();
    }

    // Shows the dialog with `show` (which answers with a wx id) and presses `key` in it.
    static Outcome Press(const std::function<int()>& show, int key)
    {
        Outcome outcome;
        // The handler is registered first and runs while show() is blocked in the modal loop. It
        // may therefore write to the local outcome, which is returned only after the dialog has
        // closed. The first function accepts whatever dialog appears.
        qvxtest::AnswerModalDialog(
            [](wxDialog&) { return true; },
            [&outcome, key](wxDialog& dialog)
            {
                ForEachButton(dialog,
                              [&outcome](wxButton& button)
                              {
                                  // Watches every button, because a dialog's answer alone does not
                                  // tell which button the key reached. Only the first press is
                                  // kept, and Skip passes the event on so that the dialog still
                                  // acts on it.
                                  button.Bind(wxEVT_BUTTON,
                                              [&outcome](wxCommandEvent& event)
                                              {
                                                  if (outcome.pressed == wxID_NONE)
                                                      outcome.pressed = event.GetId();
                                                  event.Skip();
                                              });
                              });
                // Measured against the frame around the parent, not the parent itself. The pane is
                // 200 wide at the left edge of a frame 820 wide, so a dialog centred on the pane
                // would be about 310 pixels off (410 less 100) and fail the test.
                if (wxWindow* parent = wxGetTopLevelParent(dialog.GetParent()))
                    outcome.offCentre = dialog.GetScreenRect().GetPosition() + dialog.GetSize() / 2 -
                                        (parent->GetScreenRect().GetPosition() + parent->GetSize() / 2);
                // Stays wxID_NONE when the dialog has no default item or when that item is not a
                // button.
                if (auto* button = dynamic_cast<wxButton*>(dialog.GetDefaultItem()))
                    outcome.defaultId = button->GetId();
                // Enter is sent only into a field. Without one the loop below does not run, no key
                // is pressed, and the dialog serves only for its position and default button.
                // Escape goes to the dialog itself.
                wxWindow* field = key == WXK_RETURN ? FirstSingleLineField(dialog) : nullptr;
                outcome.hadField = field != nullptr;
                wxWindow& target = field ? *field : dialog;
                wxUIActionSimulator person;
                // Raised, it has the keyboard where no window manager runs; tried again when another
                // window took the key.
                for (int attempt = 0; attempt < 3 && dialog.IsModal() && (field || key == WXK_ESCAPE);
                     ++attempt)
                {
                    dialog.Raise();
                    // Puts the pointer inside the target as well, since without a window manager
                    // the X server may send keys to the window under the pointer.
                    person.MouseMove(target.GetScreenRect().GetPosition() + wxPoint(4, 4));
                    target.SetFocus();
                    // The focus arrives through events, so the key waits for it, but for no more
                    // than 100 turns: a focus that never comes must not hang the test.
                    for (int turn = 0; turn < 100 && wxWindow::FindFocus() != &target; ++turn)
                        wxYield();
                    person.Char(key);
                    // Waits up to about a second (200 turns of 5 ms) for an effect. A recorded
                    // press ends the wait too, because a button such as "Go!" need not close the
                    // dialog.
                    for (int turn = 0; turn < 200 && dialog.IsModal() && outcome.pressed == wxID_NONE; ++turn)
                    {
                        wxMilliSleep(5);
                        wxYield();
                    }
                }
                // Closes a dialog the key left open, since show() would otherwise never return.
                // The caller can tell wxID_ABORT from a real OK or Cancel.
                if (dialog.IsModal())
                    dialog.EndModal(wxID_ABORT);
            });
        outcome.result = show();
        return outcome;
    }

    // Shows the dialog with `show`, chooses a row of its first list with the arrow key and presses
    // Return there.
    static Outcome ChooseRowAndReturn(const std::function<int()>& show)
    {
        // Works like Press, with the handler running inside show(), but sends two keys to a list:
        // Down to choose a row, then Return to act on it.
        Outcome outcome;
        qvxtest::AnswerModalDialog(
            [](wxDialog&) { return true; },
            [&outcome](wxDialog& dialog)
            {
                wxWindow* list = FirstList(dialog);
                ASSERT_NE(list, nullptr);
                wxUIActionSimulator person;
                for (int attempt = 0; attempt < 3 && dialog.IsModal(); ++attempt)
                {
                    dialog.Raise();
                    person.MouseMove(list->GetScreenRect().GetPosition() + wxPoint(4, 4));
                    list->SetFocus();
                    // Focus anywhere in the dialog is enough here, as a list control may pass it
                    // on to an inner window of its own.
                    for (int turn = 0; turn < 100 && wxGetTopLevelParent(wxWindow::FindFocus()) != &dialog;
                         ++turn)
                        wxYield();
                    // The row chosen beforehand is the mark to compare with: the wait ends when
                    // the arrow key has changed it, or after about half a second when it stays the
                    // same.
                    const wxString before = ChosenRow(*list);
                    person.Char(WXK_DOWN);
                    for (int turn = 0; turn < 100 && ChosenRow(*list) == before; ++turn)
                    {
                        wxMilliSleep(5);
                        wxYield();
                    }
                    // Read before Return is sent, because Return may close the dialog and the list
                    // with it.
                    outcome.row = ChosenRow(*list);
                    person.Char(WXK_RETURN);
                    for (int turn = 0; turn < 200 && dialog.IsModal(); ++turn)
                    {
                        wxMilliSleep(5);
                        wxYield();
                    }
                    // A chosen row shows that the keys reached the list, so another attempt is
                    // made only while none is chosen. Repeating after a success would move on to a
                    // different row.
                    if (!outcome.row.empty())
                        break;
                }
                // Noted before the dialog is ended by force, which would hide that Return had left
                // it open.
                outcome.stayed = dialog.IsModal();
                if (outcome.stayed)
                    dialog.EndModal(wxID_ABORT);
            });
        outcome.result = show();
        return outcome;
    }

    // Every modal dialog of the program, shown as a wx id answer.
    std::vector<DialogCase> ProgramDialogs()
    {
        // Nothing is built here: each entry makes its dialog when show is called and destroys it
        // when the call returns. Dialogs that answer with DoModal go through Modal; those shown
        // with ShowModal give a wx id already. A new modal dialog added here is covered by the
        // tests for keys, position and button texts.
        return {
            {"Anmeldung", [&] { return Modal(CLoginDlg(m_sqlite, m_pane)); }, wxID_OK},
            {"Makros", [&] { return Modal(CVMakroDlg(m_pane)); }, wxID_OK},
            {"Auswahl", [&] { return Modal(CVStringArrayDlg(m_entries, L"a", L"Auswahl", m_pane)); },
             wxID_OK},
            {"Datenquelle auswählen",
             [&] { return CSelectDSNDlg(m_pane, L"DSN=" + m_sqlite.GetDSN()).ShowModal(); }, wxID_OK},
            {"Neue Datenquelle", [&] { return CCreateDSNDlg(m_pane, m_driver).ShowModal(); }, wxID_OK},
            {"Benutzer-Datenquelle",
             [&] {
                 return CDSNSetupDlg(m_pane, VELM::ODBC::DsnScope::User, m_driver, L"Tasten", {}, true)
                     .ShowModal();
             },
             wxID_OK},
            {"Datei-Datenquelle", [&] { return CFileDSNDlg(m_pane, m_driver, m_fileDsn, {}).ShowModal(); },
             wxID_OK},
            {"Datentypen", [&] { return Modal(CSQLInfoDlg(m_pane)); }, wxID_OK},
            {"Interface Conformance Level", [&] { return Modal(CSQLFunctionsDlg(m_sqlite, m_pane)); },
             wxID_OK},
            // "Go!" is this dialog's default: Enter in the code field asks the driver.
            {"SQLGetInfo", [&] { return Modal(CSQLGetInfoDlg(m_pane)); },
             platform::WindowId(CSQLGetInfoDlg::IDC_GO)},
            {"Datum/Zeit", [&] { return Modal(CDateTimeDlg(m_pane)); }, wxID_OK},
            {"Abfrage", [&] { return Modal(CQueryEditDlg(&m_queries, true, m_pane)); }, wxID_OK},
            {"Abfragen", [&] { return Modal(CQueryManagerDlg(m_pane)); }, wxID_OK},
            {"Spalten",
             [&] {
                 return Modal(CSelectColumnsDlg(m_sqlite, QualifiedName{{}, {}, L"keine"}, m_pane));
             },
             wxID_OK},
            {"SQL-Schnipsel auswählen", [&] { return Modal(CSelectSqlSnippetDlg(L"SQLite", m_pane)); },
             wxID_OK},
            {"SQL-Schnipsel", [&] { return Modal(CSqlSnippetDlg(m_pane)); }, wxID_OK},
            {"Info", [&] { return Modal(CAboutDlg(m_pane)); }, wxID_OK},
            {"Plugins", [&] { return Modal(CPluginsDlg(m_app->m_PluginKernel, m_pane)); }, wxID_OK},
            {"Tastaturbelegung", [&] { return Modal(CKeyboardMapDlg(m_pane, CVAcceleratorTable())); },
             wxID_OK},
            {"Anpassen", [&] { return Modal(CCustomizeDlg(*m_main, CUserTools())); }, wxID_OK},
            {"Fenster", [&] { return Modal(CWindowListDlg(*m_main)); }, wxID_OK},
            {"Konsole", [&] { return Modal(CConsoleDlg(*m_main->GetConsoleBar())); }, wxID_OK},
            {"Optionen", [&] { return Modal(COptionsDlg(m_app->m_Options, L"Optionen", m_pane)); }, wxID_OK},
        };
    }

    CQorvexApp* m_app = nullptr;
    CMainFrame* m_main = nullptr;
    wxFrame* m_frame = nullptr;
    wxPanel* m_pane = nullptr;
    const CVDSN m_sqlite{qvxtest::SQLITE_DSN, CVDSN::DSN_USER};
    const wxString m_driver = qvxtest::SQLITE_DRIVER;
    // Lies in the sandbox, so a file data source saved by a dialog stays out of the person's own
    // folders.
    const wxString m_fileDsn = wxString::FromUTF8((qvxtest::GetSandbox().fileDsnDir / "Tasten.dsn").string());
    CQueryManager2 m_queries;
    // Filled by a function that is called on the spot, so that the member itself can be const.
    const wxArrayString m_entries = []
    {
        wxArrayString made;
        made.Add(L"a");
        made.Add(L"b");
        return made;
    }();
};

// Shows each dialog twice, first for Enter and then for Escape. The position and the default
// button are checked even for dialogs without a field to type in.
TEST_F(DialogKeys, EnterConfirmsEscapeCancelsAndEachOpensCentredOnItsParent)
{
    // Answers the message boxes that confirming a dialog may bring up, which would otherwise wait
    // for a person.
    const qvxtest::MessageBoxAnswers person({wxOK, wxOK, wxOK});
    for (const DialogCase& c : ProgramDialogs())
    {
        SCOPED_TRACE(c.name);
        const Outcome enter = Press(c.show, WXK_RETURN);
        EXPECT_EQ(enter.defaultId, c.defaultId);
        // Without a field no Enter was sent, so there is no pressed button to compare.
        if (enter.hadField)
        {
            EXPECT_EQ(enter.pressed, c.defaultId);
        }
        // A few pixels for what the toolkit adds as the window appears (a list book's list).
        EXPECT_LE(std::abs(enter.offCentre.x), 10) << enter.offCentre.y;
        // Each check prints the other axis on failure, as the compared value itself is already in
        // the message.
        EXPECT_LE(std::abs(enter.offCentre.y), 10) << enter.offCentre.x;

        const Outcome escape = Press(c.show, WXK_ESCAPE);
        // A dialog that ignored Escape would have been ended by Press with wxID_ABORT, so this
        // also proves that the key closed it.
        EXPECT_EQ(escape.result, wxID_CANCEL);
    }
}

TEST_F(DialogKeys, ReturnInAListActsOnTheChosenRowOrPressesTheDefaultButton)
{
    const qvxtest::MessageBoxAnswers person({wxOK, wxOK});
    // The show functions below write to it by reference, and it is compared with the row that
    // ChooseRowAndReturn read from the list.
    wxString taken; // what the dialog took from the chosen row
    struct Case
    {
        const char* name;
        std::function<int()> show;
        int result;    // the dialog's answer; wxID_NONE: it stays open
        bool takesRow; // the row chosen is what the dialog took
    };
    const Case cases[] = {
        // Lists without an action of their own: Return presses the default button.
        {"Makros",
         [&]
         {
             // The dialog is a named local here, because its choice is read after it has closed. A
             // temporary would be gone by then.
             CVMakroDlg dialog(m_pane);
             const int result = Modal(dialog);
             taken = dialog.GetSelectedMakro();
             return result;
         },
         wxID_OK, true},
        {"Datentypen", [&] { return Modal(CSQLInfoDlg(m_pane)); }, wxID_OK, false},
        {"Interface Conformance Level", [&] { return Modal(CSQLFunctionsDlg(m_sqlite, m_pane)); }, wxID_OK,
         false},
        {"SQL-Schnipsel", [&] { return Modal(CSqlSnippetDlg(m_pane)); }, wxID_OK, false},
        {"Plugins", [&] { return Modal(CPluginsDlg(m_app->m_PluginKernel, m_pane)); }, wxID_OK, false},
        {"Tastaturbelegung", [&] { return Modal(CKeyboardMapDlg(m_pane, CVAcceleratorTable())); }, wxID_OK,
         false},
        {"Anpassen", [&] { return Modal(CCustomizeDlg(*m_main, CUserTools())); }, wxID_OK, false},
        {"Benutzer-Datenquelle",
         [&] {
             return CDSNSetupDlg(m_pane, VELM::ODBC::DsnScope::User, m_driver, L"Tasten", {}, true)
                 .ShowModal();
         },
         wxID_OK, false},
        {"Datei-Datenquelle", [&] { return CFileDSNDlg(m_pane, m_driver, m_fileDsn, {}).ShowModal(); },
         wxID_OK, false},
        {"Optionen", [&] { return Modal(COptionsDlg(m_app->m_Options, L"Optionen", m_pane)); }, wxID_OK,
         false},
        // Lists with an action of their own keep Return: the choice confirms, a query opens.
        {"Auswahl",
         [&]
         {
             CVStringArrayDlg dialog(m_entries, L"", L"Auswahl", m_pane);
             const int result = Modal(dialog);
             taken = dialog.GetSelectedEntry();
             return result;
         },
         wxID_OK, true},
        {"Abfragen",
         [&]
         {
             // Return opens a second modal dialog on top of the manager. This answer accepts only
             // that editor, reads the query name from it and cancels it. The manager stays open
             // beneath, which the expected wxID_NONE stands for, and ChooseRowAndReturn then ends
             // it.
             const qvxtest::ModalAnswer edit(
                 [](wxDialog& d) { return dynamic_cast<CQueryEditDlg*>(&d) != nullptr; },
                 [&](wxDialog& d)
                 {
                     taken =
                         dynamic_cast<wxTextCtrl&>(*d.FindWindow(platform::WindowId(CQueryEditDlg::IDC_NAME)))
                             .GetValue();
                     d.EndModal(wxID_CANCEL);
                 });
             return Modal(CQueryManagerDlg(m_pane));
         },
         wxID_NONE, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that a row taken by an earlier dialog cannot pass for this
        // one's.
        taken.clear();
        const Outcome outcome = ChooseRowAndReturn(c.show);
        EXPECT_EQ(outcome.stayed, c.result == wxID_NONE);
        // A dialog that stayed open was ended with wxID_ABORT by the helper, so its answer says
        // nothing about the key.
        if (!outcome.stayed)
        {
            EXPECT_EQ(outcome.result, c.result);
        }
        if (c.takesRow)
        {
            // Checked first, since two empty texts would be equal and let a case pass in which no
            // row was chosen.
            EXPECT_FALSE(outcome.row.empty());
            EXPECT_EQ(taken, outcome.row);
        }
    }
}

TEST_F(DialogKeys, EveryButtonReadsGermanOnAPlainDesktop)
{
    // Sets the language of messages to the plain C locale, in which GTK's own stock labels are
    // English. A button that relies on them then shows "Cancel" and fails, while one with a German
    // text of its own passes.
    const qvxtest::LocaleCategory plain(LC_MESSAGES, "C.UTF-8");
    // Compared as whole texts. GTK returns a label's text without the underscore that marks its
    // access key, so the entries need none.
    const std::set<wxString> english = {
        L"Cancel", L"Close",   L"Help",       L"Yes",   L"No",   L"Apply",   L"Print",     L"Print...",
        L"Add",    L"Remove",  L"Delete",     L"New",   L"Open", L"Open...", L"Save",      L"Edit",
        L"Find",   L"Refresh", L"Properties", L"Clear", L"Back", L"Forward", L"Select All"};
    const qvxtest::MessageBoxAnswers person({wxOK, wxOK});
    for (const DialogCase& c : ProgramDialogs())
    {
        SCOPED_TRACE(c.name);
        std::vector<wxString> labels;
        qvxtest::AnswerModalDialog([](wxDialog&) { return true; },
                                   [&labels](wxDialog& dialog)
                                   {
                                       // The labels are read while the dialog is still up, because
                                       // the GTK widgets go when it is destroyed. Only their texts
                                       // are kept for the checks after show().
                                       ForEachButton(dialog, [&labels](wxButton& button)
                                                     { labels.push_back(ShownLabel(button.GetHandle())); });
                                       dialog.EndModal(wxID_CANCEL);
                                   });
        c.show();
        // Keeps a case from passing without a check: with no dialog shown, or no button found, the
        // loop below would have nothing to compare.
        EXPECT_FALSE(labels.empty());
        for (const wxString& label : labels)
            EXPECT_EQ(english.count(label), 0u) << label;
    }
}
} // namespace

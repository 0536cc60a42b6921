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
#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <functional>

namespace
{
// The first single-line field a person can type into, or null.
wxTextCtrl* FirstSingleLineField(wxWindow& window)
{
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
    wxPoint offCentre;         // the dialog's centre less its parent's
};

class DialogKeys : public testing::Test
{
protected:
    void SetUp() override
    {
        m_app = &qvxtest::StartQorvexApp();
        m_main = dynamic_cast<CMainFrame*>(m_app->GetTopWindow());
        ASSERT_NE(m_main, nullptr);
        m_frame = new wxFrame(nullptr, wxID_ANY, L"Eltern", wxPoint(230, 170), wxSize(820, 640));
        // The program's panes open dialogs with themselves as the parent.
        m_pane = new wxPanel(m_frame, wxID_ANY, wxPoint(0, 0), wxSize(200, 640));
        m_frame->Show();
        Pump(5);
    }
    void TearDown() override
    {
        if (m_frame)
            m_frame->Destroy();
        wxTheApp->ProcessIdle();
    }

    // Shows the dialog with `show` (which answers with a wx id) and presses `key` in it.
    static Outcome Press(const std::function<int()>& show, int key)
    {
        Outcome outcome;
        qvxtest::AnswerModalDialog(
            [](wxDialog&) { return true; },
            [&outcome, key](wxDialog& dialog)
            {
                ForEachButton(dialog,
                              [&outcome](wxButton& button)
                              {
                                  button.Bind(wxEVT_BUTTON,
                                              [&outcome](wxCommandEvent& event)
                                              {
                                                  if (outcome.pressed == wxID_NONE)
                                                      outcome.pressed = event.GetId();
                                                  event.Skip();
                                              });
                              });
                if (wxWindow* parent = wxGetTopLevelParent(dialog.GetParent()))
                    outcome.offCentre = dialog.GetScreenRect().GetPosition() + dialog.GetSize() / 2 -
                                        (parent->GetScreenRect().GetPosition() + parent->GetSize() / 2);
                if (auto* button = dynamic_cast<wxButton*>(dialog.GetDefaultItem()))
                    outcome.defaultId = button->GetId();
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
                    person.MouseMove(target.GetScreenRect().GetPosition() + wxPoint(4, 4));
                    target.SetFocus();
                    for (int turn = 0; turn < 100 && wxWindow::FindFocus() != &target; ++turn)
                        wxYield();
                    person.Char(key);
                    for (int turn = 0; turn < 200 && dialog.IsModal() && outcome.pressed == wxID_NONE; ++turn)
                    {
                        wxMilliSleep(5);
                        wxYield();
                    }
                }
                if (dialog.IsModal())
                    dialog.EndModal(wxID_ABORT);
            });
        outcome.result = show();
        return outcome;
    }

    CQorvexApp* m_app = nullptr;
    CMainFrame* m_main = nullptr;
    wxFrame* m_frame = nullptr;
    wxPanel* m_pane = nullptr;
};

// A dialog of the framework's or the program's base, answering as a wx id.
template <class Dialog> int Modal(Dialog&& dialog)
{
    return platform::WindowId(dialog.DoModal());
}

TEST_F(DialogKeys, EnterConfirmsEscapeCancelsAndEachOpensCentredOnItsParent)
{
    const qvxtest::MessageBoxAnswers person({wxOK, wxOK, wxOK});
    const CVDSN sqlite(qvxtest::SQLITE_DSN, CVDSN::DSN_USER);
    const wxString driver = qvxtest::SQLITE_DRIVER;
    const wxString fileDsn = wxString::FromUTF8((qvxtest::GetSandbox().fileDsnDir / "Tasten.dsn").string());
    CQueryManager2 queries;
    wxArrayString entries;
    entries.Add(L"a");
    entries.Add(L"b");
    struct Case
    {
        const char* name;
        std::function<int()> show;
        int defaultId; // the button Enter presses
    };
    const Case cases[] = {
        {"Anmeldung", [&] { return Modal(CLoginDlg(sqlite, m_pane)); }, wxID_OK},
        {"Makros", [&] { return Modal(CVMakroDlg(m_pane)); }, wxID_OK},
        {"Auswahl", [&] { return Modal(CVStringArrayDlg(entries, L"a", L"Auswahl", m_pane)); }, wxID_OK},
        {"Datenquelle auswählen",
         [&] { return CSelectDSNDlg(m_pane, L"DSN=" + sqlite.GetDSN()).ShowModal(); }, wxID_OK},
        {"Neue Datenquelle", [&] { return CCreateDSNDlg(m_pane, driver).ShowModal(); }, wxID_OK},
        {"Benutzer-Datenquelle",
         [&] {
             return CDSNSetupDlg(m_pane, VELM::ODBC::DsnScope::User, driver, L"Tasten", {}, true).ShowModal();
         },
         wxID_OK},
        {"Datei-Datenquelle", [&] { return CFileDSNDlg(m_pane, driver, fileDsn, {}).ShowModal(); }, wxID_OK},
        {"Datentypen", [&] { return Modal(CSQLInfoDlg(m_pane)); }, wxID_OK},
        {"Interface Conformance Level", [&] { return Modal(CSQLFunctionsDlg(sqlite, m_pane)); }, wxID_OK},
        // "Go!" is this dialog's default: Enter in the code field asks the driver.
        {"SQLGetInfo", [&] { return Modal(CSQLGetInfoDlg(m_pane)); },
         platform::WindowId(CSQLGetInfoDlg::IDC_GO)},
        {"Datum/Zeit", [&] { return Modal(CDateTimeDlg(m_pane)); }, wxID_OK},
        {"Abfrage", [&] { return Modal(CQueryEditDlg(&queries, true, m_pane)); }, wxID_OK},
        {"Abfragen", [&] { return Modal(CQueryManagerDlg(m_pane)); }, wxID_OK},
        {"Spalten",
         [&] {
             return Modal(CSelectColumnsDlg(sqlite, QualifiedName{{}, {}, L"keine"}, m_pane));
         },
         wxID_OK},
        {"SQL-Schnipsel auswählen", [&] { return Modal(CSelectSqlSnippetDlg(L"SQLite", m_pane)); }, wxID_OK},
        {"SQL-Schnipsel", [&] { return Modal(CSqlSnippetDlg(m_pane)); }, wxID_OK},
        {"Info", [&] { return Modal(CAboutDlg(m_pane)); }, wxID_OK},
        {"Plugins", [&] { return Modal(CPluginsDlg(m_app->m_PluginKernel, m_pane)); }, wxID_OK},
        {"Tastaturbelegung", [&] { return Modal(CKeyboardMapDlg(m_pane, CVAcceleratorTable())); }, wxID_OK},
        {"Anpassen", [&] { return Modal(CCustomizeDlg(*m_main, CUserTools())); }, wxID_OK},
        {"Fenster", [&] { return Modal(CWindowListDlg(*m_main)); }, wxID_OK},
        {"Konsole", [&] { return Modal(CConsoleDlg(*m_main->GetConsoleBar())); }, wxID_OK},
        {"Optionen", [&] { return Modal(COptionsDlg(m_app->m_Options, L"Optionen", m_pane)); }, wxID_OK},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Outcome enter = Press(c.show, WXK_RETURN);
        EXPECT_EQ(enter.defaultId, c.defaultId);
        if (enter.hadField)
        {
            EXPECT_EQ(enter.pressed, c.defaultId);
        }
        // A few pixels for what the toolkit adds as the window appears (a list book's list).
        EXPECT_LE(std::abs(enter.offCentre.x), 10) << enter.offCentre.y;
        EXPECT_LE(std::abs(enter.offCentre.y), 10) << enter.offCentre.x;

        const Outcome escape = Press(c.show, WXK_ESCAPE);
        EXPECT_EQ(escape.result, wxID_CANCEL);
    }
}
} // namespace

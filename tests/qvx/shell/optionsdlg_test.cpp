/*
 * Drives the options sheet through its real windows and checks three places a choice can land: the
 * live fields of a COptionsManager, the folder macros and the file qvx.config. The fixture writes
 * that file from initial values, and its Run opens a dialog on the shared m_options and hands it
 * to a lambda that acts as the user. Inside the lambda, Show brings up a page, then Choose or Type
 * changes an item, and a button press ends the modal loop. What is checked after Run is therefore
 * the state the dialog left behind. The last test needs no dialog and checks only the placement
 * arithmetic.
 */
#include "qvx/shell/optionsdlg.h"
#include "qvx/shell/optionsmanager.h"

#include "platform/windowids.h"
#include "support/gui_app.h"
#include "support/person.h"
#include "support/report_sink.h"
#include "support/sandbox.h"

#include <pugixml.hpp>

#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/props.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace
{
// .ConfigDir is left out because it decides where qvx.config is written and read, so SetUp
// declares it separately and single tests redirect it.
constexpr const wchar_t* FOLDER_MACROS[] = {L".WorkingDir", L".MediaDir", L".PluginDir"};

// The values are passed as page indexes to SetActivePage and GetOptionsPage, so their order must
// match the order of the dialog's pages, starting with GENERAL as 0.
enum Page
{
    GENERAL,
    LOGINOUT,
    EDITOR,
    SQL,
    GRID,
    CONSOLE,
    BROWSER
};

// Each test keeps its configuration in a folder of its own, written from the initial values, with
// the folder macros declared as the application declares them; reports go to a main window.
class OptionsDialog : public qvxtest::GuiTest
{
protected:
    // The order matters: .ConfigDir must point to the test's folder before SaveAll, which
    // otherwise would not write there, and the three folder options are set before saving so that
    // LoadAll reads the same folders back.
    void SetUp() override
    {
        qvxtest::GuiTest::SetUp();
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        // The test's name keeps the folders apart, so a file left by one test is not read by
        // another.
        m_folder = qvxtest::GetSandbox().root / "optionsdlg" / test->name();
        fs::create_directories(m_folder / "work");
        ASSERT_TRUE(KT::MAKROS::DeclareMakro(L".ConfigDir", Text(m_folder)));
        for (const wchar_t* macro : FOLDER_MACROS)
            ASSERT_TRUE(KT::MAKROS::DeclareMakro(macro, Text(m_folder)));
        for (CString* folder :
             {&m_options.General.WorkingDir, &m_options.General.MediaDir, &m_options.General.PluginDir})
            *folder = Text(m_folder);
        m_options.SaveAll();
        m_options.LoadAll();
        platform::SetMainWindow(&m_mainWindow);
    }
    void TearDown() override
    {
        // The registered pointer refers to a member of this fixture, so it is withdrawn before the
        // fixture is destroyed.
        platform::SetMainWindow({});
        KT::MAKROS::DeleteMakro(L".ConfigDir");
        for (const wchar_t* macro : FOLDER_MACROS)
            KT::MAKROS::DeleteMakro(macro);
        qvxtest::GuiTest::TearDown();
    }

    static wxString Text(const fs::path& path) { return wxString::FromUTF8(path.string()); }
    // Read in binary so that two snapshots can be compared byte for byte; a file that cannot be
    // opened gives an empty string.
    std::string Bytes() const
    {
        std::ifstream in(m_folder / "qvx.config", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Parses the file anew on each call, so it shows what is on disk at that moment. An element or
    // attribute that does not exist yields an empty string, because pugixml's null handles can be
    // queried without harm.
    std::string Attribute(const char* element, const char* attribute) const
    {
        pugi::xml_document document;
        EXPECT_TRUE(document.load_file((m_folder / "qvx.config").c_str()));
        return document.child("qvx.config").child("options").child(element).attribute(attribute).value();
    }

    // Shows the dialog and lets `act` work in it; the dialog's result.
    int Run(const std::function<void(COptionsDlg&)>& act)
    {
        // The dialog works on m_options itself, not on a copy made here, which is why tests can
        // watch the live fields while it is open. It is gone when Run returns, so a lambda must
        // not keep references to its pages or grids.
        COptionsDlg dialog(m_options, L"Optionen", m_frame);
        // Has to be arranged before DoModal, which does not return until the dialog is ended;
        // `act` must therefore end it.
        qvxtest::AnswerModal<COptionsDlg>([&](COptionsDlg& shown) { act(shown); });
        return dialog.DoModal();
    }

    fs::path m_folder;
    COptionsManager m_options;
    qvxtest::ReportSink m_mainWindow;
};

// Activating comes first because a page need not exist until it has been shown;
// OkSavesAndCancelReloadsTheShownPagesOnly relies on that with IsPageCreated.
COptionsBasePage& Show(COptionsDlg& dialog, int page)
{
    dialog.SetActivePage(page);
    return dialog.GetOptionsPage(page);
}

// A value chosen in an item's editor and committed, as the grid takes a user's choice.
bool Choose(COptionsBasePage& page, int id, const wxVariant& value)
{
    wxPGProperty* item = page.GetItem(id);
    // An ASSERT cannot be used in a function that returns a value, so an unknown id is recorded as
    // a failure and the call then returns false without touching the grid.
    EXPECT_NE(item, nullptr) << id;
    return item && page.GetGrid()->ChangePropertyValue(item, value);
}

// Text typed into an item's editor, left open.
void Type(COptionsBasePage& page, int id, const wxString& text)
{
    CVMFCPropertyGridCtrl& grid = *page.GetGrid();
    // A failed ASSERT leaves only this function, not the caller. The `true` moves the focus into
    // the editor as well as selecting the row.
    ASSERT_TRUE(grid.SelectProperty(page.GetItem(id), true));
    // Works only for items edited as text, such as numbers and folders; a check box or another
    // kind of editor fails the next assertion.
    auto* editor = dynamic_cast<wxTextCtrl*>(grid.GetEditorControl());
    ASSERT_NE(editor, nullptr);
    // SetValue, unlike ChangeValue, sends a text event, so the grid learns that the editor was
    // modified and has something to commit.
    editor->SetValue(text);
}

// Text typed into an item's editor and committed with Enter.
bool TypeAndCommit(COptionsBasePage& page, int id, const wxString& text)
{
    Type(page, id, text);
    return page.GetGrid()->CommitChangesFromEditor();
}

// Imitates the title bar's close box: the event can be vetoed, as a user's close can, and it is
// handled before this function returns.
void PressClose(wxDialog& dialog)
{
    wxCloseEvent close(wxEVT_CLOSE_WINDOW, dialog.GetId());
    close.SetEventObject(&dialog);
    close.SetCanVeto(true);
    dialog.ProcessWindowEvent(close);
}

// A template so that each instance has the same plain signature and can be stored as a function
// pointer in a table. Classes derived from T match too, and a null property gives false.
template <typename T> bool Is(wxPGProperty* property)
{
    return dynamic_cast<T*>(property) != nullptr;
}

// Walks one table over the pages and checks for each item its editor type, its label and that a
// committed value reaches the live field before any button is pressed. Cancel at the end then
// shows which of these changes are taken back.
TEST_F(OptionsDialog, EveryItemWritesItsLiveFieldAtOnce)
{
    const wxString work = Text(m_folder / "work");
    wxFont font(wxFontInfo(15).FaceName(L"Serif").Bold().Italic());
    COptionsManager& o = m_options;
    using Kind = bool (*)(wxPGProperty*);
    struct Case
    {
        int page;
        int id;
        Kind kind;
        const wchar_t* label;
        wxVariant value;
        std::function<wxString()> field;
        wxString expected;
    };
    // The inner lambda refers to the field itself and so reads its current value on each call. The
    // field must really be an int: another arithmetic type would bind to a temporary that is gone
    // before the lambda runs.
    auto number = [](const int& field) { return [&field] { return wxString::Format(L"%d", field); }; };
    // A COLORREF holds blue, green and red from high to low byte, so pure red prints as 0000FF and
    // not FF0000.
    auto colour = [](const COLORREF& field) { return [&field] { return wxString::Format(L"%06X", field); }; };
    // Joins option and macro into one text so that a single comparison covers both. The
    // configuration folder has no option field; its null pointer prints as a dash, giving \"-|\"
    // and the path.
    auto folder = [](const CString* field, const wchar_t* macro)
    {
        return [field, macro] {
            return (field ? *field : CString(L"-")) + L"|" +
                   KT::MAKROS::Makro(wxString::Format(L"$(%s)", macro));
        };
    };
    wxVariant red;
    red << wxColour(255, 0, 0);
    wxVariant fontValue;
    fontValue << font;
    const Kind flag = Is<wxBoolProperty>, choice = Is<wxEnumProperty>, spin = Is<wxIntProperty>,
               paint = Is<wxSystemColourProperty>, dir = Is<wxDirProperty>, face = Is<wxFontProperty>;
    // Item ids are unique only within a page, 1000 occurs on all but none of the rows would be
    // clear without the page beside it. An expected value must differ from the initial one, or the
    // check before the choice fails; a new row has to respect this.
    const Case cases[] = {
        {GENERAL, 1000, dir, L"Konfigurationsverzeichnis", work, folder(nullptr, L".ConfigDir"),
         L"-|" + work},
        {GENERAL, 1001, dir, L"Arbeitsverzeichnis", work, folder(&o.General.WorkingDir, L".WorkingDir"),
         work + L"|" + work},
        {GENERAL, 1002, dir, L"Medienverzeichnis", work, folder(&o.General.MediaDir, L".MediaDir"),
         work + L"|" + work},
        {GENERAL, 1003, dir, L"Pluginverzeichnis", work, folder(&o.General.PluginDir, L".PluginDir"),
         work + L"|" + work},
        {LOGINOUT, 1000, flag, L"Cursor-Bibliothek verwenden", false, number(o.LogInOut.LoadCursorLib), L"0"},
        {LOGINOUT, 1001, choice, L"Anmelden", 1L, number(o.LogInOut.OpenDB), L"1"},
        {LOGINOUT, 1002, spin, L"Login-Timeout", 42L, number(o.LogInOut.LoginTimeout), L"42"},
        {LOGINOUT, 1010, choice, L"Dokumente schließen", 2L, number(o.LogInOut.SaveDocuments), L"2"},
        {LOGINOUT, 1011, choice, L"Verbindungen beenden", 1L, number(o.LogInOut.QuitConnections), L"1"},
        {EDITOR, 999, face, L"Schriftart", fontValue,
         [&]
         {
             return wxString::Format(L"%s %d %d", o.Editor.Font.lfFaceName, o.Editor.Font.lfWeight,
                                     o.Editor.Font.lfItalic);
         },
         L"Serif 700 1"},
        {EDITOR, 1000, flag, L"Zeilennummern anzeigen", false, number(o.Editor.LineNumbers), L"0"},
        {EDITOR, 1001, flag, L"Code-Vervollständigung", false, number(o.Editor.CodeCompletion), L"0"},
        {EDITOR, 1002, flag, L"Syntax-Hervorhebung", false, number(o.Editor.SyntaxHighlighting), L"0"},
        {SQL, 1000, flag, L"Quotes", false, number(o.SQL.Quotes), L"0"},
        {SQL, 1001, flag, L"Kommentare hinzufügen", false, number(o.SQL.AddComments), L"0"},
        {SQL, 1002, flag, L"Header hinzufügen", false, number(o.SQL.AddHeader), L"0"},
        {SQL, 1003, flag, L"CONNECT hinzufügen", false, number(o.SQL.AddConnectCmd), L"0"},
        {SQL, 1004, flag, L"DISCONNECT hinzufügen", true, number(o.SQL.AddDisconnectCmd), L"1"},
        {SQL, 1005, flag, L"GRIDVIEW hinzufügen", false, number(o.SQL.AddGridViewCmd), L"0"},
        {GRID, 1004, flag, L"Automatisch einblenden", false, number(o.Grid.AutoShow), L"0"},
        {GRID, 1003, choice, L"Automatische Spaltenbreite", 3L, number(o.Grid.AutoSize), L"3"},
        {GRID, 1005, spin, L"Maximale Anzahl darzustellender Zeilen", 0L, number(o.Grid.MaxRows), L"0"},
        {GRID, 999, flag, L"Farben aktivieren", false, number(o.Grid.EnableColors), L"0"},
        {GRID, 1000, paint, L"Farbe Zeile 1", red, colour(o.Grid.ColorBKG1), L"0000FF"},
        {GRID, 1001, paint, L"Farbe Zeile 2", red, colour(o.Grid.ColorBKG2), L"0000FF"},
        {GRID, 1002, paint, L"Farbe NULL-Werte", red, colour(o.Grid.ColorNULL), L"0000FF"},
        {CONSOLE, 1000, flag, L"Automatisch einblenden", false, number(o.Console.AutoShowLocal), L"0"},
        {CONSOLE, 1010, flag, L"Automatisch einblenden", true, number(o.Console.AutoShowGlobal), L"1"},
        {CONSOLE, 1011, flag, L"Fehlermeldungen zusätzlich im Dialog anzeigen", false,
         number(o.Console.AutoShowMessageBox), L"0"},
        {BROWSER, 1000, flag, L"Spalten-Auswahl-Dialog verwenden", false,
         number(o.SchemaBrowser.ShowSelectColDlg), L"0"},
    };
    // Given no answers, since no message box is expected; the check after Run confirms that none
    // of the valid choices raised one.
    qvxtest::MessageBoxAnswers person;
    Run(
        [&](COptionsDlg& dialog)
        {
            for (const Case& c : cases)
            {
                SCOPED_TRACE(wxString::Format(L"page %d item %d", c.page, c.id).utf8_string());
                COptionsBasePage& page = Show(dialog, c.page);
                wxPGProperty* item = page.GetItem(c.id);
                ASSERT_NE(item, nullptr);
                EXPECT_TRUE(c.kind(item));
                EXPECT_EQ(item->GetLabel(), c.label);
                // Shows that the field did not already hold the value, without which the same
                // comparison after the choice would prove nothing.
                EXPECT_NE(c.field(), c.expected);
                EXPECT_TRUE(Choose(page, c.id, c.value));
                EXPECT_EQ(c.field(), c.expected);
            }
            // The font in German: its summary and the names in its parts' lists.
            wxPGProperty* editorFont = Show(dialog, EDITOR).GetItem(999);
            EXPECT_EQ(editorFont->GetValueAsString(), L"Serif, 15 pt, fett, kursiv");
            // The children of a wxFontProperty begin with size, face, style and weight, so indexes
            // 2 and 3 are style and weight.
            EXPECT_EQ(editorFont->Item(2)->GetLabel(), L"Stil");
            EXPECT_EQ(editorFont->Item(2)->GetValueAsString(), L"Kursiv");
            EXPECT_EQ(editorFont->Item(3)->GetValueAsString(), L"Fett");
            // Back to the folder of the file, which Cancel reads.
            EXPECT_TRUE(Choose(Show(dialog, GENERAL), 1000, Text(m_folder)));
            qvxtest::PressButton(dialog, wxID_CANCEL);
        });
    EXPECT_TRUE(person.texts.empty());
    // Cancel read every set back; the folders stay as chosen.
    EXPECT_EQ(o.Grid.ColorBKG1, COptionsGrid().ColorBKG1);
    EXPECT_EQ(o.General.WorkingDir, work);
}

// Ends the sheet in three ways after the same edits and compares file and live fields. A page
// counts as shown once it was created, even if another one is active at the end.
TEST_F(OptionsDialog, OkSavesAndCancelReloadsTheShownPagesOnly)
{
    struct Case
    {
        const char* how;
        std::function<void(COptionsDlg&)> end;
        int result;
        const char* savedMaxRows; // in the file afterwards
        int liveMaxRows;
    };
    const Case cases[] = {
        {"OK", [](COptionsDlg& d) { qvxtest::PressButton(d, wxID_OK); }, platform::IDOK, "500", 500},
        {"Cancel", [](COptionsDlg& d) { qvxtest::PressButton(d, wxID_CANCEL); }, platform::IDCANCEL, "150",
         150},
        {"close box", [](COptionsDlg& d) { PressClose(d); }, platform::IDCANCEL, "150", 150},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.how);
        // A fresh manager writes the initial values over whatever the previous case saved, and
        // LoadAll brings the live fields in line. Without this, the Cancel case would reload the
        // 500 that OK had stored instead of 150.
        COptionsManager().SaveAll();
        m_options.LoadAll();
        const std::string before = Bytes();
        EXPECT_EQ(Run(
                      [&](COptionsDlg& dialog)
                      {
                          // Two pages are visited, and the grid page is no longer the active one
                          // when the sheet ends, so saving or reloading just the active page would
                          // be noticed.
                          EXPECT_TRUE(Choose(Show(dialog, GRID), 1005, 500L));
                          EXPECT_TRUE(Choose(Show(dialog, SQL), 1004, true));
                          // Changed behind the sheet on a page never shown: neither saved nor reloaded.
                          m_options.LogInOut.LoginTimeout = 33;
                          EXPECT_FALSE(dialog.IsPageCreated(LOGINOUT));
                          c.end(dialog);
                      }),
                  c.result);
        // Besides the two edited values the list holds an untouched one from a shown page,
        // AddHeader, and two from the page that was not shown. LoginTimeout stays 15 in the file
        // although the live field is 33.
        const struct
        {
            const char* element;
            const char* attribute;
            const char* value;
        } file[] = {{"grid", "MaxRows", c.savedMaxRows},
                    {"sql", "AddDisconnectCmd", c.result == platform::IDOK ? "1" : "0"},
                    {"sql", "AddHeader", "1"},
                    {"init", "LoginTimeout", "15"},
                    {"exit", "SaveDocuments", "0"}};
        for (const auto& expected : file)
            EXPECT_EQ(Attribute(expected.element, expected.attribute), expected.value) << expected.attribute;
        if (c.result != platform::IDOK)
        {
            EXPECT_EQ(Bytes(), before);
        }
        EXPECT_EQ(m_options.Grid.MaxRows, c.liveMaxRows);
        // Holds for all three endings: after Cancel a reload of that page would have brought back
        // 15.
        EXPECT_EQ(m_options.LogInOut.LoginTimeout, 33);
        EXPECT_TRUE(m_mainWindow.received.empty());
    }
}

TEST_F(OptionsDialog, EdgeCasesOfTheItems)
{
    qvxtest::MakroScope makros{{L".Homepage", L"https://qorvex.example"}};
    qvxtest::RecordingLauncher launcher;
    // Set directly in the live options before the sheet opens, so that the item starts at the
    // choice displayed as \"Standard\".
    m_options.LogInOut.OpenDB = 0;
    const wxString work = Text(m_folder / "work");
    // Cancel has to run first. Once OK has saved green, a later Cancel would reload green and the
    // comparison with the initial colour would fail.
    for (const int button : {wxID_CANCEL, wxID_OK})
    {
        SCOPED_TRACE(button);
        wxVariant green;
        green << wxColour(0, 255, 0);
        Run(
            [&](COptionsDlg& dialog)
            {
                COptionsBasePage& grid = Show(dialog, GRID);
                EXPECT_TRUE(Choose(grid, 1000, green));
                EXPECT_EQ(m_options.Grid.ColorBKG1, RGB(0, 255, 0));
                EXPECT_TRUE(TypeAndCommit(Show(dialog, GENERAL), 1001, work));
                qvxtest::PressButton(dialog, button);
            });
        EXPECT_EQ(m_options.Grid.ColorBKG1, button == wxID_OK ? RGB(0, 255, 0) : COptionsGrid().ColorBKG1);
        // Colours are stored as decimal COLORREF values: 65280 is 0x00FF00, green, and 16763080 is
        // 0xFFC8C8, which is blue 255 with green and red 200.
        EXPECT_EQ(Attribute("grid", "ColorBKG1"), button == wxID_OK ? "65280" : "16763080");
        // Checked for both buttons, because a committed folder stays in its macro even when the
        // sheet is cancelled.
        EXPECT_EQ(KT::MAKROS::Makro(L"$(.WorkingDir)"), work);
    }

    std::vector<wxString> before, between, after;
    // The rows as the grid lays them out: groups with their items, or the items alone.
    auto order = [](wxPropertyGrid& grid)
    {
        std::vector<wxString> labels;
        const wxPGProperty* root = grid.GetRoot();
        for (unsigned i = 0; i < root->GetChildCount(); ++i)
        {
            const wxPGProperty* row = root->Item(i);
            labels.push_back(row->GetLabel());
            // The category test sits in the loop condition, so an ordinary item that has children
            // of its own is listed without them.
            for (unsigned j = 0; row->IsCategory() && j < row->GetChildCount(); ++j)
                labels.push_back(row->Item(j)->GetLabel());
        }
        return labels;
    };
    Run(
        [&](COptionsDlg& dialog)
        {
            COptionsBasePage& logInOut = Show(dialog, LOGINOUT);
            wxPGProperty* logIn = logInOut.GetItem(1001);
            EXPECT_EQ(logIn->GetValueAsString(), L"Standard");
            // The choice is made by its displayed text here, not by number, and must arrive in the
            // field as 2.
            EXPECT_TRUE(Choose(logInOut, 1001, L"Ohne ODBC-Dialog (noOdbcDialog)"));
            EXPECT_EQ(m_options.LogInOut.OpenDB, 2);

            wxPropertyGrid& grid = *logInOut.GetGrid();
            auto* alphabetic = dynamic_cast<wxCheckBox*>(
                logInOut.GetPageWindow()->FindWindow(platform::WindowId(IDC_OPTIONS_ALPHABETIC)));
            ASSERT_NE(alphabetic, nullptr);
            EXPECT_EQ(alphabetic->GetLabel(), L"&Alphabetisch sortieren");
            before = order(grid);
            // Toggles the box twice: the first pass records the sorted rows in `between`, the
            // second the restored ones in `after`.
            for (std::vector<wxString>* seen : {&between, &after})
            {
                alphabetic->SetValue(!alphabetic->GetValue());
                // Setting a wxCheckBox from code sends no event, so the click is built by hand
                // with the new state and given to the box's handlers.
                wxCommandEvent click(wxEVT_CHECKBOX, alphabetic->GetId());
                click.SetEventObject(alphabetic);
                click.SetInt(alphabetic->GetValue());
                alphabetic->ProcessWindowEvent(click);
                *seen = order(grid);
            }
            qvxtest::PressKey(grid, WXK_F1);
            qvxtest::PressButton(dialog, wxID_CANCEL);
        });
    EXPECT_EQ(before, (std::vector<wxString>{L"Anmelden (ODBC Login)", L"Cursor-Bibliothek verwenden",
                                             L"Anmelden", L"Login-Timeout", L"Abmelden (ODBC Logout)",
                                             L"Dokumente schließen", L"Verbindungen beenden"}));
    // The two group rows disappear, turning seven rows into five, and the items are sorted across
    // the former groups.
    EXPECT_EQ(between,
              (std::vector<wxString>{L"Anmelden", L"Cursor-Bibliothek verwenden", L"Dokumente schließen",
                                     L"Login-Timeout", L"Verbindungen beenden"}));
    EXPECT_EQ(after, before);
    EXPECT_EQ(launcher.opened, std::vector<wxString>{L"https://qorvex.example/?s=basics/settings"});
}

// First commits good and bad texts item by item, then presses OK while a bad text is still in an
// open editor. Refused input must produce exactly one message and leave both field and file as
// they were.
TEST_F(OptionsDialog, BadValuesAreRefusedAndTheFieldKeepsItsValue)
{
    struct Case
    {
        int page;
        int id;
        const wchar_t* text;
        const wchar_t* message; // null: taken
    };
    const wchar_t* timeout = L"Der Wert für 'Login-Timeout' muss eine ganze Zahl von 0 bis 60 sein.";
    const wchar_t* rows = L"Der Wert für 'Maximale Anzahl darzustellender Zeilen' muss eine ganze Zahl von 0 "
                          L"bis 2147483647 sein.";
    // The rows sit on both sides of each limit: 60 is taken and 61 refused, 2147483647 is the
    // largest int and one more must be refused rather than wrap around. A non-null message marks a
    // refusal; the loop puts in the grid page's own wording.
    const Case cases[] = {
        {LOGINOUT, 1002, L"0", nullptr},      {LOGINOUT, 1002, L"60", nullptr},
        {LOGINOUT, 1002, L"61", timeout},     {LOGINOUT, 1002, L"-1", timeout},
        {LOGINOUT, 1002, L"abc", timeout},    {LOGINOUT, 1002, L"", timeout},
        {GRID, 1005, L"0", nullptr},          {GRID, 1005, L"2147483647", nullptr},
        {GRID, 1005, L"2147483648", timeout},
    };
    const wxString missing = Text(m_folder / "missing");
    Run(
        [&](COptionsDlg& dialog)
        {
            for (const Case& c : cases)
            {
                SCOPED_TRACE(wxString::Format(L"%d '%s'", c.id, c.text).utf8_string());
                int& field = c.page == GRID ? m_options.Grid.MaxRows : m_options.LogInOut.LoginTimeout;
                const wchar_t* message = c.message && c.page == GRID ? rows : c.message;
                // Field and item are both set to 7, since setting the property directly does not
                // pass through the grid's change handling. A refusal must then leave 7, while an
                // accepted text such as 60 must replace it.
                field = 7;
                COptionsBasePage& page = Show(dialog, c.page);
                page.GetItem(c.id)->SetValue(7L);
                qvxtest::MessageBoxAnswers person({wxOK});
                EXPECT_EQ(TypeAndCommit(page, c.id, c.text), message == nullptr);
                EXPECT_EQ(person.texts, message ? std::vector<wxString>{message} : std::vector<wxString>{});
                EXPECT_EQ(field, message ? 7 : wxAtoi(c.text));
                // Leave the item with a value it takes.
                Type(page, c.id, L"7");
                page.GetGrid()->CommitChangesFromEditor();
            }

            COptionsBasePage& general = Show(dialog, GENERAL);
            // Taken as a copy, so that the comparison after the refused texts is against the
            // earlier value and not the field itself.
            const CString folder = m_options.General.WorkingDir;
            // The empty text is refused like a folder that does not exist, and its message simply
            // has nothing between the quotes.
            for (const wxString& text : {missing, wxString()})
            {
                qvxtest::MessageBoxAnswers person({wxOK});
                EXPECT_FALSE(TypeAndCommit(general, 1001, text));
                EXPECT_EQ(person.texts,
                          std::vector<wxString>{L"Der Ordner '" + text + L"' existiert nicht."});
                Type(general, 1001, folder);
                general.GetGrid()->CommitChangesFromEditor();
            }
            EXPECT_EQ(m_options.General.WorkingDir, folder);
            EXPECT_EQ(KT::MAKROS::Makro(L"$(.WorkingDir)"), Text(m_folder));
            qvxtest::PressButton(dialog, wxID_CANCEL);
        });

    // OK with a bad value still open refuses: nothing of the page is saved, the sheet stays.
    const std::string before = Bytes();
    qvxtest::MessageBoxAnswers person({wxOK});
    bool openAfterOk = false;
    Run(
        [&](COptionsDlg& dialog)
        {
            COptionsBasePage& logInOut = Show(dialog, LOGINOUT);
            EXPECT_TRUE(Choose(logInOut, 1000, false));
            // Makes another page active, so that the check of the active index shows that the
            // refused OK led back to the page with the bad value.
            Show(dialog, GRID);
            Type(logInOut, 1002, L"61");
            qvxtest::PressButton(dialog, wxID_OK);
            // Remembered in a variable because the dialog no longer exists when the expectation is
            // checked after Run.
            openAfterOk = dialog.IsModal();
            EXPECT_EQ(dialog.GetActiveIndex(), LOGINOUT);
            // Replaces the refused text before cancelling; the single entry in person.texts shows
            // that no second message followed.
            Type(logInOut, 1002, L"7");
            qvxtest::PressButton(dialog, wxID_CANCEL);
        });
    EXPECT_TRUE(openAfterOk);
    EXPECT_EQ(person.texts, std::vector<wxString>{timeout});
    EXPECT_EQ(Bytes(), before);
}

TEST_F(OptionsDialog, ASaveThatFailsIsReportedOnceAndTheSheetCloses)
{
    // No file can be created below /proc, not even by root.
    KT::MAKROS::SetMakroText(L".ConfigDir", L"/proc/qvx-options");
    // Both visited pages have to be saved, yet one report is expected, and the result is still
    // IDOK because the failure does not keep the sheet open.
    EXPECT_EQ(Run(
                  [&](COptionsDlg& dialog)
                  {
                      EXPECT_TRUE(Choose(Show(dialog, GRID), 1005, 500L));
                      Show(dialog, SQL);
                      qvxtest::PressButton(dialog, wxID_OK);
                  }),
              platform::IDOK);
    EXPECT_EQ(m_mainWindow.Lines(),
              std::vector<wxString>{wxString::Format(
                  L"%d Die Optionen konnten nicht in '/proc/qvx-options/qvx.config' gespeichert werden.",
                  REPORT_ERROR)});
    // The choice stays in the live options although it did not reach the disk.
    EXPECT_EQ(m_options.Grid.MaxRows, 500);
}

TEST_F(OptionsDialog, TheLabelColumnHoldsEveryLabelDrawnBold)
{
    Run(
        [&](COptionsDlg& dialog)
        {
            for (const int index : {GENERAL, LOGINOUT, EDITOR, SQL, GRID, CONSOLE, BROWSER})
            {
                SCOPED_TRACE(index);
                CVMFCPropertyGridCtrl& grid = *Show(dialog, index).GetGrid();
                // Must be read before SetSplitterLeft below moves the splitter, because this is
                // the width the dialog chose by itself.
                const int column = grid.GetSplitterPosition();
                // The label the toolkit fits the column to in the grid's font, and what bold (a
                // changed value's label) adds to it.
                wxClientDC dc(&grid);
                int widest = 0, bolder = 0;
                for (auto item = grid.GetIterator(wxPG_ITERATE_PROPERTIES); !item.AtEnd(); ++item)
                {
                    dc.SetFont(grid.GetFont());
                    const int normal = dc.GetTextExtent((*item)->GetLabel()).x;
                    dc.SetFont(grid.GetCaptionFont());
                    // Only the widest label counts, as it decides the fitted column; `bolder` is
                    // the extra width of that same label in the bold caption font.
                    if (normal > widest)
                    {
                        widest = normal;
                        bolder = dc.GetTextExtent((*item)->GetLabel()).x - normal;
                    }
                }
                // If bold were no wider than normal in the fonts at hand, the comparison below
                // would pass without showing anything.
                ASSERT_GT(bolder, 0);
                grid.SetSplitterLeft(true);
                // If the toolkit fits the column at 180 and bold adds 12, the dialog must have
                // left at least 192.
                EXPECT_GE(column, grid.GetSplitterPosition() + bolder);
            }
            qvxtest::PressButton(dialog, wxID_CANCEL);
        });
}

TEST_F(OptionsDialog, EscapeInAnOpenValueEditorEndsTheEditOnlyAndTheNextCloses)
{
    const int maxRows = m_options.Grid.MaxRows;
    bool stayed = false, editorLeft = false;
    wxString shown;
    const int result = Run(
        [&](COptionsDlg& dialog)
        {
            COptionsBasePage& page = Show(dialog, GRID);
            CVMFCPropertyGridCtrl& grid = *page.GetGrid();
            // Sends real keyboard and mouse input to whatever has the focus, so the keys take the
            // same path as a user's. This is why the dialog is raised before each key and the
            // editor's focus is awaited.
            wxUIActionSimulator person;
            auto press = [&](int key)
            {
                dialog.Raise();
                person.Char(key);
                // Input arrives asynchronously, so events are processed for up to 100 turns of 5
                // ms, about half a second, and the wait stops early once the dialog closes. The
                // first Escape is expected to use the full wait, since the dialog should stay.
                for (int turn = 0; turn < 100 && dialog.IsModal(); ++turn)
                {
                    wxMilliSleep(5);
                    wxYield();
                }
            };
            ASSERT_TRUE(grid.SelectProperty(page.GetItem(1005), true));
            wxWindow* editor = grid.GetEditorControl();
            ASSERT_NE(editor, nullptr);
            person.MouseMove(editor->GetScreenRect().GetPosition() + wxPoint(4, 4));
            editor->SetFocus();
            for (int turn = 0; turn < 100 && wxWindow::FindFocus() != editor; ++turn)
                wxYield();
            person.Text("42");
            press(WXK_ESCAPE);
            stayed = dialog.IsModal();
            editorLeft = !grid.IsEditorFocused();
            shown = grid.GetPropertyValueAsString(page.GetItem(1005));
            press(WXK_ESCAPE);
            // Keeps DoModal from waiting forever if the second Escape had no effect; the different
            // result then makes the final check fail.
            if (dialog.IsModal())
                dialog.EndModal(wxID_ABORT);
        });
    EXPECT_TRUE(stayed) << "the first Escape closed the dialog";
    EXPECT_TRUE(editorLeft);
    EXPECT_EQ(shown, wxString::Format(L"%d", maxRows));
    EXPECT_EQ(m_options.Grid.MaxRows, maxRows);
    EXPECT_EQ(result, platform::IDCANCEL) << "the second Escape cancels";
}

TEST(OptionsDialogPlacement, KeepsTheSheetOnScreen)
{
    const wxRect workArea(0, 0, 1280, 1000);
    // A window that sticks out is moved, not resized. With left 900 and width 600 it would end at
    // 1500, so left becomes 1280 - 600 = 680; top 700 with height 400 likewise becomes 600. One
    // that ends exactly at the edge stays where it is.
    const struct
    {
        const char* what;
        wxRect window;
        wxPoint expected;
    } cases[] = {
        {"within", {100, 50, 600, 400}, {100, 50}},
        {"negative left", {-30, 50, 600, 400}, {0, 50}},
        {"negative top", {100, -5, 600, 400}, {100, 0}},
        {"right beyond", {900, 50, 600, 400}, {680, 50}},
        {"bottom beyond", {100, 700, 600, 400}, {100, 600}},
        {"both beyond", {900, 700, 600, 400}, {680, 600}},
        {"touching both edges", {680, 600, 600, 400}, {680, 600}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeepOnScreen(c.window, workArea), c.expected) << c.what;
}
} // namespace

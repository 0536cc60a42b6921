// The text export's windows under Xvfb: the settings page in a query window's sheet, the defaults
// sheet that seeds only later windows, and the About box.

#include "exporttesting.h"

#include "platform/windowids.h"
#include "support/gui_app.h"
#include "support/person.h"
#include "velkit/ui/vdialog.h"
#include "velkit/ui/vpropertysheet.h"
#include "velkit/ui/vwinappex.h"

#include <wx/checkbox.h>
#include <wx/hyperlink.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <gtest/gtest.h>

using namespace exporttest;

namespace
{
constexpr int IDC_ACTIVE = 5008;
constexpr int IDC_ROWNUMBERS = 5010;
constexpr int IDC_SEPARATOR = 5012;
constexpr int IDC_FILENAME = 5014;
constexpr int IDC_TAB = 5015;
constexpr int IDC_OTHER = 5016;
constexpr int IDC_INFO = 5000;

template <typename Control> Control* Find(wxWindow& window, int id)
{
    return dynamic_cast<Control*>(window.FindWindow(platform::WindowId(id)));
}

void Screenshot(const char* name)
{
    if (const char* folder = std::getenv("QVX_SCREENSHOTS"))
        wxExecute(wxString::Format(L"import -window root %s/%s.png", folder, name), wxEXEC_SYNC);
}

class ExportWindows : public qvxtest::GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_connection.Connect(qvxtest::SqliteConnectionText());
        m_file = qvxtest::GetSandbox().home / "gui.csv";
    }

    // One pass with the export's name set and nothing else: what the page says decides the rest.
    std::string Export(ExportWindow& window)
    {
        std::filesystem::remove(m_file);
        window.Pass(&m_connection, {L"TEXTEXPORT FILENAME " + m_file.string()}, L"SELECT 'a' AS A, 'b' AS B");
        return FileBytes(m_file);
    }

    // The settings sheet of the window with the answer given on its page.
    void Settings(ExportWindow& window, std::function<void(CVPropertySheet&)> answer)
    {
        qvxtest::AnswerModal<CVPropertySheet>(answer);
        window.reader.Settings(L"Einstellungen", m_frame);
    }

    platform::OdbcEnvironment m_environment;
    platform::OdbcConnection m_connection{m_environment};
    std::filesystem::path m_file;
    CVPluginKernel m_kernel;
};
} // namespace

// The page turns the export on; choosing Tabstopp keeps the text of the separator field, and it is
// used again when "Anderes Zeichen:" is chosen; an empty field gives an empty separator.
TEST_F(ExportWindows, ThePageSetsTheWindowsExport)
{
    ExportWindow window(m_kernel);
    EXPECT_EQ(Export(window), "") << "off until switched on";

    Settings(window,
             [&](CVPropertySheet& sheet)
             {
                 Find<wxCheckBox>(sheet, IDC_ACTIVE)->SetValue(true);
                 Find<wxTextCtrl>(sheet, IDC_SEPARATOR)->ChangeValue(L"#");
                 Find<wxRadioButton>(sheet, IDC_TAB)->SetValue(true);
                 sheet.Layout();
                 Screenshot("veldump-page");
                 qvxtest::PressButton(sheet, wxID_OK);
             });
    EXPECT_EQ(Export(window), "A\tB\r\na\tb\r\n");

    wxString kept;
    Settings(window,
             [&](CVPropertySheet& sheet)
             {
                 kept = Find<wxTextCtrl>(sheet, IDC_SEPARATOR)->GetValue();
                 Find<wxRadioButton>(sheet, IDC_OTHER)->SetValue(true);
                 qvxtest::PressButton(sheet, wxID_OK);
             });
    EXPECT_EQ(kept, L"#");
    EXPECT_EQ(Export(window), "A#B\r\na#b\r\n");

    Settings(window,
             [&](CVPropertySheet& sheet)
             {
                 Find<wxTextCtrl>(sheet, IDC_SEPARATOR)->ChangeValue(L"");
                 qvxtest::PressButton(sheet, wxID_OK);
             });
    EXPECT_EQ(Export(window), "AB\r\nab\r\n");
}

// The page's file name was typed there, not in a script line: it is expanded once, when a result
// set opens the file, so its macros name what they hold when the export starts.
TEST_F(ExportWindows, ThePagesFileNameIsExpandedWhenTheFileOpens)
{
    const std::filesystem::path home = qvxtest::GetSandbox().home;
    const std::filesystem::path folder = home / "page$(.ExportTestNo)";
    std::filesystem::create_directories(folder);
    KT::MAKROS::DeclareMakroText(L".ExportTestDir", wxString(folder.string()));
    KT::MAKROS::DeclareMakro(L".ExportTestNo", L"1");
    ExportWindow window(m_kernel);
    Settings(
        window,
        [&](CVPropertySheet& sheet)
        {
            Find<wxCheckBox>(sheet, IDC_ACTIVE)->SetValue(true);
            Find<wxTextCtrl>(sheet, IDC_FILENAME)->ChangeValue(L"$(.ExportTestDir)/p$(.ExportTestNo).csv");
            qvxtest::PressButton(sheet, wxID_OK);
        });
    KT::MAKROS::SetMakroValue(L".ExportTestNo", L"2");
    window.Pass(&m_connection, {}, L"SELECT 'a' AS A");
    KT::MAKROS::DeleteMakro(L".ExportTestDir");
    KT::MAKROS::DeleteMakro(L".ExportTestNo");
    EXPECT_EQ(FileBytes(folder / "p2.csv"), "A\r\na\r\n");
}

// "Eigenschaften (Defaults)" seeds the windows opened afterwards; open ones keep their own values.
TEST_F(ExportWindows, NewDefaultsReachOnlyLaterWindows)
{
    ExportWindow before(m_kernel);
    wxString caption;
    qvxtest::AnswerModal<CVPropertySheet>(
        [&](CVPropertySheet& sheet)
        {
            caption = sheet.GetTitle();
            Find<wxCheckBox>(sheet, IDC_ACTIVE)->SetValue(true);
            Find<wxCheckBox>(sheet, IDC_ROWNUMBERS)->SetValue(true);
            Find<wxTextCtrl>(sheet, IDC_SEPARATOR)->ChangeValue(L",");
            qvxtest::PressButton(sheet, wxID_OK);
        });
    EXPECT_EQ(m_kernel.DoSettingsDlg(VELDUMP.wc_str()), 1);
    EXPECT_EQ(caption, L"Eigenschaften (Defaults)");

    ExportWindow after(m_kernel);
    EXPECT_EQ(Export(before), "");
    EXPECT_EQ(Export(after), "No.,A,B\r\n0,a,b\r\n");

    qvxtest::AnswerModal<CVPropertySheet>(
        [&](CVPropertySheet& sheet)
        {
            Find<wxTextCtrl>(sheet, IDC_SEPARATOR)->ChangeValue(L"!");
            qvxtest::PressButton(sheet, wxID_CANCEL);
        });
    m_kernel.DoSettingsDlg(VELDUMP.wc_str());
    ExportWindow cancelled(m_kernel);
    EXPECT_EQ(Export(cancelled), "No.,A,B\r\n0,a,b\r\n") << "a cancelled sheet keeps the defaults";
}

// The About box, from the plug-in manager's call and from the page's "Info..." button.
TEST_F(ExportWindows, TheAboutBoxShowsTheLibrarysVersionAndLinksHome)
{
    qvxtest::RecordingLauncher launcher;
    std::vector<wxString> texts;
    auto answer = [&](CVDialog& about)
    {
        texts = {about.GetTitle(), Find<wxStaticText>(about, 5002)->GetLabel(),
                 Find<wxStaticText>(about, 5001)->GetLabel()};
        auto* link = Find<wxHyperlinkCtrl>(about, 1127);
        wxHyperlinkEvent click(link, link->GetId(), link->GetURL());
        link->GetEventHandler()->ProcessEvent(click);
        Screenshot("veldump-about");
        qvxtest::PressButton(about, wxID_OK);
    };
    ExportWindow window(m_kernel);
    qvxtest::AnswerModal<CVDialog>(answer);
    EXPECT_EQ(m_kernel.DoAboutDlg(VELDUMP.wc_str()), 1);
    const CString version = CVWinAppEx::GetVersion(Veldump(m_kernel)->GetModuleName());
    EXPECT_EQ(texts, (std::vector<wxString>{L"Text Export - Plugin", L"Text Export Plug-In für Qorvex 2.0",
                                            L"Version: " + version}));
    EXPECT_TRUE(version.StartsWith(L"0.1.0.0")) << version;
    ASSERT_EQ(launcher.opened.size(), 1u);
    EXPECT_TRUE(launcher.opened[0].StartsWith(L"https://")) << launcher.opened[0];

    texts.clear();
    Settings(window,
             [&](CVPropertySheet& sheet)
             {
                 qvxtest::AnswerModal<CVDialog>(answer);
                 wxCommandEvent press(wxEVT_BUTTON, platform::WindowId(IDC_INFO));
                 Find<wxWindow>(sheet, IDC_INFO)->GetEventHandler()->ProcessEvent(press);
                 qvxtest::PressButton(sheet, wxID_CANCEL);
             });
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0], L"Text Export - Plugin");
}

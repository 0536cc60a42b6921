// The plug-in manager under Xvfb over a real kernel with veldump.so and the kernel tests' fixture
// plug-ins: the list, the buttons' rules, adding, removing (also an entry that failed to load),
// activating, and what closing saves.

#include "shell/pluginsdlg.h"

#include "platform/windowids.h"
#include "shell/dsnmanager.h"
#include "support/gui_app.h"
#include "support/person.h"
#include "support/pluginat.h"
#include "velkit/core/vmakros.h"
#include "velkit/core/vpluginkernel.h"
#include "velkit/core/vrecordsetobserver.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/utils.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{
// Paths are written with the macro because that is how the list shows them and how the
// configuration file stores them. The tests compare these strings as plain text, so an expanded
// path would not match.
const wxString VELDUMP = L"$(.PluginDir)/veldump.so";
const wxString GOOD = L"$(.PluginDir)/" QVX_GOOD_PLUGIN;
const wxString NO_EXPORT = L"$(.PluginDir)/" QVX_NO_EXPORT_PLUGIN;

// Counts how often the observers are told that the plug-in list changed. Nothing in the tests
// registers it by hand; creating the object is enough for it to be notified.
class PluginsChanged : public CDSNObserver
{
public:
    void OnPluginsChanged() override { ++count; }
    int count = 0;
};

// Sets a macro whether or not it exists. A refused declaration is taken to mean that the name is
// already there, and then its text is replaced. The tests of one process can thus each point the
// same macro to their own folder.
void SetMakro(const wxString& name, const wxString& value)
{
    if (!KT::MAKROS::DeclareMakro(name, value))
        KT::MAKROS::SetMakroText(name, value);
}

// Gives each test a configuration folder of its own and points the two folder macros at it and at
// the test plug-ins. A test writes its configuration first, then creates a kernel, then opens the
// dialog on that kernel.
class PluginManager : public qvxtest::GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // The running test's name is part of the folder name, so one test does not find the
        // configuration file of another.
        m_folder =
            std::filesystem::temp_directory_path() /
            ("qvx-plugins-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(m_folder);
        // The macros have to be set before a test loads its kernel, because the entries in its
        // configuration begin with $(.PluginDir).
        SetMakro(L".ConfigDir", wxString::FromUTF8(m_folder.string()));
        SetMakro(L".PluginDir", QVX_TEST_PLUGIN_DIR);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(m_folder);
        GuiTest::TearDown();
    }

    void WriteConfig(const std::string& plugins) const
    {
        // The stream is a temporary that is destroyed at the end of this statement. The file is
        // therefore flushed and closed before a kernel reads it.
        std::ofstream(m_folder / "qvx.config")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<qvx.config>" << plugins << "</qvx.config>\n";
    }
    // Returns the whole file as one string for substring searches. If the file cannot be opened,
    // the result is empty.
    std::string Config() const
    {
        std::ifstream file(m_folder / "qvx.config");
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    static wxListCtrl& List(CPluginsDlg& dialog)
    {
        return *dynamic_cast<wxListCtrl*>(dialog.FindWindow(platform::WindowId(CPluginsDlg::IDC_LIST)));
    }
    // Copies the four columns of each row as text, so the result can still be checked after the
    // dialog has closed.
    static std::vector<std::vector<wxString>> Rows(CPluginsDlg& dialog)
    {
        std::vector<std::vector<wxString>> rows;
        wxListCtrl& list = List(dialog);
        for (long row = 0; row < list.GetItemCount(); ++row)
            rows.push_back({list.GetItemText(row, 0), list.GetItemText(row, 1), list.GetItemText(row, 2),
                            list.GetItemText(row, 3)});
        return rows;
    }
    // Gives the index of the first selected row, or -1 if no row is selected.
    static long Selected(CPluginsDlg& dialog)
    {
        return List(dialog).GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    }
    // Selects the row whose module column equals the path exactly. A path that is not in the list
    // changes nothing and raises no error, so a misspelt path shows up only in later expectations.
    static void Select(CPluginsDlg& dialog, const wxString& path)
    {
        wxListCtrl& list = List(dialog);
        for (long row = 0; row < list.GetItemCount(); ++row)
        {
            if (list.GetItemText(row, CPluginsDlg::COL_MODULE) == path)
                list.SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        }
        // Lets pending events run, so that the buttons have followed the new selection before a
        // test reads or presses them.
        wxYield();
    }
    // Which of the six plug-in buttons are enabled, in the order Add, Remove, Activate, Deactivate,
    // Info, Options.
    static std::string Enabled(CPluginsDlg& dialog)
    {
        std::string flags;
        // For example, "110000" means that Add and Remove are enabled and the other four are not.
        for (const int id : {CPluginsDlg::IDC_ADD, CPluginsDlg::IDC_REMOVE, CPluginsDlg::IDC_ACTIVATE,
                             CPluginsDlg::IDC_DEACTIVATE, CPluginsDlg::IDC_INFO, CPluginsDlg::IDC_OPTIONS})
            flags += dialog.FindWindow(platform::WindowId(id))->IsEnabled() ? '1' : '0';
        return flags;
    }

    std::filesystem::path m_folder;
};
} // namespace

TEST(PluginManagerPaths, OnlyAPathInsideThePluginFolderIsStoredWithTheMacro)
{
    struct Case
    {
        const wchar_t* path;
        const wchar_t* folder;
        const wchar_t* stored;
    };
    // /opt/p2/x.so begins with the characters of /opt/p but lies outside it, so a bare prefix
    // comparison would be wrong. The folder may end with a slash or not, letter case counts, and
    // an empty folder leaves the path unchanged.
    for (const Case& test : std::vector<Case>{
             {L"/opt/p/x.so", L"/opt/p", L"$(.PluginDir)/x.so"},
             {L"/opt/p/sub/x.so", L"/opt/p/", L"$(.PluginDir)/sub/x.so"},
             {L"/opt/p2/x.so", L"/opt/p", L"/opt/p2/x.so"},
             {L"/x/opt/p/x.so", L"/opt/p", L"/x/opt/p/x.so"},
             {L"/opt/P/x.so", L"/opt/p", L"/opt/P/x.so"},
             {L"/opt/p/x.so", L"", L"/opt/p/x.so"},
         })
        EXPECT_EQ(CPluginsDlg::StoredPath(test.path, test.folder), test.stored)
            << test.path << " in " << test.folder;
}

// The list shows the loaded plug-ins, then the one that failed at start without a version; the
// buttons follow the selection; every refill notifies; the close box saves the changes.
TEST_F(PluginManager, ListButtonsAndAFailedEntryRemoved)
{
    // The file names veldump, the library without the export, then the good one. The rows are
    // expected as good, veldump, failed, so the order in the list cannot come from the file.
    WriteConfig("<plugins><plugin file=\"" + VELDUMP.utf8_string() +
                "\" activated=\"1\"/>"
                "<plugin file=\"" +
                NO_EXPORT.utf8_string() +
                "\" activated=\"1\"/>"
                "<plugin file=\"" +
                GOOD.utf8_string() + "\" activated=\"0\"/></plugins>");
    CVPluginKernel kernel;
    kernel.Load();
    // Created after Load, so the count starts with the dialog's own notifications.
    PluginsChanged changed;
    // The single wxYES answers the question that Remove asks before it drops the failed entry.
    qvxtest::MessageBoxAnswers person({wxYES});

    // Filled while the dialog is open and checked after it has closed.
    std::vector<std::vector<wxString>> rows;
    std::vector<std::string> enabled;
    std::vector<wxString> columns;
    // The callback has to be in place before DoModal is called, since DoModal returns only when
    // the dialog ends.
    qvxtest::AnswerModal<CPluginsDlg>(
        [&](CPluginsDlg& dialog)
        {
            wxListCtrl& list = List(dialog);
            for (int column = 0; column < list.GetColumnCount(); ++column)
            {
                wxListItem item;
                // GetColumn fills in just the fields named by the mask, so without the text mask
                // the title would stay empty.
                item.SetMask(wxLIST_MASK_TEXT);
                list.GetColumn(column, item);
                columns.push_back(item.GetText());
            }
            rows = Rows(dialog);
            enabled.push_back(Enabled(dialog));
            Select(dialog, VELDUMP);
            enabled.push_back(Enabled(dialog));
            Select(dialog, GOOD);
            enabled.push_back(Enabled(dialog));
            Select(dialog, NO_EXPORT);
            enabled.push_back(Enabled(dialog));
            // Five rounds of 50 ms give the window about a quarter of a second to paint before the
            // optional screenshot.
            for (int i = 0; i < 5; ++i)
            {
                wxMilliSleep(50);
                wxYield();
            }
            // Runs only if the variable names a folder. The synchronous call waits for the
            // picture, so the dialog does not change before it is taken.
            if (const char* folder = std::getenv("QVX_SCREENSHOTS"))
                wxExecute(wxString::Format(L"import -window root %s/plugins-dlg.png", folder), wxEXEC_SYNC);
            // The failed entry is still selected from the step above, so this is the one that
            // Remove takes out.
            qvxtest::PressButton(dialog, platform::WindowId(CPluginsDlg::IDC_REMOVE));
            Select(dialog, VELDUMP);
            qvxtest::PressButton(dialog, platform::WindowId(CPluginsDlg::IDC_DEACTIVATE));
            enabled.push_back(Enabled(dialog));
            // Appends the selected index as a row with a single cell. That is why four rows are
            // expected below although the list had three.
            rows.push_back({wxString::Format(L"%ld", Selected(dialog))});
            // Closing the window makes DoModal return IDCANCEL, yet the changes must still be in
            // the file afterwards.
            dialog.Close();
        });
    EXPECT_EQ(CPluginsDlg(kernel).DoModal(), platform::IDCANCEL);

    EXPECT_EQ(columns, (std::vector<wxString>{L"Plugin", L"Version", L"Modul", L"Aktiv"}));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0][2], GOOD) << "path order";
    EXPECT_EQ(rows[0][1], L"2.0.1.5 ");
    EXPECT_EQ(rows[0][3], L"0");
    EXPECT_EQ(rows[1][0], L"veldump");
    EXPECT_EQ(rows[1][2], VELDUMP);
    EXPECT_EQ(rows[1][3], L"1");
    EXPECT_EQ(rows[2],
              (std::vector<wxString>{wxString(QVX_NO_EXPORT_PLUGIN).BeforeLast('.'), L"", NO_EXPORT, L"1"}));
    // The states in turn: nothing selected, so only Add; active veldump, with Deactivate but no
    // Activate; the inactive good plug-in, the other way round; the failed entry, with Add and
    // Remove only; veldump again after Deactivate, now like an inactive one.
    EXPECT_EQ(enabled, (std::vector<std::string>{"100000", "110111", "111011", "110000", "111011"}));
    EXPECT_EQ(rows[3][0], L"1") << "veldump stays selected after the refill";
    EXPECT_EQ(person.texts, std::vector<wxString>{L"Möchten Sie das Plugin '" +
                                                  wxString(QVX_NO_EXPORT_PLUGIN).BeforeLast('.') +
                                                  L"' wirklich entfernen?"});
    EXPECT_EQ(changed.count, 3) << "the first fill and two refills";

    const std::string saved = Config();
    EXPECT_EQ(saved.find(QVX_NO_EXPORT_PLUGIN), std::string::npos) << saved;
    EXPECT_NE(saved.find("file=\"" + VELDUMP.utf8_string() + "\" activated=\"0\""), std::string::npos)
        << saved;
}

// A plug-in whose observer lives cannot be removed; once it is gone it can, and nothing is
// selected afterwards. Opening and closing without a change writes nothing.
TEST_F(PluginManager, RemovingIsRefusedWhileInUseAndAnUnchangedCloseWritesNothing)
{
    WriteConfig("<plugins/>");
    CVPluginKernel kernel;
    // Loaded directly through the kernel, so the configuration file still has an empty plug-in
    // list.
    ASSERT_EQ(kernel.LoadPlugin(VELDUMP.wc_str(), true), 1);
    // As long as this observer exists, the plug-in counts as in use and Remove must be refused.
    CVRecordsetObserver* observer = qvxtest::PluginAt(kernel, VELDUMP)->CreateObserver();
    // The answers are used in order: yes to the first question, OK to the message that the plug-in
    // is in use, yes to the second question.
    qvxtest::MessageBoxAnswers person({wxYES, wxOK, wxYES});
    long selected = 0;
    qvxtest::AnswerModal<CPluginsDlg>(
        [&](CPluginsDlg& dialog)
        {
            Select(dialog, VELDUMP);
            qvxtest::PressButton(dialog, platform::WindowId(CPluginsDlg::IDC_REMOVE));
            // Ends the use between the two presses. The refused removal left the row selected, so
            // the second press acts on the same plug-in.
            observer->Delete();
            qvxtest::PressButton(dialog, platform::WindowId(CPluginsDlg::IDC_REMOVE));
            selected = Selected(dialog);
            qvxtest::PressButton(dialog, wxID_OK);
        });
    EXPECT_EQ(CPluginsDlg(kernel).DoModal(), platform::IDOK);
    ASSERT_EQ(person.texts.size(), 3u);
    EXPECT_EQ(person.texts[1], L"Das Plugin wird zurzeit noch benutzt und kann daher nicht entladen werden. "
                               L"Schließen Sie alle Dokumente und versuchen Sie es erneut.");
    EXPECT_EQ(selected, -1);
    CStringArray list;
    EXPECT_EQ(kernel.GetPluginList(list), 0);
    EXPECT_EQ(Config().find("veldump"), std::string::npos);

    const std::string before = Config();
    // The time is compared as well as the content, because a rewrite with identical text would
    // show only in the time.
    const auto stamp = std::filesystem::last_write_time(m_folder / "qvx.config");
    // The kernel now holds a plug-in that the file does not name, so a save on closing would also
    // change the content.
    kernel.LoadPlugin(VELDUMP.wc_str(), true);
    qvxtest::AnswerModal<CPluginsDlg>([](CPluginsDlg& dialog) { qvxtest::PressButton(dialog, wxID_OK); });
    CPluginsDlg(kernel).DoModal();
    EXPECT_EQ(std::filesystem::last_write_time(m_folder / "qvx.config"), stamp);
    EXPECT_EQ(Config(), before);
}

// "Hinzufügen..." starts in the plug-in folder, loads the chosen library active, stores it under
// the macro and selects nothing new; the file is written when the dialog closes.
TEST_F(PluginManager, AddingLoadsTheChosenLibraryUnderTheFoldersMacro)
{
    WriteConfig("<plugins/>");
    CVPluginKernel kernel;
    // The chooser returns the real path of the library, while the row and the file are expected to
    // hold the $(.PluginDir) form.
    qvxtest::ChosenFile chooser(wxString(QVX_TEST_PLUGIN_DIR) + L"/veldump.so");
    PluginsChanged changed;
    std::vector<std::vector<wxString>> rows;
    int notifiedBefore = 0;
    qvxtest::AnswerModal<CPluginsDlg>(
        [&](CPluginsDlg& dialog)
        {
            qvxtest::PressButton(dialog, platform::WindowId(CPluginsDlg::IDC_ADD));
            rows = Rows(dialog);
            // Activating what is active already still refills the list and tells the observers.
            Select(dialog, VELDUMP);
            // Read just before the press, so the notifications from opening and adding are left
            // out and Activate must account for exactly one more.
            notifiedBefore = changed.count;
            qvxtest::PressButton(dialog, platform::WindowId(CPluginsDlg::IDC_ACTIVATE));
            qvxtest::PressButton(dialog, wxID_OK);
        });
    CPluginsDlg(kernel).DoModal();
    EXPECT_EQ(changed.count, notifiedBefore + 1);
    ASSERT_EQ(chooser.requests.size(), 1u);
    EXPECT_EQ(chooser.requests[0].title, L"Wählen Sie ein Plugin aus.");
    EXPECT_EQ(chooser.requests[0].folder, QVX_TEST_PLUGIN_DIR);
    EXPECT_TRUE(chooser.requests[0].wildcard.EndsWith(L"|*.so"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][2], VELDUMP);
    EXPECT_EQ(rows[0][3], L"1");
    EXPECT_NE(Config().find("file=\"" + VELDUMP.utf8_string() + "\" activated=\"1\""), std::string::npos);
}

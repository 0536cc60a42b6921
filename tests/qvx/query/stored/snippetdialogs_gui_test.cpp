#include "qvx/query/stored/sqlsnippetdlg.h"
#include "qvx/query/stored/sqlsnippetmanager.h"

#include "platform/filedialogs.h"
#include "platform/windowids.h"
#include "storedtesting.h"
#include "support/gui_app.h"
#include "support/person.h"

#include <wx/listbox.h>

namespace fs = std::filesystem;

namespace
{
using qvxtest::ChosenFile;

// Returns the list's rows from top to bottom. If the dialog has no such list box, the cast gives
// null and the result is empty.
std::vector<wxString> Names(wxDialog& dialog)
{
    auto* list = dynamic_cast<wxListBox*>(dialog.FindWindow(platform::WindowId(CSqlSnippetDlg::IDC_LIST)));
    std::vector<wxString> names;
    for (unsigned row = 0; list && row < list->GetCount(); ++row)
        names.push_back(list->GetString(row));
    return names;
}

class SnippetDialog : public qvxtest::GuiTest
{
protected:
    void SetUp() override
    {
        // The base class comes first, then the file, then Load, which needs the file; the manager
        // is registered last, already filled.
        qvxtest::GuiTest::SetUp();
        m_config.WriteSections("<snippets><sqlsnippet name=\"a\"><sql>A</sql></sqlsnippet></snippets>");
        m_manager.Load();
        SetSnippetManager(&m_manager);
    }
    void TearDown() override
    {
        // The global pointer is cleared before the fixture's manager is destroyed, so nothing can
        // reach it afterwards.
        SetSnippetManager(nullptr);
        qvxtest::GuiTest::TearDown();
    }
    // Presses the button while the dialog runs; the list before and after.
    std::pair<std::vector<wxString>, std::vector<wxString>> Press(int button)
    {
        std::pair<std::vector<wxString>, std::vector<wxString>> lists;
        // The answer is prepared before DoModal, because DoModal does not return until the dialog
        // is closed. The callback works inside that modal run and its final OK ends it.
        qvxtest::AnswerModal<CSqlSnippetDlg>(
            [&](CSqlSnippetDlg& d)
            {
                lists.first = Names(d);
                qvxtest::PressButton(d, platform::WindowId(button));
                lists.second = Names(d);
                qvxtest::PressButton(d, wxID_OK);
            });
        CSqlSnippetDlg dialog(m_frame);
        EXPECT_EQ(dialog.DoModal(), platform::IDOK);
        return lists;
    }
    // Writes a file beside qvx.config, not over it, and returns its path in the form the file
    // chooser hands out.
    wxString ImportFile(const std::string& snippets)
    {
        const fs::path file = m_config.Folder() / "other.config";
        qvxtest::ConfigFolder::WriteBytes(file,
                                          "<qvx.config><snippets>" + snippets + "</snippets></qvx.config>");
        return wxString::FromUTF8(file.string());
    }

    // Declared before the manager, so the folder is in place when the manager is constructed.
    qvxtest::ConfigFolder m_config;
    CSqlSnippetManager m_manager;
};
} // namespace

TEST_F(SnippetDialog, ImportMergesAndTellsTheOutcome)
{
    qvxtest::MessageBoxAnswers person;
    ChosenFile chooser(ImportFile("<sqlsnippet name=\"b\"><sql>B</sql></sqlsnippet>"));
    const auto [before, after] = Press(CSqlSnippetDlg::IDC_IMPORT);
    EXPECT_EQ(before, std::vector<wxString>{L"a"});
    EXPECT_EQ(after, (std::vector<wxString>{L"a", L"b"}));
    EXPECT_EQ(person.texts, std::vector<wxString>{L"Der Import wurde erfolgreich abgeschlossen."});
    ASSERT_EQ(chooser.requests.size(), 1u);
    const platform::FileRequest& request = chooser.requests.front();
    EXPECT_EQ(request.title, L"Wählen Sie eine Konfigurationsdatei aus");
    // The chooser opens in the configuration folder.
    EXPECT_EQ(request.folder, wxString::FromUTF8(m_config.Folder().string()));
    EXPECT_EQ(request.wildcard, L"Konfigurationsdatei (*.config)|*.config|Alle Dateien (*)|*");
    EXPECT_FALSE(request.save);
}

TEST_F(SnippetDialog, RefusedImportAndCancelledChoiceChangeNothing)
{
    qvxtest::MessageBoxAnswers person;
    const std::string bytes = m_config.Bytes();
    {
        // An empty path stands for a cancelled choice. The inner block ends this chooser before
        // the next one is created.
        ChosenFile cancelled{wxString()};
        EXPECT_EQ(Press(CSqlSnippetDlg::IDC_IMPORT).second, std::vector<wxString>{L"a"});
        EXPECT_TRUE(person.texts.empty());
    }
    // The file is well-formed but its snippets section is empty, so the import is refused with a
    // message instead of being treated as a success.
    const wxString empty = ImportFile("");
    ChosenFile chooser(empty);
    EXPECT_EQ(Press(CSqlSnippetDlg::IDC_IMPORT).second, std::vector<wxString>{L"a"});
    EXPECT_EQ(person.texts,
              std::vector<wxString>{wxString::Format(
                  L"Die Datei '%s' konnte nicht importiert werden: keine SQL-Snippets.", empty)});
    EXPECT_EQ(m_config.Bytes(), bytes);
}

TEST_F(SnippetDialog, ReloadShowsHandEdits)
{
    qvxtest::MessageBoxAnswers person;
    // The names are out of alphabetical order and "a" is missing: the list must follow the file's
    // order and be replaced, not merged.
    m_config.WriteSections("<snippets><sqlsnippet name=\"z\"><sql>Z</sql></sqlsnippet>"
                           "<sqlsnippet name=\"y\"><sql>Y</sql></sqlsnippet></snippets>");
    EXPECT_EQ(Press(CSqlSnippetDlg::IDC_RELOAD).second, (std::vector<wxString>{L"z", L"y"}));
    EXPECT_EQ(person.texts, std::vector<wxString>{L"Die Daten wurden erfolgreich eingelesen."});

    // Now the file is damaged. The failed reload keeps z and y from the previous one and does not
    // write the file.
    m_config.Write("<qvx.config>");
    person.texts.clear();
    EXPECT_EQ(Press(CSqlSnippetDlg::IDC_RELOAD).second, (std::vector<wxString>{L"z", L"y"}));
    EXPECT_EQ(person.texts, std::vector<wxString>{wxString::Format(
                                L"Die Konfigurationsdatei '%s' konnte nicht eingelesen werden.",
                                CSqlSnippetManager::GetConfigPath())});
    EXPECT_EQ(m_config.Bytes(), "<qvx.config>");
}

TEST_F(SnippetDialog, OpenConfigUsesTheDefaultApplication)
{
    {
        // The block ends the first launcher before the failing one takes its place.
        qvxtest::RecordingLauncher launcher;
        Press(CSqlSnippetDlg::IDC_OPEN_CONFIG);
        EXPECT_EQ(launcher.opened, std::vector<wxString>{CSqlSnippetManager::GetConfigPath()});
        EXPECT_TRUE(m_config.m_reports.received.empty());
    }
    // Constructed with false, the launcher makes the opening fail, which must give exactly one
    // report.
    qvxtest::RecordingLauncher failing(false);
    Press(CSqlSnippetDlg::IDC_OPEN_CONFIG);
    ASSERT_EQ(m_config.m_reports.received.size(), 1u);
    EXPECT_EQ(m_config.m_reports.received[0].m_strText,
              wxString::Format(L"Die Datei '%s' konnte nicht geöffnet werden.",
                               CSqlSnippetManager::GetConfigPath()));
}

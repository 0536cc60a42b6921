// Saving a generated text through the save dialog: the name typed, the report, and that a file is
// replaced whole or left alone.

#include "qvx/shell/textfunctions.h"

#include "platform/filedialogs.h"
#include "support/person.h"
#include "support/report_sink.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace
{
namespace fs = std::filesystem;

// The person types a name into the save dialog, or cancels it.
struct TypedName : platform::FileDialogs
{
    // Registers itself for the length of its scope. The destructor sets the dialogs back to null
    // rather than to an earlier object, so two of these must not overlap.
    explicit TypedName(wxString typed) : path(std::move(typed)) { platform::SetFileDialogs(this); }
    ~TypedName() override { platform::SetFileDialogs(nullptr); }
    bool ChooseFolder(wxWindow*, const wxString&, const wxString&, wxString&) override { return false; }
    // Keeps the request for the test to look at and answers with the stored name; an empty name
    // counts as a cancelled dialog.
    bool ChooseFile(wxWindow*, const platform::FileRequest& r, wxString& chosen) override
    {
        request = r;
        chosen = path;
        return !path.empty();
    }
    wxString path;
    platform::FileRequest request;
};

class SaveTextToFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = qvxtest::GetSandbox().home / "scripts";
        fs::create_directories(folder);
        platform::SetMainWindow(&mainWindow);
    }
    void TearDown() override
    {
        platform::SetMainWindow({});
        // This changes the folder itself, not what lies in it. A test that takes write access from
        // a subfolder has to give it back before it ends, or the files there could not be removed.
        fs::permissions(folder, fs::perms::owner_all);
        fs::remove_all(folder);
    }
    static std::string Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void Write(const fs::path& path, const std::string& text)
    {
        // The temporary stream is closed at the end of the statement, so the content is in the
        // file before the test goes on.
        std::ofstream(path, std::ios::binary) << text;
    }
    // Calls the function with fixed title, filter and default extension. The tests expect 1 after
    // a success, a failure and a cancel alike, so the outcome has to be read from the file, the
    // reports and the message boxes.
    int Save(const wchar_t* text)
    {
        return SaveTextToFile(L"Speichern unter",
                              L"QVX-SL Skript-Dateien (*.qsl)|*.qsl|Alle Dateien (*.*)|*.*||", L"QSL", text);
    }

    fs::path folder;
    qvxtest::ReportSink mainWindow;
    qvxtest::MessageBoxAnswers person;
};
} // namespace

TEST_F(SaveTextToFileTest, BareNameGetsExtensionAndUtf8WithLineFeeds)
{
    TypedName dialog(wxString((folder / "auswahl").string()));
    EXPECT_EQ(Save(L"SELECT *\n  FROM \"Käse\";\n"), 1);
    // The extension is added as it was passed, in capitals: "auswahl" becomes "auswahl.QSL".
    const fs::path written = folder / "auswahl.QSL";
    // The umlaut becomes the two bytes C3 A4, and each line feed stays one byte with no carriage
    // return before it.
    EXPECT_EQ(Read(written), "SELECT *\n  FROM \"K\xC3\xA4se\";\n");
    EXPECT_TRUE(dialog.request.save);
    EXPECT_EQ(dialog.request.title, L"Speichern unter");
    ASSERT_EQ(mainWindow.received.size(), 1u);
    const CVReport& report = mainWindow.received[0];
    EXPECT_EQ(report.m_nType, REPORT_INFO);
    EXPECT_EQ(report.m_strContext, wxString(written.string()));
    EXPECT_EQ(report.m_strText,
              L"Die Datei '" + wxString(written.string()) + L"' wurde erfogreich gespeichert.");

    // A new file gets 0666 less the umask.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // The umask can only be read by setting one, which is why it is set to zero and put back at
    // once above.
    struct stat status
    {
    };
    ASSERT_EQ(::stat(written.c_str(), &status), 0);
    // With a umask of 022 this expects 0666 & ~022 = 0644. The mask 07777 drops the file type bits
    // from st_mode.
    EXPECT_EQ(status.st_mode & 07777, 0666 & ~mask);
    EXPECT_TRUE(person.texts.empty());
}

TEST_F(SaveTextToFileTest, ExistingFileReplacedWholeKeepingItsMode)
{
    const fs::path target = folder / "alt.qsl";
    // Much longer than the 13 bytes saved over it: writing in place without cutting the file would
    // leave 4987 old bytes behind.
    Write(target, std::string(5000, 'x'));
    ::chmod(target.c_str(), 0640);
    TypedName dialog(wxString(target.string()));
    EXPECT_EQ(Save(L"DELETE FROM T"), 1);
    EXPECT_EQ(Read(target), "DELETE FROM T");
    struct stat status
    {
    };
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST_F(SaveTextToFileTest, ReadOnlyFileAndFailedWriteKeepTheOldContent)
{
    // The folder around this file can be written, so putting a new file in its place would be
    // possible; the file's own mode has to be respected. The expected content makes no exception
    // for root.
    const fs::path readOnly = folder / "fest.qsl";
    Write(readOnly, "alt");
    ::chmod(readOnly.c_str(), 0444);
    {
        // The inner block ends this dialog before the next one registers; otherwise its destructor
        // would unregister the later one.
        TypedName dialog(wxString(readOnly.string()));
        EXPECT_EQ(Save(L"neu"), 1);
    }
    EXPECT_EQ(Read(readOnly), "alt");

    // A folder nobody may write in: the old file stays as it was, not emptied.
    const fs::path locked = folder / "gesperrt";
    fs::create_directories(locked);
    Write(locked / "a.qsl", "alt");
    ::chmod(locked.c_str(), 0555);
    // For root the access check succeeds despite mode 0555 and the save goes through, so the
    // expectations below depend on this value.
    const bool folderRefuses = ::access(locked.c_str(), W_OK) != 0; // root writes anyway
    {
        TypedName dialog(wxString((locked / "a.qsl").string()));
        EXPECT_EQ(Save(L"neu"), 1);
    }
    ::chmod(locked.c_str(), 0755);
    EXPECT_EQ(Read(locked / "a.qsl"), folderRefuses ? "alt" : "neu");

    // The first message belongs to the read-only file. A second one comes only if the locked
    // folder refused the save, hence "at least one".
    ASSERT_GE(person.texts.size(), 1u);
    EXPECT_TRUE(person.texts[0].StartsWith(L"Die Datei '" + wxString(readOnly.string()) +
                                           L"' konnte nicht gespeichert werden.\n"))
        << person.texts[0];
    EXPECT_GT(person.texts[0].AfterFirst(L'\n').length(), 0u) << "the system's reason follows";
    EXPECT_TRUE(person.styles[0] & wxICON_ERROR);
    EXPECT_EQ(mainWindow.received.size(), folderRefuses ? 0u : 1u) << "a failure is not reported";
}

TEST_F(SaveTextToFileTest, CancelWritesNothing)
{
    TypedName dialog(L"");
    EXPECT_EQ(Save(L"x"), 1);
    // An empty folder also shows that no temporary file was left behind.
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_TRUE(mainWindow.received.empty());
}

#include "velkit/core/vfilename.h"
#include "velkit/core/vpathname.h"

#include "platform/filedialogs.h"
#include "platform/folders.h"
#include "support/sandbox.h"

#include <wx/filedlg.h>
#include <wx/filefn.h>

#include <gtest/gtest.h>

#include <fstream>

namespace
{
// The result of wxMkdir is not checked; callers get the absolute path either way.
wxString SandboxFolder(const wxString& name)
{
    const wxString folder = wxString(qvxtest::GetSandbox().root.string()) + L"/" + name;
    wxMkdir(folder);
    return folder;
}

// Answers the dialogs as a person would and remembers what was asked.
struct AnsweringDialogs : platform::FileDialogs
{
    // The object installs itself for the whole process and takes itself out again when destroyed,
    // so it must outlive each dialog call of its test.
    AnsweringDialogs() { platform::SetFileDialogs(this); }
    ~AnsweringDialogs() override { platform::SetFileDialogs(nullptr); }

    // An empty answer plays the cancel button: the call returns false, yet the output is
    // overwritten with the empty text. The caller therefore has to go by the return value before
    // it takes the path.
    bool ChooseFolder(wxWindow*, const wxString& title, const wxString& start, wxString& folder) override
    {
        askedTitle = title;
        askedStart = start;
        folder = answer;
        return !answer.empty();
    }
    bool ChooseFile(wxWindow*, const platform::FileRequest& request, wxString& path) override
    {
        asked = request;
        path = answer;
        return !answer.empty();
    }

    wxString answer;
    wxString askedTitle;
    wxString askedStart;
    platform::FileRequest asked;
};
} // namespace

TEST(PathName, SplitsLinuxPaths)
{
    const wxString folder = SandboxFolder(L"paths");
    const wxString cwd = wxGetCwd();
    struct Case
    {
        wxString text;
        wxString folder;
        wxString name;
        wxString extension;
    };
    // An existing folder is its own path and also lends its last part as the name, as with /etc.
    // When nothing exists there, the last part is split off: /missing/deeper/x gives the folder
    // /missing/deeper and the name x. A leading dot starts a name, not an extension, so
    // .config.bak splits into .config and .bak. Text without a folder gets the current directory.
    const Case cases[] = {
        {folder + L"/script.qsl", folder, L"script", L".qsl"},
        {folder, folder, L"paths", L""},
        {folder + L"/.bashrc", folder, L".bashrc", L""},
        {folder + L"/.config.bak", folder, L".config", L".bak"},
        {folder + L"/archive.tar.gz", folder, L"archive.tar", L".gz"},
        {folder + L"/missing/deeper/x", folder + L"/missing/deeper", L"x", L""},
        {L"/etc", L"/etc", L"etc", L""},
        {L"/nothing-here.txt", L"/", L"nothing-here", L".txt"},
        {L"plain.sql", cwd, L"plain", L".sql"},
        {L"", cwd, L"", L""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const CVFileName file(c.text);
        EXPECT_EQ(file.GetPath(), c.folder);
        EXPECT_EQ(file.GetFileName(), c.name);
        EXPECT_EQ(file.GetExtension(), c.extension);
        EXPECT_EQ(CVPathName(c.text).GetPath(), c.folder);
    }

    CVFileName script(folder + L"/script.qsl");
    EXPECT_EQ(script.GetPathFileNameExt(), folder + L"/script.qsl");
    EXPECT_FALSE(script.IsExisting());
    // The temporary stream is closed at the end of this statement, so the file is on disk for the
    // check that follows.
    std::ofstream(std::string((folder + L"/script.qsl").utf8_str())) << "SELECT 1";
    EXPECT_TRUE(script.IsExisting());
    // Both edits touch the bare name and leave the extension last: script becomes old_script, then
    // old_script_1, and .qsl follows.
    script.Prefix(L"old_");
    script.Postfix(L"_1");
    EXPECT_EQ(script.GetFileNameExt(), L"old_script_1.qsl");
    EXPECT_EQ(CVFileName(L"/x.txt").GetPathFileNameExt(), L"/x.txt") << "no doubled slash at the root";

    CVPathName path(folder);
    // Empty text is refused and the old path stays, whereas a folder that does not exist is
    // accepted; IsExisting is what tells the two kinds of valid path apart.
    EXPECT_FALSE(path.SetPath(L""));
    EXPECT_EQ(path.GetPath(), folder);
    EXPECT_TRUE(path.IsExisting());
    EXPECT_TRUE(path.SetPath(L"/no/such/folder"));
    EXPECT_FALSE(path.IsExisting());
    EXPECT_TRUE(path.SetSystemPath(CSIDL_LOCAL_APPDATA));
    EXPECT_EQ(path.GetPath(), platform::ConfigHome());
    // An unknown folder number fails and must leave the path from the successful call before it.
    EXPECT_FALSE(path.SetSystemPath(0x7777));
    EXPECT_EQ(path.GetPath(), platform::ConfigHome());
}

TEST(PathName, DialogsStartHereAndTakeTheAnswer)
{
    const wxString folder = SandboxFolder(L"dialogs");
    AnsweringDialogs dialogs;

    CVPathName path(folder);
    EXPECT_FALSE(path.SelectPath(nullptr, L"Ordner"));
    EXPECT_EQ(dialogs.askedStart, folder);
    EXPECT_EQ(path.GetPath(), folder) << "cancel changes nothing";
    dialogs.answer = L"/tmp";
    EXPECT_TRUE(path.SelectPath(nullptr, L"Ordner"));
    EXPECT_EQ(path.GetPath(), L"/tmp");

    CVFileName file(folder + L"/old.txt");
    // The answer has no extension, so the default one is added: log becomes log.txt.
    dialogs.answer = folder + L"/log";
    EXPECT_TRUE(file.SelectFile(false, L"Log speichern unter", L"txt", L"",
                                OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                                L"Text-Datei (*.txt)|*.txt|Alle Dateien (*.*)|*.*||"));
    EXPECT_TRUE(dialogs.asked.save);
    EXPECT_EQ(dialogs.asked.folder, folder);
    // The closing bars are dropped, and *.* turns into a single star, because here *.* would hide
    // names without a dot.
    EXPECT_EQ(dialogs.asked.wildcard, L"Text-Datei (*.txt)|*.txt|Alle Dateien (*.*)|*");
    EXPECT_EQ(dialogs.asked.style, long(wxFD_OVERWRITE_PROMPT));
    EXPECT_EQ(file.GetPathFileNameExt(), folder + L"/log.txt")
        << "the default extension is added when saving";

    // When opening, the default extension is not added: the name has to stay that of the file
    // picked, even though .hidden counts as having no extension.
    dialogs.answer = folder + L"/.hidden";
    EXPECT_TRUE(file.SelectFile(true, L"Öffnen", L".config", L"", OFN_FILEMUSTEXIST, L"Alle (*.*)|*.*||"));
    EXPECT_EQ(dialogs.asked.style, long(wxFD_FILE_MUST_EXIST));
    EXPECT_EQ(file.GetFileNameExt(), L".hidden");

    dialogs.answer.clear();
    EXPECT_FALSE(file.SelectFile(true, L"Öffnen", L"", L"", 0, L""));
    EXPECT_EQ(file.GetFileNameExt(), L".hidden");
}

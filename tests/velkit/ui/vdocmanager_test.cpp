#include "uitesting.h"

#include "velkit/ui/vdocmanager.h"
#include "velkit/ui/vmainframe.h"
#include "velkit/ui/vmultidoctemplate.h"
#include "velkit/ui/vwinappex.h"

#include "velkit/core/vmakros.h"

#include "platform/filedialogs.h"

#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <wx/filedlg.h>
#include <wx/filename.h>

#include <fstream>

namespace
{
// Seven fields split by line feeds. The tests rely on the second as the stem of untitled names,
// the fourth as filter text, the fifth as extensions and the sixth as regFileTypeId. The two
// extensions .qsl;.qvxql become the patterns *.qsl;*.qvxql, and the first one is the default.
constexpr const wchar_t* QUERY_DOC_STRING =
    L"Qorvex\nAbfrage\nQVX\nQVX-SL Skript-Dateien (*.qsl)\n.qsl;.qvxql\nQVX-SL-Skript\nQVX-SL Skriptdatei";

// Stands for the person at the file dialog: keeps what was asked and answers with a path.
struct AnsweringDialogs : platform::FileDialogs
{
    // Registered for as long as the object lives. The destructor sets null rather than an earlier
    // instance, so two of these must not overlap.
    AnsweringDialogs() { platform::SetFileDialogs(this); }
    ~AnsweringDialogs() override { platform::SetFileDialogs(nullptr); }
    bool ChooseFolder(wxWindow*, const wxString&, const wxString&, wxString&) override { return false; }
    // An empty answer plays a cancelled dialog: the request is still recorded and the result is
    // false. The path is overwritten even then, so it is up to the manager to keep the caller's
    // name on cancel.
    bool ChooseFile(wxWindow*, const platform::FileRequest& request, wxString& path) override
    {
        requests.push_back(request);
        path = answer;
        return !answer.empty();
    }

    std::vector<platform::FileRequest> requests;
    wxString answer;
};

// The application's document manager with the templates a test adds; they go after the test.
class DocManager : public testing::Test
{
protected:
    void SetUp() override { m_manager = qvxtest::StartFrameworkApp().GetDocManager(); }
    // Documents close before the templates are deleted, because an open document still points to
    // its template.
    void TearDown() override
    {
        m_manager->CloseDocuments(true);
        // GetTemplatesVector hands out a vector of its own, so the loop stays valid while each
        // destructor takes its template off the manager's list.
        for (wxDocTemplate* docTemplate : m_manager->GetTemplatesVector())
            delete docTemplate;
        KT::MAKROS::DeleteMakro(L".WorkingDir");
        KT::MAKROS::DeleteMakro(L"T.Scripts");
        qvxtest::Pump();
    }
    // The wxDocTemplate constructor registers the new object with the manager, which is how
    // TearDown finds it; callers may ignore the result and must not delete it.
    CVMultiDocTemplate* AddTemplate(const wchar_t* docString)
    {
        return new CVMultiDocTemplate(m_manager, 128, docString, CLASSINFO(qvxtest::TestDocument),
                                      CLASSINFO(CVChildFrame), CLASSINFO(qvxtest::CanvasView));
    }

    CVDocManager* m_manager = nullptr;
};
} // namespace

TEST_F(DocManager, TemplateTakesItsFilterFromTheDocumentString)
{
    CVMultiDocTemplate* docTemplate = AddTemplate(QUERY_DOC_STRING);
    EXPECT_EQ(docTemplate->GetDescription(), L"QVX-SL Skript-Dateien (*.qsl)");
    EXPECT_EQ(docTemplate->GetFileFilter(), L"*.qsl;*.qvxql");
    EXPECT_EQ(docTemplate->GetDefaultExtension(), L"qsl");
    EXPECT_EQ(docTemplate->GetResourceId(), 128u);
    CString part;
    EXPECT_TRUE(docTemplate->GetDocString(part, CVMultiDocTemplate::regFileTypeId));
    EXPECT_EQ(part, L"QVX-SL-Skript");
    // Asking for a name uses it up: the counter moves on with each call, whether or not a document
    // is made.
    EXPECT_EQ(docTemplate->MakeUntitledName(), L"Abfrage1");
    EXPECT_EQ(docTemplate->MakeUntitledName(), L"Abfrage2");

    CVMultiDocTemplate* bare = AddTemplate(L"Bare");
    // With a single field the later ones do not exist, and GetDocString reports that by returning
    // false.
    EXPECT_FALSE(bare->GetDocString(part, CVMultiDocTemplate::filterExt));
    EXPECT_TRUE(bare->GetFilePatterns().empty());
}

TEST_F(DocManager, PromptOffersTheTemplatesThenAllFilesFromTheWorkingFolder)
{
    AddTemplate(QUERY_DOC_STRING);
    AddTemplate(L"Nur Titel"); // no filter: not offered
    CVMultiDocTemplate* text = AddTemplate(L"Text\nText\nTXT\nTextdateien (*.txt)\n.txt\nText\nText");
    AnsweringDialogs dialogs;

    // No answer is set yet, so this prompt is cancelled. The full path must come back unchanged,
    // while the dialog is given only its file name.
    wxString name = L"/somewhere/alt.qsl";
    EXPECT_FALSE(m_manager->DoPromptFileName(name, L"Öffnen", 0, true, nullptr)) << "cancelled";
    EXPECT_EQ(name, L"/somewhere/alt.qsl");
    ASSERT_EQ(dialogs.requests.size(), 1u);
    // This reference holds only until the next prompt, since push_back may move the elements. All
    // checks on a request therefore come before the next call.
    const platform::FileRequest& open = dialogs.requests[0];
    EXPECT_FALSE(open.save);
    EXPECT_EQ(open.title, L"Öffnen");
    EXPECT_EQ(open.name, L"alt.qsl");
    // Pairs of description and pattern split by bars, in the order the templates were added, with
    // the entry for all files last.
    EXPECT_EQ(open.wildcard, L"QVX-SL Skript-Dateien (*.qsl)|*.qsl;*.qvxql|Textdateien (*.txt)|*.txt|"
                             L"Alle Dateien (*)|*");
    EXPECT_EQ(open.folder, L"") << "no working folder declared";
    EXPECT_TRUE(open.style & wxFD_FILE_MUST_EXIST);

    const wxString folder = qvxtest::GetSandbox().home.string();
    ASSERT_TRUE(KT::MAKROS::DeclareMakro(L".WorkingDir", folder));
    dialogs.answer = folder + L"/notiz";
    name.clear();
    // Passing a template narrows the wildcard to that template and all files; with null, each
    // template that has a filter is offered.
    EXPECT_TRUE(m_manager->DoPromptFileName(name, L"Speichern unter", 0, false, text));
    EXPECT_EQ(name, folder + L"/notiz.txt") << "the template's extension is added";
    const platform::FileRequest& save = dialogs.requests[1];
    EXPECT_TRUE(save.save);
    EXPECT_EQ(save.wildcard, L"Textdateien (*.txt)|*.txt|Alle Dateien (*)|*");
    EXPECT_EQ(save.folder, folder);
    EXPECT_TRUE(save.style & wxFD_OVERWRITE_PROMPT);

    // A declared folder that does not exist is treated like an undeclared one: the request's
    // folder is empty.
    ASSERT_TRUE(KT::MAKROS::SetMakroValue(L".WorkingDir", L"/no/such/folder"));
    dialogs.answer = folder + L"/a.sql";
    EXPECT_TRUE(m_manager->DoPromptFileName(name, L"Speichern unter", 0, false, nullptr));
    EXPECT_EQ(name, folder + L"/a.sql") << "an extension of its own stays";
    EXPECT_EQ(dialogs.requests[2].folder, L"");
}

TEST_F(DocManager, FileOfUnknownTypeOpensWithTheFirstTemplate)
{
    // Added first, so this is the fallback for the .sql file and the name without an extension.
    // Swapping the two templates would change both of those results.
    CVMultiDocTemplate* query = AddTemplate(QUERY_DOC_STRING);
    CVMultiDocTemplate* text = AddTemplate(L"Text\nText\nTXT\nTextdateien (*.txt)\n.txt\nText\nText");
    EXPECT_EQ(m_manager->FindTemplateForPath(L"/tmp/a.txt"), text);
    EXPECT_EQ(m_manager->FindTemplateForPath(L"/tmp/a.qvxql"), query);
    EXPECT_EQ(m_manager->FindTemplateForPath(L"/tmp/notes.sql"), query);
    EXPECT_EQ(m_manager->FindTemplateForPath(L"/tmp/noextension"), query);
}

TEST_F(DocManager, OpenDocumentFileExpandsMacrosAndOpensEachFileOnce)
{
    CVWinAppEx* app = &qvxtest::StartFrameworkApp();
    auto* frame = new CVMainFrame;
    ASSERT_TRUE(frame->LoadFrame(m_manager, L"Test"));
    // The child frame of a new document needs a main frame as its parent, so one is loaded and
    // made the top window before anything is opened.
    app->SetTopWindow(frame);
    AddTemplate(QUERY_DOC_STRING);
    const std::filesystem::path folder = qvxtest::GetSandbox().root;
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // file is opened.
    std::ofstream(folder / "script.qsl") << "SELECT 1";
    ASSERT_TRUE(KT::MAKROS::DeclareMakro(L"T.Scripts", wxString(folder.string())));

    wxDocument* document = app->OpenDocumentFile(L"$(T.Scripts)/script.qsl");
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetFilename(), wxString((folder / "script.qsl").string()));
    EXPECT_EQ(app->OpenDocumentFile(L"$(T.Scripts)/script.qsl"), document)
        << "an open file is not opened twice";
    EXPECT_EQ(app->OpenDocumentFile(L"$(T.Scripts)/missing.qsl"), nullptr);

    // Closed here and not left to TearDown, because the child frames live inside the main frame,
    // which is destroyed below.
    m_manager->CloseDocuments(true);
    app->SetTopWindow(nullptr);
    frame->Destroy();
}

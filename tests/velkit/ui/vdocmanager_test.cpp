#include "gui_test.h"

#include "velkit/ui/vdocmanager.h"
#include "velkit/ui/vmainframe.h"
#include "velkit/ui/vmultidoctemplate.h"
#include "velkit/ui/vwinappex.h"

#include "velkit/core/vmakros.h"

#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

#include <fstream>

namespace
{
constexpr const wchar_t* QUERY_DOC_STRING =
    L"Qorvex\nAbfrage\nQVX\nQVX-SL Skript-Dateien (*.qsl)\n.qsl;.qvxql\nQVX-SL-Skript\nQVX-SL Skriptdatei";

// The application's document manager with the templates a test adds; they go after the test.
class DocManager : public testing::Test
{
protected:
    CVMultiDocTemplate* AddTemplate(const wchar_t* docString)
    {
        return new CVMultiDocTemplate(&m_manager, 128, docString, CLASSINFO(qvxtest::TestDocument),
                                      CLASSINFO(CVChildFrame), CLASSINFO(qvxtest::CanvasView));
    }
    void TearDown() override
    {
        m_manager.CloseDocuments(true);
        for (wxDocTemplate* docTemplate : m_manager.GetTemplatesVector())
            delete docTemplate;
        KT::MAKROS::DeleteMakro(L".WorkingDir");
        KT::MAKROS::DeleteMakro(L"T.Scripts");
        qvxtest::Pump();
    }

    CVDocManager& m_manager = *CVWinAppEx::GetRunning()->GetDocManager();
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
    EXPECT_EQ(docTemplate->MakeUntitledName(), L"Abfrage1");
    EXPECT_EQ(docTemplate->MakeUntitledName(), L"Abfrage2");

    CVMultiDocTemplate* bare = AddTemplate(L"Bare");
    EXPECT_FALSE(bare->GetDocString(part, CVMultiDocTemplate::filterExt));
    EXPECT_TRUE(bare->GetFilePatterns().empty());
}

TEST_F(DocManager, PromptOffersTheTemplatesThenAllFilesFromTheWorkingFolder)
{
    CVMultiDocTemplate* query = AddTemplate(QUERY_DOC_STRING);
    AddTemplate(L"Nur Titel"); // no filter: not offered
    CVMultiDocTemplate* text = AddTemplate(L"Text\nText\nTXT\nTextdateien (*.txt)\n.txt\nText\nText");

    CVDocManager::FilePrompt all = m_manager.GetFilePrompt(nullptr);
    EXPECT_EQ(all.wildcard, L"QVX-SL Skript-Dateien (*.qsl)|*.qsl;*.qvxql|Textdateien (*.txt)|*.txt|"
                            L"Alle Dateien (*)|*");
    EXPECT_EQ(all.defaultExtension, L"qsl") << "the first template's";
    EXPECT_EQ(all.filterIndex, 0);
    EXPECT_EQ(all.folder, L"") << "no working folder declared";

    const wxString folder = qvxtest::GetSandbox().home.string();
    ASSERT_TRUE(KT::MAKROS::DeclareMakro(L".WorkingDir", folder));
    CVDocManager::FilePrompt one = m_manager.GetFilePrompt(text);
    EXPECT_EQ(one.wildcard, L"Textdateien (*.txt)|*.txt|Alle Dateien (*)|*");
    EXPECT_EQ(one.defaultExtension, L"txt");
    EXPECT_EQ(one.folder, folder);

    ASSERT_TRUE(KT::MAKROS::SetMakroValue(L".WorkingDir", L"/no/such/folder"));
    EXPECT_EQ(m_manager.GetFilePrompt(query).folder, L"");
}

TEST_F(DocManager, FileOfUnknownTypeOpensWithTheFirstTemplate)
{
    CVMultiDocTemplate* query = AddTemplate(QUERY_DOC_STRING);
    CVMultiDocTemplate* text = AddTemplate(L"Text\nText\nTXT\nTextdateien (*.txt)\n.txt\nText\nText");
    EXPECT_EQ(m_manager.FindTemplateForPath(L"/tmp/a.txt"), text);
    EXPECT_EQ(m_manager.FindTemplateForPath(L"/tmp/a.qvxql"), query);
    EXPECT_EQ(m_manager.FindTemplateForPath(L"/tmp/notes.sql"), query);
    EXPECT_EQ(m_manager.FindTemplateForPath(L"/tmp/noextension"), query);
}

TEST_F(DocManager, OpenDocumentFileExpandsMacrosAndOpensEachFileOnce)
{
    CVWinAppEx* app = CVWinAppEx::GetRunning();
    auto* frame = new CVMainFrame;
    ASSERT_TRUE(frame->LoadFrame(&m_manager, L"Test"));
    app->SetTopWindow(frame);
    AddTemplate(QUERY_DOC_STRING);
    const std::filesystem::path folder = qvxtest::GetSandbox().root;
    std::ofstream(folder / "script.qsl") << "SELECT 1";
    ASSERT_TRUE(KT::MAKROS::DeclareMakro(L"T.Scripts", wxString(folder.string())));

    wxDocument* document = app->OpenDocumentFile(L"$(T.Scripts)/script.qsl");
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetFilename(), wxString((folder / "script.qsl").string()));
    EXPECT_EQ(app->OpenDocumentFile(L"$(T.Scripts)/script.qsl"), document)
        << "an open file is not opened twice";
    EXPECT_EQ(app->OpenDocumentFile(L"$(T.Scripts)/missing.qsl"), nullptr);

    m_manager.CloseDocuments(true);
    app->SetTopWindow(nullptr);
    frame->Destroy();
}

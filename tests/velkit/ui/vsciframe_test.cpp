// An editor document opened the way the program opens one: through the application's document
// manager, with the framework's template and child frame.
#include "velkit/ui/vdocmanager.h"
#include "velkit/ui/vmainframe.h"
#include "velkit/ui/vmultidoctemplate.h"
#include "velkit/ui/vscidoc.h"
#include "velkit/ui/vsciview.h"

#include "scitesting.h"
#include "uitesting.h"

TEST(CVSciFrame, OpenedFileFillsTheChildFrame)
{
    CVWinAppEx& app = qvxtest::StartFrameworkApp();
    wxDocManager* manager = app.GetDocManager();
    auto* mainFrame = new CVMainFrame;
    ASSERT_TRUE(mainFrame->LoadFrame(manager, L"Test"));
    app.SetTopWindow(mainFrame);
    auto* docTemplate = new CVMultiDocTemplate(
        manager, 128,
        L"Abfrage\nAbfrage\nQSL\nQVX-SL Skript-Dateien (*.qsl)\n.qsl\nQVX.Script\nQVX-SL Skript",
        CLASSINFO(CVSciDoc), CLASSINFO(CVChildFrame), CLASSINFO(CVSciView));

    // The file has a UTF-8 byte-order mark and a CR LF line end, two things that loading could
    // drop or convert.
    const wxString path = qvxtest::TestFolder() + L"/script.qsl";
    qvxtest::WriteBytes(path, "\xEF\xBB\xBFselect 1;\r\n");
    auto* doc = wxDynamicCast(app.OpenDocumentFile(path), CVSciDoc);
    ASSERT_NE(doc, nullptr);
    CVSciView* view = doc->GetView();
    ASSERT_NE(view, nullptr);
    wxStyledTextCtrl* editor = view->GetCtrl();
    // The editor itself, with no panel between, must be the client window the child frame looks
    // after.
    EXPECT_EQ(wxDynamicCast(view->GetFrame(), CVChildFrame)->GetClientWindow(), editor);
    // Three bytes of mark, nine of text and two of line end make 14, so both survive loading.
    EXPECT_EQ(editor->GetLength(), 14);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(editor->GetLexer(), wxSTC_LEX_SQL);
    EXPECT_EQ(editor->StyleGetForeground(4), wxColour(0x80, 0, 0));

    // Documents go first, while the template they were made from still exists. The application
    // lets go of the frame before Destroy, which only schedules the deletion.
    manager->CloseDocuments(true);
    delete docTemplate;
    app.SetTopWindow(nullptr);
    mainFrame->Destroy();
    qvxtest::Pump();
}

/*
 * Tests the main frame, its dockable panes, the child frames of documents and the toolbar's
 * tooltips as they work together. Recording panes and views write each call into one shared log,
 * so a test can compare who was told what and in which order. The fixture loads a main frame on
 * the shared app, which already leaves entries in the log; tests that look at a later broadcast
 * clear it first. Settings changed on the app or on the toolbar class outlive a test, so they are
 * put back at its end.
 */
#include "uitesting.h"

#include "velkit/ui/vchildframe.h"
#include "velkit/ui/vdockablepane.h"
#include "velkit/ui/vdocmanager.h"
#include "velkit/ui/vmainframe.h"
#include "velkit/ui/vmultidoctemplate.h"
#include "velkit/ui/vtoolbar.h"
#include "velkit/ui/vwinappex.h"

#include "velkit/core/vcommands.h"
#include "velkit/core/vmakros.h"

#include "platform/windowids.h"

#include "support/person.h"

#include <gtest/gtest.h>

#include <wx/artprov.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

namespace
{
// What the panes and views of one test were told, in order.
std::vector<std::string> g_log;

// Logs the pane's name with the action, such as left:fill, so that one comparison of the log
// covers receiver, action and order.
class RecordingPane : public CVDockablePane
{
public:
    RecordingPane(wxWindow* parent, std::string name)
        : CVDockablePane(parent, wxID_ANY), m_name(std::move(name))
    {
    }

    void OnInitialUpdate() override { g_log.push_back(m_name + ":init"); }
    void Fill() override { g_log.push_back(m_name + ":fill"); }
    void Clear() override { g_log.push_back(m_name + ":clear"); }

private:
    std::string m_name;
};

// Two panes created left then right but docked right first, and a plain panel pane.
class TestMainFrame : public CVMainFrame
{
public:
    // Null until LoadFrame has run OnCreateFrame. The frame owns both panes as child windows, so
    // these pointers end with it.
    RecordingPane* left = nullptr;
    RecordingPane* right = nullptr;

protected:
    // Creation order and docking order differ, so a test can tell which one a walk follows:
    // initial updates come left then right, UpdateAllPanes goes right then left.
    bool OnCreateFrame() override
    {
        left = new RecordingPane(this, "left");
        right = new RecordingPane(this, "right");
        GetDockingManager().AddPane(right, wxAuiPaneInfo().Name("right").Right());
        GetDockingManager().AddPane(new wxPanel(this), wxAuiPaneInfo().Name("plain").Bottom());
        GetDockingManager().AddPane(left, wxAuiPaneInfo().Name("left").Left());
        return true;
    }
};

class RecordingView : public qvxtest::CanvasView
{
public:
    void OnUpdate(wxView*, wxObject* hint) override
    {
        // The cast gives null for a missing hint or one of another class, which is logged as none.
        // HINT_CLEAR, for example, appears as view:10010.
        auto* update = wxDynamicCast(hint, CVUpdateHint);
        g_log.push_back("view:" + (update ? std::to_string(update->m_lHint) : std::string("none")));
    }

private:
    wxDECLARE_DYNAMIC_CLASS(RecordingView);
};
// The template is given only the class info and creates its views from it, which needs this entry
// and a default constructor.
wxIMPLEMENT_DYNAMIC_CLASS(RecordingView, qvxtest::CanvasView);

// A query window frame with a pane of its own.
class PaneChildFrame : public CVChildFrame
{
protected:
    bool OnCreateFrame() override
    {
        // No pointer is kept: the child frame owns the pane as its parent, and the initial update
        // reaches it as a descendant.
        new RecordingPane(this, "child");
        return true;
    }

private:
    wxDECLARE_DYNAMIC_CLASS(PaneChildFrame);
};
wxIMPLEMENT_DYNAMIC_CLASS(PaneChildFrame, CVChildFrame);

// Gives each test a loaded main frame as the top window of the shared app. Tests add templates as
// they need them, and TearDown takes everything off the app again.
class Frames : public testing::Test
{
protected:
    void SetUp() override
    {
        // Must come before the frame is loaded, because setup itself logs left:init and
        // right:init.
        g_log.clear();
        m_app = &qvxtest::StartFrameworkApp();
        m_frame = new TestMainFrame;
        ASSERT_TRUE(m_frame->LoadFrame(m_app->GetDocManager(), L"Test"));
        m_app->SetTopWindow(m_frame);
    }
    void TearDown() override
    {
        // Documents go first, while their templates and the frame around their windows still
        // exist.
        m_app->GetDocManager()->CloseDocuments(true);
        for (wxDocTemplate* docTemplate : m_app->GetDocManager()->GetTemplatesVector())
            delete docTemplate;
        // Reset before the frame goes, so the app keeps no pointer to a destroyed window.
        m_app->SetTopWindow(nullptr);
        // Destroying a top-level window in wxWidgets only queues its deletion; the pump after it
        // lets that happen before the next test.
        m_frame->Destroy();
        qvxtest::Pump();
    }
    // Only the child frame class varies between tests. The view is a RecordingView in each case,
    // so view updates land in the log as well.
    CVMultiDocTemplate* AddTemplate(wxClassInfo* frameClass)
    {
        return new CVMultiDocTemplate(m_app->GetDocManager(), 128,
                                      L"Test\nAbfrage\nTEST\nTest-Dateien (*.tst)\n.tst\nTest\nTestdatei",
                                      CLASSINFO(qvxtest::TestDocument), frameClass, CLASSINFO(RecordingView));
    }

    CVWinAppEx* m_app = nullptr;
    TestMainFrame* m_frame = nullptr;
};
} // namespace

TEST_F(Frames, EveryPaneGetsOneInitialUpdateInCreationOrder)
{
    // Nothing has been called in this test yet: both entries come from SetUp.
    EXPECT_EQ(g_log, (std::vector<std::string>{"left:init", "right:init"}));
    CVDockablePane::InitialUpdateDescendants(m_frame);
    EXPECT_EQ(g_log.size(), 2u) << "a second walk repeats nothing";
}

TEST_F(Frames, UpdateAllPanesRefillsForAnyHintAndEmptiesFor10010)
{
    // HINT_CLEAR is the 10010 of the test name and the only value here that empties the panes; a
    // negative hint refills like the rest.
    const struct
    {
        std::intptr_t hint;
        const char* action;
    } cases[] = {{HINT_REFILL, "fill"}, {HINT_CLEAR, "clear"}, {11200, "fill"}, {-1, "fill"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.hint);
        g_log.clear();
        m_frame->UpdateAllPanes(nullptr, c.hint, nullptr);
        // The docking manager's order, the plain panel left out.
        EXPECT_EQ(g_log, (std::vector<std::string>{std::string("right:") + c.action,
                                                   std::string("left:") + c.action}));
    }
}

TEST_F(Frames, UpdateAllViewsReachesViewsThenPanes)
{
    AddTemplate(CLASSINFO(CVChildFrame));
    ASSERT_NE(m_app->GetDocManager()->CreateNewDocument(), nullptr);
    ASSERT_NE(m_app->GetDocManager()->CreateNewDocument(), nullptr);
    // Drops the entries from setup and from creating the documents, so that only the broadcast is
    // compared.
    g_log.clear();

    wxObject object;
    m_app->UpdateAllViews(nullptr, HINT_CLEAR, &object);
    // Two documents with one view each give two view entries, followed by the panes in docking
    // order.
    EXPECT_EQ(g_log, (std::vector<std::string>{"view:10010", "view:10010", "right:clear", "left:clear"}));
}

TEST_F(Frames, NewDocumentsOpenInTabsWithTheirPanesUpdated)
{
    AddTemplate(CLASSINFO(PaneChildFrame));
    wxDocument* first = m_app->GetDocManager()->CreateNewDocument();
    wxDocument* second = m_app->GetDocManager()->CreateNewDocument();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetTitle(), L"Abfrage1");
    EXPECT_EQ(second->GetTitle(), L"Abfrage2");
    // The first two entries date from SetUp, and each new child frame adds one child:init. The
    // exact match also shows that creating a document sends its view no update.
    EXPECT_EQ(g_log, (std::vector<std::string>{"left:init", "right:init", "child:init", "child:init"}));

    auto* frame = wxDynamicCast(first->GetFirstView()->GetFrame(), PaneChildFrame);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetMDIParentFrame(), m_frame);
    ASSERT_NE(frame->GetClientWindow(), nullptr);
    EXPECT_EQ(frame->GetClientWindow()->GetParent(), frame);
    EXPECT_EQ(m_frame->GetNotebook()->GetPageCount(), 2u);
}

TEST_F(Frames, PaneIsActiveWhenItOrItsContentControlHasTheFocus)
{
    auto* text = new wxTextCtrl(m_frame->right, wxID_ANY);
    // From here on, focus in the text control counts as focus in the right pane. The left pane
    // gets no content control and has to be focused itself.
    m_frame->right->SetContentControl(text);
    m_frame->Show();
    // The frame has to be visible and its events handled before a control can take the focus.
    qvxtest::Pump();

    text->SetFocus();
    qvxtest::Pump();
    ASSERT_EQ(wxWindow::FindFocus(), text) << "the display gives no focus";
    EXPECT_TRUE(m_frame->right->IsActive());
    EXPECT_FALSE(m_frame->left->IsActive());

    m_frame->left->SetFocus();
    qvxtest::Pump();
    EXPECT_TRUE(m_frame->left->IsActive()) << "a pane without a content control, focused itself";
    EXPECT_FALSE(m_frame->right->IsActive());
}

TEST_F(Frames, ToolTipsComeFromTheTextsAndTheOneAcceleratorTable)
{
    auto* menu = new wxMenu;
    menu->Append(platform::WindowId(ID_FILE_NEW), L"&Neu");
    auto* menuBar = new wxMenuBar;
    menuBar->Append(menu, L"&Datei");
    m_frame->SetMenuBar(menuBar);
    auto* toolbar = new CVToolbar(m_frame);
    // Tools, menu items and tooltip lookups use the mapped window id, while the accelerator tables
    // below take the plain command id.
    const int newTool = platform::WindowId(ID_FILE_NEW);
    const int openTool = platform::WindowId(ID_FILE_OPEN);
    const int userTool = platform::WindowId(32936);
    toolbar->AddTool(newTool, wxString(), wxArtProvider::GetBitmap(wxART_NEW, wxART_TOOLBAR));
    toolbar->AddTool(openTool, wxString(), wxArtProvider::GetBitmap(wxART_FILE_OPEN, wxART_TOOLBAR));
    toolbar->AddTool(userTool, L"Mein &Werkzeug",
                     wxArtProvider::GetBitmap(wxART_EXECUTABLE_FILE, wxART_TOOLBAR));
    toolbar->AddTool(0, L"&Löschen", wxArtProvider::GetBitmap(wxART_DELETE, wxART_TOOLBAR));
    toolbar->Realize();
    m_frame->GetDockingManager().AddPane(toolbar, wxAuiPaneInfo().Name("tools").ToolbarPane().Top());
    m_frame->GetDockingManager().Update();
    // userTool has the first id of this range, so its label is shown as typed, ampersand included.
    // The tool with id 0 lies outside it and has the ampersand removed.
    m_app->SetUserToolCommands(32936, 32941);

    // The key of the active child frame, while the main frame has none.
    AddTemplate(CLASSINFO(CVChildFrame));
    ASSERT_NE(m_app->GetDocManager()->CreateNewDocument(), nullptr);
    auto* child = wxDynamicCast(m_frame->GetActiveChild(), CVChildFrame);
    ASSERT_NE(child, nullptr);
    child->SetAccelerators({{wxACCEL_CTRL | wxACCEL_SHIFT, 'N', ID_FILE_NEW}});

    // Packs the three results into one string: plus or minus for the returned flag, then the tip,
    // a bar and the description. A result of -| therefore means false with both texts empty.
    const auto tipOf = [toolbar](int tool)
    {
        wxString tip, description;
        const bool shown = toolbar->GetToolTipTexts(tool, tip, description);
        return (shown ? L"+" : L"-") + tip + L"|" + description;
    };
    EXPECT_EQ(tipOf(newTool), L"+Neu (Strg+Umschalt+N)|Erstellt ein neues Dokument.");
    EXPECT_EQ(tipOf(openTool), L"-|") << "a command without a translated text has no tooltip";
    EXPECT_EQ(tipOf(userTool), L"+Mein &Werkzeug|") << "a user tool shows its label";
    EXPECT_EQ(tipOf(0), L"+Löschen|");

    m_frame->SetAccelerators({{wxACCEL_CTRL, 'N', ID_FILE_NEW}});
    EXPECT_EQ(tipOf(newTool), L"+Neu (Strg+N)|Erstellt ein neues Dokument.") << "the main frame's key first";
    // The menu label takes the key in wxWidgets' own notation after a tab, while the tooltip
    // spells it with the German key names.
    EXPECT_EQ(menuBar->GetLabel(newTool), L"&Neu\tCtrl+N") << "the same table labels the menu";

    // The language changes the command's texts but not the key name, which stays Strg+N. German is
    // set again because the app is shared with other tests.
    m_app->OnSetLanguage(L"EN");
    EXPECT_EQ(tipOf(newTool), L"+New (Strg+N)|Creates a new document.");
    m_app->OnSetLanguage(L"DE");

    // Static switches that apply to the toolbar class as a whole, so each is turned back on after
    // its check.
    CVToolbar::SetShowShortcutKeys(false);
    EXPECT_EQ(tipOf(newTool), L"+Neu|Erstellt ein neues Dokument.");
    CVToolbar::SetShowShortcutKeys(true);
    CVToolbar::SetShowToolTips(false);
    EXPECT_EQ(tipOf(newTool), L"-|");
    CVToolbar::SetShowToolTips(true);

    // The pointer reaching a tool gives it its tip.
    m_frame->Show();
    qvxtest::Pump();
    const wxRect rect = toolbar->GetToolRect(newTool);
    ASSERT_FALSE(rect.IsEmpty());
    // A made-up motion event at the centre of the tool, sent straight to the toolbar so that the
    // real pointer does not matter. The short help then holds the tip alone, without the
    // description.
    wxMouseEvent motion(wxEVT_MOTION);
    motion.SetPosition(rect.GetPosition() + wxSize(rect.width / 2, rect.height / 2));
    toolbar->GetEventHandler()->ProcessEvent(motion);
    EXPECT_EQ(toolbar->GetToolShortHelp(newTool), L"Neu (Strg+N)");
    // From 0 to -1 is an empty range, so no command counts as a user tool in later tests.
    m_app->SetUserToolCommands(0, -1);
}

TEST_F(Frames, F1InTheMainFrameOpensTheGeneralHelpOnce)
{
    // In place before the key is pressed, so the address is recorded and can be compared.
    qvxtest::RecordingLauncher launcher;
    CString helpUrl;
    ASSERT_TRUE(KT::MAKROS::GetMakroValue(L".HelpURL", helpUrl));
    m_frame->Show();
    // The key goes to a pane and not to the frame, so the request has to travel up. Exactly one
    // recorded address shows that it is answered once on the way.
    qvxtest::PressKey(*m_frame->left, WXK_F1);
    EXPECT_EQ(launcher.opened, std::vector<wxString>{helpUrl});
}

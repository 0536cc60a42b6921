// The editor document and view in a document frame: files, modified state, read-only texts, the
// editing helpers and commands, and printing on a preview DC.
#include "velkit/ui/vscidoc.h"
#include "velkit/ui/vsciprintout.h"
#include "velkit/ui/vsciview.h"

#include "platform/messagebox.h"
#include "platform/windowids.h"
#include "scitesting.h"
#include "support/gui_app.h"
#include "support/manageddisplay.h"
#include "velkit/core/vcommands.h"

#include <wx/dcmemory.h>
#include <wx/docview.h>
#include <wx/frame.h>
#include <wx/print.h>
#include <wx/uiaction.h>

#include <sys/stat.h>

#include <functional>
#include <utility>

namespace
{
// Gives the answer a person would give to the read-only question, and counts the questions.
class Answer : public platform::MessageBox
{
public:
    // An Answer is the program's message box for as long as it lives. The destructor leaves none
    // installed rather than the previous one, so two must not overlap.
    explicit Answer(int answer) : m_answer(answer) { platform::SetMessageBox(this); }
    ~Answer() override { platform::SetMessageBox(nullptr); }
    int Show(const wxString&, long style) override
    {
        // The wanted answer fixes the kind of box: wxOK demands a plain notice, wxNO or wxYES a
        // yes/no question. With Answer(wxNO), a box that offers just OK fails the test.
        EXPECT_EQ(style & (wxYES_NO | wxOK), m_answer == wxOK ? wxOK : wxYES_NO);
        ++asked;
        return m_answer;
    }
    int asked = 0;

private:
    int m_answer;
};

// Records the state of the editor at the moment the hook runs, so that a test can check when it
// was called and not just that it was.
class HighlightingView : public CVSciView
{
public:
    void UpdateSyntaxHighlighter() override
    {
        // Read during the call: a look at the style afterwards would show the final colour
        // whatever the order had been.
        stylesWhenCalled = GetCtrl()->StyleGetForeground(4);
        ++updates;
    }
    wxColour stylesWhenCalled;
    int updates = 0;
};

// Puts document, view and frame together by hand, in the order the framework needs, and leaves
// each test with an empty editor. No file is opened and no message box is installed until a test
// does so.
class CVSciViewTest : public qvxtest::GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        folder = qvxtest::TestFolder();

        // The document frame sends the editor's notifications through the document manager.
        manager = std::make_unique<wxDocManager>();
        // The template registers itself with the manager, which deletes it in its own destructor,
        // so there is no delete for it here.
        auto* docTemplate = new wxDocTemplate(manager.get(), L"Abfrage", L"*.qsl", L"", L"qsl", L"CVSciDoc",
                                              L"CVSciView", wxCLASSINFO(CVSciDoc), wxCLASSINFO(CVSciView));
        doc = new CVSciDoc;
        doc->SetDocumentTemplate(docTemplate);
        doc->SetTitle(L"Abfrage1");
        view = new HighlightingView;
        view->SetDocument(doc);
        // The frame attaches itself to the view and belongs to m_frame. It has to exist before
        // OnCreate, after which the view has its editor.
        new wxDocChildFrame(doc, view, m_frame, wxID_ANY, L"Abfrage1");
        ASSERT_TRUE(view->OnCreate(doc, 0));
        editor = view->GetCtrl();
    }

    void TearDown() override
    {
        // Closing a modified document makes wxWidgets ask whether to save it, and no Answer is
        // there to reply, so the modified state is cleared first.
        doc->Modify(false);
        doc->DeleteAllViews(); // deletes the view, its frame and, with its last view, the document
        GuiTest::TearDown();
        manager.reset();
    }

    // Hands the view a menu event directly, without a menu or frame. The program's command number
    // must first be turned into the window id that the event tables use.
    void Command(unsigned id) const
    {
        wxCommandEvent event(wxEVT_MENU, platform::WindowId(static_cast<int>(id)));
        view->ProcessEvent(event);
    }

    // The event starts out disabled, so true proves that a handler of the view enabled the
    // command. False means that a handler refused or that none took the event.
    bool Enabled(unsigned id) const
    {
        wxUpdateUIEvent event(platform::WindowId(static_cast<int>(id)));
        event.Enable(false);
        view->ProcessEvent(event);
        return event.GetEnabled();
    }

    wxString folder;
    std::unique_ptr<wxDocManager> manager;
    // The three pointers below are borrowed. All of them dangle once TearDown has called
    // DeleteAllViews.
    CVSciDoc* doc = nullptr;
    HighlightingView* view = nullptr;
    wxStyledTextCtrl* editor = nullptr;
};
} // namespace

TEST_F(CVSciViewTest, CreationSetsUpTheEditor)
{
    EXPECT_EQ(platform::ProgramId(editor->GetId()), CVSciView::IDC_EDITOR);
    EXPECT_EQ(view->GetCanvas(), editor);
    EXPECT_EQ(doc->GetView(), view);
    EXPECT_EQ(view->GetDocument(), doc);
    EXPECT_EQ(editor->GetLexer(), wxSTC_LEX_SQL);
    EXPECT_EQ(view->updates, 1);
    EXPECT_EQ(view->stylesWhenCalled, wxColour(0x80, 0, 0)) << "the highlighter hook runs after the styles";
}

TEST_F(CVSciViewTest, OpenAndSaveKeepTheBytesAndTheModifiedState)
{
    // The byte FF occurs in no valid UTF-8 text, so an exact copy at the end shows that loading
    // and saving pass bytes through without decoding them.
    const std::string bytes = "\xEF\xBB\xBFselect '\xC3\xA4' \xFF from t;\r\n" + std::string(5000, 'x');
    const wxString source = folder + L"/source.qsl", target = folder + L"/target.qsl";
    qvxtest::WriteBytes(source, bytes);
    // Gives the load something to replace and an undo step to forget; without it the CanUndo check
    // would say little.
    editor->SetText(L"old text");

    ASSERT_TRUE(doc->OnOpenDocument(source));
    EXPECT_EQ(editor->GetLength(), static_cast<int>(bytes.size()));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(editor->CanUndo()) << "loading is not undoable";
    EXPECT_FALSE(editor->GetReadOnly());
    EXPECT_EQ(editor->GetCurrentPos(), 0);
    CString start;
    // The 16 bytes are three of mark, eight up to the opening quote, two of umlaut, the closing
    // quote, the blank and the invalid byte, which reads as the replacement character.
    ASSERT_TRUE(view->GetText(0, 16, start));
    EXPECT_EQ(start, L"\uFEFFselect '\u00E4' \uFFFD") << "the mark stays the first character";

    ASSERT_TRUE(doc->OnSaveDocument(target));
    EXPECT_TRUE(qvxtest::ReadBytes(target) == bytes);

    // Two flags feed IsModified: the editor's own and the document's. Typing sets just the first,
    // Modify(true) the second, and Modify(false) or a successful save clears both.
    editor->AppendText(L"y");
    EXPECT_TRUE(doc->IsModified()) << "the editor's modify state counts";
    doc->Modify(false);
    EXPECT_FALSE(editor->GetModify()) << "clearing the flag sets the save point";
    doc->Modify(true);
    EXPECT_TRUE(doc->IsModified()) << "the document's own flag counts";

    ASSERT_TRUE(doc->OnSaveDocument(target));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(qvxtest::ReadBytes(target) == bytes + "y");

    doc->DeleteContents();
    EXPECT_EQ(editor->GetLength(), 0);
    EXPECT_FALSE(editor->CanUndo());
    Answer person(wxOK);
    EXPECT_FALSE(doc->OnOpenDocument(folder + L"/missing.qsl"));
    EXPECT_EQ(person.asked, 1) << "the user is told";
}

TEST_F(CVSciViewTest, ReadOnlyFilesAskBeforeTheTextChanges)
{
    const wxString path = folder + L"/locked.qsl";
    qvxtest::WriteBytes(path, "select 1");
    ::chmod(path.utf8_str(), 0444);

    // Each round opens the file again, which brings back the stored text and the read-only state.
    // No leaves both alone; Yes makes the editor writable and lets the change through.
    for (const int answer : {wxNO, wxYES})
    {
        SCOPED_TRACE(answer);
        ASSERT_TRUE(doc->OnOpenDocument(path));
        EXPECT_TRUE(editor->GetReadOnly());
        Answer person(answer);
        // Scintilla announces an attempt to change a read-only text before it gives up. If the
        // handler lifts the protection during that notice, the same AppendText still goes through,
        // so "select 1" becomes "select 1;" without a second call.
        editor->AppendText(L";");
        EXPECT_EQ(person.asked, 1);
        EXPECT_EQ(editor->GetText(), answer == wxYES ? L"select 1;" : L"select 1");
        EXPECT_EQ(editor->GetReadOnly(), answer == wxNO);
    }
    {
        // Saving gives a notice with OK and no choice, unlike the question asked on editing.
        Answer person(wxOK);
        EXPECT_FALSE(doc->OnSaveDocument(path)) << "a read-only file is never replaced";
        EXPECT_EQ(person.asked, 1);
    }
    EXPECT_EQ(qvxtest::ReadBytes(path), "select 1");

    view->SetUseROFileAttributeDuringLoading(false);
    EXPECT_FALSE(view->GetUseROFileAttributeDuringLoading());
    // Read-only is set by hand so that the check below proves that loading resets the state, not
    // merely that it leaves a writable editor alone.
    editor->SetReadOnly(true);
    ASSERT_TRUE(doc->OnOpenDocument(path));
    EXPECT_FALSE(editor->GetReadOnly()) << "without the flag a file opens writable";
}

TEST_F(CVSciViewTest, TextAroundTheCaretNeverCutsACharacter)
{
    // 30 two-byte characters: the caret at byte 31 lies inside one, 10 bytes back does too.
    wxString umlauts(L'\u00E4', 30);
    editor->SetText(umlauts);
    editor->SetCurrentPos(31);
    // SetCurrentPos leaves the anchor at 0, which makes a selection from 0 to 31, and
    // GetTextOnCursor prefers a selection. An empty one at 31 is needed to get the surroundings of
    // the caret.
    editor->SetSelection(31, 31);
    const CString around = view->GetTextOnCursor();
    EXPECT_EQ(around.Find(L'\uFFFD'), wxNOT_FOUND) << around;
    // Ten bytes either side of 31 give 21 to 41, both in the middle of a character. Each end moves
    // back one byte, and the 20 bytes from 20 to 40 are ten umlauts.
    EXPECT_EQ(around, wxString(L'\u00E4', 10)) << "bytes 20 to 40";

    editor->SetText(L"ab");
    // From position 1 the range would be -9 to 11, which is cut down to 0 to 2.
    editor->GotoPos(1);
    EXPECT_EQ(view->GetTextOnCursor(), L"ab") << "clipped to the text";
    editor->SetText(L"select x from t");
    editor->SetSelection(7, 8);
    EXPECT_EQ(view->GetTextOnCursor(), L"x") << "the selection";

    CString text = L"unchanged";
    // An empty range and a reversed one both fail and must leave the caller's string untouched.
    EXPECT_FALSE(view->GetText(5, 5, text));
    EXPECT_FALSE(view->GetText(6, 5, text));
    EXPECT_EQ(text, L"unchanged");
}

TEST_F(CVSciViewTest, InputBeforeTheCaret)
{
    editor->SetText(L"select * FROM t.");
    // The caret stands before the t, so the text that counts is "select * FROM " with 14
    // characters. The comparison ignores case, and a longer candidate cannot match.
    editor->GotoPos(14);
    EXPECT_TRUE(view->InputEquals(L"from "));
    EXPECT_TRUE(view->InputEquals(L"* FROM "));
    EXPECT_FALSE(view->InputEquals(L"select * from t. and more"));
    // Looks at the single character before the caret, here the blank at 13, and asks whether it is
    // one of those listed. At position 16 that character is the dot.
    EXPECT_TRUE(view->InputEqualsOnOf(L" ,"));
    EXPECT_FALSE(view->InputEqualsOnOf(L".("));
    editor->GotoPos(16);
    EXPECT_TRUE(view->InputEqualsOnOf(L".("));
    editor->SetSelection(15, 16);
    EXPECT_FALSE(view->InputEqualsOnOf(L".(")) << "not while text is selected";
    EXPECT_FALSE(view->InputEquals(L"t"));
    // At the start of the text there is no character before the caret, so nothing can match.
    editor->GotoPos(0);
    EXPECT_FALSE(view->InputEqualsOnOf(L"s"));

    editor->SetText(L"gr\u00F6\u00DFe ");
    editor->GotoPos(editor->GetLength());
    // These four characters take six bytes in the editor, since the umlaut and the sharp s have
    // two each. Stepping back four bytes would start inside the sharp s.
    EXPECT_TRUE(view->InputEquals(L"\u00F6\u00DFe "));
    EXPECT_TRUE(view->InputEqualsOnOf(L" "));
}

TEST_F(CVSciViewTest, EditCommandsReachTheEditor)
{
    editor->SetText(L"select 1");
    Command(ID_EDIT_SELECT_ALL);
    EXPECT_EQ(editor->GetSelectedText(), L"select 1");
    // Clear deletes what Select All has just selected, so the order counts. Undo and redo then
    // step back and forth over this one deletion.
    Command(ID_EDIT_CLEAR);
    EXPECT_EQ(editor->GetText(), L"");
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(editor->GetText(), L"select 1");
    Command(ID_EDIT_REDO);
    EXPECT_EQ(editor->GetText(), L"");

    editor->SetReadOnly(true);
    EXPECT_FALSE(Enabled(ID_EDIT_PASTE)) << "nothing can be pasted into a read-only text";
    // These stay enabled although the text is read-only and empty and the redo above has used up
    // the redo steps: their state does not follow the editor's.
    for (const unsigned id :
         {ID_EDIT_UNDO, ID_EDIT_REDO, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_CLEAR, ID_EDIT_SELECT_ALL})
        EXPECT_TRUE(Enabled(id)) << id;
}

TEST_F(CVSciViewTest, DwellEndClosesTheCalltip)
{
    editor->SetText(L"select 1");
    editor->CallTipShow(0, L"tip");
    ASSERT_TRUE(editor->CallTipActive());
    // No mouse rests over the text in the test, so the notification is built by hand and processed
    // at the editor, with the editor as its sender.
    wxStyledTextEvent dwellEnd(wxEVT_STC_DWELLEND, editor->GetId());
    dwellEnd.SetEventObject(editor);
    editor->ProcessWindowEvent(dwellEnd);
    EXPECT_FALSE(editor->CallTipActive());
}

namespace
{
// Runs a printout as the preview does, page by page into a bitmap; the pages' pictures.
std::vector<wxImage> PrintPages(wxPrintout& printout)
{
    const wxSize size(500, 700);
    // With equal resolutions nothing is scaled, so a line is as high on the page as in the editor,
    // and the tests can calculate in pixels.
    printout.SetPPIScreen(96, 96);
    printout.SetPPIPrinter(96, 96);
    printout.SetPageSizePixels(size.x, size.y);
    printout.SetPaperRectPixels(wxRect(size));
    // The same page in millimetres: 500 / 96 * 25.4 is about 132, and 700 / 96 * 25.4 about 185.
    printout.SetPageSizeMM(132, 185);
    // Must come before GetPageInfo: wxWidgets gives a printout this call to work out its pages,
    // before it is asked for their number.
    printout.OnPreparePrinting();
    int minPage = 0, maxPage = 0, from = 0, to = 0;
    printout.GetPageInfo(&minPage, &maxPage, &from, &to);
    std::vector<wxImage> pages;
    for (int page = minPage; printout.HasPage(page) && page <= maxPage; ++page)
    {
        wxBitmap bitmap(size);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        printout.SetDC(&dc);
        EXPECT_TRUE(printout.OnPrintPage(page));
        // The DC lives for one page only, so the printout must not keep a pointer to it. The
        // bitmap is then released from the DC before its pixels are read.
        printout.SetDC(nullptr);
        dc.SelectObject(wxNullBitmap);
        pages.push_back(bitmap.ConvertToImage());
    }
    printout.OnEndPrinting();
    return pages;
}

// Whether any pixel of the rows is not white.
bool Inked(const wxImage& image, int top, int bottom)
{
    // Takes the rows from top up to but not including bottom. A pixel counts when its red value is
    // below 128, so pale grey does not.
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) < 128)
                return true;
    return false;
}
} // namespace

class CVSciViewPrintTest : public CVSciViewTest
{
protected:
    void FillLines(int count)
    {
        wxString text;
        for (int line = 0; line < count; ++line)
            text << L"select " << line << L" from t;\n";
        editor->SetText(text);
    }

    void EscapeClosesThePreviewAtOnce();

    // The pages of the printout the view makes now.
    std::vector<wxImage> PrintView()
    {
        // The caller owns the printout. A fresh one is made on each call, so it sees the text,
        // selection and margins as they are now.
        std::unique_ptr<wxPrintout> printout(view->OnCreatePrintout());
        return PrintPages(*printout);
    }
};

TEST_F(CVSciViewPrintTest, PagesWithHeaderAndFooter)
{
    FillLines(150);

    const std::vector<wxImage> pages = PrintView();
    ASSERT_GE(pages.size(), 3u);
    // The text's lines fill every page but the last: as many pages as the line count needs.
    const int lineHeight = editor->TextHeight(0);
    const int bands = 4 * wxMemoryDC().GetCharHeight();
    // Header and footer take two character heights each. With heights of 16 pixels, bands is 64,
    // perPage is 635 / 16 = 39, and (150 + 39) / 39 gives 4 pages.
    const int perPage = (699 - bands) / lineHeight;
    EXPECT_NEAR(static_cast<double>(pages.size()), (150 + perPage) / perPage, 1.0);
    for (const wxImage& page : pages)
    {
        EXPECT_TRUE(Inked(page, 0, bands / 2)) << "header on every page";
        EXPECT_TRUE(Inked(page, 700 - bands / 2, 700)) << "footer on every page";
    }

    // A selection prints only itself: ten lines fit on one page.
    editor->SetSelection(editor->PositionFromLine(20), editor->PositionFromLine(30));
    EXPECT_EQ(PrintView().size(), 1u);

    // An empty text still prints one page with its header and footer.
    editor->ClearAll();
    EXPECT_EQ(PrintView().size(), 1u);
}

TEST_F(CVSciViewPrintTest, MarginsTakeTheirShareOfThePage)
{
    FillLines(150);
    const std::size_t plainPages = PrintView().size();

    // Top and bottom margins of 1 inch each take 192 of the page's 700 pixels.
    view->SetPageMargins(view->IsMetric() ? SciPrint::Margins{0, 2540, 0, 2540}
                                          : SciPrint::Margins{0, 1000, 0, 1000});
    // The margins are one inch in either unit: 2540 hundredths of a millimetre or 1000 thousandths
    // of an inch. With 192 rows fewer for text on each page, the same 150 lines need more pages.
    const std::vector<wxImage> pages = PrintView();
    EXPECT_GT(pages.size(), plainPages);
    EXPECT_FALSE(Inked(pages.front(), 0, 90)) << "nothing above the top margin";
    EXPECT_TRUE(Inked(pages.front(), 96, 140)) << "the header starts at the margin";
}

// The print preview takes the keyboard each time it opens: Escape, pressed through the X server,
// closes it without a click first, where the window that opened it had the keys. Opened by a click,
// as from the menu, with a window manager, which gives the keyboard only to a window that may take
// it, and without one.
void CVSciViewPrintTest::EscapeClosesThePreviewAtOnce()
{
    FillLines(3);
    // Waits at most 400 turns of 5 ms, about two seconds, while events are handled. It gives up
    // silently, so the callers check the condition again afterwards.
    const auto yieldUntil = [](const std::function<bool()>& done)
    {
        for (int turn = 0; turn < 400 && !done(); ++turn)
        {
            wxMilliSleep(5);
            wxYield();
        }
    };
    // Searches afresh on each call instead of keeping a pointer, because Escape destroys the
    // frame. One that is already being deleted counts as gone.
    const auto preview = []() -> wxPreviewFrame*
    {
        for (wxWindow* window : wxTopLevelWindows)
        {
            if (auto* frame = dynamic_cast<wxPreviewFrame*>(window); frame && !frame->IsBeingDeleted())
                return frame;
        }
        return nullptr;
    };
    bool clicked = false;
    m_frame->Bind(wxEVT_LEFT_UP,
                  [&](wxMouseEvent& event)
                  {
                      event.Skip();
                      // Only the first click of a round opens a preview; a late click from an
                      // earlier attempt finds the flag set and does nothing more.
                      if (!std::exchange(clicked, true))
                          Command(ID_FILE_PRINT_PREVIEW);
                  });
    wxUIActionSimulator person;
    for (int time = 1; time <= 4; ++time)
    {
        SCOPED_TRACE(testing::Message() << "opened " << time << " times");
        m_frame->Raise();
        yieldUntil([this] { return m_frame->IsActive(); });
        ASSERT_TRUE(m_frame->IsActive());
        clicked = false;
        // Again when the click went elsewhere, the window manager still placing the window.
        for (int attempt = 0; attempt < 3 && !clicked; ++attempt)
        {
            // Aims 20 pixels inside the client area, clear of a title bar or menu that a window
            // manager or the frame puts above it.
            person.MouseMove(m_frame->GetScreenRect().GetPosition() + m_frame->GetClientAreaOrigin() +
                             wxPoint(20, 20));
            person.MouseClick();
            yieldUntil([&clicked] { return clicked; });
        }
        ASSERT_TRUE(clicked);
        // The command runs inside the click handler, so the preview exists by the time the wait
        // sees the flag.
        ASSERT_NE(preview(), nullptr);
        // A person sees the preview before the key.
        yieldUntil([&preview] { return preview()->IsActive(); });
        EXPECT_TRUE(preview()->IsActive()) << "the preview has the keyboard";
        person.Char(WXK_ESCAPE);
        yieldUntil([&preview] { return !preview(); });
        EXPECT_EQ(preview(), nullptr) << "Escape reached the preview";
        // Closes a preview that Escape did not reach, so that a failed round does not spoil the
        // next.
        if (wxPreviewFrame* left = preview())
            left->Close(true);
        yieldUntil([&preview] { return !preview(); });
    }
}

TEST_F(CVSciViewPrintTest, EscapeClosesThePreviewAtOnce)
{
    EscapeClosesThePreviewAtOnce();
}

TEST_F(CVSciViewPrintTest, EscapeClosesThePreviewAtOnceUnderAWindowManager)
{
    if (qvxtest::UnderWindowManager())
        EscapeClosesThePreviewAtOnce();
}

// The find dialog with search spaces of the test's own, and the output pane, under Xvfb.

#include "querytesting.h"

#include "qvx/query/finddlg.h"
#include "qvx/query/outputbar.h"

#include "velkit/core/vcommands.h"

#include "platform/windowids.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/stc/stc.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <gtk/gtk.h>

using namespace querytest;

namespace
{
// A space over a list of texts; FindNext goes on after the last hit.
class ListSpace : public CSearchSpace
{
public:
    explicit ListSpace(std::vector<wxString> items) : m_items(std::move(items)) {}
    bool FindNext() override
    {
        for (size_t i = size_t(position + 1); i < m_items.size(); ++i)
            if (GetSearchParams().Match(m_items[i].wc_str()))
            {
                position = int(i);
                return true;
            }
        return false;
    }
    int position = -1;

private:
    std::vector<wxString> m_items;
};

// The main window's part: the one find dialog.
class HostWindow : public MainWindow, public CFindDialogHost
{
public:
    explicit HostWindow(wxWindow* frame) : m_frame(frame) {}
    CFindDlg* ShowFindDialog(CSearchSpace* space) override
    {
        return CFindDlg::ShowFor(dialog, m_frame, space);
    }
    wxWeakRef<CFindDlg> dialog;

private:
    wxWindow* m_frame;
};

class FindDialog : public qvxtest::GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_host = std::make_unique<HostWindow>(m_frame);
    }
    void TearDown() override
    {
        m_host.reset();
        GuiTest::TearDown();
    }
    wxPanel* Owner(const wxString& label)
    {
        auto* panel = new wxPanel(m_frame);
        panel->SetLabel(label);
        return panel;
    }
    CFindDlg& Dialog() { return *m_host->dialog; }
    wxComboBox& Text() { return *wxDynamicCast(Dialog().FindWindow(platform::WindowId(1059)), wxComboBox); }

    std::unique_ptr<HostWindow> m_host;
};

TEST_F(FindDialog, RegisterShowsTheOneDialogCaptionedWithTheOwner)
{
    ListSpace first({L"a"}), second({L"b"});
    ASSERT_TRUE(first.Register(Owner(L"Ergebnis 1")));
    CFindDlg* dialog = first.GetFindDialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(dialog->GetTitle(), L"Suchen in Ergebnis 1");
    EXPECT_EQ(dialog->GetSearchSpace(), &first);

    ASSERT_TRUE(second.Register(Owner(L"Ergebnis 2")));
    EXPECT_EQ(second.GetFindDialog(), dialog);
    EXPECT_EQ(dialog->GetTitle(), L"Suchen in Ergebnis 2");
    EXPECT_EQ(dialog->GetSearchSpace(), &second);

    // Without a main window that offers the dialog there is none.
    platform::SetMainWindow({});
    ListSpace lonely({});
    EXPECT_FALSE(lonely.Register(Owner(L"x")));
}

TEST_F(FindDialog, OKSearchesAndStaysOpenAndReportsNotFound)
{
    ListSpace space({L"alpha", L"beta", L"Alphabet"});
    ASSERT_TRUE(space.Register(Owner(L"Liste")));
    qvxtest::MessageBoxAnswers person;

    Text().SetValue(L"ALPHA");
    qvxtest::PressButton(Dialog(), wxID_OK);
    EXPECT_EQ(space.position, 0);
    EXPECT_EQ(m_host->status, (std::vector<std::string>{"progress:1", "text:Suche... (Abbruch mit Escape)",
                                                        "progress:101", "text:Bereit"}));
    // F3 inside the dialog searches on.
    wxCommandEvent key(wxEVT_MENU, platform::WindowId(int(ID_EDIT_REPEAT)));
    Dialog().ProcessWindowEvent(key);
    EXPECT_EQ(space.position, 2);
    EXPECT_TRUE(person.texts.empty());

    m_host->status.clear();
    Text().SetValue(L"gamma");
    qvxtest::PressButton(Dialog(), wxID_OK);
    EXPECT_EQ(m_host->status, (std::vector<std::string>{"progress:1", "text:Suche... (Abbruch mit Escape)",
                                                        "progress:101", "text:Bereit"}));
    ASSERT_EQ(person.texts.size(), 1u);
    EXPECT_EQ(person.texts[0], L"'gamma' nicht gefunden.");
    EXPECT_TRUE(Dialog().IsShown());

    qvxtest::PressButton(Dialog(), wxID_CANCEL);
    EXPECT_FALSE(Dialog().IsShown());
}

TEST_F(FindDialog, EachSpaceKeepsItsParameters)
{
    ListSpace first({}), second({});
    ASSERT_TRUE(first.Register(Owner(L"eins")));
    Text().SetValue(L"erster Text");
    wxDynamicCast(Dialog().FindWindow(platform::WindowId(1061)), wxCheckBox)->SetValue(true);
    qvxtest::MessageBoxAnswers person;
    qvxtest::PressButton(Dialog(), wxID_OK);
    EXPECT_EQ(first.GetSearchParams().m_strText, L"erster Text");
    EXPECT_EQ(first.GetSearchParams().m_bMatchCase, 1);

    ASSERT_TRUE(second.Register(Owner(L"zwei")));
    EXPECT_EQ(Text().GetValue(), L"");
    EXPECT_FALSE(wxDynamicCast(Dialog().FindWindow(platform::WindowId(1061)), wxCheckBox)->GetValue());

    ASSERT_TRUE(first.Register(first.GetSearchOwner()));
    EXPECT_EQ(Text().GetValue(), L"erster Text");
    EXPECT_TRUE(wxDynamicCast(Dialog().FindWindow(platform::WindowId(1061)), wxCheckBox)->GetValue());
}

TEST_F(FindDialog, ClosingTheAttachedWindowOrSpaceHidesTheDialog)
{
    ListSpace space({});
    wxPanel* owner = Owner(L"Ergebnis 1");
    ASSERT_TRUE(space.Register(owner));
    owner->Destroy();
    EXPECT_FALSE(Dialog().IsShown());
    EXPECT_EQ(Dialog().GetSearchSpace(), nullptr);

    {
        ListSpace shortLived({});
        ASSERT_TRUE(shortLived.Register(Owner(L"kurz")));
        EXPECT_TRUE(Dialog().IsShown());
    }
    EXPECT_FALSE(Dialog().IsShown());
    EXPECT_EQ(Dialog().GetSearchSpace(), nullptr);
    // Pressing OK with nothing attached searches nothing.
    qvxtest::PressButton(Dialog(), wxID_OK);
}

class OutputPane : public qvxtest::GuiTest
{
protected:
    COutputBar& Make()
    {
        m_pane = new COutputBar(m_frame, wxID_ANY, m_options);
        return *m_pane;
    }
    static CVReport Report(int type, const wchar_t* text, const wchar_t* detail = L"")
    {
        CVReport report(type);
        report.m_strText = text;
        report.m_strDetail = detail;
        return report;
    }

    COptionsManager m_options;
    COutputBar* m_pane = nullptr;
};

// Whether a GTK text view lies within the widget.
bool HoldsGtkTextView(GtkWidget* widget)
{
    if (GTK_IS_TEXT_VIEW(widget))
        return true;
    bool found = false;
    if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(
            GTK_CONTAINER(widget),
            [](GtkWidget* child, gpointer data) { *static_cast<bool*>(data) |= HoldsGtkTextView(child); },
            &found);
    return found;
}

// The cost of a long output: GTK's text view lays out all of its lines again whenever its window
// changes state (a modal dialog such as the connect's progress disables the main window), and
// appending a line grew slower with every line before it. How much layout the toolkit does inside
// shows in no count it gives; what holds the cost to the lines shown is that the pane's text is not
// such a view.
TEST_F(OutputPane, ItsTextIsNoGtkTextView)
{
    COutputBar& pane = Make();
    pane.AppendText(Report(REPORT_INFO, L"erste"));
    EXPECT_FALSE(HoldsGtkTextView(static_cast<GtkWidget*>(pane.GetHandle())));
}

TEST_F(OutputPane, OneLinePerReportWithoutALeadingBreak)
{
    COutputBar& pane = Make();
    EXPECT_EQ(pane.AppendText(Report(REPORT_INFO, L"erste")), 1);
    EXPECT_EQ(pane.GetTextCtrl()->GetValue(), L"erste");
    pane.AppendText(Report(REPORT_WARNING, L"zweite", L"Zeile 3"));
    pane.AppendText(Report(REPORT_ERROR, L"dritte"));
    EXPECT_EQ(pane.GetTextCtrl()->GetValue(), L"erste\n(Zeile 3): zweite\ndritte");
    EXPECT_EQ(pane.GetTextCtrl()->GetInsertionPoint(), pane.GetTextCtrl()->GetLastPosition());
}

// A long output keeps one line per report with the last line in view from its start, however wide it
// is; the person may still type into it (the next report starts a line below), and CONSOLE CLEAR
// empties it.
TEST_F(OutputPane, ALongOutputKeepsItsEndInViewAndStaysEditable)
{
    constexpr int LINES = 20000;
    COutputBar& pane = Make();
    m_frame->SetClientSize(600, 300);
    m_frame->SendSizeEvent();
    // Asked afresh at each look: reports gathered since the last look join the text then.
    const auto text = [&pane]() -> wxStyledTextCtrl& { return *pane.GetTextCtrl(); };
    const wxString wide(L'x', 2000);
    for (int line = 1; line <= LINES; ++line)
        pane.AppendText(Report(REPORT_INFO, line == LINES ? wide : wxString::Format(L"Zeile %d", line)));
    wxYield();
    EXPECT_EQ(text().GetLineCount(), LINES);
    EXPECT_EQ(text().GetLineText(0), L"Zeile 1");
    EXPECT_EQ(text().GetLineText(LINES - 2), wxString::Format(L"Zeile %d", LINES - 1));
    EXPECT_EQ(text().GetLineText(LINES - 1), wide);
    EXPECT_EQ(text().GetCurrentPos(), text().GetLength());
    EXPECT_GT(text().LinesOnScreen(), 1);
    EXPECT_EQ(text().GetFirstVisibleLine() + text().LinesOnScreen(), LINES) << "the last line at the bottom";
    EXPECT_EQ(text().GetXOffset(), 0) << "the last line from its start";

    m_frame->Raise();
    wxUIActionSimulator().MouseMove(text().GetScreenRect().GetPosition() + wxPoint(8, 8));
    pane.SetFocus();
    for (int turn = 0; turn < 100 && wxWindow::FindFocus() != &text(); ++turn)
        wxYield();
    ASSERT_EQ(wxWindow::FindFocus(), &text()) << "the pane passes its focus on to its text";
    qvxtest::Xdotool("type --delay 1 ' Notiz'");
    for (int turn = 0; turn < 200 && !text().GetLineText(LINES - 1).EndsWith(L" Notiz"); ++turn)
    {
        wxMilliSleep(5);
        wxYield();
    }
    EXPECT_EQ(text().GetLineText(LINES - 1), wide + L" Notiz");
    pane.AppendText(Report(REPORT_INFO, L"danach"));
    EXPECT_EQ(text().GetLineCount(), LINES + 1);
    EXPECT_EQ(text().GetLineText(LINES), L"danach");

    CVRecordsetReader reader;
    reader.AddObserver(&pane);
    EXPECT_EQ(reader.Cmd(nullptr, L"CONSOLE CLEAR", 0), RSRCMD_DONE);
    EXPECT_EQ(text().GetLength(), 0);
    pane.AppendText(Report(REPORT_INFO, L"neu"));
    EXPECT_EQ(text().GetValue(), L"neu");
    reader.RemoveObserver(&pane);
}

// Each insertion into the text has a cost of its own (scroll bars, notifications); the reports of a
// run, which appends them without letting the event loop run, join the text in one.
TEST_F(OutputPane, ARunsReportsJoinTheTextInOneInsertion)
{
    constexpr int REPORTS = 1000;
    COutputBar& pane = Make();
    wxStyledTextCtrl& text = *pane.GetTextCtrl();
    text.SetModEventMask(wxSTC_MOD_INSERTTEXT);
    int insertions = 0;
    text.Bind(wxEVT_STC_MODIFIED, [&insertions](wxStyledTextEvent&) { ++insertions; });
    for (int report = 1; report <= REPORTS; ++report)
        pane.AppendText(Report(REPORT_INFO, wxString::Format(L"Zeile %d", report)));
    wxYield();
    EXPECT_EQ(insertions, 1);
    EXPECT_EQ(text.GetLineCount(), REPORTS);
    EXPECT_EQ(text.GetLineText(REPORTS - 1), wxString::Format(L"Zeile %d", REPORTS));
}

TEST_F(OutputPane, AnErrorShowsTheHiddenPaneWhenAutoShowLocalIsOn)
{
    struct Case
    {
        int autoShowLocal;
        int type;
        bool shown;
    };
    for (const Case& c : {Case{1, REPORT_INFO, false}, Case{1, REPORT_WARNING, false},
                          Case{1, REPORT_ERROR, true}, Case{0, REPORT_ERROR, false}})
    {
        SCOPED_TRACE(testing::Message() << "AutoShowLocal " << c.autoShowLocal << ", type " << c.type);
        m_options.Console.AutoShowLocal = c.autoShowLocal;
        COutputBar& pane = Make();
        pane.Hide();
        pane.AppendText(Report(c.type, L"Meldung"));
        EXPECT_EQ(pane.IsShown(), c.shown);
    }
}

TEST_F(OutputPane, ConsoleClearThroughTheReaderEmptiesThePane)
{
    COutputBar& pane = Make();
    CVRecordsetReader reader;
    reader.AddObserver(&pane);
    pane.AppendText(Report(REPORT_INFO, L"alt"));
    EXPECT_EQ(reader.Cmd(nullptr, L"CONSOLE CLEAR EXTRA", 0), RSRCMD_NOT_MINE);
    EXPECT_EQ(reader.Cmd(nullptr, L"CONSOLE", 0), RSRCMD_NOT_MINE);
    EXPECT_EQ(pane.GetTextCtrl()->GetValue(), L"alt");
    EXPECT_EQ(reader.Cmd(nullptr, L"console clear", 0), RSRCMD_DONE);
    EXPECT_EQ(pane.GetTextCtrl()->GetValue(), L"");
    EXPECT_EQ(pane.OnRSRCmd(&reader, nullptr, nullptr), RSRCMD_NOT_MINE);
    reader.RemoveObserver(&pane);
}
} // namespace

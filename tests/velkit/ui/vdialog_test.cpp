/*
 * Runs the dialog base class, its header band, its help lookup and the expanding dialog through
 * small probe classes that count or record the calls they get. For dialogs, AnswerModal takes a
 * callback before DoModal is called; the callback works on the open dialog and ends it, and what
 * the probe counted is compared afterwards. Controls are addressed by program numbers, which
 * WindowId maps to window ids and back. Batch mode and help addresses come from macros, which are
 * shared by the process, so each test declares its own and cleans up.
 */
#include "velkit/ui/dialogheader.h"
#include "velkit/ui/vdialog.h"
#include "velkit/ui/vexpandingdialog.h"

#include "platform/windowids.h"
#include "support/gui_app.h"
#include "support/person.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
using qvxtest::MakroScope;

constexpr int IDC_NAME = 1001;
constexpr int IDC_RESERVED = 5010; // inside wx's reserved range

// A dialog with a text control and OK/Cancel that counts what ran.
class ProbeDialog : public CVDialog
{
public:
    using CVDialog::CVDialog;
    using CVDialog::GetBoldFont;
    using CVDialog::SetHeader;

    // The counters are public and survive the closing of the dialog, so tests read them after
    // DoModal has returned.
    int created = 0;
    int initialised = 0;
    int saved = 0;

protected:
    // Runs when the dialog is opened, not in the constructor: a suppressed dialog ends with
    // created still at 0.
    void CreateControls() override
    {
        ++created;
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        // This control serves as the target of key presses and as the yardstick for positions,
        // hence its fixed size.
        sizer->Add(new wxTextCtrl(this, platform::WindowId(IDC_NAME), L"", wxDefaultPosition,
                                  wxSize(200, 200), wxTE_MULTILINE));
        sizer->Add(new wxStaticText(this, platform::WindowId(IDC_RESERVED), L"Kopf"));
        sizer->Add(new wxButton(this, wxID_OK, L"OK"));
        sizer->Add(new wxButton(this, wxID_CANCEL, L"Abbrechen"));
        SetSizer(sizer);
    }
    bool OnInitDialog() override
    {
        ++initialised;
        // The counter only observes; the base class still has to do its own initialisation.
        return CVDialog::OnInitDialog();
    }
    // Replaces the base version, so nothing is stored while tests run.
    void SaveSettings() override { ++saved; }
};

class CVDialogTest : public qvxtest::GuiTest
{
};

struct BatchCase
{
    const wchar_t* batchMode; // null: not declared
    const wchar_t* autoStart;
    // The dialog's own consent to being suppressed; without it batch mode has no effect on it.
    bool suppressFlag;
    bool suppressed;
};

TEST_F(CVDialogTest, BatchModeSuppressesBeforeAnyWindowExists)
{
    // Batch mode is on when either macro exists with a value other than "off" in any case. An
    // empty value counts as on, and {"Off", "1"} is on because of the second macro. The last row
    // shows the dialog in spite of both, because its flag is false.
    const BatchCase cases[] = {
        {nullptr, nullptr, true, false}, {L"off", nullptr, true, false}, {L"OFF", L"Off", true, false},
        {L"On", nullptr, true, true},    {L"", nullptr, true, true},     {L"ja", nullptr, true, true},
        {nullptr, L"On", true, true},    {L"Off", L"1", true, true},     {L"On", L"On", false, false},
    };
    for (const BatchCase& c : cases)
    {
        SCOPED_TRACE(wxString::Format(L"BatchMode=%s AutoStart=%s flag=%d", c.batchMode ? c.batchMode : L"-",
                                      c.autoStart ? c.autoStart : L"-", int(c.suppressFlag)));
        // A null leaves the macro undeclared, which differs from declaring it empty: the first
        // means off, the second on.
        if (c.batchMode)
            KT::MAKROS::DeclareMakro(L".BatchMode", c.batchMode);
        if (c.autoStart)
            KT::MAKROS::DeclareMakro(L".AutoStart", c.autoStart);

        ProbeDialog dialog(100, m_frame);
        dialog.m_bSuppressInBatchMode = c.suppressFlag;
        // An answer is prepared only for rows in which a dialog will open and wait for one.
        if (!c.suppressed)
            qvxtest::AnswerModal<ProbeDialog>([](ProbeDialog& d) { qvxtest::PressButton(d, wxID_OK); });
        const int result = dialog.DoModal();

        // Both macros go before the next row, whose null entries rely on finding them undeclared.
        KT::MAKROS::DeleteMakro(L".BatchMode");
        KT::MAKROS::DeleteMakro(L".AutoStart");
        if (c.suppressed)
        {
            EXPECT_EQ(result, platform::IDCANCEL);
            // No handle and all counters at zero show that the dialog gave up before building a
            // window, not that it opened and closed quickly.
            EXPECT_EQ(dialog.GetHandle(), nullptr);
            EXPECT_EQ(dialog.created + dialog.initialised + dialog.saved, 0);
        }
        else
        {
            EXPECT_EQ(result, platform::IDOK);
            EXPECT_EQ(dialog.initialised, 1);
        }
    }
}

TEST_F(CVDialogTest, EveryWayOutSavesSettingsAndAnswersWindowsCodes)
{
    struct Case
    {
        const char* name;
        std::function<void(ProbeDialog&)> answer;
        int result;
        int saved;
    };
    // OK, Cancel, Escape and the close box each save once. Yes and No end the dialog directly
    // through EndModal and save nothing. The results are the platform codes, not the wxID values
    // the buttons carry.
    const Case cases[] = {
        {"OK", [](ProbeDialog& d) { qvxtest::PressButton(d, wxID_OK); }, platform::IDOK, 1},
        {"Cancel", [](ProbeDialog& d) { qvxtest::PressButton(d, wxID_CANCEL); }, platform::IDCANCEL, 1},
        {"Escape",
         [](ProbeDialog& d) { qvxtest::PressKey(*d.FindWindow(platform::WindowId(IDC_NAME)), WXK_ESCAPE); },
         platform::IDCANCEL, 1},
        {"close box", [](ProbeDialog& d) { d.Close(); }, platform::IDCANCEL, 1},
        {"Yes", [](ProbeDialog& d) { d.EndModal(wxID_YES); }, platform::IDYES, 0},
        {"No", [](ProbeDialog& d) { d.EndModal(wxID_NO); }, platform::IDNO, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new dialog per case keeps saved at 0 or 1, so a double save would show.
        ProbeDialog dialog(100, m_frame);
        qvxtest::AnswerModal<ProbeDialog>(c.answer);
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_EQ(dialog.saved, c.saved);
    }
}

TEST(WindowIds, ReservedRangeShiftsAndStandardButtonsMapBothWays)
{
    EXPECT_EQ(platform::WindowId(platform::IDOK), wxID_OK);
    EXPECT_EQ(platform::WindowId(platform::IDNO), wxID_NO);
    // The numbers sit on both sides of the edges of the range wxWidgets reserves, 4999 to 5999,
    // and include the four standard buttons 1, 2, 6 and 7.
    for (int id : {1, 2, 6, 7, 100, 4998, 4999, 5002, 5999, 6000, 32774})
    {
        SCOPED_TRACE(id);
        const int windowId = platform::WindowId(id);
        // A number inside the reserved range has to be moved out of it; the standard buttons are
        // the exception, because wxWidgets gives their ids a meaning.
        EXPECT_TRUE(windowId < wxID_LOWEST || windowId > wxID_HIGHEST || windowId == wxID_OK ||
                    windowId == wxID_CANCEL || windowId == wxID_YES || windowId == wxID_NO);
        // Mapping back must give the same number, so no two of these numbers may share a window
        // id.
        EXPECT_EQ(platform::ProgramId(windowId), id);
    }
}

TEST_F(CVDialogTest, HeaderBandAddsItsHeightAboveTheControls)
{
    // Builds the same dialog with or without a header and returns its client height and the top of
    // the text control. Both are read while the dialog is open, because its layout exists only
    // then.
    auto measure = [this](bool withHeader)
    {
        std::unique_ptr<ProbeDialog> dialog =
            withHeader
                ? std::make_unique<ProbeDialog>(wxBitmapBundle(), L"Titel", L"Beschreibung", 100, m_frame)
                : std::make_unique<ProbeDialog>(100, m_frame);
        std::pair<int, int> geometry;
        qvxtest::AnswerModal<ProbeDialog>(
            [&](ProbeDialog& d)
            {
                wxRect name;
                EXPECT_TRUE(d.GetDlgItemRect(IDC_NAME, name));
                geometry = {d.GetClientSize().y, name.y};
                qvxtest::PressButton(d, wxID_CANCEL);
            });
        dialog->DoModal();
        return geometry;
    };
    const auto plain = measure(false);
    const auto headed = measure(true);
    // Both differences are the full band height: the controls move down as a block and the dialog
    // grows by the same amount, so nothing is squeezed.
    EXPECT_EQ(headed.first - plain.first, 60);
    EXPECT_EQ(headed.second - plain.second, 60);
}

TEST_F(CVDialogTest, HeaderBandIsNeverLowerThanIconOrTextsNeed)
{
    CDialogHeader header;
    EXPECT_EQ(header.GetHeaderHeight(), 60);
    // Zero asks for less than the content needs, so the band falls back to its minimum instead of
    // vanishing.
    header.SetHeaderHeight(0);
    // Two text lines (15 and 13 pixels) with the inset and margins need 41; an icon may need more.
    EXPECT_GE(header.GetHeaderHeight(), 41);
    // Below the default of 60, which shows that the request was taken and not ignored.
    EXPECT_LT(header.GetHeaderHeight(), 60);
    header.SetHeaderHeight(90);
    EXPECT_EQ(header.GetHeaderHeight(), 90);
}

// The description is wrapped into the band's lines; only what the last line cannot hold is cut.
TEST(DialogHeader, DescriptionWrapsIntoTheLinesTheBandHolds)
{
    // Every character is ten units wide, so expected lines can be counted by hand and don't depend
    // on a font: width 70 holds seven characters.
    const auto tenPerCharacter = [](const wxString& text) { return int(text.length()) * 10; };
    struct Case
    {
        const wchar_t* text;
        int width;
        int lines;
        std::vector<wxString> expected;
    };
    // With "aaa bbb ccc ddd eee" at width 70, "aaa bbb" fills the first line exactly. The second
    // is the last one and can't hold the rest, so it becomes "ccc..." without a space before the
    // dots. A word too long for a line is cut there and the next word starts a new line:
    // "abcdefghijkl xy" at 50 gives "ab..." and "xy". Double spaces shrink to one, and no text or
    // no lines give an empty list.
    const Case cases[] = {
        {L"ab cd", 100, 2, {L"ab cd"}},
        {L"aaa bbb ccc", 70, 2, {L"aaa bbb", L"ccc"}},
        {L"aaa  bbb", 70, 2, {L"aaa bbb"}},
        {L"aaa bbb ccc ddd eee", 70, 2, {L"aaa bbb", L"ccc..."}},
        {L"aaa bbb ccc", 70, 1, {L"aaa..."}},
        {L"abcdefghijkl xy", 50, 2, {L"ab...", L"xy"}},
        {L"", 70, 2, {}},
        {L"aaa", 70, 0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(wxString::Format(L"%s in %d x %d", c.text, c.width, c.lines));
        EXPECT_EQ(CDialogHeader::WrapText(c.text, c.width, c.lines, tenPerCharacter), c.expected);
    }
}

TEST_F(CVDialogTest, ControlOperationsByNumberAndBoldCaptions)
{
    ProbeDialog dialog(100, m_frame);
    qvxtest::AnswerModal<ProbeDialog>(
        [](ProbeDialog& d)
        {
            // The calls take program numbers and do the mapping to window ids themselves;
            // FindWindow below needs the mapped id.
            EXPECT_TRUE(d._SetWindowText(IDC_NAME, L"Wert"));
            CString text;
            EXPECT_TRUE(d._GetWindowText(IDC_NAME, text));
            EXPECT_EQ(text, L"Wert");
            EXPECT_TRUE(d._EnableWindow(IDC_NAME, false));
            EXPECT_FALSE(d.FindWindow(platform::WindowId(IDC_NAME))->IsEnabled());
            // Sets text and bold font in one call. The number lies in the reserved range, so this
            // also shows that lookup and creation map it alike.
            d.SetHeader(IDC_RESERVED, L"Überschrift");
            EXPECT_TRUE(d._GetWindowText(IDC_RESERVED, text));
            EXPECT_EQ(text, L"Überschrift");
            EXPECT_EQ(d.FindWindow(platform::WindowId(IDC_RESERVED))->GetFont().GetWeight(),
                      wxFONTWEIGHT_BOLD);

            wxRect rect;
            // 4711 belongs to no control. Each operation has to report that by returning false and
            // must not touch a missing window.
            EXPECT_FALSE(d.GetDlgItemRect(4711, rect));
            EXPECT_FALSE(d._EnableWindow(4711, true));
            EXPECT_FALSE(d._GetWindowText(4711, text));
            EXPECT_FALSE(d._SetWindowText(4711, L"x"));
            EXPECT_FALSE(d._ShowWindow(4711, true));
            d.SetHeader(4711, L"x"); // nothing to do
            qvxtest::PressButton(d, wxID_CANCEL);
        });
    EXPECT_EQ(dialog.DoModal(), platform::IDCANCEL);
}

// ---- help -------------------------------------------------------------------------------------

struct TitledProvider : CVHelpProvider
{
    CString title;
    // The provider asks for the title through this virtual, so a test sets title before it calls
    // CallHelpProvider.
    CString GetHelpTitle() const override { return title; }
};

TEST(CVHelpProviderTest, AddressFromTheHomepageOrTheDocumentation)
{
    MakroScope makros{{L".Homepage", L"https://qorvex.example"},
                      {L"$(.HelpURL)", L"https://qorvex.example/docs/"},
                      {L"$(.HelpContextID)", L""}};
    struct Case
    {
        const wchar_t* title;
        const wchar_t* address;
        const wchar_t* contextId;
    };
    // The title becomes the search term of the homepage address, percent-encoded as UTF-8: a space
    // turns into %20, "&" into %26 and "Ü" into %C3%9C, while a slash stays as it is. The context
    // id keeps the title unencoded.
    const Case cases[] = {
        {L"makros", L"https://qorvex.example/?s=makros", L"makros"},
        {L"basics/settings", L"https://qorvex.example/?s=basics/settings", L"basics/settings"},
        {L"Text Export & mehr", L"https://qorvex.example/?s=Text%20Export%20%26%20mehr",
         L"Text Export & mehr"},
        {L"Übersicht", L"https://qorvex.example/?s=%C3%9Cbersicht", L"Übersicht"},
        // An empty title opens the documentation itself, not an address ending in "(EMPTY)".
        {L"", L"https://qorvex.example/docs/", L"(EMPTY)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        // A fresh launcher per case holds the addresses of this call alone, so the comparison also
        // proves that exactly one was opened.
        qvxtest::RecordingLauncher launcher;
        TitledProvider provider;
        provider.title = c.title;
        EXPECT_EQ(provider.CallHelpProvider(), 1);
        EXPECT_EQ(launcher.opened, std::vector<wxString>{c.address});
        CString contextId;
        KT::MAKROS::GetMakroValue(CVHelpProvider::MAKRO_HELP_ID, contextId);
        EXPECT_EQ(contextId, c.contextId);
    }
    // An address that refers to the context id macro is accepted, the one without it is not.
    EXPECT_TRUE(CVHelpProvider::IsValid(L"$(.HelpURL)$(.HelpContextID)"));
    EXPECT_FALSE(CVHelpProvider::IsValid(L"$(.HelpURL)"));
}

TEST(CVHelpProviderTest, EmptyTitleWithoutContextMacroOpensTheBareDocumentation)
{
    // The context id macro is not declared here, and no trace of that may appear in the address.
    MakroScope makros{{L"$(.HelpURL)", L"https://qorvex.example/docs/"}};
    qvxtest::RecordingLauncher launcher;
    TitledProvider provider;
    EXPECT_EQ(provider.CallHelpProvider(), 1);
    EXPECT_EQ(launcher.opened, std::vector<wxString>{L"https://qorvex.example/docs/"});
}

TEST(CVHelpProviderTest, AddressThatCannotBeOpenedIsTold)
{
    MakroScope makros{{L".Homepage", L"https://qorvex.example"}};
    // The false makes opening fail. The result then has to be 0, and the user is told in a message
    // box, which the prepared wxOK answers.
    qvxtest::RecordingLauncher launcher(false);
    qvxtest::MessageBoxAnswers person({wxOK});
    TitledProvider provider;
    provider.title = L"makros";
    EXPECT_EQ(provider.CallHelpProvider(), 0);
    EXPECT_EQ(person.texts, std::vector<wxString>{L"Die Hilfe konnte nicht gestartet werden."});
}

TEST_F(CVDialogTest, F1OpensTheDialogsHelpOnce)
{
    MakroScope makros{{L".Homepage", L"https://qorvex.example"}, {L"$(.HelpContextID)", L""}};
    qvxtest::RecordingLauncher launcher;
    ProbeDialog dialog(100, m_frame);
    dialog.m_strHelpTitle = L"makros";
    qvxtest::AnswerModal<ProbeDialog>(
        [](ProbeDialog& d)
        {
            // The key goes to the text control, not the dialog, so the help request has to climb
            // to the dialog. If both levels handled it, the launcher would hold two addresses.
            qvxtest::PressKey(*d.FindWindow(platform::WindowId(IDC_NAME)), WXK_F1);
            qvxtest::PressButton(d, wxID_CANCEL);
        });
    dialog.DoModal();
    EXPECT_EQ(launcher.opened, std::vector<wxString>{L"https://qorvex.example/?s=makros"});
    CString contextId;
    // The macro was declared in its $(...) form and is read here by the bare key.
    KT::MAKROS::GetMakroValue(L".HelpContextID", contextId);
    EXPECT_EQ(contextId, L"makros");
}

// ---- expanding dialog -------------------------------------------------------------------------

constexpr int IDC_MARKER = 1100;
constexpr int IDC_TOGGLE = 1101;
constexpr int IDC_ADVANCED = 1102;

// An expanding dialog that can refuse a change and records what it is asked and told. The base
// class gets the numbers of the marker and the toggle button, both button labels and whether
// collapsing again is allowed.
class ProbeExpanding : public CExpandingDialog
{
public:
    ProbeExpanding(wxWindow* parent, bool switchBack)
        : CExpandingDialog(200, parent, IDC_MARKER, IDC_TOGGLE, L"Erweitert >>", L"<< Weniger", switchBack)
    {
    }

    bool veto = false;
    // Counts requests, including refused ones, while told holds the new state of each change that
    // took place.
    int asked = 0;
    std::vector<bool> told;

protected:
    void CreateControls() override
    {
        // The marker frames the basic part; the text to its right is the advanced part.
        auto* basic =
            new wxStaticBoxSizer(new wxStaticBox(this, platform::WindowId(IDC_MARKER), L""), wxVERTICAL);
        basic->Add(new wxTextCtrl(this, wxID_ANY, L"", wxDefaultPosition, wxSize(150, -1)), 0, wxALL, 5);
        // The "?" is a placeholder; the base class puts in the label that fits the current state.
        basic->Add(new wxButton(this, platform::WindowId(IDC_TOGGLE), L"?"), 0, wxALL, 5);
        basic->Add(new wxButton(this, wxID_CANCEL, L"Abbrechen"), 0, wxALL, 5);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(basic);
        // Taller than the basic part and placed beside it, so expanding changes width and height.
        row->Add(
            new wxTextCtrl(this, platform::WindowId(IDC_ADVANCED), L"", wxDefaultPosition, wxSize(150, 150)),
            0, wxLEFT, 20);
        SetSizer(row);
    }
    bool OnDialogExpanding(bool) override
    {
        ++asked;
        // Returning false stops the change before the state, the controls or the size are touched.
        return !veto;
    }
    void OnDialogExpanded(bool expanded) override { told.push_back(expanded); }
};

class CExpandingDialogTest : public qvxtest::GuiTest
{
};

TEST_F(CExpandingDialogTest, OpensCollapsedAndToggles)
{
    ProbeExpanding dialog(m_frame, true);
    qvxtest::AnswerModal<ProbeExpanding>(
        [](ProbeExpanding& d)
        {
            // Read while collapsed and used again after expanding, where it tells whether the
            // advanced part lies to the right of the marker.
            wxRect marker;
            ASSERT_TRUE(d.GetDlgItemRect(IDC_MARKER, marker));
            EXPECT_FALSE(d.IsExpanded());
            // GetRight and GetBottom name the last pixel inside the rectangle, so one more gives
            // the size. The collapsed dialog ends exactly at the marker's edge.
            EXPECT_EQ(d.GetClientSize(), wxSize(marker.GetRight() + 1, marker.GetBottom() + 1));
            // Controls outside the marker are disabled too, since being cut off alone would leave
            // them reachable with the Tab key.
            EXPECT_FALSE(d.FindWindow(platform::WindowId(IDC_ADVANCED))->IsEnabled());
            CString label;
            d._GetWindowText(IDC_TOGGLE, label);
            EXPECT_EQ(label, L"Erweitert >>");

            // Expanding when expanded, or collapsing when collapsed, asks nobody.
            EXPECT_TRUE(d.Expand(false));
            EXPECT_EQ(d.asked, 0);

            // A refused expansion has to return false, keep the dialog collapsed and send no
            // notification.
            d.veto = true;
            EXPECT_FALSE(d.Expand(true));
            EXPECT_FALSE(d.IsExpanded());
            EXPECT_TRUE(d.told.empty());

            d.veto = false;
            // The sizer's minimum is taken before expanding and serves as the reference for both
            // size checks below.
            const wxSize laidOut = d.GetSizer()->GetMinSize();
            EXPECT_TRUE(d.Expand(true));
            EXPECT_TRUE(d.IsExpanded());
            EXPECT_EQ(d.told, std::vector<bool>{true});
            EXPECT_TRUE(d.FindWindow(platform::WindowId(IDC_ADVANCED))->IsEnabled());
            wxRect advanced;
            d.GetDlgItemRect(IDC_ADVANCED, advanced);
            EXPECT_GT(advanced.x, marker.GetRight()); // the hidden marker kept its place
            d._GetWindowText(IDC_TOGGLE, label);
            EXPECT_EQ(label, L"<< Weniger");
            // Three pixels narrower than laid out, and so it stays over further toggles.
            EXPECT_EQ(d.GetClientSize(), wxSize(laidOut.x - 3, laidOut.y));

            // A full round through collapsed and back. Were the three pixels taken off anew each
            // time, the second width would be laidOut.x - 6.
            qvxtest::PressButton(d, platform::WindowId(IDC_TOGGLE));
            EXPECT_FALSE(d.IsExpanded());
            EXPECT_TRUE(d.Expand(true));
            EXPECT_EQ(d.GetClientSize(), wxSize(laidOut.x - 3, laidOut.y));
            qvxtest::PressButton(d, wxID_CANCEL);
        });
    dialog.DoModal();
}

TEST_F(CExpandingDialogTest, WithoutSwitchBackTheFirstExpansionIsFinal)
{
    // With switchBack false the toggle works once: after expanding it is disabled, so the user has
    // no button left to collapse the dialog with.
    ProbeExpanding dialog(m_frame, false);
    qvxtest::AnswerModal<ProbeExpanding>(
        [](ProbeExpanding& d)
        {
            qvxtest::PressButton(d, platform::WindowId(IDC_TOGGLE));
            EXPECT_TRUE(d.IsExpanded());
            EXPECT_FALSE(d.FindWindow(platform::WindowId(IDC_TOGGLE))->IsEnabled());
            qvxtest::PressButton(d, wxID_CANCEL);
        });
    dialog.DoModal();
}
} // namespace

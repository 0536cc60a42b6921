/*
 * Tests the modal property sheet: the question before Cancel, the remembered page, values kept in
 * the pages, batch mode and F1 help. DoModal blocks until the sheet closes, so each test first
 * hands AnswerModal a function that acts as the user while the sheet is open, then calls DoModal
 * and checks the result. The pages are objects of the test and outlive the sheet's windows, which
 * is why values and apply counts can be read afterwards.
 */
#include "velkit/ui/vpropertysheet.h"

#include "support/gui_app.h"
#include "support/person.h"
#include "support/testpage.h"

#include <wx/bookctrl.h>

namespace
{
using qvxtest::IDC_PAGE_VALUE;
using qvxtest::TestPage;

class CVPropertySheetTest : public qvxtest::GuiTest
{
};

// Looks only in the page now shown, so a test must activate a page before it can reach that page's
// control.
wxWindow* PageValue(CVPropertySheet& sheet)
{
    return sheet.GetBookCtrl()->GetCurrentPage()->FindWindow(platform::WindowId(IDC_PAGE_VALUE));
}

TEST_F(CVPropertySheetTest, ModifiedPageAsksBeforeCancelDiscards)
{
    struct Case
    {
        int modified;
        std::deque<int> answers;
        // The number of message boxes expected, one for each Cancel on a modified page.
        size_t questions;
    };
    // Modified: No keeps the sheet open (the second Cancel is then answered Yes); unmodified: no question.
    const Case cases[] = {{1, {wxNO, wxYES}, 2}, {1, {wxYES}, 1}, {0, {}, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.answers.size());
        qvxtest::MessageBoxAnswers person(c.answers);
        TestPage page(L"Allgemeines");
        page.modified = c.modified;
        CVPropertySheet sheet(L"Eigenschaften", m_frame);
        sheet.AddPage(&page);
        std::vector<bool> openAfterCancel;
        qvxtest::AnswerModal<CVPropertySheet>(
            [&](CVPropertySheet& s)
            {
                // The second condition gives at least one Cancel even when there are no answers,
                // as in the third case. Without it nothing would close the sheet and DoModal would
                // not return.
                for (size_t i = 0; i < c.answers.size() || i == 0; ++i)
                {
                    qvxtest::PressButton(s, wxID_CANCEL);
                    // Still modal means that Cancel was refused. The answers No and Yes therefore
                    // give true, then false.
                    openAfterCancel.push_back(s.IsModal());
                }
            });
        EXPECT_EQ(sheet.DoModal(), platform::IDCANCEL);
        EXPECT_EQ(person.texts.size(), c.questions);
        if (!person.texts.empty())
        {
            EXPECT_EQ(person.texts.front(), L"Änderungen verwerfen?");
        }
        if (c.answers.size() == 2)
        {
            EXPECT_EQ(openAfterCancel, (std::vector<bool>{true, false}));
        }
        EXPECT_EQ(page.applied, 0);
    }
}

TEST_F(CVPropertySheetTest, RemembersTheLastActivePageAndKeepsValuesInThePages)
{
    TestPage first(L"Eins"), second(L"Zwei"), third(L"Drei");
    second.value = L"alt";
    // The last argument is the page to open on, and it counts as the last active one even before
    // the sheet is shown.
    CVPropertySheet sheet(L"Eigenschaften", m_frame, 2);
    for (TestPage* page : {&first, &second, &third})
        sheet.AddPage(page);
    EXPECT_EQ(sheet.GetLastActiveIndex(), 2);

    int openedOn = -1;
    qvxtest::AnswerModal<CVPropertySheet>(
        [&](CVPropertySheet& s)
        {
            openedOn = s.GetActiveIndex();
            s.SetActivePage(1);
            auto* value = dynamic_cast<wxTextCtrl*>(PageValue(s));
            ASSERT_NE(value, nullptr);
            EXPECT_EQ(value->GetValue(), L"alt");
            // ChangeValue sends no text event, unlike SetValue, so the new text has to reach
            // second.value without the page hearing of an edit.
            value->ChangeValue(L"neu");
            // Leaves the edited page before OK, so its value must survive the switch, and 0
            // becomes the last active index.
            s.SetActivePage(0);
            qvxtest::PressButton(s, wxID_OK);
        });
    EXPECT_EQ(sheet.DoModal(), platform::IDOK);
    EXPECT_EQ(openedOn, 2);
    EXPECT_EQ(sheet.GetLastActiveIndex(), 0);
    EXPECT_EQ(second.value, L"neu");
    // Three pages and three applies in all, although only one value was changed.
    EXPECT_EQ(first.applied + second.applied + third.applied, 3);

    // A new sheet makes new windows over the same pages.
    CVPropertySheet again(L"Eigenschaften", m_frame, 1);
    // The sheet was given start index 1 but holds a single page, whose only index is 0. It must
    // still open on that page, since PageValue reads the current one.
    again.AddPage(&second);
    wxString shown;
    qvxtest::AnswerModal<CVPropertySheet>(
        [&](CVPropertySheet& s)
        {
            shown = dynamic_cast<wxTextCtrl*>(PageValue(s))->GetValue();
            qvxtest::PressButton(s, wxID_CANCEL);
        });
    EXPECT_EQ(again.DoModal(), platform::IDCANCEL);
    EXPECT_EQ(shown, L"neu");
}

TEST_F(CVPropertySheetTest, NeverSuppressedInBatchMode)
{
    // Batch mode is on, yet the sheet must appear and return the button that was pressed.
    qvxtest::MakroScope makros{{L".BatchMode", L"On"}};
    TestPage page(L"Allgemeines");
    CVPropertySheet sheet(L"Eigenschaften", m_frame);
    sheet.AddPage(&page);
    qvxtest::AnswerModal<CVPropertySheet>([](CVPropertySheet& s) { qvxtest::PressButton(s, wxID_OK); });
    EXPECT_EQ(sheet.DoModal(), platform::IDOK);
}

TEST_F(CVPropertySheetTest, F1AsksTheNearestProviderOnly)
{
    qvxtest::MakroScope makros{{L".Homepage", L"https://qorvex.example"}};
    struct Case
    {
        const char* where;
        bool optionsPage;
        bool onPage;
        const wchar_t* address;
    };
    // The expected address is the homepage macro followed by /?s= and a title: the page's caption,
    // the options page's help title or the sheet's caption.
    const Case cases[] = {
        {"settings page", false, true, L"https://qorvex.example/?s=Allgemeines"},
        {"options page", true, true, L"https://qorvex.example/?s=basics/settings"},
        {"sheet", false, false, L"https://qorvex.example/?s=Eigenschaften"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.where);
        qvxtest::RecordingLauncher launcher;
        qvxtest::TestPage page(L"Allgemeines");
        qvxtest::TestOptionsPage options(L"Allgemeines");
        // Differs from the caption Allgemeines, so the address shows which of the two was used.
        options.m_strHelpTitle = L"basics/settings";
        CVPropertySheet sheet(L"Eigenschaften", m_frame);
        sheet.AddPage(c.optionsPage ? static_cast<CVPropertyPage*>(&options) : &page);
        qvxtest::AnswerModal<CVPropertySheet>(
            [&](CVPropertySheet& s)
            {
                // The OK button belongs to the sheet and not to a page, so F1 there finds the
                // sheet as the nearest provider.
                wxWindow* focused = c.onPage ? PageValue(s) : s.FindWindow(wxID_OK);
                qvxtest::PressKey(*focused, WXK_F1);
                qvxtest::PressButton(s, wxID_CANCEL);
            });
        sheet.DoModal();
        // A single entry shows that the sheet does not answer a second time after its page has.
        EXPECT_EQ(launcher.opened, std::vector<wxString>{c.address});
    }
}
} // namespace

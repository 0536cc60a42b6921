/*
 * Checks the sheet that a reader builds from its own page and those of its active observers, and
 * the sheet an observer shows alone. The sheets are modal, so the answer is set up with
 * AnswerModal first; Settings and DoSettingsDlg return only after that callback has pressed a
 * button. The reader remembers the page on which a sheet was left and opens the next one there.
 */
#include "velkit/core/vrecordsetreader.h"
#include "velkit/ui/vpropertysheet.h"

#include "support/gui_app.h"
#include "support/person.h"
#include "support/testpage.h"

#include <wx/bookctrl.h>

#include <memory>

namespace
{
using qvxtest::TestPage;

class PagedObserver : public CVRecordsetObserver
{
public:
    explicit PagedObserver(const wxString& caption) : page(std::make_unique<TestPage>(caption)) {}
    CVPropertyPage* GetPropertyPage(CVRecordsetReader*) const override { return page.get(); }
    int IsActive() const override { return active; }

    // Owned here and handed out as a raw pointer, so the same page serves one sheet after another
    // and must outlive them.
    std::unique_ptr<TestPage> page;
    int active = 1;
};

class PagedReader : public CVRecordsetReader
{
public:
    CVPropertyPage* GetPropertyPage(CVRecordsetReader*) const override { return page.get(); }
    // Comes before the observers' pages in the sheet.
    std::unique_ptr<TestPage> page = std::make_unique<TestPage>(L"Allgemeines");
};

class ReaderSettingsTest : public qvxtest::GuiTest
{
};

// Reads the tabs of an open sheet, so the tests call it inside the modal callback.
std::vector<wxString> Captions(CVPropertySheet& sheet)
{
    std::vector<wxString> captions;
    for (size_t i = 0; i < sheet.GetBookCtrl()->GetPageCount(); ++i)
        captions.push_back(sheet.GetBookCtrl()->GetPageText(i));
    return captions;
}

TEST_F(ReaderSettingsTest, WithoutPagesTheReaderSaysSo)
{
    qvxtest::MessageBoxAnswers person({wxOK});
    CVRecordsetReader reader;
    CVRecordsetObserver plain;
    // An observer without a page adds nothing. With no page at all a message takes the sheet's
    // place, and the result is still IDOK.
    reader.AddObserver(&plain);
    EXPECT_EQ(reader.Settings(L"Einstellungen", m_frame), platform::IDOK);
    EXPECT_EQ(person.texts, std::vector<wxString>{L"Keine Eigenschaften definiert."});
}

TEST_F(ReaderSettingsTest, ReaderAndActiveObserverPagesReopenOnThePageLeft)
{
    PagedReader reader;
    PagedObserver textExport(L"Text Export"), grid(L"Raster"), off(L"Aus");
    // Inactive and added between the other two: its page must be left out without a gap in the
    // numbering.
    off.active = 0;
    for (PagedObserver* observer : {&textExport, &off, &grid})
        reader.AddObserver(observer);

    std::vector<wxString> captions;
    int openedOn = -1;
    // The callback runs after this lambda has returned, so page is captured by value; the rest may
    // be references, as those variables live until the test ends.
    auto leaveOn = [&](int page)
    {
        qvxtest::AnswerModal<CVPropertySheet>(
            [&, page](CVPropertySheet& s)
            {
                captions = Captions(s);
                openedOn = s.GetActiveIndex();
                EXPECT_EQ(s.GetTitle(), L"Einstellungen");
                s.SetActivePage(page);
                qvxtest::PressButton(s, wxID_OK);
            });
    };

    // The first sheet opens on page 0 and is left on 2, so the second opens on 2 and is left on 1.
    leaveOn(2);
    EXPECT_EQ(reader.Settings(L"Einstellungen", m_frame), platform::IDOK);
    EXPECT_EQ(captions, (std::vector<wxString>{L"Allgemeines", L"Text Export", L"Raster"}));
    EXPECT_EQ(openedOn, 0);

    leaveOn(1);
    EXPECT_EQ(reader.Settings(L"Einstellungen", m_frame), platform::IDOK);
    EXPECT_EQ(openedOn, 2);

    // Fewer pages now than the page left: the sheet opens on the first.
    reader.RemoveObserver(&grid);
    reader.RemoveObserver(&textExport);
    // The remembered page is 1, but only page 0 remains.
    leaveOn(0);
    EXPECT_EQ(reader.Settings(L"Einstellungen", m_frame), platform::IDOK);
    EXPECT_EQ(captions, std::vector<wxString>{L"Allgemeines"});
    EXPECT_EQ(openedOn, 0);
}

TEST_F(ReaderSettingsTest, ObserverSettingsDialogShowsItsPageAlone)
{
    CVRecordsetObserver plain;
    qvxtest::MessageBoxAnswers person;
    // Without a page there is neither a sheet nor a message, only the return value 2.
    EXPECT_EQ(plain.DoSettingsDlg(), 2);
    EXPECT_TRUE(person.texts.empty());

    PagedObserver observer(L"Text Export");
    std::vector<wxString> captions;
    wxString title;
    // Left with Cancel, to show that the button's result comes through as the return value.
    qvxtest::AnswerModal<CVPropertySheet>(
        [&](CVPropertySheet& s)
        {
            captions = Captions(s);
            title = s.GetTitle();
            qvxtest::PressButton(s, wxID_CANCEL);
        });
    EXPECT_EQ(observer.DoSettingsDlg(), platform::IDCANCEL);
    EXPECT_EQ(title, L"Eigenschaften");
    EXPECT_EQ(captions, std::vector<wxString>{L"Text Export"});
}
} // namespace

// The real message box labels its buttons in German whatever language the desktop speaks.

#include "platform/messagebox.h"
#include "platform/windowids.h"

#include "support/gui_app.h"

#include <gtest/gtest.h>

#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <vector>

namespace
{
// Stands in for the person: reads the labels of the box about to show and answers with `answer`
// instead of showing it.
class ReadLabels : public wxModalDialogHook
{
public:
    explicit ReadLabels(int answer) : m_answer(answer) { Register(); }
    ~ReadLabels() override { Unregister(); }

    int Enter(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog))
            labels = {box->GetYesLabel(), box->GetNoLabel(), box->GetOKLabel(), box->GetCancelLabel()};
        return m_answer;
    }
    void Exit(wxDialog*) override {}

    std::vector<wxString> labels;

private:
    int m_answer;
};
} // namespace

TEST(MessageBox, ButtonsAreLabelledInGermanAndAnswerWithTheirCode)
{
    qvxtest::InitGui();
    const struct
    {
        long style;
        int pressed;
        int answer;
    } cases[] = {
        {wxOK | wxICON_INFORMATION, wxID_OK, platform::IDOK},
        {wxYES_NO | wxICON_QUESTION, wxID_NO, platform::IDNO},
        {wxYES_NO | wxCANCEL | wxICON_WARNING, wxID_YES, platform::IDYES},
        {wxOK | wxCANCEL | wxICON_ERROR, wxID_CANCEL, platform::IDCANCEL},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.style);
        ReadLabels person(test.pressed);
        EXPECT_EQ(platform::ShowMessageBox(L"Änderungen verwerfen?", test.style), test.answer);
        const std::vector<wxString> german = {L"Ja", L"Nein", L"OK", L"Abbrechen"};
        EXPECT_EQ(person.labels, german);
    }
}

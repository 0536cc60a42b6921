/*
 * Starts wxWidgets inside a test process and plays the person at its dialogs. An answer is queued
 * with CallAfter and runs inside the dialog's own modal loop: AnswerModalDialog queues a search of
 * the top-level windows before the dialog exists, while ModalAnswer queues its answer when the
 * modal hook reports the dialog. PressButton and ChooseEntry hand a command event straight to the
 * control's handlers, which have run by the time the call returns.
 */
#include "gui_app.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/weakref.h>

#include <stdexcept>

namespace qvxtest
{
void InitGui(wxAppConsole* (*createApp)())
{
    if (wxTheApp)
        return;
    wxApp::SetInstance(createApp ? createApp() : new wxApp);
    // SetActiveTarget hands back the previous target, which now belongs to the caller, so it is
    // deleted here.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    int argc = 0;
    if (!wxEntryStart(argc, static_cast<wxChar**>(nullptr)) || !wxTheApp->CallOnInit())
        throw std::runtime_error("wxWidgets could not start (is DISPLAY set?)");
}

namespace
{
void Poll(std::function<bool(wxDialog&)> isTarget, std::function<void(wxDialog&)> answer, int triesLeft)
{
    for (wxWindow* window : wxTopLevelWindows)
    {
        auto* dialog = dynamic_cast<wxDialog*>(window);
        if (dialog && dialog->IsModal() && isTarget(*dialog))
        {
            answer(*dialog);
            return;
        }
    }
    // Each miss queues the next search for a later event round; after the last try the search ends
    // silently and the answer never runs.
    if (triesLeft > 0)
        wxTheApp->CallAfter([=] { Poll(isTarget, answer, triesLeft - 1); });
}
} // namespace

void AnswerModalDialog(std::function<bool(wxDialog&)> isTarget, std::function<void(wxDialog&)> answer)
{
    InitGui();
    wxTheApp->CallAfter([=] { Poll(isTarget, answer, 10000); });
}

ModalAnswer::ModalAnswer(std::function<bool(wxDialog&)> isTarget, std::function<void(wxDialog&)> answer)
    : m_isTarget(std::move(isTarget)), m_answer(std::move(answer))
{
    Register();
}

ModalAnswer::~ModalAnswer()
{
    Unregister();
}

int ModalAnswer::Enter(wxDialog* dialog)
{
    if (m_seen || !m_isTarget(*dialog))
        return wxID_NONE;
    // Set at the match, not after the answer, so a second dialog entered meanwhile is left alone.
    m_seen = true;
    // Queued now, run by the dialog's own loop once it is shown.
    wxTheApp->CallAfter(
        [this, shown = wxWeakRef<wxDialog>(dialog)]
        {
            if (!shown)
                return;
            m_answer(*shown);
            m_answered = true;
        });
    // wxID_NONE lets the dialog open; another value would become ShowModal's result without
    // showing it.
    return wxID_NONE;
}

void PressButton(wxDialog& dialog, int id)
{
    auto* button = dynamic_cast<wxButton*>(dialog.FindWindow(id));
    if (!button)
        throw std::logic_error("the dialog has no such button");
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}

void ChooseEntry(wxChoice& choice, const wxString& text)
{
    if (!choice.SetStringSelection(text))
        throw std::logic_error("the choice has no such entry");
    // SetStringSelection sends no event of its own, so the handlers would not hear of the choice.
    wxCommandEvent chosen(wxEVT_CHOICE, choice.GetId());
    chosen.SetEventObject(&choice);
    chosen.SetInt(choice.GetSelection());
    choice.ProcessWindowEvent(chosen);
}

void GuiTest::SetUp()
{
    ASSERT_NO_THROW(InitGui());
    m_frame = new wxFrame(nullptr, wxID_ANY, L"Test");
    m_frame->Show();
}

void GuiTest::TearDown()
{
    if (!m_frame)
        return;
    m_frame->Destroy();
    wxTheApp->ProcessIdle(); // deletes the frame now, not after the next test
}
} // namespace qvxtest

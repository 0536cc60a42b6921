#pragma once
// wxWidgets for test programs that open real windows (under Xvfb): one application object per
// process, created on first use and kept until the process ends.

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/modalhook.h>

#include <functional>

class wxChoice;
class wxDialog;

class wxAppConsole;

namespace qvxtest
{
// Starts wxWidgets once per process, with the application object createApp makes (a plain wxApp
// without one); later calls change nothing. What the toolkit logs goes to stderr, never into a
// dialog that waits for a person.
void InitGui(wxAppConsole* (*createApp)() = nullptr);

// Runs `answer` on the first modal dialog of type T once its modal loop is running, standing in
// for the person who would answer it; call before the code that shows the dialog.
void AnswerModalDialog(std::function<bool(wxDialog&)> isTarget, std::function<void(wxDialog&)> answer);

template <typename T> void AnswerModal(std::function<void(T&)> answer)
{
    AnswerModalDialog([](wxDialog& dialog) { return dynamic_cast<T*>(&dialog) != nullptr; },
                      [answer](wxDialog& dialog) { answer(static_cast<T&>(dialog)); });
}

// While it lives, answers the first modal dialog that `isTarget` accepts once the dialog's modal loop
// runs, however the dialog was set off: also by a key pressed through the X server, which arrives
// only while the program is let run.
class ModalAnswer : public wxModalDialogHook
{
public:
    ModalAnswer(std::function<bool(wxDialog&)> isTarget, std::function<void(wxDialog&)> answer);
    ~ModalAnswer() override;
    bool Answered() const { return m_answered; }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    std::function<bool(wxDialog&)> m_isTarget;
    std::function<void(wxDialog&)> m_answer;
    bool m_seen = false;
    bool m_answered = false;
};

// Presses a dialog button as a click would: its wxEVT_BUTTON goes through the button's handlers.
void PressButton(wxDialog& dialog, int id);

// Chooses the entry of that text as a person's pick would: the control's wxEVT_CHOICE handlers run.
void ChooseEntry(wxChoice& choice, const wxString& text);

// A fixture for window tests: the application is started, and a shown top-level frame parents the
// windows under test; the frame is destroyed after each test.
class GuiTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    wxFrame* m_frame = nullptr;
};
} // namespace qvxtest

#pragma once
// The person in front of the screen for window tests: answers message boxes from a queue, remembers
// what they said, and a launcher that records the addresses it was asked to open. Each installs
// itself for its lifetime.

#include "platform/filedialogs.h"
#include "platform/launcher.h"
#include "platform/messagebox.h"
#include "velkit/core/vmakros.h"

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include <wx/event.h>
#include <wx/window.h>

namespace qvxtest
{
class MessageBoxAnswers : public platform::MessageBox
{
public:
    // answers: wxYES, wxNO, wxOK, wxCANCEL, in the order the boxes come; wxCANCEL once they run out.
    explicit MessageBoxAnswers(std::deque<int> answers = {}) : m_answers(std::move(answers))
    {
        platform::SetMessageBox(this);
    }
    ~MessageBoxAnswers() override { platform::SetMessageBox(nullptr); }

    int Show(const wxString& text, long style) override
    {
        texts.push_back(text);
        styles.push_back(style);
        if (m_answers.empty())
            return wxCANCEL;
        const int answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    void Beep() override { ++beeps; }

    std::vector<wxString> texts;
    std::vector<long> styles;
    int beeps = 0;

private:
    std::deque<int> m_answers;
};

class RecordingLauncher : public platform::Launcher
{
public:
    explicit RecordingLauncher(bool succeeds = true) : m_succeeds(succeeds) { platform::SetLauncher(this); }
    ~RecordingLauncher() override { platform::SetLauncher(nullptr); }

    bool Execute(const std::vector<wxString>&, const wxString&) override { return m_succeeds; }
    bool OpenDocument(const wxString& path) override
    {
        opened.push_back(path);
        return m_succeeds;
    }
    bool OpenUrl(const wxString& url) override
    {
        opened.push_back(url);
        return m_succeeds;
    }

    std::vector<wxString> opened;

private:
    bool m_succeeds;
};

// Answers every file dialog with one path, or cancels it when the path is empty, and remembers what
// each asked.
class ChosenFile : public platform::FileDialogs
{
public:
    explicit ChosenFile(wxString path) : m_path(std::move(path)) { platform::SetFileDialogs(this); }
    ~ChosenFile() override { platform::SetFileDialogs(nullptr); }
    bool ChooseFolder(wxWindow*, const wxString&, const wxString&, wxString&) override { return false; }
    bool ChooseFile(wxWindow*, const platform::FileRequest& request, wxString& path) override
    {
        requests.push_back(request);
        path = m_path;
        return !m_path.empty();
    }
    std::vector<platform::FileRequest> requests;

private:
    wxString m_path;
};

// Declares macros for one test and deletes them afterwards.
class MakroScope
{
public:
    MakroScope(std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> makros)
    {
        for (const auto& [name, value] : makros)
        {
            KT::MAKROS::DeclareMakro(name, value);
            m_names.push_back(name);
        }
    }
    ~MakroScope()
    {
        for (const wxString& name : m_names)
            KT::MAKROS::DeleteMakro(name);
    }
    MakroScope(const MakroScope&) = delete;
    MakroScope& operator=(const MakroScope&) = delete;

private:
    std::vector<wxString> m_names;
};

// A key pressed while the window has the focus, as the toolkit hands it on: first as a char hook
// that rises to the top-level window.
inline void PressKey(wxWindow& focused, int keyCode)
{
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = keyCode;
    key.SetEventObject(&focused);
    key.ResumePropagation(wxEVENT_PROPAGATE_MAX);
    focused.HandleWindowEvent(key);
}

// Runs xdotool to its end and answers what it printed. The program reads none of the events it
// makes meanwhile: keys wait in its queue as those a person types while a command still runs.
inline std::string Xdotool(const std::string& arguments)
{
    std::string output;
    if (FILE* tool = popen(("xdotool " + arguments + " 2>&1").c_str(), "r"))
    {
        char line[256];
        while (std::fgets(line, sizeof line, tool))
            output += line;
        pclose(tool);
    }
    return output;
}
} // namespace qvxtest

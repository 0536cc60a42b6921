#pragma once
// An executer that writes down every operation the interpreter asks for, with its arguments, and
// answers with a result and message the test chooses. The two CHECK forms and EXTENDED
// INFORMATION keep their real behaviour (after being written down), so the last CHECK outcome and
// the information mode work as in a window; nothing touches a file, sleeps or ends the program.

#include "qvx/query/script/qvxslexecuter.h"

#include <vector>

namespace scripttest
{
class RecordingExecuter : public CQVXSLExecuter
{
public:
    std::vector<wxString> calls;
    int answer = 1;
    wxString reply;

    int Exit(bool shutdown) override { return Note(wxString::Format(L"Exit(%d)", int(shutdown))); }
    int GotoLabel(const CString& label) override { return Note(L"GotoLabel(" + label + L")"); }
    int GotoLine(unsigned line) override { return Note(wxString::Format(L"GotoLine(%u)", line)); }
    int ConnectString(const CString& text) override { return Note(L"ConnectString(" + text + L")"); }
    int Connect(CVDSN dsn) override
    {
        return Note(wxString::Format(L"Connect(%s,%d)", dsn.GetDSN(), dsn.GetType()));
    }
    int Disconnect(CVDSN dsn) override
    {
        return Note(wxString::Format(L"Disconnect(%s,%d)", dsn.GetDSN(), dsn.GetType()));
    }
    int DisconnectCurrent() override { return Note(L"DisconnectCurrent()"); }
    int Message(const CString& text, const CString& type) override
    {
        return Note(L"Message(" + text + L"," + type + L")");
    }
    int MessageInfo(const CString& text) override { return Note(L"MessageInfo(" + text + L")"); }
    int GridView(const CString& value) override { return Note(L"GridView(" + value + L")"); }
    int GridViewMaxRows(int rows) override { return Note(wxString::Format(L"GridViewMaxRows(%d)", rows)); }
    int BatchModeOff() override { return Note(L"BatchModeOff()"); }
    int BatchModeOn(int minutes, int runs) override
    {
        return Note(wxString::Format(L"BatchModeOn(%d,%d)", minutes, runs));
    }
    int ExtendedCheck(const CString& value) override { return Note(L"ExtendedCheck(" + value + L")"); }
    int Label(const CString& name) override { return Note(L"Label(" + name + L")"); }
    int OpenFile(const wchar_t* path, bool append) override
    {
        return Note(wxString::Format(L"OpenFile(%s,%d)", path, int(append)));
    }
    int WriteFile(const wchar_t* path, const wchar_t* text) override
    {
        return Note(wxString::Format(L"WriteFile(%s,%s)", path, text));
    }
    int CloseFile(const wchar_t* path) override { return Note(wxString::Format(L"CloseFile(%s)", path)); }
    int Reset() override { return Note(L"Reset()"); }
    int Sleep(int milliseconds) override { return Note(wxString::Format(L"Sleep(%d)", milliseconds)); }

    int ExtendedInformation(const CString& mode) override
    {
        calls.push_back(L"ExtendedInformation(" + mode + L")");
        return CQVXSLExecuter::ExtendedInformation(mode);
    }
    int CheckCompare(const CString& a, const CString& op, const CString& b) override
    {
        calls.push_back(L"CheckCompare(" + a + L"," + op + L"," + b + L")");
        return CQVXSLExecuter::CheckCompare(a, op, b);
    }
    int CheckValue(const CString& value) override
    {
        calls.push_back(L"CheckValue(" + value + L")");
        return CQVXSLExecuter::CheckValue(value);
    }

    // The calls so far, joined by blanks; the list is emptied.
    wxString TakeCalls()
    {
        wxString joined;
        for (const wxString& call : calls)
            joined += (joined.empty() ? L"" : L" ") + call;
        calls.clear();
        return joined;
    }

protected:
    void ShutdownProgram() override { calls.push_back(L"ShutdownProgram()"); }

private:
    int Note(const wxString& call)
    {
        calls.push_back(call);
        m_strLastMsg = reply;
        return answer;
    }
};
} // namespace scripttest

#pragma once
// The report record every part of the program sends to a window that shows it, the free send
// functions, and the small text helpers that go with them (including the script line tokeniser).

#include "platform/messages.h"
#include "platform/text.h"

#include <cstddef>
#include <vector>

// Sent synchronously; LPARAM is the address of a CVReport valid only during the send.
constexpr unsigned WM_REPORT = platform::WM_USER + 99;

// Report types: the values of the message-box icon flags.
enum : int
{
    REPORT_ERROR = 16,
    REPORT_WARNING = 48,
    REPORT_INFO = 64,
    REPORT_NONE = 0,
    REPORT_PLAIN = -1,
};

class CVReport
{
public:
    explicit CVReport(int type = REPORT_INFO) : m_nType(type) {}
    virtual ~CVReport() = default;
    CVReport(const CVReport&) = default;
    CVReport& operator=(const CVReport&) = default;

    // Set type and text; a null detail keeps the detail there was.
    void SetError(const wxString& text, const wchar_t* detail = nullptr);
    void SetInfo(const wxString& text, const wchar_t* detail = nullptr);
    void SetWarning(const wxString& text, const wchar_t* detail = nullptr);

    // Defined by the main program (qvx/shell/reporting.cpp), not by this library: only code linked
    // into qvx may call them.
    // "context > (detail): text", each prefix only when its field is not empty.
    CString GetText() const;
    // Information "Ok." with the detail emptied; source and context stay.
    void SetOk();

    int m_nType;
    CString m_strText;
    CString m_strSource;
    CString m_strContext;
    CString m_strDetail;
    bool m_bShowDialog = false;

private:
    void Set(int type, const wxString& text, const wchar_t* detail);
};

// Each sends to the target when one is given, else to the registered main window; with neither,
// nothing happens. The three text forms send nothing for an empty text. Called on another thread
// than the UI thread, a report is queued (platform/uiqueue.h) and sent when the UI thread replays.
void ReportError(const wxString& text, platform::WindowHandle target = {});
void ReportWarning(const wxString& text, platform::WindowHandle target = {});
void ReportMessage(const wxString& text, platform::WindowHandle target = {});
void SendReport(const CVReport& report, platform::WindowHandle target = {});

// Digits only, with an optional leading '-'; "-" alone counts, the empty text does not.
bool IsNumber(const wxString& text);

template <typename... Args> CString FormatString(const wxString& format, Args&&... args)
{
    return wxString::Format(format, std::forward<Args>(args)...);
}

// Splits a script command line into words (see the tokeniser rules in vreport.cpp) and appends
// them to out. Returns 0, or -1 for an unbalanced quote or parenthesis or a line end inside quotes;
// the words gathered so far are appended in that case too. With sources, each word appended there
// also gets the position in text of each of its characters (of the backslash for an escape).
// literal marks the characters of text that came from a literal value (true; positions past its end
// are typed): each is a character of its word as it stands, never a separator, quote, parenthesis,
// brace or escape, nor a blank trimmed away.
int SplitArguments(const wxString& text, CStringArray& out,
                   std::vector<std::vector<size_t>>* sources = nullptr,
                   const std::vector<bool>* literal = nullptr);

// Turns \" \n \r \t into their characters; a doubled backslash stays doubled and escapes nothing.
CString UnescapeArgument(const wxString& text);

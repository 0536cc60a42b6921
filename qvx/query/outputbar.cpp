#include "outputbar.h"

#include "qvx/shell/optionsmanager.h"
#include "qvx/shell/textfunctions.h"

#include "velkit/core/vrecordsetreader.h"
#include "velkit/core/vreport.h"

#include "platform/colour.h"
#include "platform/windowids.h"

#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stc/stc.h>

namespace
{
constexpr int IDC_OUTPUT_TEXT = 10007;
// Characters of reports gathered before they join the text even while the event loop does not run.
constexpr size_t PENDING_LIMIT = 64 * 1024;
} // namespace

COutputBar::COutputBar(wxWindow* parent, wxWindowID id, const COptionsManager& options)
    : CVDockablePane(parent, id), m_options(options)
{
    SetLabel(L"Ausgabe");
    m_pText = new wxStyledTextCtrl(this, platform::WindowId(IDC_OUTPUT_TEXT), wxDefaultPosition,
                                   wxDefaultSize, wxBORDER_SIMPLE);
    // A plain console: one style, no lexer, no margins, no wrap.
    m_pText->SetLexer(wxSTC_LEX_NULL);
    m_pText->StyleSetFont(wxSTC_STYLE_DEFAULT, wxFont(wxFontInfo().Family(wxFONTFAMILY_TELETYPE)));
    m_pText->StyleSetForeground(wxSTC_STYLE_DEFAULT, platform::ColourFromRef(RGB(0xC0, 0xC0, 0xC0)));
    m_pText->StyleSetBackground(wxSTC_STYLE_DEFAULT, *wxBLACK);
    m_pText->StyleClearAll();
    m_pText->SetCaretForeground(platform::ColourFromRef(RGB(0xC0, 0xC0, 0xC0)));
    m_pText->SetSelForeground(true, wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT));
    m_pText->SetSelBackground(true, wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
    for (int margin = 0; margin <= wxSTC_MAX_MARGIN; ++margin)
        m_pText->SetMarginWidth(margin, 0);
    m_pText->SetWrapMode(wxSTC_WRAP_NONE);
    m_pText->SetEOLMode(wxSTC_EOL_LF);
    // The horizontal scroll bar follows the widest line shown, not a fixed width.
    m_pText->SetScrollWidth(1);
    m_pText->SetScrollWidthTracking(true);
    // The reports are no edits of the user's: undoing them would take the output apart, and keeping
    // them twice would double the memory of a long run.
    m_pText->SetUndoCollection(false);
    // Nobody listens for its changes; each would climb to the main window as an event.
    m_pText->SetModEventMask(0);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pText, 1, wxEXPAND);
    SetSizer(sizer);
    SetContentControl(m_pText);
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent&) { m_pText->SetFocus(); });
}

int COutputBar::AppendText(const CVReport& report)
{
    // A run appends its reports without letting the event loop run between them: they gather here
    // and join the text in one insertion, whose cost (scroll bars, notifications) then falls on many
    // lines instead of each. The next turn of the event loop, a full batch or a look at the text
    // brings them in, so the person sees every line at once.
    if (m_pText->GetLength() > 0 || !m_strPending.empty())
        m_strPending += L'\n';
    m_strPending += report.GetText();
    if (m_strPending.length() >= PENDING_LIMIT)
        Flush();
    else if (!m_bFlushQueued)
    {
        m_bFlushQueued = true;
        CallAfter([this] { Flush(); });
    }
    if (m_options.Console.AutoShowLocal && report.m_nType == REPORT_ERROR)
        ShowPane(true);
    return 1;
}

wxStyledTextCtrl* COutputBar::GetTextCtrl()
{
    Flush();
    return m_pText;
}

void COutputBar::Flush()
{
    m_bFlushQueued = false;
    if (m_strPending.empty())
        return;
    wxString pending;
    pending.swap(m_strPending);
    m_pText->AppendText(pending);
    m_pText->SetEmptySelection(m_pText->GetLength());
    // The last line in view from its start: showing the caret would scroll sideways to the end.
    m_pText->ScrollToLine(m_pText->GetLineCount() - 1);
    m_pText->SetXOffset(0);
}

bool COutputBar::IsConsoleClear(const CStringArray& tokens)
{
    int code = 0;
    return CheckArguments(code, tokens, L"CONSOLE", 2, 2, L"CLEAR") == 1;
}

RSRCmdResult COutputBar::OnRSRCmd(CVRecordsetReader* reader, platform::OdbcConnection*, const wchar_t* line)
{
    if (!line || !reader || !IsConsoleClear(reader->GetTokens()))
        return RSRCMD_NOT_MINE;
    m_strPending.clear();
    m_pText->ClearAll();
    return RSRCMD_DONE;
}

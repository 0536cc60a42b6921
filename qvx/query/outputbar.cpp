#include "outputbar.h"

#include "qvx/shell/optionsmanager.h"
#include "qvx/shell/textfunctions.h"

#include "velkit/core/vrecordsetreader.h"
#include "velkit/core/vreport.h"

#include "platform/colour.h"
#include "platform/windowids.h"

#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace
{
constexpr int IDC_OUTPUT_TEXT = 10007;
}

COutputBar::COutputBar(wxWindow* parent, wxWindowID id, const COptionsManager& options)
    : CVDockablePane(parent, id), m_options(options)
{
    SetLabel(L"Ausgabe");
    m_pText = new wxTextCtrl(this, platform::WindowId(IDC_OUTPUT_TEXT), wxString(), wxDefaultPosition,
                             wxDefaultSize, wxTE_MULTILINE | wxTE_DONTWRAP | wxHSCROLL | wxBORDER_SIMPLE);
    m_pText->SetFont(wxFont(wxFontInfo().Family(wxFONTFAMILY_TELETYPE)));
    m_pText->SetForegroundColour(platform::ColourFromRef(RGB(0xC0, 0xC0, 0xC0)));
    m_pText->SetBackgroundColour(*wxBLACK);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pText, 1, wxEXPAND);
    SetSizer(sizer);
    SetContentControl(m_pText);
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent&) { m_pText->SetFocus(); });
}

int COutputBar::AppendText(const CVReport& report)
{
    const wxString piece = (m_pText->IsEmpty() ? wxString() : wxString(L"\n")) + report.GetText();
    m_pText->SetInsertionPointEnd();
    m_pText->AppendText(piece);
    // The last line in view from its start: the text control would scroll sideways to the end.
    m_pText->ShowPosition(m_pText->XYToPosition(0, m_pText->GetNumberOfLines() - 1));
    if (m_options.Console.AutoShowLocal && report.m_nType == REPORT_ERROR)
        ShowPane(true);
    return 1;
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
    m_pText->Clear();
    return RSRCMD_DONE;
}

/*
 * Shows the log's selected row and steps through the log from there. The dialog keeps no position
 * of its own: its buttons send the pane's select commands to the log, and ShowSelected then reads
 * the selection back and fills the header, text and button states. The selection in the pane
 * behind therefore moves along with the dialog.
 */
#include "consoledlg.h"

#include "consolebar.h"

#include "platform/windowids.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

CConsoleDlg::CConsoleDlg(CConsoleBar& console)
    : CVDialog(wxBitmapBundle(), wxString(), wxString(), IDD, &console, L"Qorvex - Meldungen"),
      m_Console(console)
{
}

void CConsoleDlg::CreateControls()
{
    using platform::WindowId;
    auto* title = new wxStaticText(this, WindowId(IDC_TITLE), L"Meldung");
    m_pText = new wxTextCtrl(this, WindowId(IDC_TEXT), wxString(), wxDefaultPosition, wxSize(420, 140),
                             wxTE_MULTILINE | wxTE_READONLY);
    auto* previous = new wxButton(this, WindowId(IDC_PREVIOUS), L"P");
    auto* next = new wxButton(this, WindowId(IDC_NEXT), L"N");
    const wxBitmap back = wxArtProvider::GetBitmap(wxART_GO_BACK, wxART_BUTTON, wxSize(16, 16));
    const wxBitmap forward = wxArtProvider::GetBitmap(wxART_GO_FORWARD, wxART_BUTTON, wxSize(16, 16));
    // GTK keeps an image only on a button that had one before its text went.
    previous->SetBitmap(back);
    next->SetBitmap(forward);
    InitMFCButton(previous, back, L"Vorherige Meldung");
    InitMFCButton(next, forward, L"Nächste Meldung");
    // "Previous" means earlier in time, which is one row further down in the list.
    previous->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Step(CConsoleBar::ID_SELECT_OLDER); });
    next->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Step(CConsoleBar::ID_SELECT_NEWER); });

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(previous, 0, wxRIGHT, 4);
    buttons->Add(next, 0);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, L"Schließen"), 0);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(title, 0, wxLEFT | wxRIGHT | wxTOP, 7);
    sizer->Add(m_pText, 1, wxEXPAND | wxALL, 7);
    sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 7);
    SetSizer(sizer);
}

bool CConsoleDlg::OnInitDialog()
{
    const bool loaded = CVDialog::OnInitDialog();
    SetHeader(int(IDC_TITLE), L"Meldung");
    // Fills the controls and replaces the plain header set just before, unless the log is empty.
    ShowSelected();
    return loaded;
}

void CConsoleDlg::ShowSelected()
{
    if (m_Console.GetSelectedRow() < 0)
        m_Console.SelectRow(0);
    const int selected = m_Console.GetSelectedRow();
    // Still nothing selected means the log has no rows; the dialog then keeps its present
    // contents.
    if (selected < 0)
        return;
    // Refers into the log's vector, whose rows may move when a report is added, so it must not be
    // kept beyond this call. The members below hold copies.
    const CConsoleBar::Row& row = m_Console.GetRow(selected);
    m_strTime = row.time;
    m_strSource = row.source;
    m_strText = row.text;
    m_strDescription = wxString::Format(L"Zeit:\t%s\nQuelle:\t'%s'", row.time, row.source);
    const wxString title = CConsoleBar::LevelTitle(row.level);
    SetHeaderText(wxBitmapBundle(CConsoleBar::LevelIcon(row.level, 32)), title, m_strDescription);
    _SetWindowText(int(IDC_TITLE), title);
    if (m_pText)
        m_pText->ChangeValue(row.text);
    // With three rows, row 2 is the oldest and turns "P" off, row 0 turns "N" off; a single row
    // turns both off.
    _EnableWindow(int(IDC_PREVIOUS), selected < m_Console.GetRowCount() - 1);
    _EnableWindow(int(IDC_NEXT), selected > 0);
}

// At either end the command changes nothing, and the same row is shown again.
void CConsoleDlg::Step(unsigned command)
{
    m_Console.RunCommand(command);
    ShowSelected();
}

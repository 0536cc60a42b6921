#include "vstringarraydlg.h"

#include "platform/buttonlabel.h"
#include "platform/windowids.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>

CVStringArrayDlg::CVStringArrayDlg(const CStringArray& entries, const wxString& preselection,
                                   const wxString& caption, wxWindow* parent)
    : CVDialog(IDD, parent, L"Wählen Sie einen Eintrag aus:"), m_entries(entries),
      m_strSelected(preselection), m_strTitle(caption)
{
}

void CVStringArrayDlg::CreateControls()
{
    m_pList = new wxListBox(this, platform::WindowId(IDC_ENTRY_LIST), wxDefaultPosition, wxSize(260, 280), 0,
                            nullptr, wxLB_SINGLE | wxLB_SORT);
    m_pList->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { OnOK(); });
    auto* buttons = new wxStdDialogButtonSizer;
    buttons->AddButton(new wxButton(this, wxID_OK, L"OK"));
    buttons->AddButton(new wxButton(this, wxID_CANCEL, platform::CancelLabel()));
    buttons->Realize();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pList, 1, wxEXPAND | wxALL, 7);
    sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 7);
    SetSizer(sizer);
}

bool CVStringArrayDlg::OnInitDialog()
{
    const bool loaded = CVDialog::OnInitDialog();
    if (m_pPositionWindow)
        Move(m_pPositionWindow->GetScreenPosition());
    if (!m_strTitle.empty())
        SetTitle(m_strTitle);
    // A list that gets the focus selects its first row by itself; without a preselected entry the
    // focus starts on OK, so nothing is chosen that the user did not choose.
    if (m_pList->GetSelection() == wxNOT_FOUND)
        FindWindow(wxID_OK)->SetFocus();
    return loaded;
}

bool CVStringArrayDlg::TransferDataToWindow()
{
    if (!m_pList)
        return true;
    m_pList->Clear();
    for (const wxString& entry : m_entries)
        m_pList->Append(entry);
    // The first row, in sorted order, that begins with the preselection; an empty one selects nothing.
    const wxString prefix = m_strSelected.Lower();
    for (unsigned row = 0; !prefix.empty() && row < m_pList->GetCount(); ++row)
    {
        if (m_pList->GetString(row).Lower().StartsWith(prefix))
        {
            m_pList->SetSelection(int(row));
            break;
        }
    }
    return true;
}

bool CVStringArrayDlg::TransferDataFromWindow()
{
    if (!m_pList)
        return true;
    m_strSelected.clear();
    const int row = m_pList->GetSelection();
    if (row != wxNOT_FOUND)
        m_strSelected = m_pList->GetString(unsigned(row));
    return true;
}

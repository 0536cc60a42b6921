/*
 * Builds the settings page and moves its values between the controls and m_values. CreateControls
 * lays the controls out under fixed ids, and DoDataExchange later finds them again by those ids,
 * so an id has to be changed in both places. The exchange runs in both directions through one
 * flag: save takes from the controls, otherwise they are filled.
 */
#include "textexportpp.h"

#include "aboutdlg.h"

#include "platform/windowids.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using platform::WindowId;

namespace
{
// Answers null both when no window has the id and when the window is of another type; the callers
// then leave value and control as they are.
template <typename Control> Control* Item(wxWindow* page, int id)
{
    return dynamic_cast<Control*>(page->FindWindow(WindowId(id)));
}

// Moves a check box's state between the control and an int value.
void Exchange(wxWindow* page, int id, int& value, bool save)
{
    if (auto* check = Item<wxCheckBox>(page, id))
        save ? void(value = check->GetValue() ? 1 : 0) : check->SetValue(value != 0);
}

void Exchange(wxWindow* page, int id, CString& value, bool save)
{
    // ChangeValue sends no text event, whereas SetValue would make filling the page look like
    // typing.
    if (auto* edit = Item<wxTextCtrl>(page, id))
        save ? void(value = edit->GetValue()) : edit->ChangeValue(value);
}
} // namespace

CTextExportPP::CTextExportPP() : CVPropertyPage(IDD, L"Text Export") {}

void CTextExportPP::CreateControls(wxWindow* page)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxCheckBox(page, WindowId(IDC_ACTIVE), L"Aktiviert (für die aktuelle Abfrage)"), 0, wxALL,
             8);

    auto* options = new wxStaticBoxSizer(wxVERTICAL, page, L" Optionen zum Text-Export ");
    wxWindow* box = options->GetStaticBox();
    auto* file = new wxBoxSizer(wxHORIZONTAL);
    file->Add(new wxStaticText(box, wxID_ANY, L"&Datei:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    file->Add(new wxTextCtrl(box, WindowId(IDC_FILENAME), wxString(), wxDefaultPosition, wxSize(320, -1)), 1);
    options->Add(file, 0, wxEXPAND | wxALL, 6);

    auto* separators = new wxStaticBoxSizer(wxHORIZONTAL, box, L"Trennzeichen");
    wxWindow* inner = separators->GetStaticBox();
    // wxRB_GROUP opens the group and the next radio button joins it, which makes the two exclude
    // each other. A radio button created between them would join too.
    separators->Add(new wxRadioButton(inner, WindowId(IDC_TAB), L"&Tabstopp", wxDefaultPosition,
                                      wxDefaultSize, wxRB_GROUP),
                    0, wxALIGN_CENTER_VERTICAL | wxALL, 6);
    separators->Add(new wxRadioButton(inner, WindowId(IDC_OTHER), L"Anderes Zeichen:"), 0,
                    wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP | wxBOTTOM, 6);
    // A child of the inner static box, not of the page; FindWindow searches nested children, so
    // the exchange still reaches it from the page.
    separators->Add(new wxTextCtrl(inner, WindowId(IDC_SEPARATOR), wxString(), wxDefaultPosition,
                                   wxSize(page->FromDIP(48), -1)),
                    0, wxALIGN_CENTER_VERTICAL | wxALL, 6);
    options->Add(separators, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);

    options->Add(new wxCheckBox(box, WindowId(IDC_ROWNUMBERS),
                                L"&Zeilennummern beim Export hinzufügen (vorangestellte Spalte)"),
                 0, wxLEFT | wxRIGHT | wxTOP, 8);
    options->Add(new wxCheckBox(box, WindowId(IDC_COLNAMES), L"Spaltennamen als erste zeile hinzufügen"), 0,
                 wxALL, 8);
    top->Add(options, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);

    top->AddStretchSpacer();
    auto* info = new wxButton(page, WindowId(IDC_INFO), L"Info...");
    // The handler holds this, so the page object must live as long as the button can be clicked.
    info->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnInfo(); });
    top->Add(info, 0, wxALIGN_RIGHT | wxALL, 8);
    page->SetSizer(top);
}

bool CTextExportPP::DoDataExchange(bool save)
{
    wxWindow* page = GetPageWindow();
    Exchange(page, IDC_FILENAME, m_values.m_strFileName, save);
    Exchange(page, IDC_ACTIVE, m_values.m_nActive, save);
    Exchange(page, IDC_SEPARATOR, m_values.m_strSeparator, save);
    Exchange(page, IDC_ROWNUMBERS, m_values.m_nRowNumbers, save);
    Exchange(page, IDC_COLNAMES, m_values.m_nColNames, save);
    auto* tab = Item<wxRadioButton>(page, IDC_TAB);
    auto* other = Item<wxRadioButton>(page, IDC_OTHER);
    // The mode hangs on both buttons; if either is missing it keeps its value.
    if (tab && other)
    {
        // Two modes are told apart by the TAB button alone. A stored mode other than
        // SEPARATOR_TAB, say 7, selects the other button, and the next save turns it into
        // SEPARATOR_OTHER (1).
        if (save)
            m_values.m_nSeparatorMode =
                tab->GetValue() ? CTextExportSettings::SEPARATOR_TAB : CTextExportSettings::SEPARATOR_OTHER;
        else
            (m_values.m_nSeparatorMode == CTextExportSettings::SEPARATOR_TAB ? tab : other)->SetValue(true);
    }
    return true;
}

bool CTextExportPP::OnApply()
{
    UpdateData(true);
    return CVPropertyPage::OnApply();
}

void CTextExportPP::OnInfo()
{
    CAboutDlg about;
    about.DoModal();
}

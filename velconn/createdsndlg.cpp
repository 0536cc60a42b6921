/*
 * Builds a modal dialog that asks for the kind of data source and an installed driver. The two
 * controls hold the answers, so GetKind and GetDriver read them directly and work only while the
 * dialog object exists. An empty driver means no choice yet, and that one test decides both
 * whether the OK button is enabled and whether pressing it closes the dialog.
 */
#include "createdsndlg.h"

#include "platform/buttonlabel.h"

#include "velconn/velmodbc.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

CCreateDSNDlg::CCreateDSNDlg(wxWindow* parent, const wxString& driver, std::optional<Kind> fixedKind)
    // Owned by the parent's top-level window, so centred on the main window even when a pane asks.
    : wxDialog(wxGetTopLevelParent(parent), wxID_ANY, L"Neue Datenquelle anlegen", wxDefaultPosition,
               wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // The order must match enum Kind, because GetKind and SetKind cast between row index and enum
    // value: "System" is row 1, as is KIND_SYSTEM.
    const wxString kinds[] = {L"Benutzer", L"System", L"Datei"};
    m_kind = new wxRadioBox(this, wxID_ANY, L"Art der Datenquelle", wxDefaultPosition, wxDefaultSize,
                            int(std::size(kinds)), kinds, 1, wxRA_SPECIFY_ROWS);
    sizer->Add(m_kind, wxSizerFlags().Expand().Border(wxALL));
    sizer->Add(new wxStaticText(this, wxID_ANY, L"Wählen Sie den ODBC-Treiber aus:"),
               wxSizerFlags().Border(wxLEFT | wxRIGHT));
    CStringArray drivers;
    VELM::ODBC::GetDriverNames(drivers);
    wxArrayString names;
    for (const wxString& name : drivers)
        names.Add(name);
    m_drivers = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(360, 180), names, wxLB_SINGLE);
    sizer->Add(m_drivers, wxSizerFlags(1).Expand().Border(wxALL));

    auto* buttons = new wxStdDialogButtonSizer;
    auto* next = new wxButton(this, wxID_OK, L"Weiter...");
    next->SetDefault();
    buttons->AddButton(next);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, platform::CancelLabel()));
    buttons->Realize();
    sizer->Add(buttons, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxBOTTOM));
    SetSizerAndFit(sizer);
    CentreOnParent();

    if (fixedKind)
    {
        SetKind(*fixedKind);
        m_kind->Disable();
    }
    SelectDriver(driver);
    m_drivers->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { EndModal(wxID_OK); });
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(!GetDriver().empty()); }, wxID_OK);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&)
        {
            // Tested again because the enabled state is refreshed only by update-UI events and may
            // lag behind the selection. The event is not skipped, so without a driver the dialog
            // stays open.
            if (!GetDriver().empty())
                EndModal(wxID_OK);
        },
        wxID_OK);
}

CCreateDSNDlg::Kind CCreateDSNDlg::GetKind() const
{
    return Kind(m_kind->GetSelection());
}

void CCreateDSNDlg::SetKind(Kind kind)
{
    m_kind->SetSelection(kind);
}

wxString CCreateDSNDlg::GetDriver() const
{
    return m_drivers->GetStringSelection();
}

bool CCreateDSNDlg::SelectDriver(const wxString& driver)
{
    // The match is case-sensitive. When nothing matches, an earlier selection is left as it was.
    const int row = driver.empty() ? wxNOT_FOUND : m_drivers->FindString(driver, true);
    if (row == wxNOT_FOUND)
        return false;
    m_drivers->SetSelection(row);
    return true;
}

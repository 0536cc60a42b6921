/*
 * Builds a setup dialog in two steps. The constructor makes the driver row, the attribute editor
 * and the buttons; the subclass then adds its own rows and calls Finish, which fills the editor
 * and sizes the window. Errors thrown on the way to closing with OK end in OnOK, which keeps the
 * last one for the caller.
 */
#include "dsneditdlg.h"

#include "velconn/dsnattributeeditor.h"

#include "platform/buttonlabel.h"
#include "platform/messagebox.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

CDSNEditDlg::CDSNEditDlg(wxWindow* parent, const wxString& title, const wxString& driver)
    // Owned by the parent's top-level window, so centred on the main window even when a pane asks.
    : wxDialog(wxGetTopLevelParent(parent), wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_fields = new wxFlexGridSizer(2, wxSize(8, 6));
    m_fields->AddGrowableCol(1);
    sizer->Add(m_fields, wxSizerFlags().Expand().Border(wxALL));
    // m_fields already sits above the editor, so rows a subclass adds later still appear there,
    // below the driver.
    AddField(L"Treiber:", new wxStaticText(this, wxID_ANY, driver));

    sizer->Add(new wxStaticText(this, wxID_ANY, L"Attribute:"), wxSizerFlags().Border(wxLEFT | wxRIGHT));
    m_editor = new CDSNAttributeEditor(this, VELM::ODBC::CDriverKeys::ForDriver(driver));
    sizer->Add(m_editor, wxSizerFlags(1).Expand().Border(wxLEFT | wxRIGHT | wxTOP));

    auto* buttons = new wxStdDialogButtonSizer;
    auto* ok = new wxButton(this, wxID_OK, L"OK");
    ok->SetDefault(); // Enter in a field confirms
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, platform::CancelLabel()));
    buttons->Realize();
    sizer->Add(buttons, wxSizerFlags().Expand().Border(wxALL));
    SetSizer(sizer);

    // Takes the place of wxDialog's own OK handling, which knows nothing of the pending key and
    // does not catch a CInstallerError.
    Bind(wxEVT_BUTTON, &CDSNEditDlg::OnOK, this, wxID_OK);
}

void CDSNEditDlg::AddField(const wxString& label, wxWindow* control)
{
    m_fields->Add(new wxStaticText(this, wxID_ANY, label), wxSizerFlags().CenterVertical());
    m_fields->Add(control, wxSizerFlags().Expand().CenterVertical());
}

void CDSNEditDlg::Finish(const VELM::ODBC::AttributeList& attributes)
{
    m_editor->SetAttributes(attributes);
    // Needs all rows in place: the size they ask for also becomes the smallest the window can
    // take.
    GetSizer()->SetSizeHints(this);
    CentreOnParent();
}

void CDSNEditDlg::OnOK(wxCommandEvent&)
{
    try
    {
        // Comes first so that Validate sees the rows with the pending key among them.
        m_editor->ApplyPending();
        if (Validate())
            EndModal(wxID_OK);
    }
    catch (const VELM::ODBC::CInstallerError& error)
    {
        m_refusal = error;
        platform::ShowMessageBox(error.GetText(), wxOK | wxICON_ERROR);
    }
}

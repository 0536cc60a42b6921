/*
 * Edits the parameters of a connection in m_ConnectionInfo, the dialog's own copy. CreateControls
 * builds the controls under translated ids, OnInitDialog replaces their captions with those of the
 * program's language, and the two Transfer methods carry the values between the copy and the
 * controls, addressing each control by the program's number. OnBrowseDSN puts a chosen data source
 * into the copy, not directly into the edit.
 */
#include "logindlg.h"

#include "shell/appservices.h"
#include "shell/optionsmanager.h"

#include "velconn/velmodbc.h"
#include "velkit/core/vlanguage.h"

#include "platform/buttonlabel.h"
#include "platform/windowids.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

CLoginDlg::CLoginDlg(const CVConnectionInfo& info, wxWindow* parent)
    : CExpandingDialog(IDD, parent, IDC_MARKER, IDC_ADVANCED, L">>", L"<<", true, L"Anmeldung"),
      m_ConnectionInfo(info)
{
}

CLoginDlg::CLoginDlg(const CVDSN& dsn, wxWindow* parent)
    : CExpandingDialog(IDD, parent, IDC_MARKER, IDC_ADVANCED, L">>", L"<<", true, L"Anmeldung"),
      m_ConnectionInfo(dsn)
{
    // A bare data source brings no choice about the cursor library, so the program's login options
    // supply it. The other constructor keeps the choice in the parameters it is given.
    m_ConnectionInfo.m_bCursorLib = AppServices::GetOptions().LogInOut.LoadCursorLib;
}

void CLoginDlg::CreateControls()
{
    using platform::WindowId;
    // Both helpers translate the program's number to a wx id. The dialog is the parent of what
    // they create and destroys it with itself.
    const auto label = [this](int id, const wchar_t* text)
    { return new wxStaticText(this, WindowId(id), text); };
    // Edits start empty; TransferDataToWindow fills them.
    const auto edit = [this](int id, long style = 0)
    { return new wxTextCtrl(this, WindowId(id), wxString(), wxDefaultPosition, wxSize(220, -1), style); };

    auto* fields = new wxFlexGridSizer(2, wxSize(8, 6));
    fields->AddGrowableCol(1);
    fields->Add(label(IDC_LABEL_DSN, L"Datenquelle (DSN):"), 0, wxALIGN_CENTER_VERTICAL);
    // The name is read-only, so the user changes the data source through the button beside it.
    auto* dsnRow = new wxBoxSizer(wxHORIZONTAL);
    dsnRow->Add(edit(IDC_DSN_NAME, wxTE_READONLY), 1, wxALIGN_CENTER_VERTICAL);
    auto* browse =
        new wxButton(this, WindowId(IDC_BROWSE), L"...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowseDSN(); });
    dsnRow->Add(browse, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 4);
    fields->Add(dsnRow, 1, wxEXPAND);
    fields->Add(label(IDC_LABEL_UID, L"Benutzer (UID):"), 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(edit(IDC_UID), 1, wxEXPAND);
    fields->Add(label(IDC_LABEL_PWD, L"Passwort (PWD):"), 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(edit(IDC_PWD, wxTE_PASSWORD), 1, wxEXPAND);
    // An empty cell in the label column puts the check box under the edits; the next spacer does
    // the same.
    fields->AddSpacer(0);
    fields->Add(new wxCheckBox(this, WindowId(IDC_REMEMBER_PWD), L"Passwort merken"));
    fields->AddSpacer(0);
    fields->Add(new wxCheckBox(this, WindowId(IDC_USE_CURSORLIB), L"Cursor-Bibliothek verwenden"));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // Number and caption must agree with what the constructors pass to CExpandingDialog:
    // IDC_ADVANCED as the button and ">>" as the first of its two captions.
    buttons->Add(
        new wxButton(this, WindowId(IDC_ADVANCED), L">>", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT));
    buttons->AddStretchSpacer();
    // These are the ids WindowId gives for IDOK and IDCANCEL, so the caption table in OnInitDialog
    // can name both buttons by the program's numbers.
    buttons->Add(new wxButton(this, wxID_OK, L"OK"), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, platform::CancelLabel()));

    // The marker frames the basic part; the options group below it is the part that expands.
    auto* basic = new wxStaticBoxSizer(new wxStaticBox(this, WindowId(IDC_MARKER), wxString()), wxVERTICAL);
    basic->Add(fields, 0, wxEXPAND | wxALL, 6);
    basic->Add(buttons, 0, wxEXPAND | wxALL, 6);

    auto* optionFields = new wxFlexGridSizer(2, wxSize(8, 6));
    optionFields->AddGrowableCol(1);
    optionFields->Add(label(IDC_LABEL_SCHEMA, L"ODBC Schema:"), 0, wxALIGN_CENTER_VERTICAL);
    optionFields->Add(edit(IDC_SCHEMA), 1, wxEXPAND);
    optionFields->Add(label(IDC_LABEL_CATALOG, L"ODBC Catalog:"), 0, wxALIGN_CENTER_VERTICAL);
    optionFields->Add(edit(IDC_CATALOG), 1, wxEXPAND);
    auto* options =
        new wxStaticBoxSizer(new wxStaticBox(this, WindowId(IDC_OPTIONS), L"Optionen"), wxVERTICAL);
    options->Add(optionFields, 0, wxEXPAND | wxALL, 6);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(basic, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);
    sizer->Add(options, 0, wxEXPAND | wxALL, 8);
    SetSizer(sizer);
}

bool CLoginDlg::OnInitDialog()
{
    if (!CExpandingDialog::OnInitDialog())
        return false;
    SetHeader(IDC_LABEL_DSN);
    SetTitle(KT::Lang::Trans(L"IDD_LOGIN"));
    // Pairs each control with the key of its text. A control added to CreateControls with a
    // caption of its own needs a row here, or it keeps the fixed caption it was created with.
    const std::pair<int, const wchar_t*> texts[] = {
        {IDC_LABEL_DSN, L"IDC_LOGIN_DSN"},
        {IDC_LABEL_UID, L"IDC_LOGIN_UID"},
        {IDC_LABEL_PWD, L"IDC_LOGIN_PWD"},
        {IDC_REMEMBER_PWD, L"IDC_CHECK_REMEMBER_PWD"},
        {IDC_USE_CURSORLIB, L"IDC_CHECK_USECURSORLIB"},
        {IDC_OPTIONS, L"IDC_OPTIONS"},
        {IDC_LABEL_SCHEMA, L"IDC_DSN_SCHEMA"},
        {IDC_LABEL_CATALOG, L"IDC_DSN_CATALOG"},
        {platform::IDOK, L"IDOK"},
        {platform::IDCANCEL, L"IDCANCEL"},
    };
    for (const auto& [id, key] : texts)
        _SetWindowText(id, KT::Lang::Trans(key));
    _EnableWindow(IDC_BROWSE, m_bBrowse);
    // The captions may now have other widths than those the controls were created with, so the
    // layout is computed again.
    if (GetSizer())
        GetSizer()->Layout();
    return true;
}

bool CLoginDlg::TransferDataToWindow()
{
    CVConnectionInfo& info = m_ConnectionInfo;
    _SetWindowText(IDC_DSN_NAME, info.m_DSN.GetDSN());
    _SetWindowText(IDC_UID, info.m_strUID);
    // A password that is not remembered is never shown.
    _SetWindowText(IDC_PWD, info.m_bSavePWD ? info.GetPassword() : CString());
    // The cast gives null if the control is absent or is no check box, and the setting is then
    // skipped. TransferDataFromWindow relies on the same test and leaves the stored value alone in
    // that case.
    if (auto* remember = dynamic_cast<wxCheckBox*>(GetDlgItem(IDC_REMEMBER_PWD)))
        remember->SetValue(info.m_bSavePWD != 0);
    if (auto* cursorLib = dynamic_cast<wxCheckBox*>(GetDlgItem(IDC_USE_CURSORLIB)))
        cursorLib->SetValue(info.m_bCursorLib != 0);
    _SetWindowText(IDC_SCHEMA, info.m_strSchema);
    _SetWindowText(IDC_CATALOG, info.m_strCatalog);
    return true;
}

bool CLoginDlg::TransferDataFromWindow()
{
    CVConnectionInfo& info = m_ConnectionInfo;
    CString text;
    // No control shows the type of the data source, so the current type is passed on with the
    // name.
    if (_GetWindowText(IDC_DSN_NAME, text))
        info.m_DSN.Set(text, info.m_DSN.GetType());
    _GetWindowText(IDC_UID, info.m_strUID);
    // The password is stored whether or not it is to be remembered; that choice is kept separately
    // in m_bSavePWD, which decides whether TransferDataToWindow shows it.
    if (_GetWindowText(IDC_PWD, text))
        info.SetPassword(text);
    if (auto* remember = dynamic_cast<wxCheckBox*>(GetDlgItem(IDC_REMEMBER_PWD)))
        info.m_bSavePWD = remember->GetValue() ? 1 : 0;
    if (auto* cursorLib = dynamic_cast<wxCheckBox*>(GetDlgItem(IDC_USE_CURSORLIB)))
        info.m_bCursorLib = cursorLib->GetValue() ? 1 : 0;
    _GetWindowText(IDC_SCHEMA, info.m_strSchema);
    _GetWindowText(IDC_CATALOG, info.m_strCatalog);
    return true;
}

void CLoginDlg::OnBrowseDSN()
{
    // Receives the selection as a connection string. Only the data source is taken from it; the
    // user, password, schema and catalog in m_ConnectionInfo are not replaced by anything else the
    // string may hold.
    CString connect;
    if (!VELM::ODBC::SelectDSN(this, connect))
        return;
    // Anything else (a driver chosen without a data source) leaves the data source as it is.
    if (const CVDSN chosen = CVDSN::FromConnectString(connect); chosen.IsValid())
        m_ConnectionInfo.m_DSN = chosen;
    UpdateData(false);
}

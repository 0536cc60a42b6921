#include "vdialog.h"

#include "dialogenter.h"
#include "dialogheader.h"
#include "dlgitem.h"

#include "platform/windowids.h"
#include "velkit/core/vmakros.h"

#include <wx/button.h>
#include <wx/sizer.h>

CVDialog::CVDialog(unsigned templateId, wxWindow* parent, const wxString& caption)
    : m_pParent(parent), m_nTemplateId(templateId), m_strCaption(caption)
{
}

CVDialog::CVDialog(const wxBitmapBundle& icon, const wxString& headerTitle, const wxString& headerDescription,
                   unsigned templateId, wxWindow* parent, const wxString& caption)
    : CVDialog(templateId, parent, caption)
{
    m_bHeader = true;
    m_headerIcon = icon;
    m_strHeaderTitle = headerTitle;
    m_strHeaderDescription = headerDescription;
}

CVDialog::~CVDialog() = default;

bool CVDialog::IsBatchRunning()
{
    return KT::MAKROS::IsMakroSwitchOn(L".BatchMode") || KT::MAKROS::IsMakroSwitchOn(L".AutoStart");
}

int CVDialog::DoModal()
{
    if (m_bSuppressInBatchMode && IsBatchRunning())
        return platform::IDCANCEL;
    if (!CreateWindowOnce())
        return -1;
    // Centred only now that the size is final: a derived OnInitDialog may still change it (an
    // expanding dialog collapses, a list fills).
    if (m_pParent)
        CentreOnParent();
    return platform::ProgramId(ShowModal());
}

bool CVDialog::CreateModeless()
{
    return CreateWindowOnce();
}

bool CVDialog::CreateWindowOnce()
{
    if (GetHandle())
        return true;
    // Windows makes the parent's top-level window the owner of a dialog: a pane that opens one has it
    // centred on the main window, not on its own strip of it (which may even be hidden).
    if (!Create(wxGetTopLevelParent(m_pParent.get()), platform::WindowId(int(m_nTemplateId)), m_strCaption))
        return false;
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
    // Escape and the close box reach OnCancel even without a Cancel button (wx would press OK).
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancel(); });
    Bind(wxEVT_CHAR_HOOK,
         [this](wxKeyEvent& event)
         {
             if (event.GetKeyCode() == WXK_ESCAPE && !FindWindow(wxID_CANCEL))
                 OnCancel();
             else if (!KT::DialogEnter::IsEnter(event) || !KT::DialogEnter::Act(*this))
                 event.Skip();
         });
    // OnInitDialog ran already; wx's own initialisation would load the controls a second time.
    Bind(wxEVT_INIT_DIALOG, [](wxInitDialogEvent&) {});
    Bind(wxEVT_IDLE,
         [this](wxIdleEvent& event)
         {
             OnAfterKickIdle();
             event.Skip();
         });
    BindHelp(this);
    BindF1(this);
    CreateControls();
    // OK is the default button unless the dialog chose another, so Enter in a single-line field
    // confirms the dialog as in a Windows dialog template.
    if (!GetDefaultItem())
        if (auto* ok = dynamic_cast<wxButton*>(FindWindow(wxID_OK)))
            ok->SetDefault();
    OnInitDialog();
    return true;
}

bool CVDialog::OnInitDialog()
{
    const bool loaded = TransferDataToWindow();
    m_fontBold = GetFont().Bold();
    if (m_bHeader)
    {
        m_pHeader = new CDialogHeader;
        m_pHeader->SetHeaderText(m_headerIcon, m_strHeaderTitle, m_strHeaderDescription);
        m_pHeader->Init(this);
    }
    if (GetSizer())
        GetSizer()->Fit(this);
    return loaded;
}

void CVDialog::OnOK()
{
    SaveSettings();
    if (UpdateData(true) && IsModal())
        EndModal(wxID_OK);
}

void CVDialog::OnCancel()
{
    SaveSettings();
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        Hide();
}

bool CVDialog::UpdateData(bool save)
{
    if (save)
        return Validate() && TransferDataFromWindow();
    return TransferDataToWindow();
}

void CVDialog::SetHeader(int id, const wchar_t* text)
{
    KT::DlgItem::SetHeader(this, id, m_fontBold, text);
}

void CVDialog::InitMFCButton(wxButton* button, const wxBitmapBundle& image, const wxString& tooltip)
{
    button->SetWindowStyleFlag(button->GetWindowStyleFlag() | wxBORDER_NONE);
    button->SetBackgroundColour(GetBackgroundColour());
    button->SetLabel(wxString());
    button->SetBitmap(image);
    button->SetBitmapCurrent(image);
    button->SetToolTip(tooltip);
    button->SetInitialSize();
    button->Refresh();
}

wxWindow* CVDialog::GetDlgItem(int id) const
{
    return KT::DlgItem::Find(this, id);
}

bool CVDialog::GetDlgItemRect(int id, wxRect& rect) const
{
    return KT::DlgItem::GetRect(this, id, rect);
}

bool CVDialog::_EnableWindow(int id, bool enable)
{
    return KT::DlgItem::Enable(this, id, enable);
}

bool CVDialog::_GetWindowText(int id, CString& text) const
{
    return KT::DlgItem::GetText(this, id, text);
}

bool CVDialog::_SetWindowText(int id, const wxString& text)
{
    return KT::DlgItem::SetText(this, id, text);
}

bool CVDialog::_ShowWindow(int id, bool show)
{
    return KT::DlgItem::Show(this, id, show);
}

void CVDialog::SetHeaderText(const wxBitmapBundle& icon, const wxString& title, const wxString& description)
{
    m_headerIcon = icon;
    m_strHeaderTitle = title;
    m_strHeaderDescription = description;
    if (m_pHeader)
        m_pHeader->SetHeaderText(icon, title, description);
}

/*
 * Ties a page object that outlives its windows to the window a sheet shows at the moment.
 * CreatePageWindow makes the panel, has the derived class fill it, then loads the controls through
 * OnInitDialog, UpdateData and DoDataExchange; UpdateData(true) takes the values back the same
 * way. The control helpers pass the current window on to KT::DlgItem.
 */
#include "vpropertypage.h"

#include "dlgitem.h"

#include "platform/messagebox.h"
#include "platform/windowids.h"

#include <wx/panel.h>

CVPropertyPage::CVPropertyPage(unsigned templateId, const wxString& caption)
    : m_nTemplateId(templateId), m_strCaption(caption)
{
}

CVPropertyPage::~CVPropertyPage() = default;

wxWindow* CVPropertyPage::CreatePageWindow(wxWindow* book)
{
    auto* window = new wxPanel(book, platform::WindowId(int(m_nTemplateId)));
    window->SetLabel(m_strCaption);
    // Set before the controls are built, because SetHeader, GetDlgItem and UpdateData reach them
    // through m_pWindow.
    m_pWindow = window;
    BindHelp(window);
    CreateControls(window);
    OnInitDialog();
    return window;
}

bool CVPropertyPage::OnInitDialog()
{
    const bool loaded = UpdateData(false);
    // Made from the first window's font and kept for later windows of the same page.
    if (!m_fontBold.IsOk())
        m_fontBold = m_pWindow->GetFont().Bold();
    return loaded;
}

bool CVPropertyPage::OnQueryCancel()
{
    if (IsModified() &&
        platform::ShowMessageBox(L"Änderungen verwerfen?", wxYES_NO | wxICON_WARNING) != platform::IDYES)
        return false;
    return true;
}

bool CVPropertyPage::OnApply()
{
    OnOK();
    return true;
}

bool CVPropertyPage::UpdateData(bool save)
{
    return m_pWindow && DoDataExchange(save);
}

bool CVPropertyPage::DoDataExchange(bool save)
{
    // Validation comes first, so a refused value stops the transfer before it begins.
    if (save)
        return m_pWindow->Validate() && m_pWindow->TransferDataFromWindow();
    return m_pWindow->TransferDataToWindow();
}

void CVPropertyPage::SetHeader(int id)
{
    KT::DlgItem::SetHeader(m_pWindow.get(), id, m_fontBold, nullptr);
}

wxWindow* CVPropertyPage::GetDlgItem(int id) const
{
    return KT::DlgItem::Find(m_pWindow.get(), id);
}

bool CVPropertyPage::_EnableWindow(int id, bool enable)
{
    return KT::DlgItem::Enable(m_pWindow.get(), id, enable);
}

bool CVPropertyPage::_GetWindowText(int id, CString& text) const
{
    return KT::DlgItem::GetText(m_pWindow.get(), id, text);
}

bool CVPropertyPage::_SetWindowText(int id, const wxString& text)
{
    return KT::DlgItem::SetText(m_pWindow.get(), id, text);
}

bool CVPropertyPage::_ShowWindow(int id, bool show)
{
    return KT::DlgItem::Show(m_pWindow.get(), id, show);
}

#include "vpropertysheet.h"

#include "vpropertypage.h"

#include "platform/windowids.h"

#include <wx/bookctrl.h>

CVPropertySheet::CVPropertySheet(const wxString& caption, wxWindow* parent, int selectPage)
    : m_pParent(parent), m_strCaption(caption), m_nLastActive(selectPage)
{
}

void CVPropertySheet::AddPage(CVPropertyPage* page)
{
    m_pages.push_back(page);
    if (GetHandle())
        GetBookCtrl()->AddPage(page->CreatePageWindow(GetBookCtrl()), page->GetCaption());
}

void CVPropertySheet::SetActivePage(int index)
{
    if (GetHandle())
        GetBookCtrl()->SetSelection(size_t(index));
    else
        m_nLastActive = index;
}

int CVPropertySheet::GetActiveIndex() const
{
    return GetHandle() ? GetBookCtrl()->GetSelection() : m_nLastActive;
}

int CVPropertySheet::DoModal()
{
    if (!GetHandle())
    {
        if (!Create(m_pParent.get(), wxID_ANY, m_strCaption))
            return -1;
        for (CVPropertyPage* page : m_pages)
            GetBookCtrl()->AddPage(page->CreatePageWindow(GetBookCtrl()), page->GetCaption());
        CreateButtons(wxOK | wxCANCEL);
        Bind(
            wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
        Bind(
            wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
        Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancel(); });
        BindHelp(this);
        BindF1(this);
        LayoutDialog();
    }
    if (m_nLastActive >= 0 && m_nLastActive < GetPageCount())
        GetBookCtrl()->SetSelection(size_t(m_nLastActive));
    return platform::ProgramId(ShowModal());
}

void CVPropertySheet::EndModal(int returnCode)
{
    m_nLastActive = GetActiveIndex();
    wxPropertySheetDialog::EndModal(returnCode);
}

void CVPropertySheet::OnOK()
{
    for (size_t i = 0; i < m_pages.size(); ++i)
    {
        if (!m_pages[i]->UpdateData(true) || !m_pages[i]->OnApply())
        {
            GetBookCtrl()->SetSelection(i);
            return;
        }
    }
    EndModal(wxID_OK);
}

void CVPropertySheet::OnCancel()
{
    for (CVPropertyPage* page : m_pages)
        if (!page->OnQueryCancel())
            return;
    EndModal(wxID_CANCEL);
}

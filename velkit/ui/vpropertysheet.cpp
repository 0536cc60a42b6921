#include "vpropertysheet.h"

#include "dialogenter.h"
#include "vpropertypage.h"

#include "velkit/core/vlanguage.h"

#include "platform/buttonlabel.h"
#include "platform/windowids.h"

#include <wx/listbook.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/propgrid/propgrid.h>

#include <utility>

namespace
{
// Ends the edit in a property grid's value editor that has the keyboard, the value as it was
// before; false when no value editor has it.
bool EndPropertyEdit(wxWindow* focus)
{
    for (wxWindow* window = focus; window && !window->IsTopLevel(); window = window->GetParent())
    {
        auto* grid = dynamic_cast<wxPropertyGrid*>(window);
        if (!grid)
            continue;
        if (!grid->IsEditorFocused())
            return false;
        grid->EditorsValueWasNotModified();
        grid->RefreshEditor();
        grid->UnfocusEditor();
        return true;
    }
    return false;
}
} // namespace

CVPropertySheet::CVPropertySheet(const wxString& caption, wxWindow* parent, int selectPage)
    : m_pParent(parent), m_strCaption(caption), m_nLastActive(selectPage)
{
}

void CVPropertySheet::AddPage(CVPropertyPage* page)
{
    m_pages.push_back(page);
    m_created.push_back(false);
    if (GetHandle())
        AddPageWindow(m_pages.size() - 1);
}

void CVPropertySheet::AddPageWindow(size_t index)
{
    const int image = index < m_images.size() ? int(index) : wxBookCtrlBase::NO_IMAGE;
    GetBookCtrl()->AddPage(m_pages[index]->CreatePageWindow(GetBookCtrl()), m_pages[index]->GetCaption(),
                           false, image);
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

bool CVPropertySheet::IsPageCreated(int index) const
{
    return index >= 0 && size_t(index) < m_created.size() && m_created[size_t(index)];
}

void CVPropertySheet::SetListLook(int listWidth, std::vector<wxBitmapBundle> images)
{
    m_nListWidth = listWidth;
    m_images = std::move(images);
}

void CVPropertySheet::CreateSheet()
{
    if (m_nListWidth > 0)
        SetSheetStyle(wxPROPSHEET_LISTBOOK);
    if (!Create(m_pParent.get(), wxID_ANY, m_strCaption))
        return;
    // The list as wide as asked; a list book with images shows each above its caption.
    if (auto* listbook = dynamic_cast<wxListbook*>(GetBookCtrl()))
        listbook->GetListView()->SetInitialSize(wxSize(m_nListWidth, -1));
    if (!m_images.empty())
        GetBookCtrl()->SetImages(wxWithImages::Images(m_images.begin(), m_images.end()));
    for (size_t i = 0; i < m_pages.size(); ++i)
        AddPageWindow(i);
    // Each kind of book sends its own event type.
    for (const auto type : {wxEVT_NOTEBOOK_PAGE_CHANGED, wxEVT_LISTBOOK_PAGE_CHANGED})
        GetBookCtrl()->Bind(type,
                            [this](wxBookCtrlEvent& event)
                            {
                                if (event.GetEventObject() == GetBookCtrl())
                                    OnPageShown(event.GetSelection());
                                event.Skip();
                            });
    CreateButtons(wxOK | wxCANCEL);
    // The buttons in the program's language, not the desktop's stock labels.
    if (wxWindow* ok = FindWindow(wxID_OK))
        ok->SetLabel(KT::Lang::Trans(L"IDOK"));
    if (wxWindow* cancel = FindWindow(wxID_CANCEL))
        cancel->SetLabel(platform::CancelLabel(KT::Lang::Trans(L"IDCANCEL")));
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancel(); });
    // Escape in a value editor of a page's property grid ends the edit only; the next one cancels.
    // Enter acts as in the program's dialogs (the page list has no action of its own).
    Bind(wxEVT_CHAR_HOOK,
         [this](wxKeyEvent& event)
         {
             const bool done = event.GetKeyCode() == WXK_ESCAPE
                                   ? EndPropertyEdit(wxWindow::FindFocus())
                                   : KT::DialogEnter::IsEnter(event) && KT::DialogEnter::Act(*this);
             if (!done)
                 event.Skip();
         });
    BindHelp(this);
    BindF1(this);
    LayoutDialog();
    OnInitDialog();
}

int CVPropertySheet::DoModal()
{
    if (!GetHandle())
    {
        CreateSheet();
        if (!GetHandle())
            return -1;
    }
    if (m_nLastActive >= 0 && m_nLastActive < GetPageCount())
        GetBookCtrl()->SetSelection(size_t(m_nLastActive));
    OnPageShown(GetBookCtrl()->GetSelection());
    // LayoutDialog centred the sheet before OnInitDialog and the first page could change its size.
    if (m_pParent)
        CentreOnParent();
    return platform::ProgramId(ShowModal());
}

void CVPropertySheet::OnPageShown(int index)
{
    if (index >= 0 && size_t(index) < m_created.size())
        m_created[size_t(index)] = true;
}

void CVPropertySheet::EndModal(int returnCode)
{
    m_nLastActive = GetActiveIndex();
    wxPropertySheetDialog::EndModal(returnCode);
}

std::vector<size_t> CVPropertySheet::CreatedPages() const
{
    std::vector<size_t> created;
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_created[i])
            created.push_back(i);
    return created;
}

void CVPropertySheet::OnOK()
{
    // Every created page gives up its values before any applies them, so a refusal leaves all
    // of them unsaved.
    const std::vector<size_t> created = CreatedPages();
    for (const bool apply : {false, true})
    {
        for (size_t i : created)
        {
            if (!(apply ? m_pages[i]->OnApply() : m_pages[i]->UpdateData(true)))
            {
                GetBookCtrl()->SetSelection(i);
                return;
            }
        }
    }
    OnApplied();
    EndModal(wxID_OK);
}

void CVPropertySheet::OnCancel()
{
    const std::vector<size_t> created = CreatedPages();
    for (size_t i : created)
        if (!m_pages[i]->OnQueryCancel())
            return;
    for (size_t i : created)
        m_pages[i]->OnCancel();
    EndModal(wxID_CANCEL);
}

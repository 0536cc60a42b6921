#include "windowlistdlg.h"

#include "velkit/core/vcommands.h"
#include "velkit/ui/vchildframe.h"

#include "platform/windowactivation.h"
#include "platform/windowids.h"

#include <wx/aui/auibook.h>
#include <wx/aui/tabmdi.h>
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>

CWindowListDlg::CWindowListDlg(wxAuiMDIParentFrame& frame) : CVDialog(IDD, &frame, L"Fenster"), m_Frame(frame)
{
}

void CWindowListDlg::CreateControls()
{
    m_pList = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(360, 220));
    const auto button = [this](const wchar_t* label, auto action)
    {
        auto* created = new wxButton(this, wxID_ANY, label);
        created->Bind(wxEVT_BUTTON, action);
        created->Bind(wxEVT_UPDATE_UI,
                      [this](wxUpdateUIEvent& event) { event.Enable(Selected() != nullptr); });
        return created;
    };
    const auto activate = [this](wxCommandEvent&) { ActivateSelected(); };
    // Enter in the list (the list's activation) and a double-click activate the row, as the button.
    m_pList->Bind(wxEVT_LISTBOX_DCLICK, activate);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(button(L"&Aktivieren", activate), 0, wxEXPAND | wxBOTTOM, 4);
    column->Add(
        button(L"&Speichern", [this](wxCommandEvent&) { SendToSelected(platform::WindowId(ID_FILE_SAVE)); }),
        0, wxEXPAND | wxBOTTOM, 4);
    column->Add(button(L"Fenster s&chließen",
                       [this](wxCommandEvent&)
                       {
                           if (wxWindow* window = Selected())
                               window->Close();
                           Fill();
                       }),
                0, wxEXPAND | wxBOTTOM, 4);
    column->AddStretchSpacer();
    column->Add(new wxButton(this, wxID_OK, L"OK"), 0, wxEXPAND);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(m_pList, 1, wxEXPAND | wxALL, 7);
    sizer->Add(column, 0, wxEXPAND | wxTOP | wxRIGHT | wxBOTTOM, 7);
    SetSizer(sizer);
    Fill();
    // The keyboard starts in the list, on the active window: Up and Down choose, Enter activates.
    m_pList->SetFocus();
    m_pList->Bind(wxEVT_KEY_DOWN, &CWindowListDlg::HandOnKey, this);
    m_pList->Bind(wxEVT_CHAR, &CWindowListDlg::HandOnKey, this);
    // Raised as it shows, the dialog has the keyboard at once: without a window manager nothing
    // else would give it, and the keys would go to the main window, which takes none meanwhile.
    Bind(wxEVT_SHOW,
         [this](wxShowEvent& event)
         {
             event.Skip();
             if (event.IsShown())
                 platform::ActivateTopLevel(*this);
         });
}

void CWindowListDlg::ActivateSelected()
{
    auto* window = wxDynamicCast(Selected(), CVChildFrame);
    if (!window || m_pChosenEditor)
        return;
    // Its editor takes the focus, also when it was the active one already.
    window->Activate();
    m_pChosenEditor = window->GetFocusWindow();
    // Keys typed right after Enter may still be on their way to this dialog: they go on to the
    // editor (HandOnKey), and the dialog ends once they are read, when the program is idle. Then
    // the main window takes the keyboard, before the dialog's end returns.
    CallAfter(
        [this]
        {
            if (IsModal())
                EndModal(wxID_OK);
            platform::ActivateTopLevel(m_Frame);
        });
}

void CWindowListDlg::HandOnKey(wxKeyEvent& event)
{
    wxWindow* editor = m_pChosenEditor.get();
    if (!editor)
    {
        event.Skip();
        return;
    }
    wxKeyEvent handedOn(event);
    handedOn.SetEventObject(editor);
    handedOn.SetId(editor->GetId());
    // A key the editor leaves goes on as the character that follows it.
    if (!editor->GetEventHandler()->ProcessEvent(handedOn) && event.GetEventType() == wxEVT_KEY_DOWN)
        event.Skip();
}

void CWindowListDlg::Fill()
{
    m_Windows.clear();
    m_pList->Clear();
    wxAuiNotebook* notebook = m_Frame.GetNotebook();
    for (size_t page = 0; notebook && page < notebook->GetPageCount(); ++page)
    {
        m_Windows.push_back(notebook->GetPage(page));
        m_pList->Append(notebook->GetPageText(page));
    }
    // The active window is the one a person means first.
    if (notebook && notebook->GetSelection() != wxNOT_FOUND &&
        size_t(notebook->GetSelection()) < m_Windows.size())
        m_pList->SetSelection(notebook->GetSelection());
    else if (!m_Windows.empty())
        m_pList->SetSelection(0);
}

wxWindow* CWindowListDlg::Selected() const
{
    const int row = m_pList ? m_pList->GetSelection() : wxNOT_FOUND;
    return row == wxNOT_FOUND || size_t(row) >= m_Windows.size() ? nullptr : m_Windows[size_t(row)];
}

void CWindowListDlg::SendToSelected(int windowId)
{
    wxWindow* window = Selected();
    if (!window)
        return;
    static_cast<wxAuiMDIChildFrame*>(window)->Activate();
    wxCommandEvent event(wxEVT_MENU, windowId);
    m_Frame.GetEventHandler()->ProcessEvent(event);
}

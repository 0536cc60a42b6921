/*
 * Builds a dialog with two pages that treat changes differently. Ticking a toolbar or resetting
 * them acts on the main frame at once, and nothing here takes that back on Cancel. The external
 * tools are edited in the dialog's own copy. One set of fields serves all tools: m_nShownTool says
 * which tool they belong to, StoreTool writes them back to it, and ShowTool stores the old one
 * before it loads the next. Any change to the tool list must keep that index in step.
 */
#include "customizedlg.h"

#include "platform/buttonlabel.h"

#include "mainframe.h"

#include "velkit/core/vmakros.h"
#include "velkit/ui/vtoolbar.h"

#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// The tools come in as a const reference and are copied, so edits do not reach the caller's set by
// themselves.
CCustomizeDlg::CCustomizeDlg(CMainFrame& frame, const CUserTools& tools)
    : CVDialog(IDD, &frame, L"Anpassen"), m_Tools(tools), m_Frame(frame)
{
}

void CCustomizeDlg::CreateControls()
{
    auto* book = new wxNotebook(this, wxID_ANY);
    book->AddPage(CreateToolbarPage(book), L"Symbolleisten");
    book->AddPage(CreateToolsPage(book), L"Externe Tools");
    auto* buttons = new wxStdDialogButtonSizer;
    buttons->AddButton(new wxButton(this, wxID_OK, L"OK"));
    buttons->AddButton(new wxButton(this, wxID_CANCEL, platform::CancelLabel()));
    buttons->Realize();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(book, 1, wxEXPAND | wxALL, 7);
    sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 7);
    SetSizer(sizer);
}

wxWindow* CCustomizeDlg::CreateToolbarPage(wxWindow* parent)
{
    auto* page = new wxPanel(parent);
    m_pToolbars = new wxCheckListBox(page, wxID_ANY, wxDefaultPosition, wxSize(260, 140));
    for (const ToolbarEntry& toolbar : CMainToolbars::GetEntries())
        m_pToolbars->Append(toolbar.title);
    // Showing and hiding take effect at once, as in the View menu.
    m_pToolbars->Bind(wxEVT_CHECKLISTBOX,
                      [this](wxCommandEvent& event)
                      {
                          // The rows were appended in the order of GetEntries, so the row number
                          // is also the index of the entry.
                          const unsigned id = CMainToolbars::GetEntries()[size_t(event.GetInt())].id;
                          m_Frame.ShowPane(m_Frame.GetToolbars().Find(id),
                                           m_pToolbars->IsChecked(event.GetInt()));
                      });
    auto* reset = new wxButton(page, wxID_ANY, L"&Zurücksetzen");
    reset->Bind(wxEVT_BUTTON,
                [this](wxCommandEvent&)
                {
                    m_Frame.GetToolbars().Reset(m_Frame.GetDockingManager());
                    // Ticks the boxes again from what the frame now shows. Setting them in code
                    // raises no check event, so this does not call ShowPane again.
                    TransferDataToWindow();
                });
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(page, wxID_ANY, L"Symbolleisten:"), 0, wxALL, 5);
    sizer->Add(m_pToolbars, 1, wxEXPAND | wxLEFT | wxRIGHT, 5);
    sizer->Add(reset, 0, wxALL, 5);
    page->SetSizer(sizer);
    return page;
}

wxWindow* CCustomizeDlg::CreateToolsPage(wxWindow* parent)
{
    auto* page = new wxPanel(parent);
    m_pToolList = new wxListBox(page, wxID_ANY, wxDefaultPosition, wxSize(180, 140));
    m_pToolList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& event) { ShowTool(event.GetInt()); });
    auto* add = new wxButton(page, wxID_ANY, L"&Neu");
    auto* remove = new wxButton(page, wxID_ANY, L"&Entfernen");
    add->Bind(wxEVT_BUTTON,
              [this](wxCommandEvent&)
              {
                  if (m_Tools.m_Tools.size() >= size_t(CUserTools::MAX_TOOLS))
                      return;
                  // Saves what was typed for the tool shown so far, so that the refilled list has
                  // its current label.
                  StoreTool();
                  CVUserTool tool;
                  tool.m_strLabel = L"Neues Tool";
                  m_Tools.m_Tools.push_back(tool);
                  FillToolList();
                  // The new tool is the last one, and its fields open for editing.
                  ShowTool(int(m_Tools.m_Tools.size()) - 1);
              });
    remove->Bind(wxEVT_BUTTON,
                 [this](wxCommandEvent&)
                 {
                     if (m_nShownTool < 0)
                         return;
                     // The fields are not stored first, since their tool is going away.
                     m_Tools.m_Tools.erase(m_Tools.m_Tools.begin() + m_nShownTool);
                     // ShowTool stores the fields before it switches. With tools A, B, C and B
                     // removed, index 1 now is C, and a kept index would write B's fields over C.
                     m_nShownTool = -1;
                     FillToolList();
                     ShowTool(m_Tools.m_Tools.empty() ? -1 : 0);
                 });
    // Wide enough for a program's path and its arguments.
    const wxSize fieldSize(280, -1);
    m_pLabel = new wxTextCtrl(page, wxID_ANY, wxString(), wxDefaultPosition, fieldSize);
    m_pCommand = new wxTextCtrl(page, wxID_ANY, wxString(), wxDefaultPosition, fieldSize);
    m_pArguments = new wxTextCtrl(page, wxID_ANY, wxString(), wxDefaultPosition, fieldSize);
    m_pFolder = new wxTextCtrl(page, wxID_ANY, wxString(), wxDefaultPosition, fieldSize);
    auto* macro = new wxButton(page, wxID_ANY, L"$(...)", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    macro->SetToolTip(L"Makro-Variable einfügen");
    macro->Bind(wxEVT_BUTTON,
                [this](wxCommandEvent&)
                {
                    CString name;
                    // The macro goes in at the cursor of the arguments field; the rest of the text
                    // stays.
                    if (KT::MAKROS::SelectMakro(this, name) && !name.empty())
                        m_pArguments->WriteText(name);
                });
    auto* fields = new wxFlexGridSizer(2, 4, 4);
    fields->AddGrowableCol(1);
    const auto addField = [&](const wchar_t* label, wxSizer* control)
    {
        fields->Add(new wxStaticText(page, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        fields->Add(control, 1, wxEXPAND);
    };
    // Each field gets a row sizer of its own, so that the arguments row can take the macro button
    // beside its field.
    const auto single = [](wxWindow* control)
    {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(control, 1, wxEXPAND);
        return row;
    };
    addField(L"&Bezeichnung:", single(m_pLabel));
    addField(L"&Befehl:", single(m_pCommand));
    wxBoxSizer* arguments = single(m_pArguments);
    arguments->Add(macro, 0, wxLEFT, 3);
    addField(L"&Argumente:", arguments);
    addField(L"&Ausgangsverzeichnis:", single(m_pFolder));

    auto* listButtons = new wxBoxSizer(wxHORIZONTAL);
    listButtons->Add(add, 0, wxRIGHT, 4);
    listButtons->Add(remove, 0);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(m_pToolList, 1, wxEXPAND);
    left->Add(listButtons, 0, wxTOP, 4);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(left, 0, wxEXPAND | wxALL, 5);
    sizer->Add(fields, 1, wxEXPAND | wxALL, 5);
    page->SetSizer(sizer);
    return page;
}

// Clearing also drops the list's selection; callers follow with ShowTool, which sets it again.
void CCustomizeDlg::FillToolList()
{
    m_pToolList->Clear();
    for (const CVUserTool& tool : m_Tools.m_Tools)
        m_pToolList->Append(tool.m_strLabel);
}

// Does nothing while no tool is shown, as at the start or after a removal.
void CCustomizeDlg::StoreTool()
{
    if (m_nShownTool < 0 || size_t(m_nShownTool) >= m_Tools.m_Tools.size())
        return;
    CVUserTool& tool = m_Tools.m_Tools[size_t(m_nShownTool)];
    tool.m_strLabel = m_pLabel->GetValue();
    tool.m_strCommand = m_pCommand->GetValue();
    tool.m_strArguments = m_pArguments->GetValue();
    tool.m_strInitialDirectory = m_pFolder->GetValue();
    // The list shows the label too, so it follows an edit of the name. The row must already exist
    // in the list.
    m_pToolList->SetString(unsigned(m_nShownTool), tool.m_strLabel);
}

// An index outside the tools, such as -1, shows empty, disabled fields.
void CCustomizeDlg::ShowTool(int index)
{
    // Must come before m_nShownTool changes: going from tool 1 to tool 2, the fields still hold
    // the text of tool 1.
    StoreTool();
    m_nShownTool = index >= 0 && size_t(index) < m_Tools.m_Tools.size() ? index : -1;
    // Declared outside the choice below so that the reference stays valid for the rest of the
    // method.
    const CVUserTool empty;
    const CVUserTool& tool = m_nShownTool < 0 ? empty : m_Tools.m_Tools[size_t(m_nShownTool)];
    m_pLabel->ChangeValue(tool.m_strLabel);
    m_pCommand->ChangeValue(tool.m_strCommand);
    m_pArguments->ChangeValue(tool.m_strArguments);
    m_pFolder->ChangeValue(tool.m_strInitialDirectory);
    for (wxWindow* field : {static_cast<wxWindow*>(m_pLabel), static_cast<wxWindow*>(m_pCommand),
                            static_cast<wxWindow*>(m_pArguments), static_cast<wxWindow*>(m_pFolder)})
        field->Enable(m_nShownTool >= 0);
    if (m_nShownTool >= 0)
        m_pToolList->SetSelection(m_nShownTool);
}

// Runs again after a toolbar reset, so it has to leave tool edits in progress alone.
bool CCustomizeDlg::TransferDataToWindow()
{
    // The controls do not exist yet, so there is nothing to fill.
    if (!m_pToolbars)
        return true;
    const auto& entries = CMainToolbars::GetEntries();
    for (size_t index = 0; index < entries.size(); ++index)
        m_pToolbars->Check(unsigned(index),
                           m_Frame.IsPaneShown(m_Frame.GetToolbars().Find(entries[index].id)));
    // Filled only while the list is empty; otherwise a toolbar reset would jump back to the first
    // tool.
    if (m_pToolList->IsEmpty())
    {
        FillToolList();
        ShowTool(m_Tools.m_Tools.empty() ? -1 : 0);
    }
    return true;
}

bool CCustomizeDlg::TransferDataFromWindow()
{
    // Tools are otherwise stored only when another is shown or added, so the last one edited would
    // be lost without this.
    if (m_pToolList)
        StoreTool();
    return true;
}

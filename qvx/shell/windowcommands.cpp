#include "windowcommands.h"

#include "maincommands.h"
#include "mainframe.h"
#include "windowlistdlg.h"

#include "velkit/core/vcommands.h"

#include "platform/windowids.h"

#include <wx/aui/auibook.h>
#include <wx/aui/tabmdi.h>
#include <wx/menu.h>

using namespace MainCommand;

namespace
{
// The window menu's list of windows after its fixed entry.
constexpr int MAX_LISTED = wxID_MDI_WINDOW_LAST - wxID_MDI_WINDOW_FIRST;

const unsigned TAB_MENU_COMMANDS[] = {ID_FILE_SAVE, ID_FILE_CLOSE, ID_TAB_COPY_PATH, ID_TAB_OPEN_FOLDER,
                                      ID_RUN};
} // namespace

std::span<const unsigned> CWindowCommands::GetTabMenuCommands()
{
    return TAB_MENU_COMMANDS;
}

CWindowCommands::CWindowCommands(CMainFrame& frame) : m_Frame(frame)
{
    m_Frame.BindCommand(ID_WINDOWS_DIALOG,
                        [this]
                        {
                            CWindowListDlg dialog(m_Frame);
                            dialog.DoModal();
                        });
    m_Frame.Bind(
        wxEVT_MENU,
        [this](wxCommandEvent& event)
        {
            wxAuiNotebook* notebook = m_Frame.GetNotebook();
            const size_t page = size_t(event.GetId() - wxID_MDI_WINDOW_FIRST);
            if (notebook && page < notebook->GetPageCount())
                notebook->SetSelection(page);
        },
        wxID_MDI_WINDOW_FIRST, wxID_MDI_WINDOW_LAST);
    // A tab's context menu: its commands go to the window as any command does.
    if (wxAuiNotebook* notebook = m_Frame.GetNotebook())
    {
        notebook->Bind(wxEVT_AUINOTEBOOK_TAB_RIGHT_UP,
                       [this, notebook](wxAuiNotebookEvent& event)
                       {
                           if (event.GetSelection() != wxNOT_FOUND)
                               notebook->SetSelection(size_t(event.GetSelection()));
                           wxMenu menu;
                           for (unsigned command : TAB_MENU_COMMANDS)
                           {
                               const CommandText* text = FindCommandText(command);
                               menu.Append(platform::WindowId(int(command)), text ? text->label : L"");
                           }
                           m_Frame.PopupMenu(&menu);
                       });
    }
}

void CWindowCommands::UpdateWindowList()
{
    wxMenuBar* menuBar = m_Frame.GetMenuBar();
    if (!menuBar || menuBar->GetMenuCount() < 6)
        return;
    wxMenu* menu = menuBar->GetMenu(5);
    wxAuiNotebook* notebook = m_Frame.GetNotebook();
    std::vector<wxString> entries;
    for (size_t page = 0; notebook && page < notebook->GetPageCount() && int(page) < MAX_LISTED; ++page)
        entries.push_back(wxString::Format(L"&%d %s", int(page + 1), notebook->GetPageText(page)));
    const int active = notebook ? notebook->GetSelection() : wxNOT_FOUND;
    if (entries == m_Listed && active == m_nListedActive)
        return;
    m_Listed = entries;
    m_nListedActive = active;
    for (int id = wxID_MDI_WINDOW_FIRST; id <= wxID_MDI_WINDOW_LAST; ++id)
    {
        if (menu->FindItem(id))
            menu->Destroy(id);
    }
    if (menu->GetMenuItemCount() > 1)
        menu->Destroy(menu->FindItemByPosition(1)); // the separator before the list
    if (entries.empty())
        return;
    menu->AppendSeparator();
    for (size_t page = 0; page < entries.size(); ++page)
        menu->AppendCheckItem(wxID_MDI_WINDOW_FIRST + int(page), entries[page])->Check(int(page) == active);
}

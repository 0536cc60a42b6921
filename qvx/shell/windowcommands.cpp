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
// The window menu lists nine windows after its fixed entry, as desktop programs do; "&Fenster..."
// reaches the rest.
constexpr int MAX_LISTED = 9;

const unsigned TAB_MENU_COMMANDS[] = {ID_FILE_SAVE, ID_FILE_CLOSE, ID_TAB_COPY_PATH, ID_TAB_OPEN_FOLDER,
                                      ID_RUN};
} // namespace

std::span<const unsigned> CWindowCommands::GetTabMenuCommands()
{
    return TAB_MENU_COMMANDS;
}

CWindowCommands::CWindowCommands(CMainFrame& frame)
    : m_Frame(frame), m_nFirstListedId(wxWindow::NewControlId(MAX_LISTED))
{
    m_Frame.BindCommand(ID_WINDOWS_DIALOG,
                        [this]
                        {
                            CWindowListDlg dialog(m_Frame);
                            dialog.DoModal();
                        });
    // Ctrl+Tab and its kin: the next or previous query window, round the end, its editor taking the
    // keys (also when it is the only window, which stays the active one).
    const auto hasWindow = [this](wxUpdateUIEvent& event)
    { event.Enable(m_Frame.GetActiveChild() != nullptr); };
    const auto activate = [this](void (wxAuiMDIParentFrame::*step)())
    {
        return [this, step]
        {
            (m_Frame.*step)();
            if (wxAuiMDIChildFrame* child = m_Frame.GetActiveChild())
                child->SetFocus();
        };
    };
    m_Frame.BindCommand(ID_NEXT_WINDOW, activate(&wxAuiMDIParentFrame::ActivateNext), hasWindow);
    m_Frame.BindCommand(ID_PREV_WINDOW, activate(&wxAuiMDIParentFrame::ActivatePrevious), hasWindow);
    m_Frame.Bind(
        wxEVT_MENU,
        [this](wxCommandEvent& event)
        {
            wxAuiNotebook* notebook = m_Frame.GetNotebook();
            const size_t entry = size_t(event.GetId() - m_nFirstListedId);
            if (!notebook || entry >= m_ListedPages.size() ||
                m_ListedPages[entry] >= notebook->GetPageCount())
                return;
            notebook->SetSelection(m_ListedPages[entry]);
            // Also when it was the active one already: the person chose it to work in it.
            notebook->GetPage(m_ListedPages[entry])->SetFocus();
        },
        m_nFirstListedId, m_nFirstListedId + MAX_LISTED - 1);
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

CWindowCommands::~CWindowCommands()
{
    wxWindow::UnreserveControlId(m_nFirstListedId, MAX_LISTED);
}

void CWindowCommands::UpdateWindowList()
{
    wxMenuBar* menuBar = m_Frame.GetMenuBar();
    if (!menuBar || menuBar->GetMenuCount() < 6)
        return;
    wxMenu* menu = menuBar->GetMenu(5);
    wxAuiNotebook* notebook = m_Frame.GetNotebook();
    const size_t count = notebook ? notebook->GetPageCount() : 0;
    std::vector<size_t> pages;
    for (size_t page = 0; page < count && page < size_t(MAX_LISTED); ++page)
        pages.push_back(page);
    const int active = notebook ? notebook->GetSelection() : wxNOT_FOUND;
    // An active window past the listed ones takes the last place: the active one is always listed.
    if (active >= MAX_LISTED)
        pages.back() = size_t(active);
    std::vector<wxString> entries;
    for (size_t entry = 0; entry < pages.size(); ++entry)
        entries.push_back(wxString::Format(L"&%d %s", int(entry + 1), notebook->GetPageText(pages[entry])));
    if (entries == m_Listed && pages == m_ListedPages && active == m_nListedActive)
        return;
    m_Listed = entries;
    m_ListedPages = pages;
    m_nListedActive = active;
    for (int id = m_nFirstListedId; id < m_nFirstListedId + MAX_LISTED; ++id)
    {
        if (menu->FindItem(id))
            menu->Destroy(id);
    }
    if (menu->GetMenuItemCount() > 1)
        menu->Destroy(menu->FindItemByPosition(1)); // the separator before the list
    if (entries.empty())
        return;
    menu->AppendSeparator();
    for (size_t entry = 0; entry < entries.size(); ++entry)
        menu->AppendCheckItem(m_nFirstListedId + int(entry), entries[entry])
            ->Check(int(pages[entry]) == active);
}

/*
 * Binds the tool commands to the main frame and keeps the list of user tools behind the tools
 * submenu. The constructor binds the handlers, then loads the list and fills the menu from it. A
 * tool is known by its position in the list throughout: menu id, enabled state and RunUserTool all
 * derive from the same index. A change to the list must therefore be followed by RebuildToolsMenu,
 * as Customize does.
 */
#include "toolcommands.h"

#include "customizedlg.h"
#include "keyboardmapdlg.h"
#include "maincommands.h"
#include "mainframe.h"
#include "optionsdlg.h"
#include "pluginsdlg.h"
#include "qorvexapp.h"

#include "shell/appservices.h"

#include "query/stored/querymanagerdlg.h"
#include "query/stored/sqlsnippetdlg.h"

#include "velkit/core/vmakros.h"
#include "velkit/core/vreport.h"
#include "velkit/ui/vwinappex.h"

#include "platform/launcher.h"
#include "platform/windowids.h"

#include <wx/menu.h>

using namespace MainCommand;

// Many of the handlers capture this, so the object must stay at its address for as long as the
// frame can dispatch these commands.
CToolCommands::CToolCommands(CMainFrame& frame) : m_Frame(frame)
{
    m_Frame.BindCommand(ID_MACROS,
                        [this]
                        {
                            CString name;
                            KT::MAKROS::SelectMakro(&m_Frame, name);
                        });
    m_Frame.BindCommand(ID_OPEN_WORKING_DIR, [] { OpenFolder(L"$(.WorkingDir)"); });
    m_Frame.BindCommand(ID_OPEN_CONFIG_DIR, [] { OpenFolder(L"$(.ConfigDir)"); });
    m_Frame.BindCommand(ID_OPEN_MEDIA_DIR, [] { OpenFolder(L"$(.MediaDir)"); });
    m_Frame.BindCommand(ID_OPEN_PLUGIN_DIR, [] { OpenFolder(L"$(.PluginDir)"); });
    m_Frame.BindCommand(ID_OPEN_CONFIG_FILE, [] { OpenConfigFile(); });
    m_Frame.BindCommand(ID_CUSTOMIZE, [this] { Customize(); });
    m_Frame.BindCommand(ID_KEYBOARD_MAP, [this] { ShowKeyboardMap(); });
    m_Frame.BindCommand(ID_OPTIONS, [this] { ShowOptions(); });
    m_Frame.BindCommand(ID_PLUGINS,
                        [this]
                        {
                            if (CQorvexApp* app = CQorvexApp::Get())
                            {
                                CPluginsDlg dialog(app->m_PluginKernel, &m_Frame);
                                dialog.DoModal();
                            }
                        });
    m_Frame.BindCommand(ID_SNIPPETS,
                        [this]
                        {
                            CSqlSnippetDlg dialog(&m_Frame);
                            dialog.DoModal();
                        });
    m_Frame.BindCommand(ID_QUERY_MANAGER,
                        [this]
                        {
                            CQueryManagerDlg dialog(&m_Frame);
                            dialog.DoModal();
                        });
    // The whole id range is bound once, whatever the number of tools. The update rule reads the
    // list when it is asked, so a changed list needs no new binding: with three tools, indexes 0
    // to 2 are enabled and the rest are grey.
    for (unsigned command = ID_TOOLS_FIRST; command <= ID_TOOLS_LAST; ++command)
    {
        const size_t index = command - ID_TOOLS_FIRST;
        m_Frame.BindCommand(
            command, [this, index] { RunUserTool(index); },
            [this, index](wxUpdateUIEvent& event) { event.Enable(index < m_UserTools.m_Tools.size()); });
    }
    // The entry has no action of its own; the update rule is what matters here and greys it while
    // the list is empty.
    m_Frame.BindCommand(
        ID_TOOLS_ENTRY, [] {},
        [this](wxUpdateUIEvent& event) { event.Enable(!m_UserTools.m_Tools.empty()); });
    // Loading has to come first, because the menu is built from the list.
    m_UserTools.Load();
    RebuildToolsMenu();
}

// The macro is expanded at the time of the call, so a folder changed since the start is followed.
bool CToolCommands::OpenFolder(const wchar_t* folderMacro)
{
    if (platform::GetLauncher().OpenDocument(KT::MAKROS::Makro(folderMacro)))
        return true;
    ReportError(L"Das Verzeichnis konnte nicht geöffnet werden.");
    return false;
}

bool CToolCommands::OpenConfigFile()
{
    const wxString path = KT::MAKROS::Makro(L"$(.ConfigDir)") + L"/qvx.config";
    // The desktop's text application, never $EDITOR: that is usually a terminal program.
    if (platform::GetLauncher().OpenDocument(path))
        return true;
    ReportError(wxString::Format(L"Die Datei '%s' konnte nicht geöffnet werden.", path));
    return false;
}

void CToolCommands::Customize()
{
    CCustomizeDlg dialog(m_Frame, m_UserTools);
    if (dialog.DoModal() != platform::IDOK)
        return;
    // The dialog's list is taken over only after OK; any other way out leaves the list, its saved
    // form and the menu as they were.
    m_UserTools = dialog.m_Tools;
    m_UserTools.Save();
    RebuildToolsMenu();
}

void CToolCommands::ShowKeyboardMap()
{
    CKeyboardMapDlg dialog(&m_Frame, m_Frame.GetAccelerators());
    dialog.DoModal();
}

void CToolCommands::ShowOptions()
{
    COptionsDlg dialog(AppServices::GetOptions(), L"Optionen", &m_Frame);
    if (dialog.DoModal() != platform::IDOK)
        return;
    // Every view and pane refills with the new options.
    if (CVWinAppEx* app = CVWinAppEx::GetRunning())
        app->UpdateAllViews(nullptr, 0, nullptr);
}

void CToolCommands::RebuildToolsMenu()
{
    wxMenuBar* menuBar = m_Frame.GetMenuBar();
    wxMenuItem* entry = menuBar ? menuBar->FindItem(platform::WindowId(int(ID_TOOLS_ENTRY))) : nullptr;
    wxMenu* menu = entry ? entry->GetSubMenu() : nullptr;
    // Without a menu bar, the entry or its submenu there is nothing to fill, and the call ends
    // without a report.
    if (!menu)
        return;
    // Once the first item is destroyed the others move up, so position 0 is the right one until
    // the menu is empty.
    while (menu->GetMenuItemCount() > 0)
        menu->Destroy(menu->FindItemByPosition(0));
    // The id carries the list position: the third tool gets ID_TOOLS_FIRST + 2, whose handler
    // calls RunUserTool(2).
    for (size_t index = 0; index < m_UserTools.m_Tools.size(); ++index)
        menu->Append(platform::WindowId(int(ID_TOOLS_FIRST + index)), m_UserTools.m_Tools[index].m_strLabel);
}

void CToolCommands::RunUserTool(size_t index)
{
    // Checked here as well, so that running a tool does not depend on the menu item having been
    // greyed.
    if (index >= m_UserTools.m_Tools.size())
        return;
    // A reference, so Invoke works on the stored entry and not on a copy.
    CVUserTool& tool = m_UserTools.m_Tools[index];
    if (!tool.Invoke())
        ReportError(wxString::Format(L"Das Programm '%s' konnte nicht gestartet werden.", tool.m_strCommand));
}

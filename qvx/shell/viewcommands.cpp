#include "viewcommands.h"

#include "applook.h"
#include "consolebar.h"
#include "maincommands.h"
#include "mainframe.h"
#include "mainstatusbar.h"
#include "propertybar.h"
#include "qorvexapp.h"

#include "query/sqlchildframe.h"

#include "velkit/ui/vdockablepane.h"
#include "velkit/ui/vtoolbar.h"

#include "platform/profile.h"

#include <wx/aui/tabmdi.h>

using namespace MainCommand;

CViewCommands::CViewCommands(CMainFrame& frame) : m_Frame(frame)
{
    const auto paneCommand = [this](unsigned command, auto pane)
    {
        m_Frame.BindCommand(
            command, [this, pane] { m_Frame.TogglePane((m_Frame.*pane)()); },
            [this, pane](wxUpdateUIEvent& event) { event.Check(m_Frame.IsPaneShown((m_Frame.*pane)())); });
    };
    paneCommand(ID_VIEW_SCHEMA_BROWSER, &CMainFrame::GetSchemaBrowserBar);
    paneCommand(ID_VIEW_PROPERTIES, &CMainFrame::GetPropertyBar);
    paneCommand(ID_VIEW_LOG, &CMainFrame::GetConsoleBar);
    m_Frame.BindCommand(ID_INDICATOR_LOG, [this] { m_Frame.TogglePane(m_Frame.GetConsoleBar()); });

    for (const ToolbarEntry& toolbar : CMainToolbars::GetEntries())
    {
        const unsigned id = toolbar.id;
        m_Frame.BindCommand(
            id, [this, id] { m_Frame.TogglePane(m_Frame.GetToolbars().Find(id)); },
            [this, id](wxUpdateUIEvent& event)
            { event.Check(m_Frame.IsPaneShown(m_Frame.GetToolbars().Find(id))); });
    }
    m_Frame.BindCommand(
        ID_VIEW_STATUS_BAR,
        [this]
        {
            m_Frame.GetStatusBarEx()->Show(!m_Frame.GetStatusBarEx()->IsShown());
            m_Frame.SendSizeEvent();
        },
        [this](wxUpdateUIEvent& event) { event.Check(m_Frame.GetStatusBarEx()->IsShown()); });
    m_Frame.BindCommand(
        ID_VIEW_TABS, [this] { ToggleTabs(); },
        [this](wxUpdateUIEvent& event) { event.Check(m_Frame.m_bTabs); });
    m_Frame.BindCommand(
        ID_VIEW_FULLSCREEN, [this] { m_Frame.ShowFullScreen(!m_Frame.IsFullScreen()); },
        [this](wxUpdateUIEvent& event) { event.Check(m_Frame.IsFullScreen()); });
    for (unsigned look = CAppLook::FIRST; look <= CAppLook::LAST; ++look)
    {
        m_Frame.BindCommand(
            look, [this, look] { m_Frame.OnApplicationLook(look); },
            [this, look](wxUpdateUIEvent& event) { event.Check(m_Frame.GetLook().GetLook() == look); });
    }
    m_Frame.BindCommand(ID_NEXT_PANE, [this] { MoveFocus(true); });
    m_Frame.BindCommand(ID_PREV_PANE, [this] { MoveFocus(false); });
}

void CViewCommands::ToggleTabs()
{
    m_Frame.SetTabs(!m_Frame.m_bTabs);
    const CQorvexApp* app = CQorvexApp::Get();
    if (!app || !app->m_bNoRegistry)
        platform::Profile::WriteInt(L"Settings", L"Tabs", m_Frame.m_bTabs ? 1 : 0);
}

void CViewCommands::MoveFocus(bool forward)
{
    // The active window's editor, the tabs below it (output and results), then the main window's
    // shown panes.
    std::vector<wxWindow*> stops;
    wxAuiMDIChildFrame* child = m_Frame.GetActiveChild();
    auto* queryWindow = wxDynamicCast(child, CSQLChildFrame);
    if (child)
        stops.push_back(child);
    if (queryWindow)
    {
        for (CVDockablePane* pane : queryWindow->GetTabbedPanes())
            stops.push_back(pane);
    }
    for (CVDockablePane* pane :
         {m_Frame.GetSchemaBrowserBar(), static_cast<CVDockablePane*>(m_Frame.GetPropertyBar()),
          static_cast<CVDockablePane*>(m_Frame.GetConsoleBar())})
    {
        if (m_Frame.IsPaneShown(pane))
            stops.push_back(pane);
    }
    if (stops.empty())
        return;
    // The innermost stop that holds the focus now, or -1.
    int current = -1;
    for (wxWindow* focus = wxWindow::FindFocus(); focus && current < 0; focus = focus->GetParent())
    {
        const auto found = std::find(stops.begin(), stops.end(), focus);
        if (found != stops.end())
            current = int(found - stops.begin());
    }
    const int count = int(stops.size());
    const int next = current < 0 ? 0 : (current + (forward ? 1 : count - 1)) % count;
    wxWindow* target = stops[size_t(next)];
    auto* pane = wxDynamicCast(target, CVDockablePane);
    if (pane && queryWindow && queryWindow->ActivateTab(pane))
        return;
    if (pane && pane->GetContentControl())
        pane->GetContentControl()->SetFocus();
    else
        target->SetFocus();
}

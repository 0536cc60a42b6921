/*
 * Shows the application's state in five panes and turns double-clicks on two of them into commands
 * for the parent window. SetProgress drives a gauge laid over the progress pane, and PlaceGauge
 * fits it to the pane again after a resize. UpdateIdleTexts writes a pane only when its content
 * differs from what is shown, so it can be called often. The level it keeps in m_nShownLevel also
 * decides which tip OnMotion offers.
 */
#include "mainstatusbar.h"

#include "dsnmanager.h"
#include "maincommands.h"

#include "datasources/vconnections.h"
#include "shell/appservices.h"

#include "platform/windowids.h"

#include <wx/artprov.h>
#include <wx/gauge.h>

#include <algorithm>

namespace
{
// Indexed by log level. The null at 0 is not passed to the art provider, since the loading loop
// starts at 1.
const char* const LEVEL_ART[] = {nullptr, wxART_INFORMATION, wxART_WARNING, wxART_ERROR};
} // namespace

CMainStatusBar::CMainStatusBar(wxWindow* frame) : CVStatusBar(frame, wxID_ANY)
{
    // The widths of 100 and 250 were for the old system font; the idle texts must fit whole.
    const int connectionsWidth = std::max(100, GetTextExtent(L"Verbindungen: 000").x + 16);
    const int sourcesWidth =
        std::max(250, GetTextExtent(L"000 Benutzer-DSN / 000 System-DSN / 000 Datei-DSN").x + 16);
    // In the order of the Pane values; -1 gives the text pane whatever width the fixed panes
    // leave.
    const int widths[PANE_COUNT] = {-1, 120, 24, connectionsWidth, sourcesWidth};
    const int styles[PANE_COUNT] = {wxSB_NORMAL, wxSB_NORMAL, wxSB_NORMAL, wxSB_RAISED, wxSB_NORMAL};
    SetFieldsCount(PANE_COUNT, widths);
    SetStatusStyles(PANE_COUNT, styles);
    // Level 0 shows no icon; levels 1-3 the desktop's information, warning and error signs.
    for (int level = 1; level < 4; ++level)
    {
        wxBitmap bitmap = wxArtProvider::GetBitmap(LEVEL_ART[level], wxART_MENU, wxSize(16, 16));
        m_LevelIcons[level] = AddBitmap(bitmap);
    }
    // The gauge is a child window of the bar and is destroyed with it.
    m_pGauge =
        new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxDefaultSize, wxGA_HORIZONTAL | wxGA_SMOOTH);
    m_pGauge->Hide();
    Bind(wxEVT_SIZE,
         [this](wxSizeEvent& event)
         {
             PlaceGauge();
             // Without Skip the base class would not see the resize.
             event.Skip();
         });
    Bind(wxEVT_LEFT_DCLICK, &CMainStatusBar::OnDoubleClick, this);
    Bind(wxEVT_MOTION, &CMainStatusBar::OnMotion, this);
}

void CMainStatusBar::SetProgress(unsigned value)
{
    // For the values 40, 70, 101 the first shows the gauge, the second only moves it, and the
    // third hides it and resets the progress to 0, so that the next value shows it again. A
    // negative number converted to unsigned also counts as above 100.
    if (value > 100)
    {
        m_nProgress = 0;
        m_pGauge->Hide();
        return;
    }
    if (m_nProgress <= 0)
    {
        m_pGauge->SetRange(100);
        PlaceGauge();
        m_pGauge->Show();
    }
    m_nProgress = int(value);
    m_pGauge->SetValue(int(value));
}

bool CMainStatusBar::IsProgressShown() const
{
    return m_pGauge->IsShown();
}

void CMainStatusBar::PlaceGauge()
{
    wxRect rect;
    // Deflate takes one pixel off each side, so a pane of 120 by 22 gives a gauge of 118 by 20,
    // and a pane of 2 pixels would leave nothing.
    if (GetFieldRect(PANE_PROGRESS, rect) && rect.width > 2 && rect.height > 2)
        m_pGauge->SetSize(rect.Deflate(1));
}

void CMainStatusBar::UpdateIdleTexts(int worstLevel)
{
    // A level outside 0 to 3 counts as 0. As m_nShownLevel starts at -1, the first call sets the
    // pane in any case.
    const int level = worstLevel >= 0 && worstLevel < 4 ? worstLevel : 0;
    if (level != m_nShownLevel)
    {
        m_nShownLevel = level;
        SetAt(PANE_LOG_STATE, wxString(), m_LevelIcons[level], wxColour());
    }
    // Stays 0 when there is no connection registry.
    int connections = 0;
    if (const CVConnections* registry = AppServices::GetConnections())
        connections = registry->GetOpenCount();
    const wxString connectionText = wxString::Format(L"Verbindungen: %d", connections);
    if (GetStatusText(PANE_CONNECTIONS) != connectionText)
        SetStatusText(connectionText, PANE_CONNECTIONS);
    const wxString sources =
        wxString::Format(L"%d Benutzer-DSN / %d System-DSN / %d Datei-DSN", theDSNManager.m_nUserDSNs,
                         theDSNManager.m_nSystemDSNs, theDSNManager.m_nFileDSNs);
    if (GetStatusText(PANE_DATA_SOURCES) != sources)
        SetStatusText(sources, PANE_DATA_SOURCES);
}

wxString CMainStatusBar::LevelTip(int level)
{
    switch (level)
    {
    case 1:
        return L"Es liegen Meldungen vor.";
    case 2:
        return L"Es liegen Warnungen vor.";
    case 3:
        return L"Es liegen Fehler vor.";
    default:
        return wxString();
    }
}

int CMainStatusBar::PaneAt(const wxPoint& point) const
{
    for (int pane = 0; pane < GetFieldsCount(); ++pane)
    {
        wxRect rect;
        if (GetFieldRect(pane, rect) && rect.Contains(point))
            return pane;
    }
    // No pane has the number -1, so callers treat a point outside the panes like a pane without a
    // function.
    return -1;
}

void CMainStatusBar::OnDoubleClick(wxMouseEvent& event)
{
    // A double-click sends the pane's number as a command: 103 toggles the log, 106 opens the
    // data-source administrator.
    int command = 0;
    switch (PaneAt(event.GetPosition()))
    {
    case PANE_LOG_STATE:
        command = MainCommand::ID_INDICATOR_LOG;
        break;
    case PANE_DATA_SOURCES:
        command = MainCommand::ID_INDICATOR_DSN;
        break;
    default:
        event.Skip();
        return;
    }
    wxCommandEvent commandEvent(wxEVT_MENU, platform::WindowId(command));
    commandEvent.SetEventObject(this);
    // Sent as a menu event, so the parent handles it like a choice from its menu, before this call
    // returns.
    GetParent()->GetEventHandler()->ProcessEvent(commandEvent);
}

void CMainStatusBar::OnMotion(wxMouseEvent& event)
{
    const wxString tip = PaneAt(event.GetPosition()) == PANE_LOG_STATE && m_nShownLevel > 0
                             ? L"Status\n" + LevelTip(m_nShownLevel)
                             : wxString();
    // The mouse sends many motion events; the tip is set only on a change, not renewed at each
    // move.
    if (GetToolTipText() != tip)
        SetToolTip(tip);
    event.Skip();
}

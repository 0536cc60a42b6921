#include "mainframe.h"

#include "velkit/ui/vstatusbar.h"

#include "velkit/core/vcommands.h"
#include "velkit/core/vlanguage.h"

#include "platform/windowids.h"

#include <wx/menu.h>

wxIMPLEMENT_DYNAMIC_CLASS(CMainFrame, CVMainFrame);

bool CMainFrame::OnCreateFrame()
{
    CreateMenuBar();
    CreateStatusBarPanes();
    SetAccelerators({
        {wxACCEL_CTRL, 'N', ID_FILE_NEW},
        {wxACCEL_CTRL, 'O', ID_FILE_OPEN},
    });
    return true;
}

void CMainFrame::CreateMenuBar()
{
    using platform::WindowId;
    auto* file = new wxMenu;
    file->Append(WindowId(ID_FILE_NEW), L"&Neu");
    file->Append(WindowId(ID_FILE_OPEN), L"Ö&ffnen...");
    file->AppendSeparator();
    file->Append(WindowId(ID_APP_EXIT), L"&Beenden");
    auto* menuBar = new wxMenuBar;
    menuBar->Append(file, KT::Lang::Trans(L"IDM_FILE"));
    SetMenuBar(menuBar);
}

void CMainFrame::CreateStatusBarPanes()
{
    m_pStatusBar = new CVStatusBar(this);
    const int widths[PANE_COUNT] = {-1, 120, 24, 100, 250};
    m_pStatusBar->SetFieldsCount(PANE_COUNT, widths);
    SetStatusBar(m_pStatusBar);
    m_pStatusBar->SetStatusText(L"Bereit.", PANE_TEXT);
}

#pragma once
// The base of the program's main window: a tabbed MDI parent frame under the document manager, with
// a docking manager that places the docking panes around the document tabs. UI thread only.
//
// A language listener: a derived frame fetches its texts again in OnSetLanguage. A help provider
// with an empty title: F1 in the frame, where no window below offers help of its own, opens the
// general help page.
//
// The frame closes on the command ID_APP_EXIT. A close that may be refused first asks about every
// modified document (CVDocManager::SaveAllModified): a cancel there keeps every window open.
// Close handlers a derived frame binds once the window exists run before that question.
//
// LoadFrame creates the window, lets the derived frame build its bars and panes (OnCreateFrame),
// lays them out and then gives every docking pane its initial update, once each, in creation order.

#include "vacceleratortable.h"
#include "vhelpprovider.h"

#include "velkit/core/vlanguage.h"

#include <wx/aui/framemanager.h>
#include <wx/aui/tabmdi.h>
#include <wx/docview.h>

#include <cstdint>

class CVMainFrame : public wxDocParentFrameAny<wxAuiMDIParentFrame>,
                    public CVHelpProvider,
                    public CVLanguageListener
{
public:
    CVMainFrame();
    ~CVMainFrame() override;

    // False when the window could not be created or OnCreateFrame failed; the caller then destroys
    // the frame. The frame is not shown.
    virtual bool LoadFrame(wxDocManager* manager, const wxString& title,
                           const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                           long style = wxDEFAULT_FRAME_STYLE | wxFRAME_NO_WINDOW_MENU);

    // OnUpdate with the three arguments on every docking pane of the frame that is a CVDockablePane,
    // in the docking manager's order (floating and hidden panes included).
    void UpdateAllPanes(wxView* sender, std::intptr_t hint, wxObject* object);

    wxAuiManager& GetDockingManager() { return m_DockingManager; }

    CString GetHelpTitle() const override { return CString(); }

    const CVAcceleratorTable& GetAccelerators() const { return m_Accelerators; }
    // Installs the table as the frame's keyboard accelerators and as the keys of its menu labels.
    void SetAccelerators(CVAcceleratorTable accelerators);

protected:
    // Builds menus, toolbars, panes and status bar of the derived frame; false ends LoadFrame.
    virtual bool OnCreateFrame() { return true; }

private:
    void OnCloseWindow(wxCloseEvent& event);

    wxAuiManager m_DockingManager;
    CVAcceleratorTable m_Accelerators;

    wxDECLARE_DYNAMIC_CLASS(CVMainFrame);
};

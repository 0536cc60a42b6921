#include "windowstate.h"

#include "platform/profile.h"

#include <wx/aui/framemanager.h>
#include <wx/display.h>
#include <wx/frame.h>

#include <map>

namespace
{
constexpr const wchar_t* SECTION = L"Workspace";
constexpr long MISSING = -1;
} // namespace

bool CWindowState::Load(wxFrame& frame, wxAuiManager& docking)
{
    using platform::Profile;
    const wxRect rect(int(Profile::ReadInt(SECTION, L"Left", MISSING)),
                      int(Profile::ReadInt(SECTION, L"Top", 0)),
                      int(Profile::ReadInt(SECTION, L"Width", MISSING)),
                      int(Profile::ReadInt(SECTION, L"Height", MISSING)));
    if (rect.x == MISSING || rect.width <= 0 || rect.height <= 0)
        return false;
    // A placement from a screen that is gone lands on the one the frame is on.
    if (wxDisplay::GetFromPoint(rect.GetTopLeft()) == wxNOT_FOUND)
        frame.SetSize(rect.GetSize());
    else
        frame.SetSize(rect);
    wxString layout;
    if (Profile::ReadString(SECTION, L"Layout", layout) && !layout.empty())
    {
        // A saved layout holds no icons: wx would leave the panes' captions without theirs.
        wxAuiPaneInfoArray& panes = docking.GetAllPanes();
        std::map<wxString, wxBitmapBundle> icons;
        for (size_t index = 0; index < panes.GetCount(); ++index)
            icons[panes[index].name] = panes[index].icon;
        docking.LoadPerspective(layout, false);
        for (size_t index = 0; index < panes.GetCount(); ++index)
            panes[index].Icon(icons[panes[index].name]);
        docking.Update();
    }
    frame.Show();
    if (Profile::ReadInt(SECTION, L"Maximized", 0) != 0)
        frame.Maximize();
    return true;
}

bool CWindowState::Save(const wxFrame& frame, wxAuiManager& docking)
{
    using platform::Profile;
    bool written = Profile::WriteInt(SECTION, L"Maximized", frame.IsMaximized() ? 1 : 0);
    // The restored size is kept when the frame is maximized or minimised.
    if (!frame.IsMaximized() && !frame.IsIconized())
    {
        const wxRect rect = frame.GetRect();
        written = Profile::WriteInt(SECTION, L"Left", rect.x) && Profile::WriteInt(SECTION, L"Top", rect.y) &&
                  Profile::WriteInt(SECTION, L"Width", rect.width) &&
                  Profile::WriteInt(SECTION, L"Height", rect.height) && written;
    }
    return Profile::WriteString(SECTION, L"Layout", docking.SavePerspective()) && written;
}

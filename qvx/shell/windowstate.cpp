#include "windowstate.h"

#include "platform/profile.h"

#include <wx/aui/framemanager.h>
#include <wx/display.h>
#include <wx/frame.h>

#include <algorithm>
#include <map>

namespace
{
constexpr const wchar_t* SECTION = L"Workspace";
constexpr long MISSING = -1;

// Kept on a visible screen: on the display that shows most of it (the first one when none does), at
// most as large as that display's work area and moved inside it.
wxRect FitToScreen(wxRect rect)
{
    unsigned best = 0;
    long bestArea = -1;
    for (unsigned index = 0; index < wxDisplay::GetCount(); ++index)
    {
        const wxRect shared = wxDisplay(index).GetGeometry().Intersect(rect);
        const long area = long(std::max(shared.width, 0)) * std::max(shared.height, 0);
        if (area > bestArea)
        {
            best = index;
            bestArea = area;
        }
    }
    const wxRect area = wxDisplay(best).GetClientArea();
    rect.width = std::min(rect.width, area.width);
    rect.height = std::min(rect.height, area.height);
    rect.x = std::clamp(rect.x, area.x, area.x + area.width - rect.width);
    rect.y = std::clamp(rect.y, area.y, area.y + area.height - rect.height);
    return rect;
}
} // namespace

bool CWindowState::ReadPlacement(wxRect& placement)
{
    using platform::Profile;
    const wxRect rect(int(Profile::ReadInt(SECTION, L"Left", MISSING)),
                      int(Profile::ReadInt(SECTION, L"Top", 0)),
                      int(Profile::ReadInt(SECTION, L"Width", MISSING)),
                      int(Profile::ReadInt(SECTION, L"Height", MISSING)));
    if (rect.x == MISSING || rect.width <= 0 || rect.height <= 0)
        return false;
    placement = FitToScreen(rect);
    return true;
}

bool CWindowState::Load(wxFrame& frame, wxAuiManager& docking)
{
    wxRect rect;
    if (!ReadPlacement(rect))
        return false;
    // The client size last, not the outer one: GTK then shows the window at once, where after an
    // outer size (or a move) it first waits for the window manager's frame sizes and meanwhile loses
    // the position.
    frame.Move(rect.GetPosition());
    frame.SetClientSize(rect.GetSize());
    wxString layout;
    if (platform::Profile::ReadString(SECTION, L"Layout", layout) && !layout.empty())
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
    if (platform::Profile::ReadInt(SECTION, L"Maximized", 0) != 0)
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
        const wxRect rect(frame.GetPosition(), frame.GetClientSize());
        written = Profile::WriteInt(SECTION, L"Left", rect.x) && Profile::WriteInt(SECTION, L"Top", rect.y) &&
                  Profile::WriteInt(SECTION, L"Width", rect.width) &&
                  Profile::WriteInt(SECTION, L"Height", rect.height) && written;
    }
    return Profile::WriteString(SECTION, L"Layout", docking.SavePerspective()) && written;
}

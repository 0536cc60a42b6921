/*
 * Assembles the options dialog from its seven pages and draws the images for the page list. Images
 * and pages are matched by position only, so PageImages and GetOptionsPage must keep the same
 * order. Once the window exists it is moved onto the work area, and after OK the pages are asked
 * whether their sets were saved.
 */
#include "optionsdlg.h"

#include "optionsmanager.h"

#include "velkit/core/qvxconfig.h"
#include "velkit/core/vreport.h"

#include <wx/dcmemory.h>
#include <wx/display.h>

#include <array>

namespace
{
constexpr int PAGE_LIST_WIDTH = 250;
constexpr int IMAGE_SIZE = 16;

// A page's image: its letter on a rounded tile of its colour.
wxBitmapBundle PageImage(const wxColour& colour, const wchar_t* letter)
{
    // A key colour: pixels left in it become see-through by the mask below, so no tile may use it.
    const wxColour transparent(255, 0, 255);
    wxBitmap bitmap(IMAGE_SIZE, IMAGE_SIZE, 24);
    {
        // The block ends the drawing context before the mask is made, because a bitmap still
        // selected into a context must not be used elsewhere.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(transparent));
        dc.Clear();
        dc.SetPen(wxPen(colour.ChangeLightness(70)));
        dc.SetBrush(wxBrush(colour));
        dc.DrawRoundedRectangle(0, 0, IMAGE_SIZE, IMAGE_SIZE, 3);
        wxFont font(wxFontInfo(wxSize(0, 11)).Bold());
        dc.SetFont(font);
        dc.SetTextForeground(*wxWHITE);
        // Centres the letter: an extent of 8 by 12 is drawn at (4, 2).
        const wxSize extent = dc.GetTextExtent(letter);
        dc.DrawText(letter, (IMAGE_SIZE - extent.x) / 2, (IMAGE_SIZE - extent.y) / 2);
    }
    bitmap.SetMask(new wxMask(bitmap, transparent));
    return wxBitmapBundle(bitmap);
}

std::vector<wxBitmapBundle> PageImages()
{
    // In display order; a page added or moved in GetOptionsPage needs its image at the same place
    // here.
    return {PageImage(wxColour(90, 90, 90), L"A"),   PageImage(wxColour(40, 120, 60), L"L"),
            PageImage(wxColour(40, 90, 170), L"T"),  PageImage(wxColour(150, 90, 20), L"S"),
            PageImage(wxColour(120, 60, 150), L"G"), PageImage(wxColour(30, 130, 140), L"K"),
            PageImage(wxColour(170, 50, 50), L"B")};
}
} // namespace

wxPoint KeepOnScreen(const wxRect& window, const wxRect& workArea)
{
    wxPoint position = window.GetPosition();
    // A negative corner is settled first and alone: (-20, 30) gives (0, 30), and the right and
    // bottom edges are not looked at.
    if (position.x < 0 || position.y < 0)
        return wxPoint(std::max(position.x, 0), std::max(position.y, 0));
    const int right = workArea.GetX() + workArea.GetWidth();
    const int bottom = workArea.GetY() + workArea.GetHeight();
    // GetBottom is the last row inside the window, hence the + 1. A window at y 700 with height
    // 400 ends at 1100; with a work area down to 1040 it moves up by 60 to 640.
    if (window.GetBottom() + 1 > bottom)
        position.y -= window.GetBottom() + 1 - bottom;
    if (window.GetRight() + 1 > right)
        position.x -= window.GetRight() + 1 - right;
    return position;
}

COptionsDlg::COptionsDlg(COptionsManager& options, const wxString& caption, wxWindow* parent, int selectPage)
    : CVPropertySheet(caption, parent, selectPage), m_general(options.General), m_logInOut(options.LogInOut),
      m_editor(options.Editor), m_sql(options.SQL), m_grid(options.Grid), m_console(options.Console),
      m_schemaBrowser(options.SchemaBrowser)
{
    SetListLook(PAGE_LIST_WIDTH, PageImages());
    for (int i = 0; i < 7; ++i)
        AddPage(&GetOptionsPage(i));
}

COptionsBasePage& COptionsDlg::GetOptionsPage(int index)
{
    const std::array<COptionsBasePage*, 7> pages = {&m_general, &m_logInOut, &m_editor,       &m_sql,
                                                    &m_grid,    &m_console,  &m_schemaBrowser};
    // An index outside 0 .. 6 throws std::out_of_range, a negative one too, since it becomes a
    // huge unsigned number.
    return *pages.at(size_t(index));
}

void COptionsDlg::OnInitDialog()
{
    const int display = wxDisplay::GetFromWindow(this);
    // A window that lies on no display is measured against the first one.
    const wxRect workArea = wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea();
    const wxPoint position = KeepOnScreen(GetRect(), workArea);
    if (position != GetPosition())
        Move(position);
}

void COptionsDlg::OnApplied()
{
    for (int i = 0; i < 7; ++i)
    {
        // The message names the file and not the page, so the first failure speaks for all and
        // ends the loop.
        if (IsPageCreated(i) && GetOptionsPage(i).SaveFailed())
        {
            ReportError(wxString::Format(L"Die Optionen konnten nicht in '%s' gespeichert werden.",
                                         CQvxConfig(nullptr, false).GetPath()));
            return;
        }
    }
}

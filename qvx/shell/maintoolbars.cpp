/*
 * Creates the main window's toolbars from a table and docks them side by side. LAYOUTS is the
 * single source for numbers, titles, buttons and order: Create builds the windows from it and
 * GetEntries derives the list for other users. GetImage finds a button's picture, first in the
 * desktop's art and then among the drawn tiles. Create must have run before Find and Reset have
 * toolbars to work on, since both go through m_Toolbars.
 */
#include "maintoolbars.h"

#include "maincommands.h"

#include "velkit/core/vcommands.h"
#include "velkit/ui/vtoolbar.h"

#include "platform/windowids.h"

#include <wx/artprov.h>
#include <wx/aui/framemanager.h>
#include <wx/dcmemory.h>

using namespace MainCommand;

namespace
{
// Edge length in pixels of the square button images, used for the desktop's art, the drawn tiles
// and the toolbars' bitmap size alike.
constexpr int IMAGE_SIZE = 18;
constexpr unsigned SEPARATOR = 0;

// The braced button lists live as long as the object they initialise, here the static LAYOUTS. A
// copy of a layout refers to the same list and does not own it.
struct ToolbarLayout
{
    unsigned id;
    const wchar_t* title;
    std::initializer_list<unsigned> buttons;
};

// The order sets the docking positions, and the number becomes part of the pane name: 128 gives
// "toolbar128". A new button also needs a row in one of the two image tables, or it shows the grey
// question mark.
const ToolbarLayout LAYOUTS[] = {
    {128,
     L"Standard",
     {ID_CONNECT, ID_DISCONNECT, SEPARATOR, ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, SEPARATOR, ID_EDIT_CUT,
      ID_EDIT_COPY, ID_EDIT_PASTE, SEPARATOR, ID_EDIT_FIND, SEPARATOR, ID_FILE_PRINT, SEPARATOR,
      ID_APP_ABOUT}},
    {331, L"Ansicht", {ID_VIEW_SCHEMA_BROWSER, ID_VIEW_PROPERTIES, ID_VIEW_LOG}},
    {321, L"ODBC", {ID_ODBC_ADMINISTRATOR, ID_DATA_TYPES}},
    {318,
     L"SQL",
     {ID_CHECK, ID_RUN, ID_END_BATCH, SEPARATOR, ID_RECORD_FIRST, ID_RECORD_PREV, ID_RECORD_NEXT,
      ID_RECORD_LAST}},
    {343,
     L"Text-Editor",
     {ID_COMMENT, ID_UNCOMMENT, SEPARATOR, ID_BOOKMARK_SET, ID_BOOKMARK_PREVIOUS, ID_BOOKMARK_NEXT,
      ID_BOOKMARK_DELETE, SEPARATOR, ID_VIEW_LINE_ENDS, ID_VIEW_WHITESPACE}},
};

struct ArtImage
{
    unsigned command;
    const char* art;
};

// Searched before DRAWN_IMAGES. No command stands in both tables, so one whose art is not
// available ends with the question mark.
const ArtImage ART_IMAGES[] = {
    {ID_FILE_NEW, wxART_NEW},
    {ID_FILE_OPEN, wxART_FILE_OPEN},
    {ID_FILE_SAVE, wxART_FILE_SAVE},
    {ID_EDIT_CUT, wxART_CUT},
    {ID_EDIT_COPY, wxART_COPY},
    {ID_EDIT_PASTE, wxART_PASTE},
    {ID_EDIT_FIND, wxART_FIND},
    {ID_FILE_PRINT, wxART_PRINT},
    {ID_APP_ABOUT, wxART_HELP},
    {ID_RECORD_FIRST, wxART_GOTO_FIRST},
    {ID_RECORD_PREV, wxART_GO_UP},
    {ID_RECORD_NEXT, wxART_GO_DOWN},
    {ID_RECORD_LAST, wxART_GOTO_LAST},
    {ID_BOOKMARK_PREVIOUS, wxART_GO_BACK},
    {ID_BOOKMARK_NEXT, wxART_GO_FORWARD},
    {ID_BOOKMARK_DELETE, wxART_DELETE},
    {ID_RUN, wxART_GO_FORWARD},
    {ID_VIEW_LOG, wxART_REPORT_VIEW},
    {ID_VIEW_SCHEMA_BROWSER, wxART_LIST_VIEW},
    {ID_ODBC_ADMINISTRATOR, wxART_EXECUTABLE_FILE},
};

// The glyph has to be short enough for an 18-pixel tile in 8-point bold type.
struct DrawnImage
{
    unsigned command;
    const wchar_t* glyph;
    unsigned long colour; // 0xRRGGBB
};

// Our own images: a short sign on a coloured tile.
const DrawnImage DRAWN_IMAGES[] = {
    {ID_CONNECT, L"+", 0x2E7D32},
    {ID_DISCONNECT, L"\u2212", 0xC62828},
    {ID_VIEW_PROPERTIES, L"P", 0x455A64},
    {ID_DATA_TYPES, L"T", 0x1565C0},
    {ID_CHECK, L"\u2713", 0x2E7D32},
    {ID_END_BATCH, L"\u25A0", 0xC62828},
    {ID_COMMENT, L"/*", 0x6A1B9A},
    {ID_UNCOMMENT, L"*/", 0x6A1B9A},
    {ID_BOOKMARK_SET, L"B", 0x1565C0},
    {ID_VIEW_LINE_ENDS, L"\u00B6", 0x455A64},
    {ID_VIEW_WHITESPACE, L"\u00B7", 0x455A64},
};

wxBitmap DrawImage(const wchar_t* glyph, unsigned long colour)
{
    wxBitmap bitmap(IMAGE_SIZE, IMAGE_SIZE, 32);
    // The alpha channel keeps the corners outside the rounded tile transparent.
    bitmap.UseAlpha();
    {
        // The inner block ends the DC's life, which releases the bitmap before it is returned.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxTRANSPARENT_BRUSH);
        dc.Clear();
        // Splits the number into its bytes: 0x2E7D32 becomes red 46, green 125, blue 50.
        const wxColour tile((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
        dc.SetBrush(wxBrush(tile));
        dc.SetPen(wxPen(tile));
        // Starting at 1 with a size of 16 leaves a one-pixel margin on each side.
        dc.DrawRoundedRectangle(1, 1, IMAGE_SIZE - 2, IMAGE_SIZE - 2, 3);
        dc.SetTextForeground(*wxWHITE);
        dc.SetFont(wxFontInfo(8).Bold());
        const wxSize extent = dc.GetTextExtent(glyph);
        // Centres the glyph: one 8 pixels wide starts at (18 - 8) / 2 = 5.
        dc.DrawText(glyph, (IMAGE_SIZE - extent.x) / 2, (IMAGE_SIZE - extent.y) / 2);
    }
    return bitmap;
}
} // namespace

const std::vector<ToolbarEntry>& CMainToolbars::GetEntries()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<ToolbarEntry> entries = []
    {
        std::vector<ToolbarEntry> list;
        for (const ToolbarLayout& layout : LAYOUTS)
            list.push_back({layout.id, layout.title});
        return list;
    }();
    return entries;
}

wxBitmap CMainToolbars::GetImage(unsigned command)
{
    for (const ArtImage& image : ART_IMAGES)
    {
        if (image.command == command)
        {
            wxBitmap bitmap =
                wxArtProvider::GetBitmap(image.art, wxART_TOOLBAR, wxSize(IMAGE_SIZE, IMAGE_SIZE));
            // An art provider may have no picture for an id; the search then goes on instead of
            // returning an empty bitmap.
            if (bitmap.IsOk())
                return bitmap;
        }
    }
    for (const DrawnImage& image : DRAWN_IMAGES)
    {
        if (image.command == command)
            return DrawImage(image.glyph, image.colour);
    }
    return DrawImage(L"?", 0x757575);
}

// Meant to run once, as m_Toolbars is added to and not cleared. On failure the toolbars before the
// failing one stay docked and recorded. The docking manager shows the new panes only after its
// Update, which is left to the caller.
bool CMainToolbars::Create(wxWindow& frame, wxAuiManager& docking)
{
    // ID_CUSTOMIZE must have a command text, since its label is read directly.
    const wxString customize = FindCommandText(ID_CUSTOMIZE)->label;
    int position = 0;
    for (const ToolbarLayout& layout : LAYOUTS)
    {
        auto* toolbar = new CVToolbar(&frame, platform::WindowId(int(layout.id)),
                                      wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_OVERFLOW | wxAUI_TB_GRIPPER);
        toolbar->SetToolBitmapSize(wxSize(IMAGE_SIZE, IMAGE_SIZE));
        for (unsigned command : layout.buttons)
        {
            if (command == SEPARATOR)
            {
                toolbar->AddSeparator();
                continue;
            }
            const CommandText* text = FindCommandText(command);
            // The new-file button has a label of its own here; the others use the command's menu
            // label, or none when the command has no text.
            wxString label =
                command == ID_FILE_NEW ? wxString(L"Neue Abfrage") : wxString(text ? text->label : L"");
            toolbar->AddTool(platform::WindowId(int(command)), label, GetImage(command), wxString(),
                             wxITEM_NORMAL);
        }
        // Every overflow menu offers the customisation.
        wxAuiToolBarItemArray none, append;
        wxAuiToolBarItem item;
        item.SetKind(wxITEM_NORMAL);
        item.SetId(platform::WindowId(int(ID_CUSTOMIZE)));
        item.SetLabel(customize);
        append.Add(item);
        // The first list goes before the hidden buttons in the overflow menu, the second after
        // them.
        toolbar->SetCustomOverflowItems(none, append);
        if (!toolbar->Realize())
            return false;
        docking.AddPane(toolbar, wxAuiPaneInfo()
                                     .Name(wxString::Format(L"toolbar%u", layout.id))
                                     .Caption(layout.title)
                                     .ToolbarPane()
                                     .Top()
                                     .Row(1)
                                     .Position(position++));
        // Kept in the order of LAYOUTS, which Reset relies on when it numbers the positions.
        m_Toolbars.push_back(toolbar);
    }
    return true;
}

CVToolbar* CMainToolbars::Find(unsigned id) const
{
    for (CVToolbar* toolbar : m_Toolbars)
    {
        // The windows were created with converted ids, so the id is turned back into the program's
        // number before comparing. An unknown number gives null.
        if (platform::ProgramId(toolbar->GetId()) == int(id))
            return toolbar;
    }
    return nullptr;
}

void CMainToolbars::Reset(wxAuiManager& docking) const
{
    int position = 0;
    // Numbers the toolbars from 0 again, hidden and moved ones included. The new places take
    // effect together with the single Update at the end.
    for (CVToolbar* toolbar : m_Toolbars)
        docking.GetPane(toolbar).Show().Top().Row(1).Layer(0).Position(position++);
    docking.Update();
}

/*
 * Paints the whole image strip at run time from simple shapes. DrawStrip fills one wide bitmap
 * with the transparent colour and calls DrawImage once per index; DrawImage sets up a Painter for
 * that cell and chooses the motif, so related kinds differ only in colour or a small mark. Painter
 * shifts x by the cell's left edge but does not clip, so a shape must keep within 0 to 17 in both
 * directions or it spills into the next image.
 */
#include "schemaimages.h"

#include <wx/dcmemory.h>

namespace SchemaImage
{
namespace
{
// Fills everything the shapes leave uncovered. A shape painted in exactly this colour would turn
// transparent too.
const wxColour TRANSPARENT_RED(255, 0, 0);
const wxColour OUTLINE(60, 60, 60);
const wxColour FOLDER(240, 200, 90);
const wxColour PAPER(250, 250, 250);
const wxColour GOLD(215, 170, 30);
const wxColour STEEL(70, 120, 200);
const wxColour GREEN(40, 160, 60);

// Draws one image with its top left corner at x.
class Painter
{
public:
    Painter(wxDC& dc, int x) : m_dc(dc), m_x(x) {}

    // The outline counts as part of w and h: x 1 with w 16 covers columns 1 to 16, leaving a free
    // column on either side of the cell.
    void Rect(int x, int y, int w, int h, const wxColour& fill, const wxColour& line = OUTLINE)
    {
        m_dc.SetPen(wxPen(line));
        m_dc.SetBrush(wxBrush(fill));
        m_dc.DrawRectangle(m_x + x, y, w, h);
    }
    void Ellipse(int x, int y, int w, int h, const wxColour& fill, const wxColour& line = OUTLINE)
    {
        m_dc.SetPen(wxPen(line));
        m_dc.SetBrush(wxBrush(fill));
        m_dc.DrawEllipse(m_x + x, y, w, h);
    }
    // wxDC leaves out the end point, so a line from x 1 to 16 stops at column 15, just before a
    // table's right border.
    void Line(int x1, int y1, int x2, int y2, const wxColour& colour = OUTLINE)
    {
        m_dc.SetPen(wxPen(colour));
        m_dc.DrawLine(m_x + x1, y1, m_x + x2, y2);
    }
    void Polygon(std::initializer_list<wxPoint> points, const wxColour& fill)
    {
        // The points of an initializer list are const, so shifted copies are made.
        std::vector<wxPoint> moved;
        for (const wxPoint& point : points)
            moved.emplace_back(point.x + m_x, point.y);
        m_dc.SetPen(wxPen(OUTLINE));
        m_dc.SetBrush(wxBrush(fill));
        m_dc.DrawPolygon(int(moved.size()), moved.data());
    }

    // A window with a title bar and a gear.
    void Gears()
    {
        Rect(1, 2, 16, 13, PAPER);
        Rect(1, 2, 16, 4, STEEL);
        Ellipse(6, 7, 7, 7, wxColour(150, 150, 150));
        Ellipse(8, 9, 3, 3, PAPER);
    }
    // A folder with a small sign of what it holds in the given colour.
    void Folder(const wxColour& sign)
    {
        Polygon({{1, 4}, {6, 4}, {8, 6}, {16, 6}, {16, 15}, {1, 15}}, FOLDER);
        Rect(9, 9, 6, 5, sign);
    }
    // A database cylinder in the colour of the data-source kind, with a green lamp when connected.
    void Database(const wxColour& body, bool connected)
    {
        // Order matters: the bottom ellipse hides the body's lower edge, the lighter lid its upper
        // edge, and the lamp goes on top of both.
        Rect(3, 4, 12, 10, body);
        Ellipse(3, 11, 12, 5, body);
        Ellipse(3, 2, 12, 5, body.ChangeLightness(130));
        if (connected)
            Ellipse(11, 11, 6, 6, GREEN);
    }
    void Table(const wxColour& header = STEEL)
    {
        Rect(1, 3, 16, 12, PAPER);
        Rect(1, 3, 16, 4, header);
        Line(1, 10, 16, 10);
        // The column lines start at y 7, right below the header, which fills rows 3 to 6.
        Line(6, 7, 6, 14);
        Line(11, 7, 11, 14);
    }
    void Column()
    {
        Rect(5, 2, 8, 14, PAPER);
        Rect(5, 2, 8, 4, STEEL);
        Line(5, 10, 12, 10);
    }
    void Index(bool group)
    {
        // A group gets three blue bars at y 3, 7 and 11; a single index column gets one pale bar
        // at y 7, the middle position.
        for (int row = 0; row < (group ? 3 : 1); ++row)
            Rect(3, 3 + row * 4 + (group ? 0 : 4), 12, 3, group ? wxColour(120, 180, 230) : PAPER);
        Polygon({{13, 2}, {17, 2}, {15, 6}}, GOLD);
    }
    void Key(const wxColour& colour, bool group)
    {
        Ellipse(1, 5, 8, 8, colour);
        Ellipse(4, 8, 2, 2, PAPER);
        Rect(8, 8, 9, 2, colour);
        Rect(13, 10, 2, 3, colour);
        // The key itself gets a third tooth, a key column a pale strip below the key instead.
        if (group)
            Rect(16, 10, 1, 3, colour);
        else
            Rect(1, 15, 16, 2, PAPER);
    }
    // A parameter: an arrow into (in) and/or out of (out) a box; a dot for a default value.
    void Parameter(bool in, bool out, bool result, bool withDefault)
    {
        // The box comes first because the arrows overlap it: the input arrow's tip reaches x 7 and
        // the output arrow starts at x 11, both inside the box's columns 6 to 11.
        Rect(6, 4, 6, 10, result ? wxColour(200, 230, 200) : PAPER);
        if (in)
            Polygon({{0, 7}, {4, 7}, {4, 5}, {7, 9}, {4, 13}, {4, 11}, {0, 11}}, GREEN);
        if (out)
            Polygon({{11, 7}, {14, 7}, {14, 5}, {17, 9}, {14, 13}, {14, 11}, {11, 11}}, STEEL);
        // A grey dot stands in for the arrows when neither a direction nor a result is given.
        if (!in && !out && !result)
            Ellipse(7, 7, 4, 4, wxColour(160, 160, 160));
        if (withDefault)
            Ellipse(7, 14, 4, 4, GOLD);
    }
    void Procedure()
    {
        Rect(2, 2, 14, 14, PAPER);
        Line(5, 6, 13, 6);
        Line(5, 9, 13, 9);
        Line(5, 12, 10, 12);
        Polygon({{11, 10}, {17, 13}, {11, 16}}, GREEN);
    }

private:
    wxDC& m_dc;
    // Left edge of the cell in strip pixels; COLUMN, index 24, starts at 24 * 18 = 432.
    int m_x;
};

// The variants marked "+ 1" in the header have no name of their own, so they are spelled out as
// case labels. An enumerator moved onto such a number, say 5, would be a duplicate case and fail
// to compile. An index without a case would leave its cell fully transparent.
void DrawImage(wxDC& dc, int index)
{
    Painter p(dc, index * SIZE);
    const wxColour userColour(90, 150, 220), fileColour(200, 150, 80), systemColour(150, 110, 190);
    switch (index)
    {
    case ROOT:
    case DRIVER:
        p.Gears();
        break;
    case DRIVER_FOLDER:
        p.Folder(wxColour(150, 150, 150));
        break;
    case USER_FOLDER:
        p.Folder(userColour);
        break;
    case FILE_FOLDER:
        p.Folder(fileColour);
        break;
    case SYSTEM_FOLDER:
        p.Folder(systemColour);
        break;
    case USER_DSN:
    case USER_DSN + 1:
        p.Database(userColour, index == USER_DSN + 1);
        break;
    case FILE_DSN:
    case FILE_DSN + 1:
        p.Database(fileColour, index == FILE_DSN + 1);
        break;
    case SYSTEM_DSN:
    case SYSTEM_DSN + 1:
        p.Database(systemColour, index == SYSTEM_DSN + 1);
        break;
    case PROCEDURES:
        p.Folder(GREEN);
        break;
    case PROCEDURE:
        p.Procedure();
        break;
    case PARAMETER_OTHER:
        p.Parameter(false, false, false, false);
        break;
    case PARAMETER_INPUT:
    case PARAMETER_INPUT + 1:
        p.Parameter(true, false, false, index == PARAMETER_INPUT + 1);
        break;
    case PARAMETER_INPUT_OUTPUT:
    case PARAMETER_INPUT_OUTPUT + 1:
        p.Parameter(true, true, false, index == PARAMETER_INPUT_OUTPUT + 1);
        break;
    case PARAMETER_RESULT:
        p.Parameter(false, true, true, false);
        break;
    case PARAMETER_OUTPUT_DEFAULT:
        p.Parameter(false, true, false, true);
        break;
    case TABLE_TYPE:
        p.Folder(STEEL);
        break;
    case TABLE:
        p.Table();
        break;
    case COLUMNS:
        p.Folder(PAPER);
        break;
    case COLUMN:
        p.Column();
        break;
    case INDEXES:
        p.Folder(wxColour(120, 180, 230));
        break;
    case INDEX:
    case INDEX_COLUMN:
        p.Index(index == INDEX);
        break;
    case PRIMARY_KEYS:
        p.Folder(GOLD);
        break;
    case PRIMARY_KEY:
    case PRIMARY_KEY_COLUMN:
        p.Key(GOLD, index == PRIMARY_KEY);
        break;
    case FOREIGN_KEYS:
        p.Folder(wxColour(160, 160, 160));
        break;
    case FOREIGN_KEY:
    case FOREIGN_KEY_COLUMN:
        p.Key(wxColour(160, 160, 160), index == FOREIGN_KEY);
        break;
    }
}
} // namespace

wxBitmap DrawStrip()
{
    // 34 * 18 = 612 pixels wide and 18 high.
    wxBitmap strip(COUNT * SIZE, SIZE, 24);
    wxMemoryDC dc(strip);
    dc.SetBackground(wxBrush(TRANSPARENT_RED));
    dc.Clear();
    for (int index = 0; index < COUNT; ++index)
        DrawImage(dc, index);
    // The bitmap has to be released from the memory DC before it is handed out, as a bitmap still
    // selected into a DC must not be used elsewhere.
    dc.SelectObject(wxNullBitmap);
    return strip;
}
} // namespace SchemaImage

// The result grid pane over real result sets of SQLite and PostgreSQL, under Xvfb.

#include "querytesting.h"

#include "qvx/query/gridbar.h"

#include "velkit/core/vcommands.h"

#include "platform/keypoller.h"

#include <wx/clipbrd.h>
#include <wx/dcclient.h>
#include <wx/frame.h>

using namespace querytest;

namespace
{
// Runs queries on SQLite and PostgreSQL and checks what the result grid pane makes of them: its
// cells, labels, colours, column widths, commands and search. The pane is an observer of the
// fixture's reader, so MakeGrid has to come before Read for the rows to reach it. Tests set the
// options and the colour configuration before they make the pane. Those that build one pane per
// case detach it at the end of the pass, so that only the newest receives rows. Grid rows count
// from 0 while x in the queries starts at 1, so row 149 holds 150.
class GridBarTest : public DriverTest
{
protected:
    // A `rowLimit` of 0 means no limit, as the test with a million rows relies on. The frame owns
    // the pane, so no test deletes it.
    CGridBar& MakeGrid(int rowLimit = 0)
    {
        m_grid = new CGridBar(m_frame, wxID_ANY, rowLimit, m_options);
        m_grid->SetLabel(L"Ergebnis 1");
        m_frame->SetSize(800, 600);
        m_grid->SetSize(m_frame->GetClientSize());
        m_reader.AddObserver(m_grid);
        return *m_grid;
    }
    CKTGridCtrl& Grid() { return *m_grid->GetGridCtrl(); }
    // The return value says whether the pane knows the command at all, and `state` whether it is
    // enabled. Starting at -1 keeps a state that was never set from counting as enabled.
    bool Enabled(int command)
    {
        int state = -1;
        EXPECT_TRUE(m_grid->IsCommandAvailable(command, state));
        return state == 1;
    }
    // Gives an invalid colour when the cell has no background of its own. GetAttr hands over a
    // counted reference, which is released once the colour has been copied.
    wxColour Background(int row, int col)
    {
        wxGridCellAttr* attr = Grid().GetTable()->GetAttr(row, col, wxGridCellAttr::Any);
        const wxColour colour = attr->HasBackgroundColour() ? attr->GetBackgroundColour() : wxNullColour;
        attr->DecRef();
        return colour;
    }
    // Five rows of two columns: "r<n>" and n * 10.
    void ReadFive() { ASSERT_EQ(Read(Series(5, L"'r' || x AS name, x * 10 AS tens")), 5); }

    CGridBar* m_grid = nullptr; // a child of the frame
};

TEST_P(GridBarTest, HeadersAndRowLabelsAndNullApartFromEmpty)
{
    CGridBar& grid = MakeGrid();
    // Row 0 holds 'one', row 1 NULL and row 2 an empty string.
    ASSERT_EQ(
        Read(Series(3, L"x AS id, CASE WHEN x = 2 THEN NULL WHEN x = 3 THEN '' ELSE 'one' END AS name")), 3);
    EXPECT_EQ(Grid().GetNumberRows(), 3);
    EXPECT_EQ(Grid().GetNumberCols(), 2);
    EXPECT_EQ(Grid().GetColLabelValue(0), L"id");
    EXPECT_EQ(Grid().GetColLabelValue(1), L"name");
    EXPECT_EQ(Grid().GetRowLabelValue(0), L"0");
    EXPECT_EQ(Grid().GetRowLabelValue(2), L"2");
    int horizontal = 0, vertical = 0;
    Grid().GetRowLabelAlignment(&horizontal, &vertical);
    EXPECT_EQ(horizontal, wxALIGN_RIGHT);
    EXPECT_EQ(Grid().GetCellValue(0, 1), L"one");
    // The grid shows NULL as empty text, so only IsNull tells row 1 from row 2.
    EXPECT_EQ(Grid().GetCellValue(1, 1), L"");
    EXPECT_TRUE(grid.IsNull(1, 1));
    EXPECT_FALSE(grid.IsNull(2, 1));
    EXPECT_TRUE(Grid().IsReadOnly(0, 0));
    EXPECT_FALSE(grid.IsEmpty());
    EXPECT_EQ(grid.GetRowCount(), 3);
    EXPECT_EQ(grid.GetColumnCount(), 2);
}

TEST_P(GridBarTest, RowLimitShowsTheFirstRowsAndCountsTheRest)
{
    m_options.Grid.AutoShow = 1;
    CGridBar& grid = MakeGrid(150);
    // Hidden first, so that being visible at the end can only result from the rows that arrived.
    grid.Hide();
    ASSERT_EQ(Read(Series(200, L"x")), 200);
    EXPECT_EQ(Grid().GetNumberRows(), 150);
    EXPECT_EQ(Grid().GetRowLabelValue(149), L"149");
    EXPECT_EQ(Grid().GetCellValue(149, 0), L"150");
    // The pane counts all 200 rows read, not the 150 it shows.
    EXPECT_EQ(grid.GetRowCount(), 200);
    EXPECT_TRUE(grid.IsShown());
}

TEST_P(GridBarTest, ColoursFromTheConfigurationOnlyWithColoursOn)
{
    WriteConfig("<grid ColorBKG1=\"1193046\" ColorBKG2=\"6636321\" ColorNULL=\"10597059\"/>");
    const wxString query = Series(2, L"x, CASE WHEN x = 2 THEN NULL ELSE 'v' END AS maybe");
    for (int enabled : {1, 0})
    {
        SCOPED_TRACE(enabled ? "colours on" : "colours off");
        m_options.Grid.EnableColors = enabled;
        MakeGrid();
        ASSERT_EQ(Read(query), 2);
        if (enabled)
        {
            // The row colours alternate beginning with ColorBKG2. ColorNULL takes precedence over
            // the row's colour, as in cell (1,1), whereas its neighbour (1,0) keeps ColorBKG1.
            EXPECT_EQ(Background(0, 0), platform::ColourFromRef(6636321));  // ColorBKG2
            EXPECT_EQ(Background(1, 0), platform::ColourFromRef(1193046));  // ColorBKG1
            EXPECT_EQ(Background(1, 1), platform::ColourFromRef(10597059)); // ColorNULL
            EXPECT_EQ(Background(0, 1), platform::ColourFromRef(6636321));
        }
        else
            for (int row : {0, 1})
                for (int col : {0, 1})
                    EXPECT_FALSE(Background(row, col).IsOk()) << row << "," << col;
        // The next pass makes another pane; without this, the old one would go on receiving rows
        // as well.
        m_reader.RemoveObserver(m_grid);
    }
}

TEST_P(GridBarTest, AutoShowAfterRowsButNotAfterNone)
{
    struct Case
    {
        int autoShow;
        int rows;
        bool shown;
    };
    for (const Case& c : {Case{1, 3, true}, Case{1, 0, false}, Case{0, 3, false}})
    {
        SCOPED_TRACE(testing::Message() << "AutoShow " << c.autoShow << ", rows " << c.rows);
        m_options.Grid.AutoShow = c.autoShow;
        CGridBar& grid = MakeGrid();
        grid.Hide();
        // With 0 rows the condition x <= 0 leaves an empty result set that still has its column.
        Read(Series(3, L"x") + wxString::Format(L" WHERE x <= %d", c.rows));
        EXPECT_EQ(grid.IsShown(), c.shown);
        m_reader.RemoveObserver(m_grid);
    }
}

// Long names over short values and a short name over long values: each mode sizes the values as
// it always did, and no column is narrower than its header, whose centred label would otherwise
// lose both ends.
TEST_P(GridBarTest, AutoSizeModesKeepEveryHeaderWhole)
{
    const wxString query =
        Series(3, L"x AS customer_id, 'ab' AS \"Product Name\", x AS a_rather_long_column_heading, "
                  L"'a much much longer value in the data cells' AS v");
    // The width a header needs: its text in the label font plus 12 device-independent pixels.
    const auto headerWidth = [this](int col)
    {
        wxClientDC dc(Grid().GetGridWindow());
        dc.SetFont(Grid().GetLabelFont());
        return dc.GetTextExtent(Grid().GetColLabelValue(col)).x + Grid().FromDIP(12);
    };
    struct Case
    {
        int mode;
        bool valuesByData; // else the last column keeps the default width (0) or its header's (1)
    };
    for (const Case& c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{3, true}})
    {
        SCOPED_TRACE(testing::Message() << "AutoSize " << c.mode);
        m_options.Grid.AutoSize = c.mode;
        // Cleared so that each pass compares only the messages of its own read.
        m_main.status.clear();
        MakeGrid();
        const int defaultWidth = Grid().GetDefaultColSize();
        ASSERT_EQ(Read(query), 3);
        // Mode 0 sizes nothing by the data and so announces no sizing.
        if (c.mode == 0)
            EXPECT_EQ(m_main.status, (std::vector<std::string>{"text:Bereit."}));
        else
            EXPECT_EQ(m_main.status, (std::vector<std::string>{"text:Spaltengröße automatisch anpassen...",
                                                               "text:Bereit."}));
        for (int col = 0; col < 3; ++col)
        {
            SCOPED_TRACE(Grid().GetColLabelValue(col));
            // A header that fitted into a default column could not show that the column was
            // widened for it.
            ASSERT_GT(headerWidth(col), defaultWidth) << "the header is wider than a default column";
            EXPECT_EQ(Grid().GetColSize(col), headerWidth(col));
        }
        // The last column is the reverse case, a one-letter name over long values. Mode 0 leaves
        // it at the default width, mode 1 shrinks it to the header, and modes 2 and 3 widen it
        // beyond the long heading beside it.
        const int values = Grid().GetColSize(3);
        if (c.valuesByData)
            EXPECT_GT(values, Grid().GetColSize(2));
        else
            EXPECT_EQ(values, c.mode == 0 ? defaultWidth : headerWidth(3));
        m_reader.RemoveObserver(m_grid);
    }
}

TEST_P(GridBarTest, AutoSizeByDataMeasuresTheFirstThousandRowsOnly)
{
    m_options.Grid.AutoSize = CKTGridCtrl::AUTOSIZE_DATA;
    MakeGrid();
    const wxString wide = L"'a value far wider than any other in the column, past the rows measured'";
    // In `early` the wide value is in the thousandth row, the last one measured; in `late` it is
    // in row 1050 and must not count. The first column therefore stays narrow, less than half as
    // wide as the second.
    ASSERT_EQ(Read(Series(1100, L"CASE WHEN x = 1050 THEN " + wide +
                                    L" ELSE 'a' END AS late, CASE WHEN x = 1000 "
                                    L"THEN " +
                                    wide + L" ELSE 'a' END AS early")),
              1100);
    EXPECT_GT(Grid().GetColSize(1), 2 * Grid().GetColSize(0));
}

TEST_P(GridBarTest, ASecondResultSetReplacesTheFirst)
{
    CGridBar& grid = MakeGrid();
    ReadFive();
    // Nothing is cleared in between, so the reader's new result itself has to shrink the grid from
    // five rows and two columns to two rows and one.
    ASSERT_EQ(Read(Series(2, L"x AS only")), 2);
    EXPECT_EQ(Grid().GetNumberRows(), 2);
    EXPECT_EQ(Grid().GetNumberCols(), 1);
    EXPECT_EQ(Grid().GetColLabelValue(0), L"only");
    EXPECT_EQ(Grid().GetCellValue(1, 0), L"2");
    EXPECT_EQ(grid.GetRowCount(), 2);
}

TEST_P(GridBarTest, RecordCommandsEnableAndMove)
{
    CGridBar& grid = MakeGrid();
    for (int command : {ID_RECORD_FIRST, ID_RECORD_PREV, ID_RECORD_NEXT, ID_RECORD_LAST, ID_EDIT_COPY})
        EXPECT_FALSE(Enabled(int(command))) << "before any result: " << command;
    ReadFive();
    struct Case
    {
        int selectedRow; // -1: no selection
        int command;
        bool enabled;
        int rowAfter;
    };
    // The first row rules out FIRST and PREV, the last row NEXT and LAST, and without a selection
    // NEXT has no row to start from. LAST from row 0 ends at 4, the fifth row.
    const Case cases[] = {
        {-1, ID_RECORD_NEXT, false, -1}, {0, ID_RECORD_FIRST, false, 0}, {0, ID_RECORD_PREV, false, 0},
        {0, ID_RECORD_NEXT, true, 1},    {0, ID_RECORD_LAST, true, 4},   {2, ID_RECORD_FIRST, true, 0},
        {2, ID_RECORD_PREV, true, 1},    {4, ID_RECORD_NEXT, false, 4},  {4, ID_RECORD_LAST, false, 4},
        {4, ID_RECORD_PREV, true, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "row " << c.selectedRow << ", command " << c.command);
        // A selection left by the case before would enable commands in the case without one.
        Grid().ClearSelection();
        if (c.selectedRow >= 0)
        {
            // Column 1 rather than 0, so that the check after the command shows that the move
            // changes the row and keeps the column.
            Grid().SetGridCursor(c.selectedRow, 1);
            Grid().SelectRow(c.selectedRow);
        }
        EXPECT_EQ(Enabled(c.command), c.enabled);
        // For a disabled command only the state is checked, and `rowAfter` goes unused.
        if (!c.enabled)
            continue;
        grid.DoCommand(c.command);
        int top = -1, bottom = -1;
        // Equal top and bottom mean that the move selects one row and drops the old selection.
        ASSERT_TRUE(Grid().GetSelectedRowRange(top, bottom));
        EXPECT_EQ(top, c.rowAfter);
        EXPECT_EQ(bottom, c.rowAfter);
        EXPECT_EQ(Grid().GetGridCursorRow(), c.rowAfter);
        EXPECT_EQ(Grid().GetGridCursorCol(), 1);
    }
}

TEST_P(GridBarTest, DeleteEmptiesTheGridAndIsThenDisabled)
{
    CGridBar& grid = MakeGrid();
    EXPECT_FALSE(Enabled(CGridBar::ID_GRID_CLEAR));
    ReadFive();
    EXPECT_TRUE(Enabled(CGridBar::ID_GRID_CLEAR));
    EXPECT_TRUE(Enabled(int(ID_FILE_SAVE)));
    grid.DoCommand(CGridBar::ID_GRID_CLEAR);
    EXPECT_TRUE(grid.IsEmpty());
    EXPECT_EQ(grid.GetRowCount(), 0);
    EXPECT_EQ(Grid().GetNumberRows(), 0);
    EXPECT_EQ(Grid().GetNumberCols(), 0);
    // Clearing also gives up the stored cell data, not just the rows on display.
    EXPECT_EQ(grid.GetArenaBytes(), 0u);
    EXPECT_FALSE(Enabled(CGridBar::ID_GRID_CLEAR));
    EXPECT_FALSE(Enabled(int(ID_FILE_SAVE)));
}

TEST_P(GridBarTest, CopyPutsTheSelectedRowOnTheClipboard)
{
    CGridBar& grid = MakeGrid();
    ASSERT_EQ(Read(Series(3, L"x, CASE WHEN x = 2 THEN NULL ELSE 'a b' END AS t, 'z' AS u")), 3);
    Grid().SelectRow(1);
    // Cells are separated by tabs and the row ends with a line feed. The NULL becomes an empty
    // field, hence the two tabs in a row.
    EXPECT_EQ(Grid().GetSelectionText(), L"2\t\tz\n");
    ASSERT_TRUE(Enabled(int(ID_EDIT_COPY)));
    grid.DoCommand(int(ID_EDIT_COPY));
    wxTextDataObject data;
    ASSERT_TRUE(wxTheClipboard->Open());
    EXPECT_TRUE(wxTheClipboard->GetData(data));
    wxTheClipboard->Close();
    EXPECT_EQ(data.GetText(), L"2\t\tz\n");
}

TEST_P(GridBarTest, FindWalksLabelsAndCellsAndStopsAtTheEnd)
{
    CGridBar& grid = MakeGrid();
    ASSERT_EQ(Read(Series(3, L"x AS id, 'v' || x AS val")), 3);
    qvxtest::MessageBoxAnswers person;
    CSearchParams& params = grid.GetSearchParams();
    // Changes only the text; the other search parameters and the position carry over from one call
    // to the next.
    auto find = [&](const wchar_t* text)
    {
        params.m_strText = text;
        return grid.FindNext();
    };
    auto cursor = [&] { return std::make_pair(Grid().GetGridCursorRow(), Grid().GetGridCursorCol()); };

    // Without a focus cell the search starts at the header row: the column label "val" is found
    // first, and the next search goes on after it.
    ASSERT_FALSE(Grid().HasFocusCell());
    EXPECT_TRUE(find(L"v"));
    EXPECT_FALSE(Grid().HasFocusCell());
    EXPECT_TRUE(find(L"v"));
    EXPECT_TRUE(Grid().HasFocusCell());
    // The first cell after the column labels that contains "v" is 'v1' in row 0.
    EXPECT_EQ(cursor(), std::make_pair(0, 1));
    EXPECT_TRUE(person.texts.empty());
    // From a cell the search goes on after it, row by row.
    Grid().SetGridCursor(0, 0);
    EXPECT_TRUE(find(L"v2"));
    EXPECT_EQ(cursor(), std::make_pair(1, 1));
    // A row label: the reader's row text "2" is found before the cell "3" of that row.
    EXPECT_TRUE(find(L"2"));
    // A hit on a row label does not move the cursor, yet the next search goes on from that label
    // and reaches the cell "3" at (2,0).
    EXPECT_EQ(cursor(), std::make_pair(1, 1));
    EXPECT_TRUE(find(L"3"));
    EXPECT_EQ(cursor(), std::make_pair(2, 0));
    // Nothing further: the box, no wrap.
    EXPECT_FALSE(find(L"v1"));
    // 'v1' does exist at (0,1), but that lies before the current position.
    ASSERT_EQ(person.texts.size(), 1u);
    EXPECT_EQ(person.texts[0], L"Keine (weiteren) Vorkommnisse von 'v1' gefunden");
    EXPECT_EQ(person.styles[0] & wxICON_INFORMATION, wxICON_INFORMATION);
    // From the last cell it starts over at the header row.
    Grid().SetGridCursor(2, 1);
    EXPECT_TRUE(find(L"v1"));
    EXPECT_EQ(cursor(), std::make_pair(0, 1));
    // F3 with no further hit beeps after the box.
    Grid().SetGridCursor(2, 0);
    params.m_strText = L"nowhere";
    grid.DoCommand(int(ID_EDIT_REPEAT));
    // The earlier miss through FindNext added no beep, so the single one counted here comes from
    // the command.
    EXPECT_EQ(person.beeps, 1);
}

TEST_P(GridBarTest, EscapeAnsweredYesEndsASearchOverAMillionRows)
{
    constexpr int ROWS = 1000000;
    CGridBar& grid = MakeGrid();
    ASSERT_EQ(Read(Series(ROWS, L"x")), ROWS);
    ASSERT_EQ(Grid().GetNumberRows(), ROWS);
    // Answers the box with yes and also plays the keyboard: Escape reads as up for two polls and
    // as down from the third on.
    struct Person : qvxtest::MessageBoxAnswers, platform::KeyPoller
    {
        Person() : MessageBoxAnswers({wxYES}) { platform::SetKeyPoller(this); }
        ~Person() override { platform::SetKeyPoller(nullptr); }
        bool IsEscapeDown() override { return ++polls >= 3; }
        int polls = 0;
    } person;
    CSearchParams& params = grid.GetSearchParams();
    params.m_strText = L"not in there";
    Grid().SetGridCursor(0, 0);
    EXPECT_FALSE(grid.FindNext());
    // The flag tells a cancelled search from one without a hit, as FindNext returns false for
    // both.
    EXPECT_TRUE(params.m_bCancel);
    EXPECT_EQ(person.polls, 3);
    EXPECT_EQ(params.m_nTotal, ROWS);
    // Three polls at 3000 rows searched make one poll per thousand rows. The search stops right
    // there, far short of the million in the total.
    EXPECT_EQ(params.m_nCount, 3000);
    // The question is the only box: a cancelled search does not also report that nothing was
    // found.
    ASSERT_EQ(person.texts.size(), 1u);
    EXPECT_EQ(person.texts[0], L"Abbrechen?");
}

INSTANTIATE_TEST_SUITE_P(Drivers, GridBarTest, testing::Values(Backend::Sqlite, Backend::Postgres),
                         BackendName);
} // namespace

/*
 * Shows a result set without copying it: the table asks the result store for a cell when the grid
 * needs it, and keeps only the row and column counts the grid was last told. After a change in the
 * store's shape SyncWithStore has to run, which turns the difference in counts into wxGrid table
 * messages. The control adds single-row selection, column sizing and copying as text.
 */
#include "ktgridctrl.h"

#include "resultstore.h"

#include <wx/dcclient.h>

#include <algorithm>
#include <set>

CKTGridTable::CKTGridTable(const CResultStore& store)
    : m_store(store), m_pEven(MakeAttr()), m_pOdd(MakeAttr()), m_pNull(MakeAttr())
{
}

CKTGridTable::~CKTGridTable()
{
    m_pEven->DecRef();
    m_pOdd->DecRef();
    m_pNull->DecRef();
}

wxGridCellAttr* CKTGridTable::MakeAttr()
{
    auto* attr = new wxGridCellAttr;
    attr->SetReadOnly();
    attr->SetFitMode(wxGridFitMode::Ellipsize());
    attr->SetAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    return attr;
}

void CKTGridTable::SetColours(bool enabled, COLORREF even, COLORREF odd, COLORREF null)
{
    // An invalid colour leaves the attribute without a background, so the grid's default one is
    // used.
    const wxColour none = wxNullColour;
    m_pEven->SetBackgroundColour(enabled ? platform::ColourFromRef(even) : none);
    m_pOdd->SetBackgroundColour(enabled ? platform::ColourFromRef(odd) : none);
    m_pNull->SetBackgroundColour(enabled ? platform::ColourFromRef(null) : none);
}

// Shrinks first, then grows, in both cases at the end of the grid. Going from 10 rows and 3
// columns to 4 and 5 sends rows deleted at 4, count 6, then 2 columns appended. Each count is
// stored before its message, since the grid may ask the table while handling it.
void CKTGridTable::Sync()
{
    wxGrid* grid = GetView();
    const int rows = m_store.GetStoredRowCount();
    const int cols = m_store.GetColumnCount();
    // Deletions name the first row or column and the count, appends the count alone.
    auto notify = [&](int id, int first, int second)
    {
        if (grid)
        {
            wxGridTableMessage message(this, id, first, second);
            grid->ProcessTableMessage(message);
        }
    };
    if (rows < m_nRows)
    {
        const int gone = m_nRows - rows;
        m_nRows = rows;
        notify(wxGRIDTABLE_NOTIFY_ROWS_DELETED, rows, gone);
    }
    if (cols < m_nCols)
    {
        const int gone = m_nCols - cols;
        m_nCols = cols;
        notify(wxGRIDTABLE_NOTIFY_COLS_DELETED, cols, gone);
    }
    if (cols > m_nCols)
    {
        const int added = cols - m_nCols;
        m_nCols = cols;
        notify(wxGRIDTABLE_NOTIFY_COLS_APPENDED, added, 0);
    }
    if (rows > m_nRows)
    {
        const int added = rows - m_nRows;
        m_nRows = rows;
        notify(wxGRIDTABLE_NOTIFY_ROWS_APPENDED, added, 0);
    }
    // A new result set of the same shape sends no message, yet its cells may have changed.
    if (grid)
        grid->ForceRefresh();
}

wxString CKTGridTable::GetValue(int row, int col)
{
    wxString text;
    bool null = false;
    m_store.GetCell(row, col, text, null);
    return text;
}

bool CKTGridTable::IsEmptyCell(int row, int col)
{
    std::string bytes;
    bool null = false;
    return !m_store.GetCellUtf8(row, col, bytes, null) || bytes.empty();
}

wxString CKTGridTable::GetColLabelValue(int col)
{
    // Until the next sync the grid may ask for a column the store no longer has.
    return col >= 0 && col < m_store.GetColumnCount() ? wxString(m_store.GetColumnName(col)) : wxString();
}

wxGridCellAttr* CKTGridTable::GetAttr(int row, int col, wxGridCellAttr::wxAttrKind)
{
    // The header is grid row 0 in the row numbering the colours follow, so data row 0 is odd.
    wxGridCellAttr* attr = m_store.IsNull(row, col) ? m_pNull : (row % 2 == 0 ? m_pOdd : m_pEven);
    // The grid releases the attribute it is given; without this extra reference the shared one
    // would be destroyed while the table still uses it.
    attr->IncRef();
    return attr;
}

CKTGridCtrl::CKTGridCtrl(wxWindow* parent, wxWindowID id, const CResultStore& store)
    : wxGrid(parent, id, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS | wxBORDER_SIMPLE | wxTAB_TRAVERSAL),
      m_pTable(new CKTGridTable(store)), m_store(store)
{
    SetTable(m_pTable, true, wxGridSelectRows);
    EnableEditing(false);
    SetDefaultCellOverflow(false);
    SetRowLabelAlignment(wxALIGN_RIGHT, wxALIGN_CENTRE);
    SetColLabelAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
    // One row at a time: a selection that would span rows is refused.
    Bind(wxEVT_GRID_RANGE_SELECTING,
         [](wxGridRangeSelectEvent& event)
         {
             if (event.Selecting() && event.GetTopRow() != event.GetBottomRow())
                 event.Veto();
             else
                 event.Skip();
         });
    Bind(wxEVT_GRID_SELECT_CELL,
         [this](wxGridEvent& event)
         {
             // Cursor events raised during a sync come from the grid's own handling of the new
             // shape and do not count.
             if (!m_bSyncing)
                 m_bFocusCell = true;
             event.Skip();
         });
}

void CKTGridCtrl::SyncWithStore(bool firstShape)
{
    m_bSyncing = true;
    if (firstShape)
    {
        ClearSelection();
        m_bFocusCell = false;
    }
    m_pTable->Sync();
    m_bSyncing = false;
}

// With a margin of 12, a header 40 pixels wide and data up to 100, header mode gives 52 and data
// mode 112. The header takes part in every mode, so data and both end at the same width. A wider
// value beyond the measured rows is cut with an ellipsis.
void CKTGridCtrl::AutoSizeColumnsBy(int mode)
{
    const bool byData = mode == AUTOSIZE_DATA || mode == AUTOSIZE_BOTH;
    const int rows = std::min(GetNumberRows(), AUTOSIZE_ROWS);
    const int margin = FromDIP(12);
    wxClientDC dc(GetGridWindow());
    BeginBatch();
    for (int col = 0; col < GetNumberCols(); ++col)
    {
        int width = mode == AUTOSIZE_NONE ? GetColSize(col) : 0;
        if (byData)
        {
            dc.SetFont(GetDefaultCellFont());
            int data = 0;
            for (int row = 0; row < rows; ++row)
                data = std::max(data, dc.GetTextExtent(m_pTable->GetValue(row, col)).x);
            width = data + margin;
        }
        // Every mode keeps the header whole: the label is centred, so a narrower column cuts it at
        // both ends.
        dc.SetFont(GetLabelFont());
        const int header = dc.GetTextExtent(GetColLabelValue(col)).x + margin;
        SetColSize(col, std::max({width, header, GetColMinimalAcceptableWidth()}));
    }
    EndBatch();
    ForceRefresh();
}

// Blocks are merged into one span: rows 2 and 5 give 2 to 5. Without a selection top stays INT_MAX
// and bottom -1.
bool CKTGridCtrl::GetSelectedRowRange(int& top, int& bottom) const
{
    top = INT_MAX;
    bottom = -1;
    for (const wxGridBlockCoords& block : GetSelectedBlocks())
    {
        top = std::min(top, block.GetTopRow());
        bottom = std::max(bottom, block.GetBottomRow());
    }
    return bottom >= 0;
}

void CKTGridCtrl::MoveSelection(int offset)
{
    int top = 0, bottom = 0;
    if (!GetSelectedRowRange(top, bottom))
        return;
    // The rows stop at the ends: with 10 rows, row 8 moved by 5 becomes row 9. A selection implies
    // at least one row, so the clamp range is valid.
    const int last = GetNumberRows() - 1;
    top = std::clamp(top + offset, 0, last);
    bottom = std::clamp(bottom + offset, 0, last);
    int row = GetGridCursorRow();
    int col = GetGridCursorCol();
    ClearSelection();
    if (row >= 0 && col >= 0)
    {
        row = std::clamp(row + offset, 0, last);
        SetGridCursor(row, col);
        MakeCellVisible(row, col);
    }
    SelectBlock(top, 0, bottom, GetNumberCols() - 1);
}

// The set puts the rows in ascending order and drops duplicates from overlapping blocks; the
// columns span all blocks. A row with a, NULL and b becomes a, TAB, TAB, b, LF. Without a
// selection the result is empty.
wxString CKTGridCtrl::GetSelectionText() const
{
    std::set<int> rows;
    int left = INT_MAX, right = -1;
    for (const wxGridBlockCoords& block : GetSelectedBlocks())
    {
        for (int row = block.GetTopRow(); row <= block.GetBottomRow(); ++row)
            rows.insert(row);
        left = std::min(left, block.GetLeftCol());
        right = std::max(right, block.GetRightCol());
    }
    wxString text;
    bool null = false;
    wxString cell;
    for (int row : rows)
    {
        for (int col = left; col <= right; ++col)
        {
            if (col > left)
                text += L'\t';
            m_store.GetCell(row, col, cell, null);
            text += cell;
        }
        text += L'\n';
    }
    return text;
}

#pragma once
// The result grid control: a wxGrid over a virtual table that reads the cells from a result store
// only when they are drawn, copied or searched. The column labels show the column names, the row
// labels the reader's 0-based row numbers, right-aligned. Every cell shares one of three read-only
// attributes (even row, odd row, NULL), one line each, cut with an ellipsis. Whole rows are
// selected, one row at a time. UI thread only.

#include "platform/colour.h"
#include "platform/text.h"

#include <wx/grid.h>

class CResultStore;

// The table is told of changes in the store's shape with Sync; until then the grid keeps the rows
// and columns it knew.
class CKTGridTable : public wxGridTableBase
{
public:
    explicit CKTGridTable(const CResultStore& store);
    ~CKTGridTable() override;

    // Brings the grid's row and column counts in line with the store's.
    void Sync();
    // The backgrounds of the three attributes; colours off gives none.
    void SetColours(bool enabled, COLORREF even, COLORREF odd, COLORREF null);
    // The grid row's label: the reader's row text.
    static wxString RowText(int row) { return wxString::Format(L"%d", row); }

    int GetNumberRows() override { return m_nRows; }
    int GetNumberCols() override { return m_nCols; }
    wxString GetValue(int row, int col) override;
    void SetValue(int, int, const wxString&) override {}
    bool IsEmptyCell(int row, int col) override;
    wxString GetRowLabelValue(int row) override { return RowText(row); }
    wxString GetColLabelValue(int col) override;
    bool CanHaveAttributes() override { return true; }
    wxGridCellAttr* GetAttr(int row, int col, wxGridCellAttr::wxAttrKind kind) override;

private:
    static wxGridCellAttr* MakeAttr();

    const CResultStore& m_store;
    int m_nRows = 0;
    int m_nCols = 0;
    wxGridCellAttr* m_pEven;
    wxGridCellAttr* m_pOdd;
    wxGridCellAttr* m_pNull;
};

class CKTGridCtrl : public wxGrid
{
public:
    // Auto-size modes, as the grid option AutoSize counts them.
    enum AutoSizeMode
    {
        AUTOSIZE_NONE,
        AUTOSIZE_HEADER,
        AUTOSIZE_DATA,
        AUTOSIZE_BOTH,
    };
    // Auto-size by data measures this many rows at most.
    static constexpr int AUTOSIZE_ROWS = 1000;

    CKTGridCtrl(wxWindow* parent, wxWindowID id, const CResultStore& store);

    CKTGridTable& GetResultTable() { return *m_pTable; }
    // Brings the grid in line with the store; a new result set (firstShape) has no focus cell.
    void SyncWithStore(bool firstShape);
    // Whether the cursor was placed since the result set began: the grid puts it on the first cell
    // by itself, which is no focus cell of the user's.
    bool HasFocusCell() const { return m_bFocusCell && GetGridCursorRow() >= 0; }

    // Column widths by the header, the data (the first AUTOSIZE_ROWS rows) or both; none keeps the
    // widths. In every mode a column ends at least as wide as its header.
    void AutoSizeColumnsBy(int mode);

    // The selected rows as first and last row; false without a selection.
    bool GetSelectedRowRange(int& top, int& bottom) const;
    // Moves the selected rows (and a valid cursor) by the offset and scrolls to the cursor.
    void MoveSelection(int offset);
    // The selected cells as text: cells separated by TAB, each row ended by LF, NULL as empty.
    wxString GetSelectionText() const;

private:
    CKTGridTable* m_pTable; // owned by the grid
    const CResultStore& m_store;
    bool m_bFocusCell = false;
    bool m_bSyncing = false;
};

/*
 * Collects the rows a recordset reader delivers in the result store and shows them in the grid,
 * which reads the cells back from that store on demand. The reader's callbacks open a drawing
 * batch, SyncWithStore brings the grid in line with the store, and the end callback sizes the
 * columns and closes the batch. Toolbar, menu and routed commands end in DoCommand, with IsEnabled
 * deciding their state. The search walks labels and cells in one common numbering.
 */
#include "gridbar.h"

#include "qvx/shell/optionsmanager.h"
#include "qvx/shell/reporting.h"
#include "qvx/shell/textfunctions.h"

#include "velkit/core/vcommands.h"
#include "velkit/ui/vtoolbar.h"

#include "platform/messagebox.h"
#include "platform/windowids.h"

#include <wx/artprov.h>
#include <wx/menu.h>
#include <wx/sizer.h>

namespace
{
constexpr int IDC_GRID = 10004;
constexpr int IDR_GRID_TOOLBAR = 332;
constexpr int FIND_STEP_ROWS = 1000;

// This table drives both the event binding and IsCommandAvailable. A new command also needs a case
// in DoCommand, and one in IsEnabled unless it is to be enabled at all times.
const int PANE_COMMANDS[] = {int(ID_RECORD_FIRST),
                             int(ID_RECORD_PREV),
                             int(ID_RECORD_NEXT),
                             int(ID_RECORD_LAST),
                             CGridBar::ID_GRID_CLEAR,
                             int(ID_EDIT_COPY),
                             int(ID_FILE_SAVE),
                             int(ID_EDIT_FIND),
                             int(ID_EDIT_REPEAT),
                             CGridBar::ID_GRID_AUTOSIZE_HEADER,
                             CGridBar::ID_GRID_AUTOSIZE_DATA,
                             CGridBar::ID_GRID_AUTOSIZE_BOTH};
} // namespace

CGridBar::CGridBar(wxWindow* parent, wxWindowID id, int rowLimit, const COptionsManager& options)
    : CVDockablePane(parent, id), CResultStore(rowLimit), m_options(options)
{
    m_pGrid = new CKTGridCtrl(this, platform::WindowId(IDC_GRID), *this);
    CreateToolbar();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pToolbar, 0, wxEXPAND);
    sizer->Add(m_pGrid, 1, wxEXPAND | wxALL, 1);
    SetSizer(sizer);
    SetContentControl(m_pGrid);
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent&) { m_pGrid->SetFocus(); });
    m_pGrid->Bind(wxEVT_GRID_LABEL_RIGHT_CLICK, &CGridBar::OnLabelRightClick, this);
    BindCommands();
}

// Base classes are destroyed in reverse order, so the store part would already be gone when the
// window base removed its children. That is why the grid is destroyed explicitly here.
CGridBar::~CGridBar()
{
    // The grid asks its table about cells while it goes; the store must still answer then.
    m_pGrid->Destroy();
}

void CGridBar::CreateToolbar()
{
    using platform::WindowId;
    m_pToolbar = new CVToolbar(this, WindowId(IDR_GRID_TOOLBAR),
                               wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_TEXT | wxAUI_TB_HORZ_LAYOUT);
    m_pToolbar->SetName(L"Grid");
    auto art = [](const wxArtID& id)
    { return wxArtProvider::GetBitmapBundle(id, wxART_TOOLBAR, wxSize(16, 16)); };
    m_pToolbar->AddTool(WindowId(int(ID_RECORD_FIRST)), wxString(), art(wxART_GOTO_FIRST));
    m_pToolbar->AddTool(WindowId(int(ID_RECORD_PREV)), wxString(), art(wxART_GO_BACK));
    m_pToolbar->AddTool(WindowId(int(ID_RECORD_NEXT)), wxString(), art(wxART_GO_FORWARD));
    m_pToolbar->AddTool(WindowId(int(ID_RECORD_LAST)), wxString(), art(wxART_GOTO_LAST));
    m_pToolbar->AddSeparator();
    // The toolbar shows its labels as they are, so the mnemonic of "&Löschen" is left out.
    m_pToolbar->AddTool(WindowId(ID_GRID_CLEAR), L"Löschen", art(wxART_DELETE));
    m_pToolbar->AddSeparator();
    m_pToolbar->AddTool(WindowId(int(ID_EDIT_COPY)), wxString(), art(wxART_COPY));
    m_pToolbar->Realize();
}

void CGridBar::BindCommands()
{
    for (int command : PANE_COMMANDS)
    {
        Bind(
            wxEVT_MENU, [this, command](wxCommandEvent&) { DoCommand(command); },
            platform::WindowId(command));
        Bind(
            wxEVT_UPDATE_UI, [this, command](wxUpdateUIEvent& event) { event.Enable(IsEnabled(command)); },
            platform::WindowId(command));
    }
}

// The state is written only when the result is true; for a foreign command the caller's value
// stays as it was.
bool CGridBar::IsCommandAvailable(int commandId, int& state) const
{
    if (std::find(std::begin(PANE_COMMANDS), std::end(PANE_COMMANDS), commandId) == std::end(PANE_COMMANDS))
        return false;
    state = IsEnabled(commandId) ? 1 : 0;
    return true;
}

bool CGridBar::IsRecordCommand(int commandId)
{
    return commandId == int(ID_RECORD_FIRST) || commandId == int(ID_RECORD_PREV) ||
           commandId == int(ID_RECORD_NEXT) || commandId == int(ID_RECORD_LAST);
}

// Without a selection the range comes back as INT_MAX and -1, so the selected flag has to be
// tested before the bounds. With 10 rows and row 9 selected, next and last are off because 9 < 9
// fails; with row 0 selected, first and previous are off.
bool CGridBar::IsEnabled(int commandId) const
{
    int top = 0, bottom = 0;
    const bool selected = m_pGrid->GetSelectedRowRange(top, bottom);
    switch (commandId)
    {
    case int(ID_RECORD_FIRST):
    case int(ID_RECORD_PREV):
        return selected && top >= 1;
    case int(ID_RECORD_NEXT):
    case int(ID_RECORD_LAST):
        return selected && bottom < m_pGrid->GetNumberRows() - 1;
    case ID_GRID_CLEAR:
    case int(ID_FILE_SAVE):
        // Columns count here, not rows: a result set without rows still has a header to clear.
        return GetColumnCount() > 0;
    case int(ID_EDIT_COPY):
        return selected;
    default:
        return true;
    }
}

// Does not ask IsEnabled, so the cases have to cope with a missing selection themselves;
// MoveSelection does nothing without one.
bool CGridBar::DoCommand(int commandId)
{
    int top = 0, bottom = 0;
    const bool selected = m_pGrid->GetSelectedRowRange(top, bottom);
    switch (commandId)
    {
    case int(ID_RECORD_FIRST):
        if (selected)
            m_pGrid->MoveSelection(-top);
        return true;
    case int(ID_RECORD_PREV):
        m_pGrid->MoveSelection(-1);
        return true;
    case int(ID_RECORD_NEXT):
        m_pGrid->MoveSelection(1);
        return true;
    case int(ID_RECORD_LAST):
        // With 10 rows and row 3 selected the offset is 10 - 1 - 3 = 6, which lands on row 9.
        if (selected)
            m_pGrid->MoveSelection(m_pGrid->GetNumberRows() - 1 - bottom);
        return true;
    case ID_GRID_CLEAR:
        Empty();
        return true;
    case int(ID_EDIT_COPY):
    case int(ID_FILE_SAVE):
        CopyToClipboard(m_pGrid->GetSelectionText());
        return true;
    case int(ID_EDIT_FIND):
        Register(this);
        return true;
    case int(ID_EDIT_REPEAT):
        Find();
        return true;
    case ID_GRID_AUTOSIZE_HEADER:
        m_pGrid->AutoSizeColumnsBy(CKTGridCtrl::AUTOSIZE_HEADER);
        return true;
    case ID_GRID_AUTOSIZE_DATA:
        m_pGrid->AutoSizeColumnsBy(CKTGridCtrl::AUTOSIZE_DATA);
        return true;
    case ID_GRID_AUTOSIZE_BOTH:
        m_pGrid->AutoSizeColumnsBy(CKTGridCtrl::AUTOSIZE_BOTH);
        return true;
    default:
        return false;
    }
}

void CGridBar::Empty()
{
    BeginDrawing();
    // The store is cleared before the sync because the grid takes its new counts from it.
    ClearStore();
    m_pGrid->SyncWithStore(true);
    EndDrawing();
    m_pGrid->Refresh();
}

// The flag lets only the first of several calls open a batch: begin and column count both call
// this, but the end closes once. wxGrid counts its batches, so an unmatched BeginBatch would keep
// it from repainting.
void CGridBar::BeginDrawing()
{
    if (m_bDrawingOff)
        return;
    m_bDrawingOff = true;
    m_pGrid->BeginBatch();
}

void CGridBar::EndDrawing()
{
    if (!m_bDrawingOff)
        return;
    m_bDrawingOff = false;
    m_pGrid->EndBatch();
}

int CGridBar::OnRSRBegin(CVRecordsetReader* reader, platform::OdbcConnection* database)
{
    BeginDrawing();
    CResultStore::OnRSRBegin(reader, database);
    m_pGrid->SyncWithStore(true);
    return 1;
}

// The SQL window attaches a new grid after the reader's begin step, so the shape is where a grid
// starts its result set.
int CGridBar::OnRSRColumnCount(CVRecordsetReader* reader, int count)
{
    BeginDrawing();
    CResultStore::OnRSRColumnCount(reader, count);
    m_gridOptions.Load();
    m_pGrid->GetResultTable().SetColours(m_options.Grid.EnableColors != 0, m_gridOptions.ColorBKG1,
                                         m_gridOptions.ColorBKG2, m_gridOptions.ColorNULL);
    m_pGrid->SyncWithStore(true);
    return 1;
}

int CGridBar::OnRSREnd(CVRecordsetReader* reader, int result)
{
    CResultStore::OnRSREnd(reader, result);
    // The grid learns the rows once, now.
    m_pGrid->SyncWithStore(false);
    const int mode = m_options.Grid.AutoSize;
    if (mode != CKTGridCtrl::AUTOSIZE_NONE)
        SetStatusText(L"Spaltengröße automatisch anpassen...");
    // Runs for AUTOSIZE_NONE too, since that mode still widens columns narrower than their header.
    // It comes after the sync because it measures the rows the grid knows.
    m_pGrid->AutoSizeColumnsBy(mode);
    if (GetRowCount() > 0 && m_options.Grid.AutoShow)
        ShowPane(true);
    EndDrawing();
    SetStatusText(L"Bereit.");
    return 1;
}

int CGridBar::OnRSRMessage(CVRecordsetReader*, const CVReport& report)
{
    ::SendReport(report);
    return 1;
}

// wxGrid reports a column label as row -1 with a column of 0 or more; row labels and the corner
// are passed on. The menu items carry pane command ids, so a choice arrives at the handlers made
// in BindCommands.
void CGridBar::OnLabelRightClick(wxGridEvent& event)
{
    if (event.GetRow() != -1 || event.GetCol() < 0)
    {
        event.Skip();
        return;
    }
    m_pGrid->SetFocus();
    wxMenu menu;
    menu.Append(platform::WindowId(ID_GRID_AUTOSIZE_HEADER), L"Automatisch anpassen (an Überschrift)");
    menu.Append(platform::WindowId(ID_GRID_AUTOSIZE_DATA), L"Automatisch anpassen (an Daten)");
    menu.Append(platform::WindowId(ID_GRID_AUTOSIZE_BOTH), L"Automatisch anpassen (an Überschrift + Daten)");
    PopupMenu(&menu);
}

// FindText(0, 3) is the name of column 2, FindText(5, 0) the label "4" and FindText(5, 3) the cell
// in row 4, column 2. The corner (0, 0) is empty.
wxString CGridBar::FindText(int row, int col) const
{
    if (row == 0)
        return col == 0 ? wxString() : wxString(GetColumnName(col - 1));
    if (col == 0)
        return CKTGridTable::RowText(row - 1);
    wxString text;
    bool null = false;
    GetCell(row - 1, col - 1, text, null);
    return text;
}

bool CGridBar::FindNext()
{
    CSearchParams& params = GetSearchParams();
    const int rows = m_pGrid->GetNumberRows();
    const int cols = m_pGrid->GetNumberCols();
    const int cursorRow = m_pGrid->GetGridCursorRow();
    const int cursorCol = m_pGrid->GetGridCursorCol();

    // The focus in the numbering of FindText: a label hit while the cursor stayed, else the cursor.
    int row = -1, col = -1;
    // Starting from the unmoved cursor would find the same label again on each repeat.
    if (m_nLabelHitRow >= 0 && cursorRow == m_nLabelHitCursorRow && cursorCol == m_nLabelHitCursorCol)
    {
        row = m_nLabelHitRow;
        col = m_nLabelHitCol;
    }
    else if (m_pGrid->HasFocusCell())
    {
        row = cursorRow + 1;
        col = cursorCol + 1;
    }
    // With 4 columns, a cursor on grid cell (2, 3) is (3, 4) here; the next column 5 exceeds 4, so
    // the search starts at (4, 0), the label of row 3.
    if (row >= 0 && ++col > cols)
    {
        ++row;
        col = 0;
    }
    // No starting place, or one behind the last cell, starts the search at the column labels
    // again.
    if (row < 0 || row > rows)
        row = col = 0;

    params.m_nTotal = rows;
    params.m_nCount = 0;
    for (; cols > 0 && row <= rows; ++row, col = 0)
    {
        if (row > 0 && row % FIND_STEP_ROWS == 0)
        {
            // Row 1000 here is data row 999, so 999 rows lie before it. The count is a position in
            // the grid, not the number of rows searched since the start.
            params.m_nCount = row - 1;
            StepSearch();
            if (IsSearchCancelled())
                return false;
        }
        for (; col <= cols; ++col)
            if (params.Match(FindText(row, col).wc_str()))
            {
                ShowFound(row, col);
                return true;
            }
    }
    platform::ShowMessageBox(
        wxString::Format(L"Keine (weiteren) Vorkommnisse von '%s' gefunden", params.m_strText),
        wxOK | wxICON_INFORMATION);
    return false;
}

void CGridBar::ShowFound(int row, int col)
{
    // Forgets the last label hit, so that after a hit on a cell the next search starts from the
    // cursor.
    m_nLabelHitRow = m_nLabelHitCol = -1;
    const int cursorRow = m_pGrid->GetGridCursorRow();
    const int cursorCol = m_pGrid->GetGridCursorCol();
    if (row == 0 || col == 0)
    {
        m_nLabelHitRow = row;
        m_nLabelHitCol = col;
        m_nLabelHitCursorRow = cursorRow;
        m_nLabelHitCursorCol = cursorCol;
        // A row label is brought into view at the cursor's column, a column label at the rows
        // already showing. Without a cursor or a fully visible row the index is -1, which becomes
        // 0.
        if (row > 0)
            m_pGrid->MakeCellVisible(row - 1, std::max(cursorCol, 0));
        else if (col > 0)
            m_pGrid->MakeCellVisible(std::max(m_pGrid->GetFirstFullyVisibleRow(), 0), col - 1);
        return;
    }
    int top = 0, bottom = 0;
    const bool selected = m_pGrid->GetSelectedRowRange(top, bottom);
    // Placing the cursor raises the select event that marks the focus cell, so the next search
    // goes on after this hit. The row is selected as well only if rows were selected before.
    m_pGrid->SetGridCursor(row - 1, col - 1);
    if (selected)
        m_pGrid->SelectRow(row - 1);
    m_pGrid->MakeCellVisible(row - 1, col - 1);
}

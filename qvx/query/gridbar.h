#pragma once
// A result grid pane of a SQL window: it observes the window's reader, keeps one result set in its
// result store (rows beyond its row limit are counted, not kept) and shows it in the grid, with a
// toolbar of record, delete and copy commands. It is also a search space for the find dialog.
//
// Colours come from the pane's own grid option set, loaded from the configuration at every result
// set; whether to colour, show the pane after rows and auto-size come from the application's
// options at the moment they are needed. UI thread only.

#include "ktgridctrl.h"
#include "resultstore.h"
#include "searchspace.h"

#include "qvx/shell/optionsgrid.h"
#include "velkit/ui/vdockablepane.h"

class COptionsManager;
class CVToolbar;

class CGridBar : public CVDockablePane, public CResultStore, public CSearchSpace
{
public:
    // The pane's own commands.
    static constexpr int ID_GRID_CLEAR = 32863;
    static constexpr int ID_GRID_AUTOSIZE_HEADER = 32852;
    static constexpr int ID_GRID_AUTOSIZE_DATA = 32854;
    static constexpr int ID_GRID_AUTOSIZE_BOTH = 33001;

    // rowLimit: the most rows shown, 0 for all. options: the application's, kept by reference.
    CGridBar(wxWindow* parent, wxWindowID id, int rowLimit, const COptionsManager& options);
    ~CGridBar() override;

    CKTGridCtrl* GetGridCtrl() const { return m_pGrid; }
    CVToolbar* GetToolbar() const { return m_pToolbar; }
    // True when the grid has no columns.
    bool IsEmpty() const { return GetColumnCount() == 0; }

    // The update hints of the panes change nothing here.
    void OnUpdate(wxView*, std::intptr_t, wxObject*) override {}
    // Whether the command is one of the pane's (state: 1 enabled, 0 disabled).
    bool IsCommandAvailable(int commandId, int& state) const override;
    // Runs one of the pane's commands as the toolbar or the window's routing would; false when it
    // is not one of them.
    bool DoCommand(int commandId);
    // First, previous, next and last record: the commands the main window's toolbar and keys also
    // carry for the grid.
    static bool IsRecordCommand(int commandId);

    int OnRSRBegin(CVRecordsetReader* reader, platform::OdbcConnection* database) override;
    int OnRSREnd(CVRecordsetReader* reader, int result) override;
    int OnRSRColumnCount(CVRecordsetReader* reader, int count) override;
    int OnRSRMessage(CVRecordsetReader* reader, const CVReport& report) override;

    // Searches the grid from the cell after the focus cell to the end, labels included.
    bool FindNext() override;

private:
    void CreateToolbar();
    void BindCommands();
    bool IsEnabled(int commandId) const;
    void Empty();
    void BeginDrawing();
    void EndDrawing();
    // The text of a cell in the numbering that counts the column labels as row 0 and the row
    // labels as column 0.
    wxString FindText(int row, int col) const;
    void ShowFound(int row, int col);
    void OnLabelRightClick(wxGridEvent& event);

    const COptionsManager& m_options;
    COptionsGrid m_gridOptions;
    CKTGridCtrl* m_pGrid = nullptr;
    CVToolbar* m_pToolbar = nullptr;
    bool m_bDrawingOff = false;
    // A hit on a label (which the grid cannot put its cursor on) is the place the next search
    // starts from until the cursor moves away from where it was then.
    int m_nLabelHitRow = -1;
    int m_nLabelHitCol = -1;
    int m_nLabelHitCursorRow = -1;
    int m_nLabelHitCursorCol = -1;
};

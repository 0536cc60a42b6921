#pragma once
// The log pane "Log": every report that reaches the main window, newest on top, with time, source,
// text and level icon; the worst level since the last clear (status pane 2 shows it); a details
// dialog and saving as a text file. The list is virtual: adding a report costs the same however
// many rows there are, and there is no limit on rows. UI thread only.

#include "velkit/core/vreport.h"
#include "velkit/ui/vdockablepane.h"

#include <wx/listctrl.h>

#include <vector>

class CVToolbar;
class wxImageList;

class CConsoleBar : public CVDockablePane
{
public:
    enum : unsigned
    {
        IDC_LIST = 10001,
        IDR_TOOLBAR = 310,
        ID_SELECT_OLDER = 32771,
        ID_SELECT_NEWER = 32772,
        ID_CLEAR = 32773,
        ID_DETAILS = 32963,
        ID_SAVE = 57603,
    };

    struct Row
    {
        CString time;
        CString source;
        CString text;
        int level;
    };

    CConsoleBar(wxWindow* parent, wxWindowID id);

    void AddMessage(const CVReport& report);
    // False for an index outside the rows; else the row becomes the selected, focused one in view.
    bool SelectRow(int index);
    void ClearAll();
    void ShowDetails();
    void SaveAs();
    // Ctrl+C: the selected row as the line the saved file would hold.
    void CopySelected() const;

    // The log is not refilled by view updates.
    void OnUpdate(wxView*, std::intptr_t, wxObject*) override {}

    int GetRowCount() const { return int(m_Rows.size()); }
    // Row 0 is the newest.
    const Row& GetRow(int index) const { return m_Rows[m_Rows.size() - 1 - size_t(index)]; }
    // The selected row, or -1.
    int GetSelectedRow() const;
    int GetWorstLevel() const { return m_nWorstLevel; }
    // The saved file's lines "time;source;text\n", newest first, UTF-8.
    std::string FormatLines() const;

    // Level 0-4 of a report type; the level's details title; its icon.
    static int LevelOfType(int type);
    static wxString LevelTitle(int level);
    static wxBitmap LevelIcon(int level, int size);

    // Whether a pane command may run now (toolbar rules).
    bool IsCommandEnabled(unsigned command) const;
    void RunCommand(unsigned command);

private:
    class ReportList : public wxListCtrl
    {
    public:
        ReportList(CConsoleBar& owner);
        wxString OnGetItemText(long item, long column) const override;
        int OnGetItemImage(long item) const override;

    private:
        CConsoleBar& m_Owner;
    };

    CVToolbar* m_pToolbar = nullptr;
    ReportList* m_pList = nullptr;
    std::unique_ptr<wxImageList> m_pImages;
    std::vector<Row> m_Rows; // oldest first, so a new report is appended
    int m_nWorstLevel = 0;
};

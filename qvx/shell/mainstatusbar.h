#pragma once
// The main window's status bar: text, progress, the log's worst level, the number of connections
// and the data-source counts. UI thread only.

#include "velkit/ui/vstatusbar.h"

class wxGauge;

class CMainStatusBar : public CVStatusBar
{
public:
    enum Pane
    {
        PANE_TEXT,         // 101
        PANE_PROGRESS,     // 102
        PANE_LOG_STATE,    // 103
        PANE_CONNECTIONS,  // 105
        PANE_DATA_SOURCES, // 106
        PANE_COUNT,
    };

    explicit CMainStatusBar(wxWindow* frame);

    // WM_SETSTATUSPROGRESS: above 100 hides the bar (progress 0); otherwise shows it when it had
    // no progress yet, then sets the value.
    void SetProgress(unsigned value);
    int GetProgress() const { return m_nProgress; }
    bool IsProgressShown() const;

    // The idle texts of panes 3 and 4 and the log's level (0-3) in pane 2.
    void UpdateIdleTexts(int worstLevel);
    int GetShownLevel() const { return m_nShownLevel; }
    // The tip of pane 2 for the level: empty, "Es liegen Meldungen vor.", … .
    static wxString LevelTip(int level);

private:
    void PlaceGauge();
    void OnDoubleClick(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    int PaneAt(const wxPoint& point) const;

    wxGauge* m_pGauge = nullptr;
    int m_nProgress = 0;
    int m_nShownLevel = -1;
    int m_LevelIcons[4] = {-1, -1, -1, -1};
};

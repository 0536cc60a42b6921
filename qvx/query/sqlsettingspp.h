#pragma once
// The page "Allgemeines" of a SQL window's settings sheet: the window's execution settings, which
// the script runner copies at the start of each run and the window reads after the sheet closed.
// The values start from the application's options at the moment the window is created; later
// changes of the options leave them alone. The repetition controls exist but stay hidden, so
// their values keep 0 unless set otherwise. UI thread only.

#include "velkit/ui/vpropertypage.h"

class COptionsManager;

class CSQLSettingsPP : public CVPropertyPage
{
public:
    explicit CSQLSettingsPP(const COptionsManager& options);

    int m_bTabularView;  // show SELECT results in grids
    int m_bOutputWindow; // reports go to the output pane
    int m_bRepeat = 0;   // run again after m_nRepeatSeconds
    int m_bMaxRepetitions = 0;
    int m_nRepeatSeconds = 0;
    int m_nMaxRepetitions = 0;
    long m_nMaxRows; // the grids' row limit, 0 for none

protected:
    void CreateControls(wxWindow* page) override;
    // The values in the order of the controls, then the enable rule.
    bool DoDataExchange(bool save) override;

private:
    // The repeat seconds, their label, the maximum check and edit need the repeat check; the
    // maximum edit also the maximum check.
    void UpdateEnabling();
};

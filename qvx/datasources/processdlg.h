#pragma once
// The modal progress dialog of a worker (the connect): it starts the worker when it opens, steps a
// progress bar once a second up to a limit in seconds and then hides it, and ends with IDOK when the
// worker has finished. It cannot be cancelled: "Abbrechen" stays disabled while the worker runs,
// Escape does nothing, the close box only stops the bar, and nothing else ends it before the worker
// has finished. It is shown in batch mode too.
//
// When the worker's PROCESS_DONE arrives, everything the worker queued for the UI thread is
// replayed in order (catalog announcements, macros, reports) before the dialog ends, in slices of
// REPLAY_SLICE_MS with the event loop running between them. UI thread only.

#include "velkit/ui/vdialog.h"

#include <wx/timer.h>

#include <memory>

class CProcess;
class wxGauge;

class CProcessDlg : public CVDialog
{
public:
    enum
    {
        IDD = 349,
        IDC_HEADER = 1036,
        IDC_TEXT = 1037,
        IDC_PROGRESS = 1097,
        TIMER_PROGRESS = 1808,
    };
    static constexpr int TIMER_PERIOD_MS = 999;
    static constexpr int REPLAY_SLICE_MS = 50;

    // Owns the worker; limit is in seconds, below 0 no bar is shown.
    CProcessDlg(std::unique_ptr<CProcess> process, wxWindow* parent, int limit);
    // Waits until the worker's thread has ended.
    ~CProcessDlg() override;

    // What the worker left (empty = no error), copied when it finished.
    const CString& GetMessage() const { return m_strMessage; }

    // One tick of timer 1808: past the limit the timer stops and the bar hides, otherwise the bar
    // moves on by one. Public so the rules can be checked without waiting.
    void OnTick();
    // -1 until the timer starts, then the ticks counted.
    int GetTickCount() const { return m_nTicks; }
    bool IsTimerRunning() const { return m_timer.IsRunning(); }

    // Only the worker's end ends the dialog: a request to end the program, which cancels modal
    // dialogs, waits so for a running connect.
    void EndModal(int result) override;

    CString m_strHeader = L"Bitte warten...";
    CString m_strText;

protected:
    void CreateControls() override;
    bool OnInitDialog() override;

private:
    void OnProcessDone(wxThreadEvent& event);
    void ReplayAndEnd();
    void OnClose(wxCloseEvent& event);

    wxGauge* m_pProgress = nullptr;
    std::unique_ptr<CProcess> m_pProcess;
    CString m_strMessage;
    int m_nLimit;
    int m_nTicks = -1;
    wxTimer m_timer;
    bool m_bDone = false;
};

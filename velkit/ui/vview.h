#pragma once
// The base of the framework's views. A wxView is no window: the view owns its canvas window
// (SetCanvas), which F1 searches help for as "qvx-sl" unless a derived view names another title,
// and which the view destroys when it goes. A stopwatch times the view's work. UI thread only.

#include "vhelpprovider.h"

#include "velkit/core/vclock.h"

#include <wx/docview.h>
#include <wx/weakref.h>

class CVView : public wxView, public CVHelpProvider
{
    wxDECLARE_DYNAMIC_CLASS(CVView);

public:
    CVView() = default;
    ~CVView() override;

    void OnDraw(wxDC*) override {}
    CString GetHelpTitle() const override { return L"qvx-sl"; }

    // The view takes the canvas over; F1 in it (or in a child of it) asks this view for help.
    void SetCanvas(wxWindow* canvas);
    wxWindow* GetCanvas() const { return m_pCanvas.get(); }

    void StartTime() { m_clock.StartTime(); }
    void StopTime() { m_clock.StopTime(); }
    // Milliseconds between StartTime and StopTime.
    int GetElapsedTime() const { return int(m_clock.GetElapsedTime()); }

    // Puts the canvas's picture, less 15 pixels at the bottom, on the clipboard as a bitmap; false
    // without a canvas, for an empty area or when the clipboard cannot be opened.
    bool CopyToClipboard();

private:
    wxWeakRef<wxWindow> m_pCanvas;
    CVClock m_clock;
};

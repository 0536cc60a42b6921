#include "processdlg.h"

#include "process.h"

#include "platform/buttonlabel.h"
#include "platform/uiqueue.h"
#include "platform/windowids.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

CProcessDlg::CProcessDlg(std::unique_ptr<CProcess> process, wxWindow* parent, int limit)
    : CVDialog(IDD, parent, L"Qorvex"), m_pProcess(std::move(process)), m_nLimit(limit),
      m_timer(this, TIMER_PROGRESS)
{
    m_bSuppressInBatchMode = false;
}

CProcessDlg::~CProcessDlg()
{
    m_timer.Stop();
    if (m_pProcess)
        m_pProcess->Join();
}

void CProcessDlg::CreateControls()
{
    using platform::WindowId;
    auto* header = new wxStaticText(this, WindowId(IDC_HEADER), L"Bitte warten ...");
    auto* text = new wxStaticText(this, WindowId(IDC_TEXT), L"Statisch");
    m_pProgress = new wxGauge(this, WindowId(IDC_PROGRESS), 1, wxDefaultPosition, wxSize(320, -1));
    auto* cancel = new wxButton(this, wxID_CANCEL, platform::CancelLabel());

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(header, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
    sizer->Add(text, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
    sizer->Add(m_pProgress, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
    sizer->Add(cancel, 0, wxALIGN_RIGHT | wxALL, 10);
    SetSizer(sizer);

    Bind(QVX_EVT_PROCESS_DONE, &CProcessDlg::OnProcessDone, this);
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { OnTick(); }, TIMER_PROGRESS);
    // Bound after the base's close handler, so this one runs first and keeps the dialog open.
    Bind(wxEVT_CLOSE_WINDOW, &CProcessDlg::OnClose, this);
    Bind(wxEVT_CHAR_HOOK,
         [](wxKeyEvent& event)
         {
             if (event.GetKeyCode() != WXK_ESCAPE)
                 event.Skip();
         });
}

bool CProcessDlg::OnInitDialog()
{
    const bool loaded = CVDialog::OnInitDialog();
    SetHeader(IDC_HEADER, m_strHeader.wc_str());
    _SetWindowText(IDC_TEXT, m_strText);
    _EnableWindow(platform::IDCANCEL, false);

    if (m_pProcess)
    {
        m_strMessage.clear();
        m_pProcess->SetNotify(this);
        m_pProcess->Start();
    }

    if (m_nLimit < 0)
        m_pProgress->Hide();
    else
    {
        // A gauge cannot have an empty range; the count itself follows the limit as given.
        m_pProgress->SetRange(std::max(m_nLimit, 1));
        m_pProgress->SetValue(0);
        m_pProgress->Show();
        m_nTicks = 0;
        m_timer.Start(TIMER_PERIOD_MS);
    }
    if (GetSizer())
        GetSizer()->Fit(this);
    return loaded;
}

void CProcessDlg::OnTick()
{
    if (m_nTicks > m_nLimit)
    {
        m_timer.Stop();
        m_pProgress->Hide();
        return;
    }
    ++m_nTicks;
    m_pProgress->SetValue(std::min(m_nTicks, m_pProgress->GetRange()));
}

void CProcessDlg::OnProcessDone(wxThreadEvent&)
{
    // A worker posts once; a second event (an exception after its post) changes nothing.
    if (m_bDone)
        return;
    m_bDone = true;
    // The worker has posted as its last act on shared data; the thread may still be unwinding.
    m_pProcess->Join();
    ReplayAndEnd();
}

void CProcessDlg::ReplayAndEnd()
{
    // A large catalog queues announcements for seconds of work: in slices, with the event loop
    // between them, the windows keep painting and answering meanwhile.
    platform::ReplayQueued(REPLAY_SLICE_MS);
    if (platform::HasQueued())
    {
        CallAfter(&CProcessDlg::ReplayAndEnd);
        return;
    }
    m_strMessage = m_pProcess->GetMessage();
    _EnableWindow(platform::IDCANCEL, true);
    m_timer.Stop();
    OnOK();
}

void CProcessDlg::EndModal(int result)
{
    if (m_pProcess && m_pProcess->IsStarted() && !m_bDone)
        return;
    CVDialog::EndModal(result);
}

void CProcessDlg::OnClose(wxCloseEvent& event)
{
    m_timer.Stop();
    // The default handling ends the dialog only through an enabled "Abbrechen".
    if (auto* cancel = GetDlgItem(platform::IDCANCEL); cancel && cancel->IsEnabled())
        event.Skip();
    else if (event.CanVeto())
        event.Veto();
}

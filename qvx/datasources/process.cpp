#include "process.h"

#include "velkit/core/vreport.h"

#include <wx/app.h>
#include <wx/utils.h>

#include <chrono>
#include <exception>
#include <stdexcept>

wxDEFINE_EVENT(QVX_EVT_PROCESS_DONE, wxThreadEvent);

namespace
{
constexpr const wchar_t* UNEXPECTED_ERROR = L"Unerwarteter Fehler beim Verbindungsaufbau: %s";

// The toolkit may only be called on the UI thread; the bell is rung there.
void RingBell()
{
    if (wxTheApp)
        wxTheApp->CallAfter([] { wxBell(); });
}
} // namespace

CProcess::CProcess(wxEvtHandler* notify) : m_pNotify(notify) {}

CProcess::~CProcess()
{
    Join();
}

bool CProcess::Start()
{
    if (IsStarted())
        return false;
    try
    {
        m_thread = std::thread([this] { Run(); });
    }
    catch (const std::system_error&)
    {
        return false;
    }
    return true;
}

void CProcess::Join()
{
    if (m_thread.joinable())
    {
        m_thread.join();
        m_bFinished = true;
    }
}

void CProcess::Execute()
{
    RingBell();
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    RingBell();
    PostDone(0);
}

void CProcess::PostDone(int code)
{
    if (!m_pNotify)
        return;
    auto* done = new wxThreadEvent(QVX_EVT_PROCESS_DONE, WM_PROCESS_DONE);
    done->SetInt(code);
    wxQueueEvent(m_pNotify, done);
}

void CProcess::Run()
{
    // Whatever escapes the work still ends the wait of the dialog, with a message that says why.
    try
    {
        Execute();
    }
    catch (const std::exception& error)
    {
        m_strMessage = FormatString(UNEXPECTED_ERROR, wxString::FromUTF8(error.what()));
        PostDone(0);
    }
    catch (...)
    {
        m_strMessage = FormatString(UNEXPECTED_ERROR, L"unbekannte Ausnahme");
        PostDone(0);
    }
}

#pragma once
// The main program's senders: informational reports and the status-bar messages to the main
// window. UI thread only: called on another thread, or with no main window registered, they send
// nothing and create nothing.

#include "velkit/core/vreport.h"

// LPARAM of the three text messages: a heap CString* that the receiver deletes.
constexpr unsigned WM_SETSTATUSTEXT = platform::WM_USER + 110;     // pane 0
constexpr unsigned WM_SETSTATUSPROGRESS = platform::WM_USER + 111; // 0-100; above 100 hides it
constexpr unsigned WM_STATUSNOTICE = platform::WM_USER + 112;      // a value; ignored
constexpr unsigned WM_SETSTATUSPANE3 = platform::WM_USER + 114;
constexpr unsigned WM_SETSTATUSPANE4 = platform::WM_USER + 115; // the active data source

// An information report to the target, or to the main window without one; nothing for an empty
// text.
void ReportInfo(const wxString& text, platform::WindowHandle target = {});

// The heap copy is made only when the main window handles the message, so it is never lost.
void SetStatusText(const CString& text);
void SetStatusPane3Text(const CString& text);
void SetStatusPane4Text(const CString& text);
void SetStatusProgress(int value);
void SendStatusNotice(std::intptr_t value);

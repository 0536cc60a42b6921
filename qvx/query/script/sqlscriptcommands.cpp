// The QVX-SL operations that need the window: jumps and labels, connections, messages, grids,
// batch mode and the extended check. In a check pass they examine their arguments and change
// nothing, except LABEL (labels are registered in both passes) and jump targets (tested).

#include "sqlscriptrunner.h"

#include "qvx/datasources/vconnections.h"
#include "qvx/shell/appservices.h"
#include "qvx/shell/qorvexapp.h"

#include "velkit/core/vmakros.h"
#include "velkit/ui/vmainframe.h"

#include <algorithm>
#include <climits>

namespace
{
// The switch macros of the runner are the application's; a runner without one declares them.
void SetSwitch(const wchar_t* name, const wchar_t* value)
{
    if (!KT::MAKROS::SetMakroValue(name, value))
        KT::MAKROS::DeclareMakro(name, value);
}

// Without a connection list the answer is false: Connect then tries to connect, and Disconnect
// finds nothing to end.
bool IsConnected(const CVDSN& dsn)
{
    const CVConnections* connections = AppServices::GetConnections();
    return connections && connections->IsConnected(dsn);
}
} // namespace

int CSQLScriptRunner::Exit(bool shutdown)
{
    Init();
    if (IsTestMode())
        return RSRCMD_DONE;
    // In batch mode EXIT takes effect only while the counter is 1. After TIMER 5 LIMIT 3 it starts
    // at 3, so EXIT is answered with RSRCMD_DONE and no shutdown is requested; after BATCHMODE ON
    // it starts at 1 and EXIT works at once.
    if (IsBatchMode() && m_nBatchCounter != 1)
    {
        m_strLastMsg = L"EXIT: Die Skript-Ausführung befindet sich noch im Batch-Modus.";
        return RSRCMD_DONE;
    }
    // Only notes the request. The program must not end here, while the statement is still being
    // carried out.
    if (shutdown)
    {
        RequestShutdown();
        m_strLastMsg = L"EXIT: Die Skript-Ausführung wird beendet. QVX wird beendet.";
    }
    else
    {
        m_strLastMsg = L"EXIT: Die Skript-Ausführung wird beendet.";
    }
    return RSRCMD_EXIT;
}

// The check pass does not look the label up, since a LABEL further down may not be registered yet.
// Unlike GotoLine, this may also jump backwards.
int CSQLScriptRunner::GotoLabel(const CString& label)
{
    Init();
    if (IsTestMode())
        return RSRCMD_DONE;
    int index = 0;
    if (!FindLabel(label, index))
    {
        m_strLastMsg = FormatString(L"GOTO: Springen zu Label '%s' nicht möglich.", label);
        return RSRCMD_ERROR;
    }
    m_nProgramCounter = index;
    return RSRCMD_DONE;
}

int CSQLScriptRunner::GotoLine(unsigned line)
{
    Init();
    // Only forward jumps are allowed: from statement 4 the target must be statement 5 or later.
    // This is tested before the check pass leaves, so a bad line is reported there too.
    const std::int64_t target = std::int64_t(m_SQL.FindLine(line));
    if (target <= m_nProgramCounter)
    {
        m_strLastMsg = FormatString(L"GOTO: Springen zu Zeile %u nicht möglich.", line);
        return RSRCMD_ERROR;
    }
    if (IsTestMode())
        return RSRCMD_DONE;
    // During a statement the counter holds that statement's own index and moves on afterwards, so
    // a jump to statement 7 stores 6. GotoLabel stores the index of the LABEL itself, which has
    // nothing left to do.
    m_nProgramCounter = target - 1;
    m_strLastMsg = FormatString(L"Springe zu Zeile %u.", line);
    return RSRCMD_DONE;
}

// The first definition of a name stays; a second one elsewhere fails and names the line of the
// first.
int CSQLScriptRunner::Label(const CString& name)
{
    Init();
    int index = 0;
    if (!FindLabel(name, index))
    {
        SetLabel(name, int(m_nProgramCounter));
        return RSRCMD_DONE;
    }
    // The same LABEL met again, for example after a jump back, is no duplicate.
    if (index == m_nProgramCounter)
        return RSRCMD_DONE;
    m_strLastMsg =
        FormatString(L"Das Label '%s' ist bereits definiert (Vgl. Z. %d).", name, m_SQL.GetLineTo(index));
    return RSRCMD_FAILED;
}

// ---- connections ------------------------------------------------------------------------------

int CSQLScriptRunner::ConnectString(const CString& connectionString)
{
    Init();
    if (IsTestMode() || !HasActiveDocument())
        return RSRCMD_DONE;
    CQorvexApp* app = CQorvexApp::Get();
    // The && binds before the ?:, so a missing application answers RSRCMD_ERROR just as a failed
    // connection does.
    return app && app->ConnectString(connectionString.wc_str(), true) ? RSRCMD_DONE : RSRCMD_ERROR;
}

int CSQLScriptRunner::Connect(CVDSN dsn)
{
    Init();
    if (IsTestMode() || !HasActiveDocument())
        return RSRCMD_DONE;
    // A source that is already connected is not connected again, only selected. The document gets
    // the new source after the connection stands, so a failure leaves its old one in place.
    if (!IsConnected(dsn))
    {
        Info(FormatString(L"Stelle Verbindung mit Datenquelle '%s' her...", dsn.GetDSN()).wc_str(), 1);
        CQorvexApp* app = CQorvexApp::Get();
        if (!app || !app->ConnectDSN(dsn, true))
            return RSRCMD_ERROR;
    }
    SetDocumentDSN(dsn);
    SetDSNText(dsn);
    m_strLastMsg = FormatString(L"Datenquelle '%s' ausgewählt.", dsn.GetDSN());
    return RSRCMD_DONE;
}

int CSQLScriptRunner::Disconnect(CVDSN dsn)
{
    Init();
    if (IsTestMode())
        return RSRCMD_DONE;
    // A source that is not connected counts as success, with the same closing message as one just
    // disconnected. A refusal answers RSRCMD_FAILED, not the RSRCMD_ERROR of Connect, so its text
    // lands in "$(.LastMessage)".
    if (IsConnected(dsn))
    {
        Info(FormatString(L"Verbindung zu Datenquelle '%s' wird beendet...", dsn.GetDSN()).wc_str(), 1);
        CQorvexApp* app = CQorvexApp::Get();
        if (!app || !app->Disconnect(dsn, false))
        {
            m_strLastMsg =
                FormatString(L"Verbindung zu Datenquelle '%s' konnte nicht beendet werden.", dsn.GetDSN());
            return RSRCMD_FAILED;
        }
    }
    m_strLastMsg = FormatString(L"Es besteht keine Verbindung zur Datenquelle '%s' (mehr).", dsn.GetDSN());
    return RSRCMD_DONE;
}

int CSQLScriptRunner::DisconnectCurrent()
{
    Init();
    if (IsTestMode() || !HasActiveDocument())
        return RSRCMD_DONE;
    // The document's source stays selected; only its connection is ended.
    return Disconnect(GetDocumentDSN());
}

// ---- messages ---------------------------------------------------------------------------------

int CSQLScriptRunner::Message(const CString& text, const CString& type)
{
    Init();
    CVReport toMain(REPORT_INFO);
    if (HasActiveDocument())
    {
        const CVDSN dsn = GetDocumentDSN();
        toMain.m_strSource = IsConnected(dsn) ? dsn.GetAsString() : CString(L"< ohne Verbindung >");
    }
    // In batch mode the report goes out without a dialog.
    const bool dialog = !IsBatchMode();
    const auto sendToMain = [&](void (CVReport::*set)(const wxString&, const wchar_t*))
    {
        (toMain.*set)(text, nullptr);
        toMain.m_bShowDialog = dialog;
        ::SendReport(toMain, platform::WindowHandle());
    };

    if (platform::EqualsNoCase(type, L"E"))
    {
        Error(text.wc_str(), 0);
        sendToMain(&CVReport::SetError);
        return RSRCMD_ERROR;
    }
    if (platform::EqualsNoCase(type, L"I"))
    {
        Info(text.wc_str(), 0);
        sendToMain(&CVReport::SetInfo);
        return RSRCMD_DONE;
    }
    if (platform::EqualsNoCase(type, L"W"))
    {
        Warn(text.wc_str(), 0);
        sendToMain(&CVReport::SetWarning);
        return RSRCMD_FAILED;
    }
    if (platform::EqualsNoCase(type, L"L"))
    {
        Info(text.wc_str(), 0);
        return RSRCMD_DONE;
    }
    // For an unknown type the text itself is not shown, only this warning with the type.
    Warn(FormatString(L"MESSAGE: Unbekannter MESSAGE-Type '%s'.", type).wc_str(), 1);
    return RSRCMD_FAILED;
}

int CSQLScriptRunner::MessageInfo(const CString& text)
{
    return Message(text, L"I");
}

// ---- grids, batch mode, extended check --------------------------------------------------------

int CSQLScriptRunner::GridView(const CString& onOff)
{
    Init();
    // The word is examined before the test mode, so a wrong one is already reported in the check
    // pass.
    const bool on = platform::EqualsNoCase(onOff, L"ON");
    if (!on && !platform::EqualsNoCase(onOff, L"OFF"))
    {
        m_strLastMsg = FormatString(L"GRIDVIEW: Unbekannter Parameter '%s'.", onOff);
        return RSRCMD_ERROR;
    }
    if (!IsTestMode())
        m_bTabularView = on;
    return RSRCMD_DONE;
}

int CSQLScriptRunner::GridViewMaxRows(int rows)
{
    Init();
    // A negative limit is ignored without an error and the old one stays; 0 is stored like any
    // other number.
    if (!IsTestMode() && rows >= 0)
        m_nGridRowLimit = rows;
    return RSRCMD_DONE;
}

int CSQLScriptRunner::BatchModeOff()
{
    Init();
    if (IsTestMode())
        return RSRCMD_DONE;
    // Counter, timer and macro change together here, in BatchModeOn and in EndBatchMode; changing
    // one alone would let them disagree.
    m_nBatchCounter = 0;
    StopBatchTimer();
    SetSwitch(L".BatchMode", L"Off");
    m_strLastMsg = L"BATCHMODE: Batch-Modus deaktiviert. ";
    return RSRCMD_DONE;
}

// Does nothing while batch mode is on, so a repeated run that meets its own BATCHMODE statement
// does not start the count again. The product is formed with 64 bits before it is limited: 40000
// minutes are 2400000000 ms and become 2147483647, and 0 minutes become 10 ms.
int CSQLScriptRunner::BatchModeOn(int minutes, int runs)
{
    Init();
    if (IsTestMode() || IsBatchMode())
        return RSRCMD_DONE;
    m_nBatchCounter = runs;
    m_strLastMsg = L"BATCHMODE: Batch-Modus aktiviert. ";
    SetSwitch(L".BatchMode", L"On");
    // The interval a window timer accepts: 10 ms to 2^31 - 1 ms.
    StartBatchTimer(int(std::clamp<std::int64_t>(std::int64_t(minutes) * 60000, 10, INT_MAX)));
    return RSRCMD_DONE;
}

// Differs from BatchModeOff in that no statement leads here: it has no test for the check pass and
// reports through Info, not through the last message.
int CSQLScriptRunner::EndBatchMode()
{
    m_nBatchCounter = 0;
    StopBatchTimer();
    SetSwitch(L".BatchMode", L"Off");
    Info(L"Batch-Modus beendet.", 0);
    return RSRCMD_DONE;
}

int CSQLScriptRunner::ExtendedCheck(const CString& value)
{
    Init();
    // The check pass leaves before the value is looked at, so a wrong word is reported only in the
    // run.
    if (IsTestMode())
        return RSRCMD_DONE;
    if (platform::EqualsNoCase(value, L"ON") || platform::EqualsNoCase(value, L"OFF"))
    {
        m_bExtendedCheck = platform::EqualsNoCase(value, L"ON");
        return RSRCMD_DONE;
    }
    // The message is built from the statement's own words, as in "EXTENDED CHECK: Parameter 'X'
    // ist unzulässig.". The size tests keep a direct call with fewer tokens from reading past the
    // end.
    const CStringArray& words = GetTokens();
    m_strLastMsg =
        FormatString(L"%s %s: Parameter '%s' ist unzulässig.", words.size() > 0 ? words[0] : CString(),
                     words.size() > 1 ? words[1] : CString(), words.size() > 2 ? words[2] : CString());
    return RSRCMD_ERROR;
}

// ---- the end of the program -------------------------------------------------------------------

void CSQLScriptRunner::ShutdownProgram()
{
    CQorvexApp* app = CQorvexApp::Get();
    if (!app)
        return;
    // Set before the close is queued, so that the flag already stands when the frame closes.
    app->m_bScriptExit = true;
    // CallAfter runs the function from the event loop, once the current handler has returned, so
    // the window is not closed under the running script.
    app->CallAfter(
        []
        {
            // Looks up application and frame anew and captures nothing, because either may be gone
            // by the time this runs.
            if (CVWinAppEx* running = CVWinAppEx::GetRunning())
            {
                if (CVMainFrame* frame = running->GetMainFrame())
                    frame->Close();
            }
        });
}

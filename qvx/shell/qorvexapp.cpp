#include "qorvexapp.h"

#include "mainframe.h"

#include "query/sqlchildframe.h"
#include "query/sqldoc.h"
#include "query/sqlview.h"

#include "velkit/ui/vdocmanager.h"
#include "velkit/ui/vmultidoctemplate.h"

#include "platform/terminate.h"

wxIMPLEMENT_APP(CQorvexApp);

namespace
{
constexpr unsigned IDR_QUERY = 128;
constexpr const wchar_t* QUERY_DOC_STRING = L"Qorvex\nAbfrage\nQVX\nQVX-SL Skript-Dateien (*.qsl)\n.qsl\n"
                                            L"QVX-SL-Skript\nQVX-SL Skriptdatei";
constexpr const wchar_t* MAIN_TITLE = L"Qorvex (64 bit)";

} // namespace

bool CQorvexApp::InitInstance()
{
    CVCommandLineInfo commandLine;
    ParseCommandLine(commandLine);
    // A start without a file opens no document; "-new" asks for one at the end.
    if (commandLine.m_nShellCommand == CVCommandLineInfo::FileNew)
        commandLine.m_nShellCommand = CVCommandLineInfo::FileNothing;

    if (!CVWinAppEx::InitInstance())
        return false;

    m_pDocTemplate = new CVMultiDocTemplate(GetDocManager(), IDR_QUERY, QUERY_DOC_STRING, CLASSINFO(CSQLDoc),
                                            CLASSINFO(CSQLChildFrame), CLASSINFO(CSQLView));

    auto* mainFrame = new CMainFrame;
    if (!mainFrame->LoadFrame(GetDocManager(), MAIN_TITLE, wxDefaultPosition, wxSize(1024, 768)))
    {
        mainFrame->Destroy();
        return false;
    }
    SetTopWindow(mainFrame);
    // A request to end closes the main window the ordinary way, without questions.
    platform::OnTerminateRequest(
        [mainFrame = wxWeakRef<wxWindow>(mainFrame)]
        {
            if (mainFrame)
                mainFrame->Close(true);
        });

    if (!ProcessShellCommand(commandLine))
        return false;
    mainFrame->Show();

    if (commandLine.m_bNew)
        GetDocManager()->CreateNewDocument();
    return true;
}

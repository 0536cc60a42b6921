/*
 * Binds three Help commands to the main frame; two expand a macro to an address and hand it to the
 * launcher, the third starts the application's update check.
 */
#include "helpcommands.h"

#include "maincommands.h"
#include "mainframe.h"
#include "qorvexapp.h"

#include "velkit/core/vmakros.h"
#include "velkit/core/vreport.h"

#include "platform/launcher.h"

using namespace MainCommand;

CHelpCommands::CHelpCommands(CMainFrame& frame)
{
    // The handlers capture nothing, so they do not depend on this object staying alive.
    frame.BindCommand(ID_HOMEPAGE, [] { OpenPage(L"$(.Homepage)"); });
    frame.BindCommand(ID_DOCUMENTATION, [] { OpenPage(L"$(.HelpURL)"); });
    frame.BindCommand(ID_CHECK_UPDATES,
                      []
                      {
                          // Looked up when the command runs; without an application object nothing
                          // happens.
                          if (CQorvexApp* app = CQorvexApp::Get())
                              app->GetUpdateChecker().Check();
                      });
}

bool CHelpCommands::OpenPage(const wchar_t* addressMacro)
{
    if (platform::GetLauncher().OpenUrl(KT::MAKROS::Makro(addressMacro)))
        return true;
    ReportError(L"Die Seite konnte nicht geöffnet werden.");
    return false;
}

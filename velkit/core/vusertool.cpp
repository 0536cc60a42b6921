/*
 * Turns the tool's texts into an argument list, command first, for the platform launcher.
 */
#include "vusertool.h"

#include "platform/launcher.h"
#include "vmakros.h"

#include <wx/cmdline.h>

bool CVUserTool::Invoke()
{
    if (m_strCommand.empty())
        return false;
    std::vector<wxString> argv{m_strCommand};
    // Expanded after the split, so quotes in a macro's value are not read as quoting.
    for (const wxString& word : wxCmdLineParser::ConvertStringToArgs(m_strArguments, wxCMD_LINE_SPLIT_UNIX))
        argv.push_back(KT::MAKROS::Makro(word, L""));
    return platform::GetLauncher().Execute(argv, KT::MAKROS::Makro(m_strInitialDirectory, L""));
}

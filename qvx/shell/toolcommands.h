#pragma once
// The Extras menu's own commands: macros, the program's folders and configuration file opened on
// the desktop, customisation, options, plug-ins, snippets and stored queries, the keyboard map and the user's
// external tools. UI thread only.

#include "usertools.h"

class CMainFrame;

class CToolCommands
{
public:
    explicit CToolCommands(CMainFrame& frame);

    // The expanded folder opened with the desktop's file manager; false (reported) when that failed.
    static bool OpenFolder(const wchar_t* folderMacro);
    // "$(.ConfigDir)/qvx.config" opened with the desktop's application for text files.
    static bool OpenConfigFile();
    void Customize();
    void ShowKeyboardMap();
    // 32828: the options sheet "Optionen"; on OK every view and pane refills (hint 0).
    void ShowOptions();
    // The Extras menu's entry lists the tools again.
    void RebuildToolsMenu();
    const CUserTools& GetUserTools() const { return m_UserTools; }

private:
    void RunUserTool(size_t index);

    CMainFrame& m_Frame;
    CUserTools m_UserTools;
};

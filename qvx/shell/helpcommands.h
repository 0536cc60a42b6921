#pragma once
// The Help menu's commands: homepage, documentation and the update check. Pages open through the
// launcher; a failure is reported. UI thread only.

class CMainFrame;

class CHelpCommands
{
public:
    explicit CHelpCommands(CMainFrame& frame);

    // The expanded address opened in the browser; false (reported) when that failed.
    static bool OpenPage(const wchar_t* addressMacro);
};

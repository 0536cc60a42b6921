#pragma once
// Commands the main window's menus, toolbars and keys carry for the query windows, which handle
// them (run, edit, print, editor view, find and replace, snippet picker, the result grid's record
// commands). The active query window answers their update first; without one, the rule here
// disables them. UI thread only.

class CMainFrame;

void BindQueryWindowCommands(CMainFrame& frame);

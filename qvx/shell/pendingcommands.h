#pragma once
// Commands the main window's menus and toolbars carry for the query windows, which handle them
// (run, edit, print, editor view, find, snippet picker). While no such target takes a command, its
// update rule here disables it; an active query window or the schema browser that handles one
// answers its update first. A target that is built binds its command and its number leaves this
// list. UI thread only.

#include <span>

class CMainFrame;

std::span<const unsigned> GetPendingCommands();
// The commands of the active query window: disabled here, answered first by the window.
std::span<const unsigned> GetQueryWindowCommands();
void BindPendingCommands(CMainFrame& frame);

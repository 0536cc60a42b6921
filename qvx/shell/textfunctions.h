#pragma once
// Small text functions shared by the main program's windows: the clipboard, saving, splitting, count
// messages and the argument check of script commands.

#include "platform/text.h"

// Puts the text on the clipboard and hands it to the desktop's clipboard keeper at once, so it
// outlives the program. Nothing for an empty text or a clipboard that cannot be opened. Always 0.
// UI thread only.
int CopyToClipboard(const CString& text);

// Asks for a file through the save dialog (filter in the form "Text (*.txt)|*.txt||"; a name typed
// without extension gets the default one) and writes the text there as UTF-8 with the line ends
// it has. The file is replaced whole or not at all: an existing one keeps its mode, a new one gets
// 0666 less the umask, a read-only one is refused. Success is reported to the main window with the
// path as context; a failure is shown in a message box with the system's reason. Always 1.
int SaveTextToFile(const wchar_t* title, const wchar_t* filter, const wchar_t* defaultExtension,
                   const wchar_t* text);

// Every part between separators, in order, empty parts included (so an empty text is one empty
// part). out is emptied first. False only for a null text.
bool SplitString(const wchar_t* text, CStringArray& out, wchar_t separator);

// "Es wurden keine <plural> <verb>." for 0 or less, "Es wurde ein <singular> <verb>." for 1, else
// "Es wurden <count> <plural> <verb>.".
CString FormatCountMessage(int count, const wchar_t* singular, const wchar_t* plural, const wchar_t* verb);

// Checks a tokenised script command. 0: not this command (no tokens, or another first word;
// code 0). 1: the command, well formed (code 0). -1: the command, malformed: code -52 for fewer
// than min tokens, -53 for more than max, -50 when a given second, third or fourth word differs
// (without case) from the token at that place.
int CheckArguments(int& code, const CStringArray& tokens, const wchar_t* keyword, int min, int max,
                   const wchar_t* second = nullptr, const wchar_t* third = nullptr,
                   const wchar_t* fourth = nullptr);

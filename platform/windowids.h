#pragma once
// Where the program's own window, control and command numbers and the Windows dialog result codes
// meet wxWidgets' ids. The program keeps its numbers; only this layer knows the translation.

namespace platform
{
// What modal dialogs and message boxes answer with, as the program's callers expect.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// The wx id of one of the program's numbers: IDOK, IDCANCEL, IDYES and IDNO are wx's standard
// buttons; a number inside wx's reserved range 4999-5999 moves up by a fixed offset so it never
// clashes with wx's own ids (the program has no numbers where they land); every other number
// stays as it is.
int WindowId(int id);
// The reverse: the program's number, or the result code, of a wx id (ShowModal's result too).
int ProgramId(int windowId);
} // namespace platform

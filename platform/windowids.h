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

// The wx id of one of the program's numbers. wxWidgets takes window and menu ids only up to 0x7FFE
// and keeps 4999-5999 for its own, so:
//   IDOK, IDCANCEL, IDYES, IDNO                    -> wx's standard buttons
//   4999-5999      (numbers in wx's own range)     -> +20000: 24999-25999
//   0x8000-0x87FF  (the program's commands)        -> 0x6600-0x6DFF
//   0xE000-0xEFFE  (the framework's commands)      -> 0x7000-0x7FFE
//   every other number below 0x7FFF                -> unchanged (the program has none where the
//                                                     ranges above land; wx's negative ids pass)
//   any other number                               -> wxID_NONE: it has no wx form
int WindowId(int id);
// The reverse: the program's number, or the result code, of a wx id (ShowModal's result too).
int ProgramId(int windowId);
} // namespace platform

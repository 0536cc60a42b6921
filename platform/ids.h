#pragma once
// The program's control and command ids keep their numbers; wxWidgets takes window and menu ids
// only from 0 to 0x7FFE and keeps 4999-5999 for its stock ids. These two functions are the one
// place where the program's numbers become wxWidgets ids and back:
//   4999-5999       (controls in wx's stock range)   +14000 -> 18999-19999
//   0x8000-0x8FFF   (the program's commands)         -0x2000 -> 0x6000-0x6FFF
//   0xE000-0xEFFE   (the framework's commands)       -0x7000 -> 0x7000-0x7FFE
//   0-4998, 6000-18998, 20000-0x5FFF                 unchanged
// Any other id (one that would meet a shifted range, or above them all) has no wxWidgets form:
// wxID_NONE. So every program id has at most one window id and back.

namespace platform
{
int ToWindowId(unsigned id);
// The program's number of a wxWidgets id; ids the program never handed out come back unchanged.
unsigned FromWindowId(int id);
} // namespace platform

#pragma once
// Enter in a dialog as Windows has it, acting as the key goes down. The toolkit presses the default
// button only once the key is released or a quarter second has passed, and until then the keys
// typed after Enter still go into the dialog instead of where the focus goes next. UI thread only.

class wxKeyEvent;
class wxTopLevelWindow;

namespace KT::DialogEnter
{
// Enter or the keypad's Enter, without modifiers.
bool IsEnter(const wxKeyEvent& event);
// Acts on Enter in the dialog: a list with an action of its own (its item activation) acts on its
// current row; else the dialog's default button is pressed, unless the control with the keyboard
// keeps Enter (a multi-line field or one that asks for Enter, a check box, a button). False when
// nothing was done: the key then goes on to the control.
bool Act(wxTopLevelWindow& dialog);
} // namespace KT::DialogEnter

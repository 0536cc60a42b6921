#pragma once
// The reversible scramble in which older configuration files kept remembered passwords. It hides
// nothing: it is here only so such values can still be read (they are saved protected next time).

#include "platform/text.h"

// Every UTF-16 unit of the text is combined by exclusive or with the key. The key is the profile
// value "Settings"/"LegacyScrambleKey" when set, so values from an installation that used another
// key can be read; else DEFAULT_SCRAMBLE_KEY.
constexpr long DEFAULT_SCRAMBLE_KEY = 0x00A5;

// Mode 1 scrambles; any other mode gives an empty text. Applying it twice gives the text back.
CString ScrambleText(const CString& text, int mode);
// The same operation, named for the reading side.
CString UnscrambleText(const CString& text, int mode);

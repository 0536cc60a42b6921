#pragma once
// The program's locale: letters and dates as the desktop has them, numbers always with a decimal
// point, and the toolkit's own texts (print preview, standard buttons) in German whatever the
// desktop's language, as the rest of the program speaks.

namespace platform
{
// Takes LC_CTYPE (UTF-8 where the environment names none), LC_MESSAGES and LC_TIME from the
// environment and sets LC_NUMERIC to "C", so numbers written into SQL, exports and the
// configuration keep their point under any locale; then makes the toolkit translate its texts with
// its German catalogue, its standard buttons included. Once at start, UI thread, after wxWidgets
// started.
void UseProgramLocale();
} // namespace platform

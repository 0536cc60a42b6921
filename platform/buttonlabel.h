#pragma once
// The label of the program's Cancel buttons.

#include <wx/string.h>

namespace platform
{
// `label` for a button with the id wxID_CANCEL, shown as given. wxGTK shows a button whose label
// reads like the toolkit's own label for its id (which the toolkit's German catalogue makes
// "Abbrechen") as GTK's stock button, labelled in the desktop's language; a mnemonic at the
// label's start keeps it the program's.
inline wxString CancelLabel(const wxString& label = L"Abbrechen")
{
    return label.Contains(L'&') ? label : L"&" + label;
}
} // namespace platform

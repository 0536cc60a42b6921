#pragma once
// The label of the program's Cancel buttons.

#include <wx/string.h>

namespace platform
{
// `label` for a button with the id wxID_CANCEL, with its mnemonic at the start where it has none:
// as given it would read like the toolkit's own label for the id and be shown as GTK's stock
// button, whose mnemonic (Ab&brechen) is another.
inline wxString CancelLabel(const wxString& label = L"Abbrechen")
{
    return label.Contains(L'&') ? label : L"&" + label;
}
} // namespace platform

#pragma once
// A combo box that takes its entries from a string list. UI thread only.

#include "platform/text.h"

#include <wx/combobox.h>

class CVComboBox : public wxComboBox
{
public:
    using wxComboBox::wxComboBox;

    // Appends every entry in order; true.
    bool Fill(const CStringArray& entries);
};

/*
 * Appends without clearing, so a second Fill adds to the first.
 */
#include "vcombobox.h"

bool CVComboBox::Fill(const CStringArray& entries)
{
    Append(entries);
    return true;
}

#pragma once
// A string array with find, join, remove and a case-blind sort. Case folding is ASCII only.

#include "platform/text.h"

class CVStringArray : public CStringArray
{
public:
    using CStringArray::CStringArray;

    // The index of the first equal element; -1 when none.
    int Find(const wxString& text, bool caseSensitive) const;
    // The elements with the separator between them.
    CString GetAsCSV(wchar_t separator) const;
    // Removes the first element equal to the text (with case); false when none matched.
    bool Remove(const wxString& text);
    // Stable: equal elements keep their order.
    void Sort(bool ascending);
};

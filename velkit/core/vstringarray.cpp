/*
 * Searches, joins, removes and sorts strings by linear passes over the inherited array.
 */
#include "vstringarray.h"

#include <algorithm>

namespace
{
// Folded to lower case, as the C library compares without case: "_" sorts before letters.
int CompareNoCase(const wxString& a, const wxString& b)
{
    // Folding to upper case instead would put "_" (0x5F) after the letters (0x41 to 0x5A).
    return platform::AsciiLower(a).compare(platform::AsciiLower(b));
}
} // namespace

int CVStringArray::Find(const wxString& text, bool caseSensitive) const
{
    for (size_t index = 0; index < size(); ++index)
    {
        if (caseSensitive ? (*this)[index] == text : platform::EqualsNoCase((*this)[index], text))
            return int(index);
    }
    return -1;
}

CString CVStringArray::GetAsCSV(wchar_t separator) const
{
    // The escape character L'\0' turns escaping off, so an element that contains the separator
    // reads like two.
    return wxJoin(*this, separator, L'\0');
}

bool CVStringArray::Remove(const wxString& text)
{
    const int index = Find(text, true);
    if (index < 0)
        return false;
    RemoveAt(size_t(index));
    return true;
}

void CVStringArray::Sort(bool ascending)
{
    std::stable_sort(begin(), end(),
                     [ascending](const wxString& a, const wxString& b)
                     {
                         const int order = CompareNoCase(a, b);
                         // Both comparisons are strict, as the sort requires: "a" and "A" count as
                         // equal and keep their order when descending too.
                         return ascending ? order < 0 : order > 0;
                     });
}

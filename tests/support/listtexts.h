#pragma once
// Whether a report list shows its column headers and values whole, not cut at the column's edge.

#include <gtest/gtest.h>

#include <wx/listctrl.h>

namespace qvxtest
{
// Each column is at least as wide as its header's text and its widest value, plus the inset the
// list draws on either side of a text.
inline void ExpectTextsShownWhole(wxListCtrl& list)
{
    constexpr int INSET = 10;
    for (int column = 0; column < list.GetColumnCount(); ++column)
    {
        wxListItem header;
        header.SetMask(wxLIST_MASK_TEXT);
        list.GetColumn(column, header);
        const int width = list.GetColumnWidth(column);
        EXPECT_LE(list.GetTextExtent(header.GetText()).x + INSET, width) << "header " << header.GetText();
        wxString widest;
        for (long row = 0; row < list.GetItemCount(); ++row)
            if (const wxString value = list.GetItemText(row, column);
                list.GetTextExtent(value).x > list.GetTextExtent(widest).x)
                widest = value;
        EXPECT_LE(list.GetTextExtent(widest).x + INSET, width) << "value " << widest;
    }
}
} // namespace qvxtest

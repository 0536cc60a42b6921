/*
 * Collects the item data of selected rows, keeps one row marked by its index, and fits column
 * widths to their text.
 */
#include "vlistctrl.h"

#include <wx/settings.h>

#include <algorithm>

CVListCtrl::CVListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxListCtrl(parent, id, pos, size, style)
{
}

size_t CVListCtrl::GetSelectedItemData(std::vector<wxUIntPtr>& data) const
{
    for (long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row >= 0;
         row = GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        data.push_back(GetItemData(row));
    return data.size();
}

void CVListCtrl::SetMarkedRow(long row)
{
    // Rows may have been deleted since the last call, so the old index is checked before that row
    // gets its normal look back.
    if (m_nMarkedRow >= 0 && m_nMarkedRow < GetItemCount())
        ShowRow(m_nMarkedRow, false);
    m_nMarkedRow = row;
    if (row >= 0 && row < GetItemCount())
        ShowRow(row, true);
}

void CVListCtrl::ShowRow(long row, bool marked)
{
    SetItemTextColour(row, marked ? *wxBLUE : GetTextColour());
    SetItemFont(row, marked ? GetFont().Bold() : GetFont());
}

int FitColumnsToText(wxListCtrl& list)
{
    int total = 0;
    for (int column = 0; column < list.GetColumnCount(); ++column)
    {
        // Each autosize overwrites the width, so the given one is read first: 150 given, 180 for
        // the values and 60 for the header end at 180.
        const int given = list.GetColumnWidth(column);
        list.SetColumnWidth(column, wxLIST_AUTOSIZE);
        const int values = list.GetColumnWidth(column);
        list.SetColumnWidth(column, wxLIST_AUTOSIZE_USEHEADER);
        const int header = list.GetColumnWidth(column);
        list.SetColumnWidth(column, std::max({given, values, header}));
        total += list.GetColumnWidth(column);
    }
    return total;
}

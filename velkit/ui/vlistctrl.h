#pragma once
// A report list that hands out the item data of its selected rows and can show one marked row in
// blue and bold. UI thread only.

#include <wx/listctrl.h>

#include <vector>

class CVListCtrl : public wxListCtrl
{
public:
    CVListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = wxLC_REPORT);

    // Appends the item data of every selected row, top to bottom; the list's new count.
    size_t GetSelectedItemData(std::vector<wxUIntPtr>& data) const;
    // The row shown in blue with the bold font; -1 marks none.
    void SetMarkedRow(long row);
    long GetMarkedRow() const { return m_nMarkedRow; }

private:
    void ShowRow(long row, bool marked);

    long m_nMarkedRow = -1;
};

// Widens each column of a report list, never narrowing it, so that its header and every value it
// holds show whole; call again after the rows change. The width of all columns together.
int FitColumnsToText(wxListCtrl& list);

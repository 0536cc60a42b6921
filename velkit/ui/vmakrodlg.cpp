/*
 * Lists the macro table in a two-column report and keeps the key of the selected row.
 * CreateControls builds the list, TransferDataToWindow refills it from the table, and the update
 * button asks for that refill through UpdateData. TransferDataFromWindow stores the selected key
 * in m_strMakro, where the caller reads it.
 */
#include "vmakrodlg.h"

#include "vlistctrl.h"

#include "platform/buttonlabel.h"
#include "platform/windowids.h"
#include "velkit/core/vmakros.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>

#include <algorithm>
#include <utility>
#include <vector>

CVMakroDlg::CVMakroDlg(wxWindow* parent) : CVDialog(IDD, parent, L"Makros")
{
    m_strHelpTitle = L"makros";
}

void CVMakroDlg::CreateControls()
{
    SetTitle(KT::Lang::Trans(L"IDD_MAKRO"));
    m_pList = new wxListCtrl(this, platform::WindowId(IDC_MAKRO_LIST), wxDefaultPosition, wxSize(370, 300),
                             wxLC_REPORT | wxLC_SINGLE_SEL);
    m_pList->AppendColumn(KT::Lang::Trans(L"IDC_MAKRO"), wxLIST_FORMAT_LEFT, 150);
    m_pList->AppendColumn(KT::Lang::Trans(L"IDC_VALUE"), wxLIST_FORMAT_LEFT, 200);

    auto* update = new wxButton(this, platform::WindowId(IDC_UPDATE), KT::Lang::Trans(L"IDC_UPDATE"));
    update->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnUpdateMakroList(); });
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(update);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, KT::Lang::Trans(L"IDOK")), 0, wxRIGHT, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, platform::CancelLabel(KT::Lang::Trans(L"IDCANCEL"))));

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pList, 1, wxEXPAND | wxALL, 7);
    sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 7);
    SetSizer(sizer);
}

void CVMakroDlg::OnUpdateMakroList()
{
    UpdateData(false);
}

bool CVMakroDlg::TransferDataToWindow()
{
    // Before CreateControls has run there is nothing to fill, which does not count as a failure.
    if (!m_pList)
        return true;
    std::vector<std::pair<CString, CString>> rows;
    const CVMakros& table = KT::MAKROS::Table();
    // GetNextMakro moves position on, so the loop header has no step of its own.
    for (auto position = table.GetFirstMakro(); !table.IsEnd(position);)
    {
        CString key, value;
        table.GetNextMakro(position, key, value);
        rows.emplace_back(key, value);
    }
    // Case is ignored, so "$(.alpha)" comes before "$(.Beta)"; keys that differ only in case keep
    // the table's order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.first.CmpNoCase(b.first) < 0; });
    m_pList->DeleteAllItems();
    for (const auto& [key, value] : rows)
    {
        // InsertItem returns the index of the new row, which is needed to place the value in
        // column 1.
        const long row = m_pList->InsertItem(m_pList->GetItemCount(), key);
        m_pList->SetItem(row, 1, value);
    }
    // The widths set in CreateControls act as minimums, and a column widened for a long value
    // stays wide after a refresh.
    FitColumnsToText(*m_pList);
    return true;
}

bool CVMakroDlg::TransferDataFromWindow()
{
    if (!m_pList)
        return true;
    const long row = m_pList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    // GetNextItem gives -1 when no row is selected; a key stored earlier is then cleared.
    m_strMakro = row < 0 ? CString() : m_pList->GetItemText(row, 0);
    return true;
}

/*
 * Joins the command texts with the accelerator table into rows, once, in the constructor. The list
 * control and the printed HTML table both read these rows, so they show the same content, and the
 * accelerator table is not needed afterwards.
 */
#include "keyboardmapdlg.h"

#include "maincommands.h"

#include "velkit/ui/vlistctrl.h"

#include <wx/button.h>
#include <wx/html/htmprint.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/sizer.h>

namespace
{
// The ampersand has to be replaced first. Done last, it would also hit the entities just inserted
// and turn "<" into "&amp;lt;".
wxString Escape(const wxString& text)
{
    wxString escaped = text;
    escaped.Replace(L"&", L"&amp;");
    escaped.Replace(L"<", L"&lt;");
    escaped.Replace(L">", L"&gt;");
    return escaped;
}
} // namespace

CKeyboardMapDlg::CKeyboardMapDlg(wxWindow* parent, const CVAcceleratorTable& keys)
    : CVDialog(IDD, parent, L"Tastaturbelegung"), m_Rows(BuildRows(keys))
{
}

std::vector<CKeyboardMapDlg::Row> CKeyboardMapDlg::BuildRows(const CVAcceleratorTable& keys)
{
    std::vector<Row> rows;
    for (const CommandText& text : GetCommandTexts())
    {
        Row row{text.label, wxString(), text.description};
        // Removes every ampersand, so "&Drucken" is listed as "Drucken".
        row.command.Replace(L"&", L"");
        for (const CVAcceleratorTable::Entry& entry : keys.GetEntries())
        {
            // The search goes on after a match because a command can have several keys; two of
            // them end up as one text joined by a comma.
            if (entry.command != int(text.id))
                continue;
            if (!row.keys.empty())
                row.keys += L", ";
            row.keys += CVAcceleratorTable::KeyText(entry);
        }
        // Added without a test for keys, so a command that has none is listed with an empty key
        // column.
        rows.push_back(row);
    }
    return rows;
}

wxString CKeyboardMapDlg::ToHtml(const std::vector<Row>& rows)
{
    wxString html = L"<html><body><h3>Tastaturbelegung</h3><table border=1 cellpadding=3 cellspacing=0>"
                    L"<tr><th>Befehl</th><th>Tasten</th><th>Beschreibung</th></tr>";
    for (const Row& row : rows)
        html += L"<tr><td>" + Escape(row.command) + L"</td><td>" + Escape(row.keys) + L"</td><td>" +
                Escape(row.description) + L"</td></tr>";
    return html + L"</table></body></html>";
}

void CKeyboardMapDlg::CreateControls()
{
    auto* list = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_HRULES);
    list->AppendColumn(L"Befehl");
    list->AppendColumn(L"Tasten");
    list->AppendColumn(L"Beschreibung");
    for (const Row& row : m_Rows)
    {
        const long item = list->InsertItem(list->GetItemCount(), row.command);
        list->SetItem(item, 1, row.keys);
        list->SetItem(item, 2, row.description);
    }
    // Every text whole: each column as wide as its longest text.
    const int width = FitColumnsToText(*list) + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X) + 8;
    // The width includes room for a vertical scroll bar, so that its appearance does not cover the
    // last column. The height is fixed; longer lists scroll.
    list->SetInitialSize(wxSize(width, 420));
    auto* print = new wxButton(this, wxID_PRINT, L"&Drucken...");
    print->Bind(wxEVT_BUTTON,
                [this](wxCommandEvent&)
                {
                    wxHtmlEasyPrinting printing(L"Tastaturbelegung", this);
                    printing.PrintText(ToHtml(m_Rows));
                });
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(print, 0);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, L"Schließen"), 0);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // The list alone has a proportion, so it takes the extra height when the dialog grows.
    sizer->Add(list, 1, wxEXPAND | wxALL, 7);
    sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 7);
    SetSizer(sizer);
}

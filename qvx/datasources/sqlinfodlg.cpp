/*
 * Lists the data types of a driver on the left and the properties of the selected one on the
 * right. OnInitDialog loads the type texts into m_arTypes, sorts them and appends one name per
 * text to the list box; ShowSelectedType takes the selected index back to m_arTypes and splits
 * that text into rows. List box and array therefore have to keep the same order and length.
 */
#include "sqlinfodlg.h"

#include "driverinfocontrols.h"
#include "vdatabase.h"

#include "shell/aboutdlg.h"

#include "velkit/core/vregistry.h"
#include "velkit/core/vstringarray.h"
#include "velkit/ui/vlistctrl.h"

#include "platform/windowids.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/wupdlock.h>

namespace
{
// A type text's lines as one list of key=value entries.
CVRegistry Entries(const wxString& typeText)
{
    // Works on a copy, since Replace changes the text in place: "A=1\nB=2" becomes "A=1;B=2",
    // which gives two entries.
    wxString text = typeText;
    text.Replace(L"\n", L";");
    return CVRegistry(text.wc_str());
}
} // namespace

CSQLInfoDlg::CSQLInfoDlg(wxWindow* parent)
    : CVDialog(CAboutDlg::AppIcon(32), L"Eigenschaften von Datentypen",
               L"Markieren Sie einen Datentyp in der Liste unten links, um detaillierte Informationen zu den "
               L"Eigenschaften des Datentyps anzuzeigen.",
               IDD, parent, L"Datentypen")
{
    m_bSuppressInBatchMode = false;
}

void CSQLInfoDlg::CreateControls()
{
    using platform::WindowId;
    auto* fields = new wxFlexGridSizer(2, wxSize(8, 6));
    fields->AddGrowableCol(1);
    m_Source.AddTo(this, fields);
    m_pTypes = new wxListBox(this, WindowId(IDC_TYPES), wxDefaultPosition, wxSize(180, 300));
    // The event comes only from the person's own selection; SetSelection in code sends none, which
    // is why OnInitDialog calls ShowSelectedType itself.
    m_pTypes->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { ShowSelectedType(); });
    m_pProperties = new CVListCtrl(this, WindowId(IDC_PROPERTIES), wxDefaultPosition, wxSize(300, 300));
    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    lists->Add(m_pTypes, 0, wxEXPAND);
    lists->Add(m_pProperties, 1, wxEXPAND | wxLEFT, 8);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(fields, 0, wxEXPAND | wxALL, 10);
    sizer->Add(lists, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);
    sizer->Add(new wxButton(this, WindowId(1), L"Schließen"), 0, wxALIGN_RIGHT | wxALL, 10);
    SetSizerAndFit(sizer);
}

bool CSQLInfoDlg::OnInitDialog()
{
    CVDatabase* database = m_Source.Resolve(m_DSN);
    CVDialog::OnInitDialog();
    m_pProperties->AppendColumn(L"Eigenschaft", wxLIST_FORMAT_LEFT, 110);
    m_pProperties->AppendColumn(L"Wert", wxLIST_FORMAT_LEFT, 80);
    FitColumnsToText(*m_pProperties);
    // Without a database or type list the dialog still opens, with its columns set up and both
    // lists empty.
    if (!database || !database->GetTypeNames(m_arTypes, SQL_ALL_TYPES))
        return true;
    // Sorting must come before the names are appended, or the list box index would point to
    // another type's text.
    m_arTypes.Sort(true);
    for (const CString& type : m_arTypes)
    {
        const CVRegistry entries = Entries(type);
        CString name;
        // The value of the first entry serves as the name. A text without entries is appended with
        // an empty name, so that the indexes stay aligned.
        if (entries.GetSize() > 0)
            entries.GetValueAt(0, name);
        m_pTypes->Append(name);
    }
    // "INT" matches "int identity" as well as "int", and the first one in the list wins. Without a
    // match nothing is selected and the property list stays empty.
    for (unsigned index = 0; index < m_pTypes->GetCount(); ++index)
        if (m_pTypes->GetString(index).Lower().StartsWith(m_strTypeName.Lower()))
        {
            m_pTypes->SetSelection(int(index));
            ShowSelectedType();
            break;
        }
    return true;
}

void CSQLInfoDlg::ShowSelectedType()
{
    // Holds back redrawing until the method returns, on the early return too, so clearing and
    // refilling does not flicker.
    wxWindowUpdateLocker noRedraw(m_pProperties);
    m_pProperties->DeleteAllItems();
    const int selected = m_pTypes->GetSelection();
    // The old rows are already gone here, so having no selection leaves an empty property list.
    if (selected == wxNOT_FOUND || size_t(selected) >= m_arTypes.size())
        return;
    const CVRegistry entries = Entries(m_arTypes[size_t(selected)]);
    for (int index = 0; index < entries.GetSize(); ++index)
    {
        CString value;
        entries.GetValueAt(index, value);
        const long row = m_pProperties->InsertItem(m_pProperties->GetItemCount(), entries.GetKeyAt(index));
        m_pProperties->SetItem(row, 1, value);
    }
    // Measured anew for each type, because the lengths of keys and values differ.
    FitColumnsToText(*m_pProperties);
}

/*
 * Lets the person pick one snippet from a list, shows its SQL and a macro-expanded preview, and
 * hands the text back in m_strSQL. OnInitDialog asks the application's snippet manager for the
 * snippets that fit the DBMS, fills the list and restores the last selection; from then on
 * selection events lead to ShowSelection. That method refreshes both text boxes, m_strSQL and the
 * shared LAST_SNIPPET_NAME, so the result is ready before OK is pressed.
 */
#include "selectsqlsnippetdlg.h"

#include "sqlsnippetmanager.h"

#include "platform/buttonlabel.h"
#include "platform/windowids.h"
#include "qvx/shell/aboutdlg.h"
#include "velkit/core/vmakros.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// Written by ShowSelection as soon as a snippet is shown, so the next picker starts on it even if
// this one ends with Cancel.
CString LAST_SNIPPET_NAME;

CSelectSqlSnippetDlg::CSelectSqlSnippetDlg(const wchar_t* dbms, wxWindow* parent)
    : CVDialog(CAboutDlg::AppIcon(32), L"Wählen Sie ein SQL-Snippet aus.",
               L"SQL-Snippets sind häufig verwendete SQL-Statements, die von Ihnen individuell definiert und "
               L"verwaltet werden können.",
               IDD, parent, L"SQL-Snippet auswählen"),
      m_strDBMS(dbms ? dbms : L"")
{
    m_strHelpTitle = L"sql-snippets";
}

void CSelectSqlSnippetDlg::CreateControls()
{
    m_pList = new wxListBox(this, platform::WindowId(IDC_LIST), wxDefaultPosition, wxSize(220, 300));
    m_pList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { ShowSelection(); });
    m_pList->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { OnOK(); });
    const long textStyle = wxTE_MULTILINE | wxTE_READONLY | wxHSCROLL;
    auto* sql = new wxTextCtrl(this, platform::WindowId(IDC_SQL), wxString(), wxDefaultPosition,
                               wxSize(460, 130), textStyle);
    auto* preview = new wxTextCtrl(this, platform::WindowId(IDC_PREVIEW), wxString(), wxDefaultPosition,
                                   wxSize(460, 130), textStyle);
    auto* previewCaption =
        new wxStaticText(this, wxID_ANY,
                         L"Vorschau (Das SQL-Snippet würde im aktuellen Kontext folgendermaßen an "
                         L"die Datenbank übergeben werden):");
    previewCaption->Wrap(460);

    auto* list = new wxBoxSizer(wxVERTICAL);
    list->Add(new wxStaticText(this, platform::WindowId(IDC_LIST_CAPTION), wxString()), 0, wxBOTTOM, 3);
    list->Add(m_pList, 1, wxEXPAND);
    auto* texts = new wxBoxSizer(wxVERTICAL);
    texts->Add(new wxStaticText(this, wxID_ANY, L"Einzufügendes SQL-Snippet:"), 0, wxBOTTOM, 3);
    texts->Add(sql, 1, wxEXPAND | wxBOTTOM, 7);
    texts->Add(previewCaption, 0, wxBOTTOM, 3);
    texts->Add(preview, 1, wxEXPAND);
    auto* panes = new wxBoxSizer(wxHORIZONTAL);
    panes->Add(list, 0, wxEXPAND | wxRIGHT, 7);
    panes->Add(texts, 1, wxEXPAND);

    auto* buttons = new wxStdDialogButtonSizer;
    buttons->AddButton(new wxButton(this, wxID_OK, L"OK"));
    buttons->AddButton(new wxButton(this, wxID_CANCEL, platform::CancelLabel()));
    buttons->Realize();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(panes, 1, wxEXPAND | wxALL, 7);
    sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 7);
    SetSizer(sizer);
}

bool CSelectSqlSnippetDlg::OnInitDialog()
{
    CVDialog::OnInitDialog();
    _SetWindowText(IDC_LIST_CAPTION,
                   m_strDBMS.empty()
                       ? wxString(L"Verfügbare QSL- und SQL-Snippets für alle DBMS:")
                       : wxString::Format(L"Verfügbare QSL- und SQL-Snippets für DBMS '%s':", m_strDBMS));
    // The DBMS is passed as an empty string, never as null: null would also list snippets without
    // a default text. List rows are appended in the same order and the list box is unsorted, so a
    // row number is also the index into m_Snippets.
    GetSnippetManager().GetSnippets(m_Snippets, m_strDBMS.wc_str());
    for (const CSqlSnippet* snippet : m_Snippets)
        m_pList->Append(snippet->GetName());
    if (!m_Snippets.empty())
    {
        // The snippet shown last: its own name first, else the first that begins with it.
        int found = wxNOT_FOUND;
        // Two passes, because a prefix match may stand before the exact one. With "Join"
        // remembered and the rows "Join links", "Join", this pass finds row 1, where the prefix
        // pass alone would stop at row 0.
        for (unsigned index = 0; index < m_pList->GetCount() && found == wxNOT_FOUND; ++index)
        {
            if (platform::EqualsNoCase(m_pList->GetString(index), LAST_SNIPPET_NAME))
                found = int(index);
        }
        for (unsigned index = 0; index < m_pList->GetCount() && found == wxNOT_FOUND; ++index)
        {
            if (platform::StartsWithNoCase(m_pList->GetString(index), LAST_SNIPPET_NAME))
                found = int(index);
        }
        // The remembered snippet may have no text for this DBMS and so be absent; the first row is
        // then taken.
        if (LAST_SNIPPET_NAME.empty() || found == wxNOT_FOUND)
            found = 0;
        m_pList->SetSelection(found);
        // SetSelection sends no wxEVT_LISTBOX, so the texts and m_strSQL must be filled by hand
        // here.
        ShowSelection();
    }
    if (GetSizer())
        GetSizer()->Fit(this);
    m_pList->SetFocus();
    return false;
}

void CSelectSqlSnippetDlg::ShowSelection()
{
    const int index = m_pList->GetSelection();
    if (index == wxNOT_FOUND || size_t(index) >= m_Snippets.size())
    {
        // Without a valid row the result is emptied, so OK cannot return the text of an earlier
        // selection.
        m_strSQL.clear();
        return;
    }
    LAST_SNIPPET_NAME = m_pList->GetString(unsigned(index));
    m_strSQL = m_Snippets[size_t(index)]->GetSQL(m_strDBMS.wc_str());
    _SetWindowText(IDC_SQL, m_strSQL);
    // Macros are expanded for the preview alone; m_strSQL goes to the caller with its macros still
    // in place.
    _SetWindowText(IDC_PREVIEW, KT::MAKROS::Makro(m_strSQL, L"???"));
    m_pList->SetFocus();
}

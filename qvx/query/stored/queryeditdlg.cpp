/*
 * Edits one stored query, that is its name, DBMS and SQL text, in a dialog. The caller's values
 * are shown in the controls and kept as start values by OnInitDialog. OnOK reads the controls
 * back, compares them with the start values, checks them and saves through the query manager.
 * OnReset only refills the controls from the start values.
 */
#include "queryeditdlg.h"

#include "querymanager2.h"

#include "platform/buttonlabel.h"
#include "platform/messagebox.h"
#include "platform/windowids.h"
#include "velkit/core/csvstring.h"
#include "velkit/core/vreport.h"
#include "velkit/core/vstringarray.h"
#include "velkit/ui/vwinappex.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
constexpr const wchar_t* DEFAULT_QUERY_TEXT =
    L"Eine Default-Abfrage gilt für alle Datenbanken, für die keine spezielle "
    L"Abfrage mit der gleichen Bezeichnung definiert ist";

// The known DBMS products: the profile value, its default without an application.
CString GetProducts()
{
    if (auto* app = dynamic_cast<CVWinAppEx*>(wxApp::GetInstance()))
        return app->GetXmlProfileString(L"systems;dbms", L"products", DEFAULT_DBMS_PRODUCTS);
    return DEFAULT_DBMS_PRODUCTS;
}

void ShowBox(const wxString& text, long icon)
{
    platform::ShowMessageBox(text, wxOK | icon);
}
} // namespace

CQueryEditDlg::CQueryEditDlg(CQueryManager2* manager, bool isNew, wxWindow* parent)
    : CVDialog(IDD, parent, L"Abfrage"), m_pManager(manager), m_bNew(isNew)
{
    m_bSuppressInBatchMode = false;
}

void CQueryEditDlg::CreateControls()
{
    // Header and description stay empty here; OnInitDialog fills them by id, as their text depends
    // on whether the query is new and on its DBMS.
    auto* header = new wxStaticText(this, platform::WindowId(IDC_HEADER), wxString());
    auto* description = new wxStaticText(this, platform::WindowId(IDC_DESCRIPTION), wxString());
    m_pName = new wxTextCtrl(this, platform::WindowId(IDC_NAME));
    m_pDBMS = new wxChoice(this, platform::WindowId(IDC_DBMS));
    m_pSQL = new wxTextCtrl(this, platform::WindowId(IDC_SQL), wxString(), wxDefaultPosition,
                            wxSize(520, 220), wxTE_MULTILINE | wxHSCROLL);
    auto* reset = new wxButton(this, platform::WindowId(IDC_RESET), L"Zurücksetzen");
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnReset(); }, platform::WindowId(IDC_RESET));

    auto* fields = new wxFlexGridSizer(2, 5, 7);
    fields->AddGrowableCol(1);
    fields->Add(new wxStaticText(this, wxID_ANY, L"Bezeichnung:"), 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(m_pName, 1, wxEXPAND);
    fields->Add(new wxStaticText(this, wxID_ANY, L"DBMS:"), 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(m_pDBMS, 1, wxEXPAND);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(reset);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, L"OK"), 0, wxRIGHT, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, platform::CancelLabel()));

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(header, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 7);
    sizer->Add(description, 0, wxEXPAND | wxALL, 7);
    sizer->Add(fields, 0, wxEXPAND | wxLEFT | wxRIGHT, 7);
    sizer->Add(new wxStaticText(this, wxID_ANY, L"SQL:"), 0, wxLEFT | wxRIGHT | wxTOP, 7);
    // The only row with a share of the spare height: when the dialog grows, the SQL field grows
    // with it.
    sizer->Add(m_pSQL, 1, wxEXPAND | wxALL, 7);
    sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 7);
    SetSizer(sizer);
}

bool CQueryEditDlg::OnInitDialog()
{
    CVDialog::OnInitDialog();
    // Taken before the user can change anything. IsModified and OnReset rely on these copies, and
    // OnOK needs them to find the old entry after a rename.
    m_strStartName = m_strName;
    m_strStartDBMS = m_strDBMS;
    m_strStartSQL = m_strSQL;
    if (m_bNew)
    {
        SetTitle(L"Neue Abfrage estellen");
        SetHeader(IDC_HEADER, L"Erstellen Sie hier eine neue wiederverwendbare Abfrage");
        _SetWindowText(IDC_DESCRIPTION, DEFAULT_QUERY_TEXT);
    }
    else
    {
        SetTitle(L"Abfrage verändern");
        if (IsDefaultDBMS(m_strDBMS))
        {
            SetHeader(
                IDC_HEADER,
                wxString::Format(L"Abfrage '%s' für alle Datenbanken bearbeiten (Default-Abfrage)", m_strName)
                    .wc_str());
            _SetWindowText(IDC_DESCRIPTION, DEFAULT_QUERY_TEXT);
        }
        else
        {
            SetHeader(IDC_HEADER,
                      wxString::Format(L"Abfrage '%s' für %s bearbeiten", m_strName, m_strDBMS).wc_str());
            _SetWindowText(IDC_DESCRIPTION, L"Eine spezielle Abfrage muss sich von der Default-Abfrage "
                                            L"unterscheiden. ");
        }
        // The DBMS of an existing entry is fixed; only its name and text can be edited.
        m_pDBMS->Disable();
    }
    // A drop-down list sorted by our code (as CVStringArray sorts), not by the toolkit's.
    const CCSVString products(GetProducts(), L';');
    // An empty product list adds no entries at all, not even the default one; SelectDBMS below
    // then inserts what it needs.
    if (products.GetSize() > 0)
    {
        CVStringArray entries;
        entries.push_back(ALL_DBMS_LABEL);
        for (const wxString& product : products.GetArray())
            entries.push_back(product);
        entries.Sort(true);
        for (const wxString& entry : entries)
            m_pDBMS->Append(entry);
    }
    // ChangeValue, unlike SetValue, sends no text event.
    m_pName->ChangeValue(m_strName);
    m_pSQL->ChangeValue(m_strSQL);
    // Needs the filled list, as an entry that is missing gets its place by comparison with those
    // already there.
    SelectDBMS(m_strDBMS);
    // Comes last, so that the size takes in the texts and entries set above.
    if (GetSizer())
        GetSizer()->Fit(this);
    return true;
}

void CQueryEditDlg::SelectDBMS(const wxString& dbms)
{
    const wxString entry = dbms.empty() ? wxString(ALL_DBMS_LABEL) : dbms;
    // True compares with case, in line with the DBMS keys of a query.
    int index = m_pDBMS->FindString(entry, true);
    if (index == wxNOT_FOUND)
    {
        // Added in its sorted place; "ORACLE" stays itself beside "Oracle".
        const wxString key = platform::AsciiLower(entry);
        index = 0;
        // Skips everything that sorts before or equal to the new entry. In "< Default >", "EXCEL",
        // "Oracle" the entry "DB2" goes to 1, and "ORACLE" goes to 3, right behind "Oracle".
        while (index < int(m_pDBMS->GetCount()) &&
               platform::AsciiLower(m_pDBMS->GetString(unsigned(index))) <= key)
            ++index;
        m_pDBMS->Insert(entry, unsigned(index));
    }
    m_pDBMS->SetSelection(index);
}

void CQueryEditDlg::TakeControlValues()
{
    m_strName = m_pName->GetValue();
    m_strSQL = m_pSQL->GetValue();
    m_strDBMS = m_pDBMS->GetStringSelection();
}

bool CQueryEditDlg::IsModified() const
{
    return m_strName != m_strStartName || m_strSQL != m_strStartSQL || m_strDBMS != m_strStartDBMS;
}

void CQueryEditDlg::OnOK()
{
    TakeControlValues();
    // Nothing changed means nothing to check or save, and the dialog closes as confirmed.
    if (!IsModified())
    {
        EndModal(wxID_OK);
        return;
    }
    // This and the next two checks return without EndModal: the dialog stays open with the input
    // kept.
    if (m_strName.empty())
    {
        ShowBox(L"Bitte geben Sie eine Bezeichnung für Ihre Abfrage ein!", wxICON_ERROR);
        return;
    }
    if (m_strSQL.empty())
    {
        ShowBox(L"Bitte geben Sie SQL-Anweisung für Ihre Abfrage ein!", wxICON_ERROR);
        return;
    }
    CString existing;
    bool isDefault = false;
    // Refuses a text that the manager already returns for this name and DBMS. The check runs
    // before Remove, so a refusal leaves the stored queries as they were.
    if (m_pManager->Find(m_strName, m_strDBMS.wc_str(), existing, isDefault) && existing == m_strSQL)
    {
        ShowBox(
            wxString::Format(L"Die Abfrage existiert bereits.\n\nDiese Meldung erhalten Sie auch dann, wenn "
                             L"die angegebene SQL-Anweisung der Default-Abfrage (gültig für alle DBMS) von "
                             L"'%s' entspricht. Hierdurch wird das Speichern redundanter Daten vermieden.",
                             m_strName),
            wxICON_WARNING);
        return;
    }
    // The old entry is looked up under its start values because the name may have changed:
    // renaming A to B has to remove A, or both would remain.
    if (!m_bNew && !m_pManager->Remove(m_strStartName, m_strStartDBMS.wc_str()))
        ReportError(wxString::Format(
            L"Die Abfrage '%s'%s konnte nicht gelöscht werden.", m_strStartName,
            m_strStartDBMS.empty() ? wxString() : wxString::Format(L" (DBMS: %s)", m_strStartDBMS)));
    if (!m_pManager->Set(m_strName.wc_str(), m_strSQL.wc_str(), m_strDBMS.wc_str()))
        ShowBox(wxString::Format(L"Die Abfrage '%s' konnte nicht gespeichert werden!", m_strName),
                wxICON_ERROR);
    EndModal(wxID_OK);
}

void CQueryEditDlg::OnReset()
{
    // Only the controls go back; the members keep their values until OnOK reads the controls
    // again.
    m_pName->ChangeValue(m_strStartName);
    m_pSQL->ChangeValue(m_strStartSQL);
    SelectDBMS(m_strStartDBMS);
}

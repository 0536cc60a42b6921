/*
 * Keeps the attributes of a data source in memory and lets the user change them row by row;
 * nothing is stored from here. m_attributes is the source, and the list is rebuilt from it after
 * each change, so a list row number is also an index into it. Selecting a row copies it into the
 * fields below the list. ApplyPending tries their content on a copy of the rows and takes it over
 * when CheckAttributes accepts it. The value field exists twice, plain and masked, and the key
 * decides which one shows.
 */
#include "dsnattributeeditor.h"

#include "velconn/dsnstore.h"

#include "platform/filedialogs.h"
#include "platform/messagebox.h"
#include "platform/text.h"

#include <odbcinst.h>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using VELM::ODBC::Attribute;
using VELM::ODBC::AttributeList;

namespace
{
// The same six dots for any password, so the list does not show its length.
const wchar_t* const MASK = L"\u25CF\u25CF\u25CF\u25CF\u25CF\u25CF";

// These have fields of their own in the dialogs.
bool IsReservedKey(const wxString& key)
{
    return platform::EqualsNoCase(key, L"Driver") || platform::EqualsNoCase(key, L"Description") ||
           platform::EqualsNoCase(key, L"DSN");
}
} // namespace

CDSNAttributeEditor::CDSNAttributeEditor(wxWindow* parent, const VELM::ODBC::CDriverKeys& known)
    : wxPanel(parent), m_known(known)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_list =
        new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(460, 200), wxLC_REPORT | wxLC_SINGLE_SEL);
    m_list->AppendColumn(L"Schlüssel", wxLIST_FORMAT_LEFT, 160);
    m_list->AppendColumn(L"Wert", wxLIST_FORMAT_LEFT, 290);
    sizer->Add(m_list, wxSizerFlags(1).Expand());

    auto* edit = new wxBoxSizer(wxHORIZONTAL);
    wxArrayString choices;
    for (const wxString& key : m_known.keys)
        choices.Add(key);
    m_key = new wxComboBox(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(150, -1), choices);
    m_value = new wxTextCtrl(this, wxID_ANY);
    m_password =
        new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_PASSWORD);
    m_browse = new wxButton(this, ID_BROWSE, L"...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    edit->Add(m_key, wxSizerFlags().CenterVertical());
    edit->Add(new wxStaticText(this, wxID_ANY, L"="),
              wxSizerFlags().CenterVertical().Border(wxLEFT | wxRIGHT));
    edit->Add(m_value, wxSizerFlags(1).CenterVertical());
    edit->Add(m_password, wxSizerFlags(1).CenterVertical());
    edit->Add(m_browse, wxSizerFlags().CenterVertical().Border(wxLEFT, 2));
    sizer->Add(edit, wxSizerFlags().Expand().Border(wxTOP));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, ID_SET, L"Übernehmen"));
    buttons->Add(new wxButton(this, ID_REMOVE, L"Entfernen"), wxSizerFlags().Border(wxLEFT));
    sizer->Add(buttons, wxSizerFlags().Expand().Border(wxTOP));
    SetSizer(sizer);
    // Both value fields start out shown. For the still empty key this hides the password field and
    // sets the file button; it comes after SetSizer because Layout works on the sizer.
    ShowValueControl();

    Bind(wxEVT_BUTTON, &CDSNAttributeEditor::OnSet, this, ID_SET);
    Bind(wxEVT_BUTTON, &CDSNAttributeEditor::OnRemove, this, ID_REMOVE);
    Bind(wxEVT_BUTTON, &CDSNAttributeEditor::OnBrowse, this, ID_BROWSE);
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, &CDSNAttributeEditor::OnSelected, this);
    m_key->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { ShowValueControl(); });
    m_key->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { ShowValueControl(); });
    // Asked again while the program idles, so the button follows the selection even after FillList
    // has dropped it.
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(m_list->GetSelectedItemCount() > 0); },
        ID_REMOVE);
}

void CDSNAttributeEditor::SetAttributes(const AttributeList& attributes)
{
    m_attributes = attributes;
    FillList();
}

void CDSNAttributeEditor::FillList()
{
    m_list->DeleteAllItems();
    for (const Attribute& entry : m_attributes)
    {
        const long row = m_list->InsertItem(m_list->GetItemCount(), entry.key);
        // An empty password stays an empty cell, so a missing one can be told from a set one.
        m_list->SetItem(row, 1,
                        VELM::ODBC::IsPasswordKey(entry.key) && !entry.value.empty() ? wxString(MASK)
                                                                                     : entry.value);
    }
}

void CDSNAttributeEditor::ShowValueControl()
{
    const wxString key = m_key->GetValue().Strip(wxString::both);
    const bool secret = VELM::ODBC::IsPasswordKey(key);
    // Swaps only when the kind of key changes. Going from a plain to a password key moves "abc"
    // from m_value to m_password and empties m_value, so no readable copy stays in the hidden
    // field.
    if (secret != m_password->IsShown())
    {
        // Carry what was typed over to the control that now shows.
        (secret ? m_password : m_value)->ChangeValue((secret ? m_value : m_password)->GetValue());
        (secret ? m_value : m_password)->ChangeValue(wxEmptyString);
        m_value->Show(!secret);
        m_password->Show(secret);
        Layout();
    }
    m_browse->Enable(m_known.IsFileKey(key));
}

void CDSNAttributeEditor::SetPending(const wxString& key, const wxString& value)
{
    // ChangeValue sends no text event, so the swap must be called by hand, and before the value is
    // set, which then lands in the field that shows.
    m_key->ChangeValue(key);
    ShowValueControl();
    (m_password->IsShown() ? m_password : m_value)->ChangeValue(value);
}

wxString CDSNAttributeEditor::GetPendingValue() const
{
    return (m_password->IsShown() ? m_password : m_value)->GetValue();
}

void CDSNAttributeEditor::ApplyPending()
{
    const wxString key = m_key->GetValue().Strip(wxString::both);
    if (key.empty())
        return;
    if (IsReservedKey(key))
        throw VELM::ODBC::CInstallerError(
            ODBC_ERROR_INVALID_KEYWORD_VALUE,
            wxString::Format(L"Der Schlüssel '%s' wird in einem eigenen Feld angegeben.", key));
    // Changed on a copy: when CheckAttributes throws, the rows, the list and the typed text stay
    // as they were.
    AttributeList changed = m_attributes;
    auto same = std::find_if(changed.begin(), changed.end(),
                             [&key](const Attribute& a) { return platform::EqualsNoCase(a.key, key); });
    if (same != changed.end())
    {
        // The row keeps its spelling of the key.
        same->value = GetPendingValue();
    }
    else
    {
        // A new row takes the driver's spelling when the key is known: with "Database" in m_known,
        // a typed "database" is stored as "Database".
        auto knownKey = std::find_if(m_known.keys.begin(), m_known.keys.end(),
                                     [&key](const wxString& k) { return platform::EqualsNoCase(k, key); });
        changed.push_back({knownKey != m_known.keys.end() ? *knownKey : key, GetPendingValue()});
    }
    VELM::ODBC::CheckAttributes(changed);
    m_attributes = std::move(changed);
    FillList();
    // The empty key makes a second call a no-op, for example when OK follows the apply button.
    SetPending(wxEmptyString, wxEmptyString);
}

void CDSNAttributeEditor::RemoveEntry(const wxString& key)
{
    std::erase_if(m_attributes, [&key](const Attribute& a) { return platform::EqualsNoCase(a.key, key); });
    FillList();
}

void CDSNAttributeEditor::OnSet(wxCommandEvent&)
{
    try
    {
        ApplyPending();
    }
    catch (const VELM::ODBC::CInstallerError& error)
    {
        platform::ShowMessageBox(error.GetText(), wxOK | wxICON_ERROR);
    }
}

void CDSNAttributeEditor::OnRemove(wxCommandEvent&)
{
    const long row = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (row >= 0 && size_t(row) < m_attributes.size())
        RemoveEntry(m_attributes[size_t(row)].key);
}

void CDSNAttributeEditor::OnBrowse(wxCommandEvent&)
{
    platform::FileRequest request;
    request.title = L"Datenbankdatei auswählen";
    // "/data/shop.db" opens the dialog in "/data" with "shop.db" as the name. A cancelled choice
    // leaves the value alone, and a chosen path is still pending until it is applied.
    const wxFileName current(GetPendingValue());
    request.folder = current.GetPath();
    request.name = current.GetFullName();
    request.wildcard =
        L"SQLite-Datenbanken (*.db;*.sqlite;*.sqlite3)|*.db;*.sqlite;*.sqlite3|Alle Dateien (*)|*";
    wxString path;
    if (platform::GetFileDialogs().ChooseFile(this, request, path))
        (m_password->IsShown() ? m_password : m_value)->ChangeValue(path);
}

void CDSNAttributeEditor::OnSelected(wxListEvent& event)
{
    const long row = event.GetIndex();
    // Copies the stored value, not the cell's text, which for a password is just the mask.
    if (row >= 0 && size_t(row) < m_attributes.size())
        SetPending(m_attributes[size_t(row)].key, m_attributes[size_t(row)].value);
}

/*
 * Splits the attributes of a data source between a description field and the attribute editor, and
 * joins them again in GetAttributes. Validate runs on the joined list when OK is pressed, so the
 * description obeys the same rules as the rows.
 */
#include "dsnsetupdlg.h"

#include "velconn/dsnattributeeditor.h"

#include "platform/text.h"

#include <wx/textctrl.h>

using VELM::ODBC::Attribute;
using VELM::ODBC::AttributeList;

namespace
{
wxString Title(VELM::ODBC::DsnScope scope, const wxString& name, bool isNew)
{
    return isNew ? wxString::Format(L"Neue %s-Datenquelle", VELM::ODBC::ScopeName(scope))
                 : wxString::Format(L"%s-Datenquelle '%s' konfigurieren", VELM::ODBC::ScopeName(scope), name);
}
} // namespace

CDSNSetupDlg::CDSNSetupDlg(wxWindow* parent, VELM::ODBC::DsnScope scope, const wxString& driver,
                           const wxString& name, const AttributeList& attributes, bool isNew)
    : CDSNEditDlg(parent, Title(scope, name, isNew), driver), m_scope(scope), m_isNew(isNew)
{
    // Nobody can type over the name of an existing source, so Validate leaves it unchecked in that
    // case.
    m_name =
        new wxTextCtrl(this, wxID_ANY, name, wxDefaultPosition, wxSize(300, -1), isNew ? 0 : wxTE_READONLY);
    AddField(L"Name:", m_name);
    m_description = new wxTextCtrl(this, wxID_ANY);
    AddField(L"Beschreibung:", m_description);

    AttributeList rows;
    for (const Attribute& entry : attributes)
    {
        if (platform::EqualsNoCase(entry.key, L"Description"))
            m_description->ChangeValue(entry.value);
        else
            rows.push_back(entry);
    }
    // "Description" stays out of the rows, since ApplyPending refuses it as a key there. The call
    // comes last because it sizes the dialog from the fields added above.
    Finish(rows);
}

void CDSNSetupDlg::SetDSNName(const wxString& name)
{
    m_name->ChangeValue(name);
}

void CDSNSetupDlg::SetDescription(const wxString& description)
{
    m_description->ChangeValue(description);
}

wxString CDSNSetupDlg::GetDSNName() const
{
    // The installer would keep blanks around a name in the section header, where nobody sees them.
    return wxString(m_name->GetValue()).Strip(wxString::both);
}

AttributeList CDSNSetupDlg::GetAttributes()
{
    AttributeList attributes;
    // An empty description is left out rather than stored empty; UpdateDataSource, given this list
    // as the edited one, then deletes a stored description.
    if (!m_description->GetValue().empty())
        attributes.push_back({L"Description", m_description->GetValue()});
    const AttributeList& rows = GetEditor().GetAttributes();
    attributes.insert(attributes.end(), rows.begin(), rows.end());
    return attributes;
}

bool CDSNSetupDlg::Validate()
{
    VELM::ODBC::CheckAttributes(GetAttributes());
    // An existing source would fail here, because its own section counts as the name being taken.
    if (m_isNew)
        VELM::ODBC::CheckNewDataSourceName(m_scope, GetDSNName());
    return true;
}

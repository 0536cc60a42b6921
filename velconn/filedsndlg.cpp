/*
 * Shows the fields of a file data source and checks them. Whether a path came in decides the mode
 * once, in the constructor: a new source gets an editable name, an existing one keeps its file.
 * Validate takes the attributes from the editor and, for a new source only, turns the typed name
 * into the path handed to the caller.
 */
#include "filedsndlg.h"

#include "velconn/dsnattributeeditor.h"
#include "velconn/velmodbc.h"

#include "platform/messagebox.h"
#include "platform/windowids.h"

#include <wx/filename.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

CFileDSNDlg::CFileDSNDlg(wxWindow* parent, const wxString& driver, const wxString& path,
                         const VELM::ODBC::AttributeList& attributes)
    : CDSNEditDlg(parent, path.empty() ? L"Neue Datei-Datenquelle" : L"Datei-Datenquelle konfigurieren",
                  driver),
      m_isNew(path.empty()), m_path(path)
{
    CString folder;
    if (m_isNew)
        VELM::ODBC::GetFileDSNPath(folder);
    else
        folder = wxFileName(path).GetPath();
    AddField(L"Ordner:", new wxStaticText(this, wxID_ANY, folder));
    m_name = new wxTextCtrl(this, wxID_ANY, wxFileName(path).GetFullName(), wxDefaultPosition,
                            wxSize(300, -1), m_isNew ? 0 : wxTE_READONLY);
    AddField(L"Dateiname:", m_name);
    Finish(attributes);
}

void CFileDSNDlg::SetFileName(const wxString& name)
{
    m_name->ChangeValue(name);
}

bool CFileDSNDlg::Validate()
{
    VELM::ODBC::CheckAttributes(GetEditor().GetAttributes());
    if (!m_isNew)
        return true;
    // Throws on an empty name or one with '/', leaving m_path as it was; answering the question
    // below with no does the same.
    const wxString path = VELM::ODBC::FileDSNPathForName(m_name->GetValue());
    if (wxFileName::Exists(path, wxFILE_EXISTS_ANY) &&
        platform::ShowMessageBox(
            wxString::Format(L"Die Datei '%s' existiert bereits. Möchten Sie sie ersetzen?", path),
            wxYES_NO | wxICON_QUESTION) != platform::IDYES)
        return false;
    m_path = path;
    return true;
}

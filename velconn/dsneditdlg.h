#pragma once
// The frame shared by the setup dialogs of a data source and of a file data source: the driver,
// the fields of the subclass, the attribute editor, OK and Cancel. OK takes a key still typed in
// the editor's fields, then the subclass's checks; a refusal is shown and the dialog stays open.
// UI thread only.

#include "velconn/dsnstore.h"

#include <wx/dialog.h>

#include <optional>

class CDSNAttributeEditor;
class wxFlexGridSizer;

class CDSNEditDlg : public wxDialog
{
public:
    CDSNAttributeEditor& GetEditor() { return *m_editor; }
    // The last refusal shown while the dialog was open, which a caller reports when the person
    // then cancels.
    const std::optional<VELM::ODBC::CInstallerError>& GetRefusal() const { return m_refusal; }

protected:
    CDSNEditDlg(wxWindow* parent, const wxString& title, const wxString& driver);

    // Adds a labelled row above the attribute editor.
    void AddField(const wxString& label, wxWindow* control);
    // Lays the dialog out once the subclass added its fields.
    void Finish(const VELM::ODBC::AttributeList& attributes);
    // Throws CInstallerError to refuse OK with a message; false keeps the dialog open silently (the
    // person declined a question).
    virtual bool Validate() = 0;

private:
    void OnOK(wxCommandEvent& event);

    wxFlexGridSizer* m_fields = nullptr;
    CDSNAttributeEditor* m_editor = nullptr;
    std::optional<VELM::ODBC::CInstallerError> m_refusal;
};

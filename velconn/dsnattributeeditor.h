#pragma once
// The key/value rows of a data source. Known keys of the driver are offered in a drop-down, other
// keys may be typed; a file key (the SQLite database) has a file button, passwords are masked.
// UI thread only.

#include "velconn/driverkeys.h"

#include <wx/panel.h>

class wxButton;
class wxComboBox;
class wxListCtrl;
class wxListEvent;
class wxTextCtrl;

class CDSNAttributeEditor : public wxPanel
{
public:
    enum
    {
        ID_SET = wxID_HIGHEST + 41,
        ID_REMOVE,
        ID_BROWSE,
    };

    CDSNAttributeEditor(wxWindow* parent, const VELM::ODBC::CDriverKeys& known);

    void SetAttributes(const VELM::ODBC::AttributeList& attributes);
    const VELM::ODBC::AttributeList& GetAttributes() const { return m_attributes; }
    const VELM::ODBC::CDriverKeys& GetKnownKeys() const { return m_known; }

    // Fills the key and value fields as typing would.
    void SetPending(const wxString& key, const wxString& value);
    wxString GetPendingValue() const;
    // Sets the row of the key in the fields (replacing a row of the same key, compared ignoring
    // case); throws CInstallerError for a key or value that cannot be stored. Nothing typed: no-op.
    void ApplyPending();
    // Removes the row of that key, if any.
    void RemoveEntry(const wxString& key);

private:
    void FillList();
    void ShowValueControl();
    void OnSet(wxCommandEvent& event);
    void OnRemove(wxCommandEvent& event);
    void OnBrowse(wxCommandEvent& event);
    void OnSelected(wxListEvent& event);

    VELM::ODBC::CDriverKeys m_known;
    VELM::ODBC::AttributeList m_attributes;
    wxListCtrl* m_list = nullptr;
    wxComboBox* m_key = nullptr;
    wxTextCtrl* m_value = nullptr;
    wxTextCtrl* m_password = nullptr; // shown in place of m_value for password keys
    wxButton* m_browse = nullptr;
};

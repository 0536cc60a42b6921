#pragma once
// The first step of a new data source: its kind ("Benutzer", "System", "Datei") and its driver.
// UI thread only.

#include <wx/dialog.h>

#include <optional>

class wxListBox;
class wxRadioBox;

class CCreateDSNDlg : public wxDialog
{
public:
    enum Kind
    {
        KIND_USER,
        KIND_SYSTEM,
        KIND_FILE,
    };

    // `driver` is preselected when installed; a fixed kind is shown but cannot be changed.
    CCreateDSNDlg(wxWindow* parent, const wxString& driver, std::optional<Kind> fixedKind = std::nullopt);

    Kind GetKind() const;
    void SetKind(Kind kind);
    // Empty when no driver is selected.
    wxString GetDriver() const;
    // False when no such driver is listed.
    bool SelectDriver(const wxString& driver);

private:
    wxRadioBox* m_kind = nullptr;
    wxListBox* m_drivers = nullptr;
};

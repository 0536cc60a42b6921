#pragma once
// The setup dialog of a file data source: the file's name in the file-data-source folder and the
// driver's attributes. A new file that already exists is replaced only after a question. It only
// asks; the caller writes. UI thread only.

#include "velconn/dsneditdlg.h"

class wxTextCtrl;

class CFileDSNDlg : public CDSNEditDlg
{
public:
    // `path` empty for a new file data source; otherwise the file being configured.
    CFileDSNDlg(wxWindow* parent, const wxString& driver, const wxString& path,
                const VELM::ODBC::AttributeList& attributes);

    void SetFileName(const wxString& name);
    // The full path of the file to write; valid once the dialog ended with OK.
    const wxString& GetPath() const { return m_path; }

private:
    bool Validate() override;

    bool m_isNew;
    wxString m_path;
    wxTextCtrl* m_name = nullptr;
};

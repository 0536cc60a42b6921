#pragma once
// The folder and file choosers, behind a seam so tests can answer them without a person.
// UI thread only.

#include <wx/string.h>

class wxWindow;

namespace platform
{
struct FileRequest
{
    bool save = false;
    wxString title;
    wxString folder;   // where the dialog starts
    wxString name;     // the preset file name, may be empty
    wxString wildcard; // wxWidgets form: "Text (*.txt)|*.txt|Alle Dateien|*"
    long style = 0;    // wxFD_* flags besides wxFD_OPEN/wxFD_SAVE
};

class FileDialogs
{
public:
    virtual ~FileDialogs() = default;
    // True with the chosen folder; false when the person cancelled.
    virtual bool ChooseFolder(wxWindow* parent, const wxString& title, const wxString& start,
                              wxString& folder) = 0;
    // True with the chosen file's full path; false when the person cancelled.
    virtual bool ChooseFile(wxWindow* parent, const FileRequest& request, wxString& path) = 0;
};

// The wildcard as the system's dialog gets it: after each pattern a copy that ignores case
// ("*.qsl" also as "*.[qQ][sS][lL]"), since file names here are case-sensitive and a file saved as
// "x.QSL" must show under "*.qsl" too. Each filter's first pattern stays first, so the dialog reads
// the same default extension from it.
wxString CaseInsensitiveWildcard(const wxString& wildcard);

FileDialogs& GetFileDialogs();
// Tests install their own answers; nullptr restores the real dialogs. The caller keeps ownership.
void SetFileDialogs(FileDialogs* dialogs);
} // namespace platform

#pragma once
// Controls the three driver information dialogs share.

#include <wx/string.h>

class wxFlexGridSizer;
class wxWindow;
class CVDatabase;
class CVDSN;

namespace DriverInfo
{
// A label and a read-only edit (its window id from the program's control number) in a two-column
// sizer; the edit shows *value through a validator when one is given.
void AddField(wxWindow* dialog, wxFlexGridSizer* sizer, const wchar_t* label, int id,
              wxString* value = nullptr);
// The open database of the data source, or null.
CVDatabase* FindOpenDatabase(const CVDSN& dsn);

// The data-source name, DBMS name and DBMS version a dialog shows in its edits 1042, 1005, 1057.
struct SourceFields
{
    // The three labelled edits.
    void AddTo(wxWindow* dialog, wxFlexGridSizer* sizer);
    // An invalid data source becomes the application's active one; the texts are taken from it and
    // its open database, which is the result (null when not connected).
    CVDatabase* Resolve(CVDSN& dsn);

    wxString dsnName;
    wxString dbms;
    wxString dbmsVersion;
};
} // namespace DriverInfo

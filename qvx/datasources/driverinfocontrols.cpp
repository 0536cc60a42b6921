/*
 * Builds labelled read-only edits and supplies their texts from a data source and its open
 * database. AddTo ties the edits to the members of SourceFields by address, so that object must
 * stay in place as long as the edits use it.
 */
#include "driverinfocontrols.h"

#include "vconnections.h"

#include "shell/appservices.h"
#include "shell/qorvexapp.h"

#include "platform/windowids.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

namespace DriverInfo
{
void AddField(wxWindow* dialog, wxFlexGridSizer* sizer, const wchar_t* label, int id, wxString* value)
{
    sizer->Add(new wxStaticText(dialog, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
    auto* edit = new wxTextCtrl(dialog, platform::WindowId(id), wxString(), wxDefaultPosition,
                                wxSize(260, -1), wxTE_READONLY);
    // The control keeps its own clone of the validator, but the clone still points to the caller's
    // string.
    if (value)
        edit->SetValidator(wxGenericValidator(value));
    sizer->Add(edit, 1, wxEXPAND);
}

// An invalid data source is not looked up, and a database that is found but not open counts as
// none.
CVDatabase* FindOpenDatabase(const CVDSN& dsn)
{
    CVConnections* connections = AppServices::GetConnections();
    CVDatabase* database = connections && dsn.IsValid() ? connections->FindDatabase(dsn) : nullptr;
    return database && database->IsOpen() ? database : nullptr;
}
void SourceFields::AddTo(wxWindow* dialog, wxFlexGridSizer* sizer)
{
    AddField(dialog, sizer, L"Datenquelle:", 1042, &dsnName);
    AddField(dialog, sizer, L"DBMS:", 1005, &dbms);
    AddField(dialog, sizer, L"Version:", 1057, &dbmsVersion);
}

// Without an open database, dbms and dbmsVersion keep what they held, which is empty in a fresh
// object.
CVDatabase* SourceFields::Resolve(CVDSN& dsn)
{
    if (!dsn.IsValid())
        if (CQorvexApp* app = CQorvexApp::Get())
            dsn = app->GetActiveDSN();
    dsnName = dsn.GetDSN();
    CVDatabase* database = FindOpenDatabase(dsn);
    if (database)
    {
        dbms = database->m_strDBMS;
        dbmsVersion = database->m_strDBMSVersion;
    }
    return database;
}
} // namespace DriverInfo

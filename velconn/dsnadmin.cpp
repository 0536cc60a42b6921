/*
 * Carries out requests to add, configure or remove ODBC data sources and answers them the way the
 * installer does, with a bool and queued errors. ConfigDataSource splits a request into action,
 * scope and attribute list; add and configure then run a setup dialog and call the store only
 * after OK, while remove goes to the store at once. File data sources take a parallel path through
 * EditFileDSN. Failures travel as CInstallerError up to AnswerAsInstaller, which is the one place
 * that turns them into false, so helpers below it can simply throw.
 */
#include "dsnadmin.h"

#include "velconn/createdsndlg.h"
#include "velconn/dsnadmindlg.h"
#include "velconn/dsnattributeeditor.h"
#include "velconn/dsnsetupdlg.h"
#include "velconn/dsnstore.h"
#include "velconn/filedsndlg.h"

#include "platform/messagebox.h"
#include "platform/text.h"

#include <functional>

namespace VELM::ODBC
{
namespace
{
struct Request
{
    enum
    {
        ADD,
        CONFIG,
        REMOVE,
    } action;
    DsnScope scope;
};

// Splits the installer's combined code into what to do and where: ODBC_CONFIG_SYS_DSN becomes
// CONFIG with System scope. An unknown code throws, so this must run inside AnswerAsInstaller.
Request ParseRequest(WORD request)
{
    switch (request)
    {
    case ODBC_ADD_DSN:
        return {Request::ADD, DsnScope::User};
    case ODBC_ADD_SYS_DSN:
        return {Request::ADD, DsnScope::System};
    case ODBC_CONFIG_DSN:
        return {Request::CONFIG, DsnScope::User};
    case ODBC_CONFIG_SYS_DSN:
        return {Request::CONFIG, DsnScope::System};
    case ODBC_REMOVE_DSN:
        return {Request::REMOVE, DsnScope::User};
    case ODBC_REMOVE_SYS_DSN:
        return {Request::REMOVE, DsnScope::System};
    }
    throw CInstallerError(ODBC_ERROR_INVALID_REQUEST_TYPE,
                          wxString::Format(L"Unbekannte Anforderung %d.", int(request)));
}

AttributeList ParseAttributes(const wxString& attributes)
{
    AttributeList list;
    // The second null switches off wxSplit's escape character, so backslashes in values such as
    // paths survive.
    for (const wxString& entry : wxSplit(attributes, L'\0', L'\0'))
    {
        // Doubled or trailing separators yield empty entries, which are dropped. Only the first
        // "=" divides: "ConnSettings=a=b" gives the value "a=b", and an entry without "=" becomes
        // a key with an empty value.
        if (!entry.empty())
            list.push_back({entry.BeforeFirst(L'='), entry.AfterFirst(L'=')});
    }
    return list;
}

// Entries of `over` replace those of `base` with the same key; new ones are added at the end.
AttributeList Merge(AttributeList base, const AttributeList& over)
{
    for (const Attribute& entry : over)
    {
        // The search covers entries already appended, so a key repeated in `over` ends with its
        // last value. A match keeps the spelling of `base`: "StepAPI=1" merged with "stepapi=0"
        // gives "StepAPI=0".
        auto same =
            std::find_if(base.begin(), base.end(),
                         [&entry](const Attribute& a) { return platform::EqualsNoCase(a.key, entry.key); });
        if (same != base.end())
            same->value = entry.value;
        else
            base.push_back(entry);
    }
    return base;
}

// Takes the "DSN=" entry out of the list.
wxString TakeName(AttributeList& attributes)
{
    wxString name;
    // Every "DSN" entry goes, whatever its case, so the name cannot reach the dialog as an
    // ordinary attribute as well. Without one, the returned name is empty.
    std::erase_if(attributes,
                  [&name](const Attribute& a)
                  {
                      if (!platform::EqualsNoCase(a.key, L"DSN"))
                          return false;
                      name = a.value;
                      return true;
                  });
    return name;
}

// A dialog that ended without OK: its last refusal, if any, is the reason the caller reports.
bool Cancelled(const CDSNEditDlg& dialog)
{
    if (dialog.GetRefusal())
        dialog.GetRefusal()->Post();
    return false;
}

// The edge of every function here: a refusal or failure becomes the installer's answer, false
// with the reason queued. Queued last, since every installer call empties the queue.
bool AnswerAsInstaller(const std::function<bool()>& action)
{
    // Only CInstallerError is turned into an answer; other exceptions pass through to the caller.
    try
    {
        return action();
    }
    catch (const CInstallerError& error)
    {
        error.Post();
        return false;
    }
}

// The person is told at once; the caller still gets the reason as the installer's error.
void CheckSystemIniWritableShown()
{
    try
    {
        CheckSystemIniWritable();
    }
    catch (const CInstallerError& error)
    {
        platform::ShowMessageBox(error.GetText(), wxOK | wxICON_ERROR);
        // Thrown on so that the action stops here and AnswerAsInstaller queues the error after the
        // message box has closed.
        throw;
    }
}

// Writes the file the dialog names once the person pressed OK.
bool EditFileDSN(CFileDSNDlg& dialog, const wxString& driver)
{
    if (dialog.ShowModal() != wxID_OK)
        return Cancelled(dialog);
    // The path is read from the dialog, not from the caller, so when an existing file is edited
    // the dialog decides which file is written.
    WriteFileDSN(dialog.GetPath(), driver, dialog.GetEditor().GetAttributes());
    return true;
}

// The caller's attributes are merged over the driver's defaults: with a default of "StepAPI=1" and
// a given "StepAPI=0" the dialog opens with 0.
bool AddDataSource(wxWindow* parent, DsnScope scope, const wxString& driver, AttributeList attributes)
{
    CheckDriverInstalled(driver);
    // A given name only prefills the field; the checks come when the person presses OK.
    const wxString name = TakeName(attributes);
    CDSNSetupDlg dialog(parent, scope, driver, name,
                        Merge(CDriverKeys::ForDriver(driver).newSourceDefaults, attributes), true);
    if (dialog.ShowModal() != wxID_OK)
        return Cancelled(dialog);
    // This is the overload without a parent window, which does the storing, not a recursive call.
    AddDataSource(scope, dialog.GetDSNName(), driver, dialog.GetAttributes());
    return true;
}

// The driver comes from the stored data source; the one passed to ConfigDataSource is not used for
// this action.
bool ConfigureDataSource(wxWindow* parent, DsnScope scope, AttributeList attributes)
{
    const wxString name = TakeName(attributes);
    wxString driver;
    AttributeList stored;
    if (!ReadDataSource(scope, name, driver, stored))
        throw CInstallerError(
            ODBC_ERROR_INVALID_DSN,
            wxString::Format(L"Die %s-Datenquelle '%s' existiert nicht.", ScopeName(scope), name));
    CDSNSetupDlg dialog(parent, scope, driver, name, Merge(stored, attributes), false);
    if (dialog.ShowModal() != wxID_OK)
        return Cancelled(dialog);
    // Merge worked on a copy, so `stored` is still the list as it was read and the store receives
    // the old and the new state together. The source keeps the name it was looked up by.
    UpdateDataSource(scope, name, stored, dialog.GetAttributes());
    return true;
}
} // namespace

bool ConfigDataSource(wxWindow* parent, WORD request, const wxString& driver, const wxString& attributes)
{
    return AnswerAsInstaller(
        [&]
        {
            const Request parsed = ParseRequest(request);
            // Checked before any dialog opens, so nobody fills in a system data source that cannot
            // be saved.
            if (parsed.scope == DsnScope::System)
                CheckSystemIniWritableShown();
            AttributeList list = ParseAttributes(attributes);
            switch (parsed.action)
            {
            case Request::ADD:
                return AddDataSource(parent, parsed.scope, driver, list);
            case Request::CONFIG:
                return ConfigureDataSource(parent, parsed.scope, list);
            case Request::REMOVE:
                // No question is asked here; a caller that wants confirmation must get it first,
                // as CDSNAdminDlg::OnRemove does.
                RemoveDataSource(parsed.scope, TakeName(list));
                return true;
            }
            return false;
        });
}

bool CreateFileDSN(wxWindow* parent, const wxString& driver)
{
    return AnswerAsInstaller(
        [&]
        {
            // Checked first, so a driver that is not installed is refused before the dialog
            // appears.
            CheckDriverInstalled(driver);
            CFileDSNDlg dialog(parent, driver, wxEmptyString,
                               CDriverKeys::ForDriver(driver).newSourceDefaults);
            return EditFileDSN(dialog, driver);
        });
}

bool ConfigFileDSN(wxWindow* parent, const wxString& path)
{
    return AnswerAsInstaller(
        [&]
        {
            wxString driver;
            AttributeList attributes;
            // The file supplies the driver as well as the attributes, and both are needed to write
            // it again.
            if (!ReadFileDSN(path, driver, attributes))
                throw CInstallerError(
                    ODBC_ERROR_INVALID_PATH,
                    wxString::Format(L"Die Datei-DSN '%s' kann nicht gelesen werden.", path));
            CFileDSNDlg dialog(parent, driver, path, attributes);
            return EditFileDSN(dialog, driver);
        });
}

bool CreateDataSource(wxWindow* parent, const wxString& driver)
{
    CCreateDSNDlg dialog(parent, driver);
    // Cancelling this first step returns false without posting a reason.
    if (dialog.ShowModal() != wxID_OK)
        return false;
    switch (dialog.GetKind())
    {
    case CCreateDSNDlg::KIND_USER:
        // With no attributes there is no "DSN=" entry, so the setup dialog opens with an empty
        // name and the driver's defaults.
        return ConfigDataSource(parent, ODBC_ADD_DSN, dialog.GetDriver(), wxEmptyString);
    case CCreateDSNDlg::KIND_SYSTEM:
        return ConfigDataSource(parent, ODBC_ADD_SYS_DSN, dialog.GetDriver(), wxEmptyString);
    case CCreateDSNDlg::KIND_FILE:
        return CreateFileDSN(parent, dialog.GetDriver());
    }
    return false;
}

bool ManageDataSources(wxWindow* parent)
{
    CDSNAdminDlg dialog(parent);
    dialog.ShowModal();
    return true;
}
} // namespace VELM::ODBC

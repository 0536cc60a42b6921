/*
 * Supplies what a plug-in object does when its class overrides nothing: it makes no observers,
 * stores the activation flag and agrees to removal and deactivation. Both dialogs end in the same
 * message box.
 */
#include "vpluginobject.h"

#include "platform/messagebox.h"

#include <wx/defs.h>

CVPluginObject::CVPluginObject(const wxString& name) : m_strName(name) {}

CVPluginObject::~CVPluginObject() = default;

CVRecordsetObserver* CVPluginObject::CreateObserver(CVPlugin*)
{
    return nullptr;
}

int CVPluginObject::DeleteObserver(CVRecordsetObserver*)
{
    return 0;
}

int CVPluginObject::Activate(int active)
{
    // Kept as given, not reduced to 0 or 1: after Activate(5), IsActive answers 5.
    m_nActive = active;
    return 1;
}

int CVPluginObject::IsActive() const
{
    return m_nActive;
}

int CVPluginObject::DoSettingsDlg()
{
    return ShowDialogNotAvailable(wxICON_NONE);
}

int CVPluginObject::DoAboutDlg()
{
    return ShowDialogNotAvailable(wxICON_NONE);
}

int CVPluginObject::CanBeRemoved() const
{
    return 1;
}

int CVPluginObject::CanBeDeactivated() const
{
    return 1;
}

int CVPluginObject::ShowDialogNotAvailable(long icon)
{
    platform::ShowMessageBox(L"Der Dialog ist nicht verfügbar.", wxOK | icon);
    return 2;
}

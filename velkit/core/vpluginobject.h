#pragma once
// The object a plug-in library hands to the kernel when it registers: it makes the library's
// observers for the query windows, shows the plug-in's settings and About dialogs and says whether
// the library may be unloaded now. A plug-in derives from it; the layout and the order of the
// virtual operations are shared with every plug-in library, so change them only together.
//
// UI thread only. Once added to the kernel's server (vpluginserver.h) the server owns the object
// and deletes it before the library that holds its code is released.

#include "platform/text.h"

class CVPlugin;
class CVRecordsetObserver;

class CVPluginObject
{
public:
    explicit CVPluginObject(const wxString& name = wxString());
    virtual ~CVPluginObject();
    CVPluginObject(const CVPluginObject&) = delete;
    CVPluginObject& operator=(const CVPluginObject&) = delete;

    // A new observer for one query window, or null; plugin is the loaded library it belongs to and
    // outlives the observer. The observer hands itself back through CVPlugin::DeleteObserver when
    // its window closes.
    virtual CVRecordsetObserver* CreateObserver(CVPlugin* plugin);
    // Forgets an observer that is about to delete itself; nonzero when the object knew it. The
    // object must not delete it.
    virtual int DeleteObserver(CVRecordsetObserver* observer);
    // Stores the flag; answers 1.
    virtual int Activate(int active);
    virtual int IsActive() const;
    // The dialog's result; the defaults show "Der Dialog ist nicht verfügbar." and answer 2.
    virtual int DoSettingsDlg();
    virtual int DoAboutDlg();
    // 0 while the library must stay loaded (for instance while an observer of it lives).
    virtual int CanBeRemoved() const;
    virtual int CanBeDeactivated() const;

    // What a plug-in without a dialog of its own shows: the message box "Der Dialog ist nicht
    // verfügbar." with the given wxICON_… flag; answers 2.
    static int ShowDialogNotAvailable(long icon);

    const CString& GetName() const { return m_strName; }
    void SetName(const wxString& name) { m_strName = name; }

private:
    CString m_strName;
    int m_nActive = 1;
};

#pragma once
// Loads, activates, unloads and remembers the plug-in libraries, and keeps the server that owns
// their plug-in objects. The program keeps one: Load at start, UnloadPlugins at shut-down; the
// plug-in manager works on it by path, and every query window asks each loaded plug-in for an
// observer. UI thread only.
//
// A plug-in is known by its path exactly as given (with case, macros unexpanded): the same library
// under two path texts is loaded twice. Its entry in the configuration file's "plugins" section is
// <plugin name="…" file="…" activated="1|0"/>.
//
// A library is released only when nothing it made is alive: its plug-in objects are deleted
// first, and while an observer it handed out (CVPlugin::CreateObserver) has not come back through
// CVPlugin::DeleteObserver the library is not unloaded at all.

#include "vplugin.h"
#include "vrecordsetserver.h"

#include <map>
#include <memory>
#include <vector>

class CVPluginKernel
{
    struct Entry;
    using Entries = std::map<CString, Entry>;

public:
    using Position = Entries::const_iterator;

    CVPluginKernel();
    // Unloads what UnloadPlugins can; a library with observers still alive stays loaded for them.
    virtual ~CVPluginKernel();
    CVPluginKernel(const CVPluginKernel&) = delete;
    CVPluginKernel& operator=(const CVPluginKernel&) = delete;

    // Loads every plug-in listed in the configuration file with its stored activation; a failing
    // one is reported and skipped, but kept for Save. Answers 1, also when the file cannot be read.
    int Load();
    // True after Load found a plug-in list in the configuration (Save wrote one, maybe empty); a
    // first start finds none and may load the plug-ins that ship with the program instead.
    bool FoundList() const { return m_bFoundList; }
    // 1 when the plug-in is loaded afterwards (a known path is left as it is), 0 when loading
    // failed (reported to the main window). An exception of any type from the library's
    // registration fails it; the objects it added to the server by then are deleted before the
    // library is released.
    int LoadPlugin(const wchar_t* path, bool activate);
    // 1 when unloaded; 0 for an unknown path, or while an observer of the library is alive or its
    // plug-in object refuses (CVPluginObject::CanBeRemoved). A library that registered no object
    // can always be unloaded.
    int UnloadPlugin(const wchar_t* path);
    // Unloads every plug-in without asking its object; only a library with observers still alive
    // stays loaded (with its object), since they still run its code. Answers 1.
    int UnloadPlugins();

    // Answers 1, also for an unknown path.
    int ActivatePlugin(const wchar_t* path, int active);
    // 0 for an unknown path.
    int IsPluginActive(const wchar_t* path) const;
    // The plug-in's dialogs; answer 1, also for an unknown path.
    int DoAboutDlg(const wchar_t* path);
    int DoSettingsDlg(const wchar_t* path);

    // Appends one line "name\tversion\tpath\tactive" per loaded plug-in, in path order: the base
    // name of the path, CVPlugin::GetModuleVersion, the path as given, 1 or 0. Answers the new size.
    int GetPluginList(CStringArray& list) const;
    // Appends one line "name\t\tpath\tactive" (no version) per configured plug-in the last Load
    // could not load and Save still writes, in the file's order. Answers the new size.
    int GetNotLoadedList(CStringArray& list) const;
    // Drops such an entry, so Save writes it no more: 1 when there was one, else 0.
    int ForgetNotLoaded(const wchar_t* path);
    // Iteration in path order: while (!kernel.IsEnd(pos)) kernel.GetNextPlugin(pos, path, plugin).
    Position GetFirstPluginPosition() const { return m_plugins.begin(); }
    bool IsEnd(Position position) const { return position == m_plugins.end(); }
    void GetNextPlugin(Position& position, CString& path, CVPlugin*& plugin) const;

    // Writes the "plugins" section: the loaded plug-ins, then those the last Load could not load.
    // Answers 1, also when the file cannot be written.
    int Save();

    CVRecordsetServer& GetRecordsetServer() { return m_server; }

private:
    struct Entry
    {
        std::unique_ptr<CVPlugin> plugin;
        // What the library added to the server while it registered: deleted before it is released.
        std::vector<CVPluginObject*> objects;
    };
    // A configured plug-in that did not load at start.
    struct Remembered
    {
        CString file;
        bool activated;
    };

    CVPlugin* Find(const wchar_t* path) const;
    bool MayRelease(const Entry& entry) const;
    bool Forget(const wxString& path);

    Entries m_plugins;
    CVRecordsetServer m_server;
    std::vector<Remembered> m_notLoaded;
    bool m_bFoundList = false;
};

#pragma once
// The switchable UI texts: a keyed table filled for "DE" or "EN", the application side that owns it
// and tells the listeners of a change, and KT::Lang::Trans for everyone else. UI thread only.

#include "vcommands.h"

#include "platform/text.h"

#include <list>
#include <map>
#include <vector>

class CVLanguage
{
public:
    // False, and nothing changed, when the code equals the current one (with case). Otherwise the
    // code becomes current; "DE" and "EN" in any case put that language's texts into the table and
    // give true, any other code gives false and the table keeps the texts it had.
    bool SetLanguage(const wxString& code);
    const CString& GetLanguage() const { return m_strLanguage; }
    // The key's text, or the key itself when the table has none (so every key before the first
    // SetLanguage).
    CString Translate(const wxString& key) const;
    // "description\ntip" of a command: ID_FILE_NEW's own, else what the program's source of
    // command texts answers; empty without one.
    CString Translate(unsigned commandId) const;
    using CommandTextSource = CString (*)(unsigned commandId);
    void SetCommandTextSource(CommandTextSource source) { m_commandTexts = source; }

private:
    CString m_strLanguage;
    std::map<CString, CString> m_Texts;
    CommandTextSource m_commandTexts = nullptr;
};

// A window that shows switchable texts. It registers itself with the running application on
// construction and leaves on destruction; a copy is not registered.
class CVLanguageListener
{
public:
    CVLanguageListener();
    CVLanguageListener(const CVLanguageListener&);
    CVLanguageListener& operator=(const CVLanguageListener&) { return *this; }
    virtual ~CVLanguageListener();

    // Told after every language change; windows fetch their texts again. The result is not used.
    virtual int OnSetLanguage(const wxString& code);
};

// What the application object adds for the UI texts: the table and its listeners. The running
// application (wxTheApp) derives from it; without one, texts translate to their keys.
class CVLanguageHost
{
public:
    virtual ~CVLanguageHost() = default;

    CVLanguage& GetLanguage() { return m_Language; }
    const CVLanguage& GetLanguage() const { return m_Language; }
    // SetLanguage, then every listener from first to last registered; SetLanguage's result. A
    // listener may unregister itself or others while it is told: one that has left is not told,
    // one registered meanwhile is told from the next change on.
    virtual int OnSetLanguage(const wxString& code);
    // Appends, without a test for duplicates: a listener registered twice is told twice.
    virtual void Register(CVLanguageListener* listener);
    // Removes the first entry of the listener; nothing when there is none.
    virtual void Unregister(CVLanguageListener* listener);

    // The running application's host, or null when there is no application or it is no host.
    static CVLanguageHost* Running();

protected:
    CVLanguage m_Language;
    std::list<CVLanguageListener*> m_Listeners;

private:
    // While OnSetLanguage walks (nested walks counted): the listeners unregistered meanwhile.
    int m_nWalks = 0;
    std::vector<CVLanguageListener*> m_LeftDuringWalk;
};

namespace KT::Lang
{
// The running application's text for the key; the key itself without an application.
CString Trans(const wxString& key);
// The running application's text for the command; empty without an application.
CString Trans(unsigned commandId);
} // namespace KT::Lang
